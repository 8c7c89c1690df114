#pragma once

#include <QApplication>

namespace wg {

// The application object. Its notify() backs up the guard around every
// handler: a failure that still reaches Qt's event delivery is reported there
// and the event counts as not handled, so no exception crosses Qt's frames.
// It also keeps every window of fixed size normal (see keepNormalIfFixed())
// and hands the activation of a window blocked by a modal window to that
// modal window (see handActivationToModalWindows()); under Qt 6.4's Wayland
// plugin a window hides only once its last frame is answered (hidewait.h).
class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The game's icon on every window and message box, and the name of its
    // desktop entry, so that desktops group its windows under the menu entry.
    static void setGameIdentity();
};

} // namespace wg
