#pragma once

#include <QObject>
#include <QPointer>

class QCloseEvent;
class QMessageBox;
class QSessionManager;
class QWidget;

namespace wg {

// The exit question and the protocol around it, for the main window: every
// close of the window (Esc, the menu, its close box, a task bar's Close) and
// the session's log-out or shut-down ask it; only a confirmed close goes
// through, and it ends the program. Cancel keeps the program running and
// refuses a log-out or shut-down.
class ExitQuestion : public QObject {
public:
    /* window outlives the question; its closeEvent() hands every close to closing() */
    explicit ExitQuestion(QWidget *window);

    // Asks the question; true when the player confirms. Asked while the
    // question is pending: it comes to the front with the keyboard, and the
    // answer is false here (the pending call gives the player's answer).
    bool ask();

    // The window is asked to close: accepted once confirmed, which quits the
    // application; else refused, and the question asked.
    void closing(QCloseEvent *event);

private:
    void commitData(QSessionManager &manager);

    QWidget *m_window;
    // The question while it waits for an answer; null otherwise.
    QPointer<QMessageBox> m_question;
    bool m_confirmed = false;
};

} // namespace wg
