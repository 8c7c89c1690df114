#pragma once

#include "failure.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <exception>
#include <utility>

namespace wg {

// The application title: the caption of every report and notice.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// The one way a failure reaches the player: a modal message box owned by the
// application (every window of the program is disabled while it shows) with
// the application title as caption, an error icon, an OK button and `text`
// followed by "." -- always appended, even after a full stop.
void reportFailure(const QString &text);

// The look of every message box of the program, once its texts and buttons
// are set: wide enough for its caption as well as its text (title bars
// centre the caption, with the window's icon and up to three buttons beside
// it), and centred on the screen, not on any window, at every showing.
void prepareMessageBox(QMessageBox &box);

// A notice with an OK button: a message box as prepareMessageBox() makes it,
// without a parent, so that it is application-modal, kept above `owner`
// (setOwner(); null: none), shown until the player dismisses it.
void showNotice(QMessageBox::Icon icon, const QString &caption, const QString &text,
                QWidget *owner);

// Runs one event handler. A failure leaving it ends the handler where it
// happened and is reported; the caller carries on. Every event entry point
// (creation handlers, event overrides, and through connectGuarded() slots)
// goes through here, because an exception must never cross Qt's own frames.
template <class Handler> void guarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const Failure &failure) {
        reportFailure(failure.text());
    } catch (const std::exception &e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFailure(QStringLiteral("Unknown error"));
    }
}

// The one way to connect a signal to a handler that may fail (one that can
// throw Failure, such as the settings' setters): as QObject::connect(), with
// the handler run through guarded(), so that its failure is reported and never
// reaches Qt's signal delivery. The handler is a member function of
// `receiver` or a functor run in `context`'s thread; either may take fewer
// arguments than the signal carries. A plain connect() is for handlers that
// never throw.
template <class Sender, class Signal, class Receiver, class Object, class Result, class... Args>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver,
                                       Result (Object::*handler)(Args...))
{
    Object *object = receiver;
    return QObject::connect(sender, signal, receiver, [object, handler](Args... args) {
        guarded([&] { (object->*handler)(args...); });
    });
}

namespace detail {
template <class Sender, class Signal, class Handler, class Result, class... Args>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *context,
                                       Handler handler, Result (Handler::*)(Args...) const)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](Args... args) {
        guarded([&] { handler(args...); });
    });
}
} // namespace detail

template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *context,
                                       Handler handler)
{
    return detail::connectGuarded(sender, signal, context, std::move(handler),
                                  &Handler::operator());
}

} // namespace wg
