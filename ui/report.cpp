#include "report.h"

#include "uistyle.h"
#include "windowplace.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace wg {

namespace {
QString &titleStore()
{
    static QString title;
    return title;
}
} // namespace

void setApplicationTitle(const QString &title)
{
    titleStore() = title;
}

QString applicationTitle()
{
    return titleStore();
}

void reportFailure(const QString &text)
{
    // Kept above the window that was in use, which it blocks with the others:
    // the box has no parent, so it belongs to the application and blocks
    // every window until it is dismissed.
    QWidget *active = QApplication::activeWindow();
    showNotice(QMessageBox::Critical, applicationTitle(), text + QLatin1Char('.'),
               active && active->isVisible() ? active : nullptr);
}

void showNotice(QMessageBox::Icon icon, const QString &caption, const QString &text, QWidget *owner)
{
    // No parent, whatever the owner: exec() makes the box application-modal.
    QMessageBox box(icon, caption, text);
    addPlainButton(box, QMessageBox::Ok);
    prepareMessageBox(box);
    setOwner(&box, owner);
    box.exec();
}

void prepareMessageBox(QMessageBox &box)
{
    // Room for three title-bar buttons on either side of the centred caption,
    // which window managers draw in a bold face.
    constexpr int BesideCaption = 3 * 24;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 2 * BesideCaption;
    // The box sizes itself to its layout: a spacer across every column.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
    keepCentred(&box);
}

} // namespace wg
