#pragma once

#include <QString>
#include <memory>

// Where a remembered login password is kept: the system's keychain (secret
// service, Keychain, Windows credential store), never the settings file.
class PasswordStore
{
public:
    enum class Status {
        Ok,
        NotFound, // nothing stored under the key
        NoService, // no keychain service on this machine / session
        Failed, // the service refused or failed (see the error text)
    };

    virtual ~PasswordStore() = default;
    virtual Status read(const QString &key, QString &password, QString *error = nullptr) = 0;
    virtual Status write(const QString &key, const QString &password, QString *error = nullptr) = 0;
    virtual Status remove(const QString &key, QString *error = nullptr) = 0;
};

// The system keychain through QtKeychain (no clear-text fallback). Each call
// waits for the keychain's answer.
class KeychainPasswordStore final : public PasswordStore
{
public:
    explicit KeychainPasswordStore(const QString &service);
    Status read(const QString &key, QString &password, QString *error = nullptr) override;
    Status write(const QString &key, const QString &password, QString *error = nullptr) override;
    Status remove(const QString &key, QString *error = nullptr) override;

private:
    QString m_service;
};

// The installed store (never null: the system keychain under the program's name
// until another one is installed).
PasswordStore &passwordStore();
// Installs s and returns the previous one (ownership moves in and out).
std::unique_ptr<PasswordStore> installPasswordStore(std::unique_ptr<PasswordStore> s);
