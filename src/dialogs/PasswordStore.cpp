/*
 * Implements the password store on QtKeychain and keeps one replaceable process-wide store. Each
 * read, write or remove builds a QtKeychain job for the store's service name. runJob runs the job
 * to its end before returning, and statusOf then maps the job's error to a Status. passwordStore
 * and installPasswordStore share the static slot returned by installed(). A keychain store is
 * created lazily on the first call if nothing has been installed.
 */
#include "dialogs/PasswordStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// The error text is copied even on success. Any QtKeychain error not listed below becomes Failed.
PasswordStore::Status statusOf(const QKeychain::Job &job, QString *error)
{
    if (error)
        *error = job.errorString();
    switch (job.error()) {
    case QKeychain::NoError:
        return PasswordStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return PasswordStore::Status::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return PasswordStore::Status::NoService;
    default:
        return PasswordStore::Status::Failed;
    }
}

// Starts the job and waits for its end in a local loop.
void runJob(QKeychain::Job &job)
{
    // The jobs are stack objects in read, write and remove, so they must not delete themselves
    // when they finish.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // The loop ends on finished. User input is held back while waiting, but other events still
    // run, including the keychain's own replies.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::unique_ptr<PasswordStore> &installed()
{
    static std::unique_ptr<PasswordStore> s;
    return s;
}

} // namespace

KeychainPasswordStore::KeychainPasswordStore(const QString &service) : m_service(service)
{}

PasswordStore::Status KeychainPasswordStore::read(const QString &key, QString &password, QString *error)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    const Status s = statusOf(job, error);
    // On any status other than Ok the output password is cleared, never left holding an earlier
    // value.
    password = s == Status::Ok ? job.textData() : QString();
    return s;
}

PasswordStore::Status KeychainPasswordStore::write(const QString &key, const QString &password, QString *error)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(password);
    runJob(job);
    return statusOf(job, error);
}

PasswordStore::Status KeychainPasswordStore::remove(const QString &key, QString *error)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    return statusOf(job, error);
}

PasswordStore &passwordStore()
{
    auto &s = installed();
    if (!s) {
        QString service = QCoreApplication::applicationName();
        // This name is used only when the application has no name set.
        if (service.isEmpty())
            service = QStringLiteral("bayisiparis");
        s = std::make_unique<KeychainPasswordStore>(service);
    }
    return *s;
}

std::unique_ptr<PasswordStore> installPasswordStore(std::unique_ptr<PasswordStore> s)
{
    // If passwordStore was never called, the slot is empty and previous is null. Installing null
    // makes the next passwordStore call create a fresh keychain store.
    auto previous = std::move(installed());
    installed() = std::move(s);
    return previous;
}
