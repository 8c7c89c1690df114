#include "report.h"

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
    // No parent: the box belongs to the application, and exec() makes it
    // application-modal, so every window is blocked until it is dismissed.
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text + QLatin1Char('.'),
                    QMessageBox::Ok);
    fitCaption(box);
    // Kept above the window that was in use, which it blocks with the others.
    QWidget *active = QApplication::activeWindow();
    setOwner(&box, active && active->isVisible() ? active : nullptr);
    keepCentred(&box); // the application's box: on the screen, not on that window
    box.exec();
}

void fitCaption(QMessageBox &box)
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
}

} // namespace wg
