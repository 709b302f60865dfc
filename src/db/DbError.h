#pragma once

#include "core/BayiError.h"

#include <QString>
#include <stdexcept>

// A server error carrying the server's message. Connection failures are
// DbConnectionError so the central handler can reconnect.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
    virtual bool isConnectionFailure() const { return false; }

private:
    QString m_message;
};

class DbConnectionError : public DbError
{
public:
    using DbError::DbError;
    bool isConnectionFailure() const override { return true; }
};

class DbTimeoutError : public DbError
{
public:
    using DbError::DbError;
};

// The statement was stopped by Db::cancel() (the user cancelled the search).
class DbCancelledError : public DbError
{
public:
    using DbError::DbError;
};
