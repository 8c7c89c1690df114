#pragma once

#include "failure.h"

#include <QString>
#include <exception>
#include <utility>

class QMessageBox;

namespace wg {

// The application title: the caption of every report and notice.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// The one way a failure reaches the player: a modal message box owned by the
// application (every window of the program is disabled while it shows) with
// the application title as caption, an error icon, an OK button and `text`
// followed by "." -- always appended, even after a full stop.
void reportFailure(const QString &text);

// Makes `box` wide enough for its caption as well as its text: title bars
// centre the caption, with the window's icon and up to three buttons beside
// it. For every message box of the program, once its texts are set.
void fitCaption(QMessageBox &box);

// Runs one event handler. A failure leaving it ends the handler where it
// happened and is reported; the caller carries on. Every event entry point
// (creation handlers, slots, event overrides) goes through here, because an
// exception must never cross Qt's own frames.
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

} // namespace wg
