#include "exitquestion.h"

#include "report.h"
#include "uistyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QWidget>

namespace wg {

ExitQuestion::ExitQuestion(QWidget *window) : QObject(window), m_window(window)
{
    connect(qApp, &QGuiApplication::commitDataRequest, this, &ExitQuestion::commitData);
}

bool ExitQuestion::ask()
{
    // One question at a time: the box has no owner, so the window stays
    // usable behind it, may cover it and could ask again. Asking again
    // brings the pending question back in front, with the keyboard.
    if (m_question) {
        m_question->raise();
        m_question->activateWindow();
        return false;
    }
    QApplication::beep();
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("Выход из программы"),
                         QStringLiteral("Вы уверены, что хотите покинуть игру?"));
    QPushButton *ok = addPlainButton(question, QMessageBox::Ok);
    question.setEscapeButton(addPlainButton(question, QMessageBox::Cancel));
    question.setDefaultButton(ok);
    prepareMessageBox(question);
    question.setWindowModality(Qt::NonModal);
    m_question = &question;
    QEventLoop loop;
    connect(&question, &QMessageBox::finished, &loop, &QEventLoop::quit);
    question.show();
    question.activateWindow();
    loop.exec();
    m_question = nullptr;
    return question.clickedButton() == ok;
}

void ExitQuestion::closing(QCloseEvent *event)
{
    if (m_confirmed) {
        event->accept();
        QCoreApplication::quit();
        return;
    }
    event->ignore();
    // Asked once this close has returned: Qt drops every close asked for
    // while one is under way, and the next (Esc, the menu, the close box)
    // must come here to bring a pending question back.
    QMetaObject::invokeMethod(
        this,
        [this] {
            guarded([this] {
                if (ask()) {
                    m_confirmed = true;
                    m_window->close();
                }
            });
        },
        Qt::QueuedConnection);
}

void ExitQuestion::commitData(QSessionManager &manager)
{
    // Log-out or shut-down: the same question; Cancel refuses it.
    if (!manager.allowsInteraction())
        return;
    bool confirmed = false;
    guarded([&] { confirmed = ask(); });
    manager.release();
    if (!confirmed) {
        manager.cancel();
        return;
    }
    m_confirmed = true;
    m_window->close();
}

} // namespace wg
