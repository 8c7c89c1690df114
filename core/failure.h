#pragma once

#include <QString>
#include <stdexcept>

namespace wg {

// A failure that ends the handler it happens in and reaches the player as a
// report: its text, then a full stop. Thrown by the rules and the services,
// caught only by the guard around each event entry point.
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

    const QString &text() const noexcept { return m_text; }

private:
    QString m_text;
};

} // namespace wg
