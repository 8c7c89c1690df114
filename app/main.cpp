#include "application.h"
#include "report.h"
#include "welcome.h"
#include "windowset.h"

int main(int argc, char **argv)
{
    wg::Application app(argc, argv);
    // A failure that escapes start-up itself (a window that cannot be built
    // at all) is reported like any other; no window is shown then.
    wg::guarded([&] {
        wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
        wg::createWindows();
        FWellcome->show();
        app.exec();
    });
    wg::destroyWindows();
    return 0;
}
