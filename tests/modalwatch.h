#pragma once

// Answers the message boxes a test provokes, recording what each one showed.
// It polls from the event loop, so it also sees boxes shown inside a nested
// exec() (the modal windows and the reports).

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool applicationModal = false;
    QWidget *parent = nullptr;
    QWindow *owner = nullptr; // the window the box is kept above (its transient parent)
    QString defaultButton;
    QStringList buttons;           // by text, in the box's order
    bool buttonsHaveIcons = false; // any of them
    QStringList windowsShown;      // the other windows on screen under the box, by title
};

// The button of `box` that gives `answer`: the standard button, or a plain
// one that stands for OK or Cancel by its role; null where there is none.
inline QAbstractButton *answerButton(QMessageBox *box, QMessageBox::StandardButton answer)
{
    if (QAbstractButton *standard = box->button(answer))
        return standard;
    const QMessageBox::ButtonRole role =
        answer == QMessageBox::Cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    for (QAbstractButton *plain : box->buttons()) {
        if (box->buttonRole(plain) == role)
            return plain;
    }
    return nullptr;
}

class ModalWatch : public QObject {
public:
    // `answer` is the button pressed on every box: OK, Cancel, ...
    explicit ModalWatch(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        ++watching();
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalWatch::poll);
        m_timer.start();
    }

    ~ModalWatch() override { --watching(); }

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }

    QList<SeenBox> seen;
    // Runs as each box is seen, before it is answered: what shows under it.
    std::function<void()> beforeAnswer;

    // How many watches live: a box shown while none does has nobody to answer it.
    static int &watching()
    {
        static int count = 0;
        return count;
    }

    // For a test that answers its boxes itself, while it lives.
    struct AnsweredHere {
        AnsweredHere() { ++watching(); }
        ~AnsweredHere() { --watching(); }
        AnsweredHere(const AnsweredHere &) = delete;
        AnsweredHere &operator=(const AnsweredHere &) = delete;
    };

private:
    void poll()
    {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || m_answered.contains(box))
                continue;
            SeenBox s;
            s.title = box->windowTitle();
            s.text = box->text();
            s.icon = box->icon();
            // Application-modal and the active modal widget: no other window takes input.
            s.applicationModal = box->windowModality() == Qt::ApplicationModal &&
                                 QApplication::activeModalWidget() == box;
            s.parent = box->parentWidget();
            if (box->windowHandle())
                s.owner = box->windowHandle()->transientParent();
            if (QAbstractButton *d = box->defaultButton())
                s.defaultButton = d->text();
            for (const QAbstractButton *b : box->buttons()) {
                s.buttons << b->text();
                s.buttonsHaveIcons = s.buttonsHaveIcons || !b->icon().isNull();
            }
            for (QWidget *other : tops) {
                if (other != box && other->isWindow() && other->isVisible() &&
                    !qobject_cast<QMessageBox *>(other))
                    s.windowsShown << other->windowTitle();
            }
            seen << s;
            m_answered << box;
            if (beforeAnswer)
                beforeAnswer();
            QAbstractButton *button = answerButton(box, m_answer);
            if (!button)
                button = box->buttons().value(0);
            if (button)
                button->click();
        }
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_answered;
};

// A modal window the test cannot close waits forever in its exec(): the test
// program would hang until its time limit. One guard per test program, made
// after the application, turns that into a failure within seconds:
// - a message box shown while no ModalWatch lives fails the running test at
//   once, naming its caption and text, and is closed;
// - a modal window still on top after StuckTicks turns of the event loop
//   (at least StuckTicks * 100 ms) fails the test, naming the window, and is
//   closed; counting turns rather than time spares a slow step;
// - once the running test has failed, every modal window is closed at once.
// Closing a modal window returns from its exec(), so the test goes on to its
// end and the program to the next test.
class ModalGuard : public QObject {
public:
    static constexpr int StuckTicks = 50;

    ModalGuard()
    {
        qApp->installEventFilter(this);
        m_timer.setInterval(100);
        connect(&m_timer, &QTimer::timeout, this, &ModalGuard::tick);
        m_timer.start();
    }

    // The name a failure gives `window`: its class and caption, and a box's text.
    static QString describe(const QWidget *window)
    {
        QString name =
            QStringLiteral("%1 \"%2\"")
                .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
        if (const auto *box = qobject_cast<const QMessageBox *>(window))
            name += QStringLiteral(" saying \"%1\"").arg(box->text());
        return name;
    }

    // Closes the top modal window, as its own close button would.
    static void closeTop()
    {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QDialog *>(top))
            dialog->reject();
        else if (top)
            top->close();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Each showing of a window counts afresh: the same window object
        // may have been shown and hidden between two turns.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
            watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            m_ticks = 0;
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (event->type() == QEvent::Show && box && ModalWatch::watching() == 0) {
            fail(QStringLiteral("no ModalWatch answers %1").arg(describe(box)));
            QTimer::singleShot(0, box, [box] { box->reject(); });
        }
        return false;
    }

private:
    void tick()
    {
        QWidget *top = QApplication::activeModalWidget();
        if (top != m_top) {
            m_top = top;
            m_ticks = 0;
        }
        if (!top)
            return;
        if (QTest::currentTestFailed()) {
            closeTop();
            return;
        }
        if (++m_ticks >= StuckTicks) {
            fail(QStringLiteral("waited %1 s for %2 to close")
                     .arg(StuckTicks / 10)
                     .arg(describe(top)));
            closeTop();
        }
    }

    static void fail(const QString &why) { QTest::qFail(qPrintable(why), __FILE__, __LINE__); }

    QTimer m_timer;
    QPointer<QWidget> m_top;
    int m_ticks = 0;
};

// Runs `step` inside the modal window that the next call opens, once it has
// shown, is on screen and has run what it posts on showing (a level's start).
// The step must close the window (directly, or by what it does: a solved
// level); a check that fails inside it closes the window at once, so the
// exec() that opened it returns and the test ends. finishModalSteps() in the
// test's cleanup() fails for a step whose window never opened.
class ModalStep : public QObject {
public:
    explicit ModalStep(std::function<void()> step) : m_step(std::move(step))
    {
        pending().append(this);
        qApp->installEventFilter(this);
    }
    ~ModalStep() override { pending().removeOne(this); }

    static QList<ModalStep *> &pending()
    {
        static QList<ModalStep *> steps;
        return steps;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && window->isModal()) {
            qApp->removeEventFilter(this);
            pending().removeOne(this);
            // Posted from show(), so it runs in the loop exec() enters next.
            QTimer::singleShot(0, window, [this, window] {
                if (QTest::qWaitForWindowExposed(window)) {
                    QCoreApplication::sendPostedEvents();
                    m_step();
                } else {
                    QTest::qFail(qPrintable(QStringLiteral("%1 never came on screen")
                                                .arg(ModalGuard::describe(window))),
                                 __FILE__, __LINE__);
                }
                if (QTest::currentTestFailed() && QApplication::activeModalWidget() == window)
                    ModalGuard::closeTop();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

inline void inModal(std::function<void()> step)
{
    new ModalStep(std::move(step));
}

// For cleanup(): a step still waiting saw no modal window open; it fails the
// test and is dropped, so that it cannot run in the next test's windows.
inline void finishModalSteps()
{
    const QList<ModalStep *> left = ModalStep::pending();
    for (ModalStep *step : left) {
        QTest::qFail("a step waited for a modal window that never opened", __FILE__, __LINE__);
        delete step;
    }
}
