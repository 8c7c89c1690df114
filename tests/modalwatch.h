#pragma once

// Answers the message boxes a test provokes, recording what each one showed.
// It polls from the event loop, so it also sees boxes shown inside a nested
// exec() (the modal windows and the reports).

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool applicationModal = false;
    QWidget *parent = nullptr;
    QString defaultButton;
    QStringList windowsShown; // the other windows on screen under the box, by title
};

class ModalWatch : public QObject {
public:
    // `answer` is the button pressed on every box: OK, Cancel, ...
    explicit ModalWatch(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalWatch::poll);
        m_timer.start();
    }

    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }

    QList<SeenBox> seen;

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
            if (QAbstractButton *d = box->defaultButton())
                s.defaultButton = d->text();
            for (QWidget *other : tops) {
                if (other != box && other->isWindow() && other->isVisible() &&
                    !qobject_cast<QMessageBox *>(other))
                    s.windowsShown << other->windowTitle();
            }
            seen << s;
            m_answered << box;
            QAbstractButton *button = box->button(m_answer);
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
