#pragma once

#include <QString>
#include <stdexcept>

// The base of the program's own exceptions (helpers, server access, ERP):
// carries the message as QString; what() gives it as UTF-8.
class BayiError : public std::runtime_error
{
public:
    explicit BayiError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// The text of any exception: the message of ours, what() of any other.
// The one place that turns an exception into what the user reads.
inline QString exceptionMessage(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const BayiError *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}
