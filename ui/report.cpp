#include "report.h"

#include <QMessageBox>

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
    box.exec();
}

} // namespace wg
