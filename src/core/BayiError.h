#pragma once

#include <QString>
#include <stdexcept>

// Failure raised by the core helpers (damaged cipher text, bad settings values).
// Carries the message as QString; what() gives it as UTF-8.
class BayiError : public std::runtime_error
{
public:
    explicit BayiError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
