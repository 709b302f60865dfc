/*
 * Gives each login-screen test its own settings folder, holding an encrypted Host entry, plus
 * fresh TProperties and TProgramUser wired into sessionState, a TestPrompter and a
 * MemoryPasswordStore. SetUp installs the store and keeps the previous one, which TearDown puts
 * back before clearing the session, so the global state ends where it started.
 */
#pragma once

#include "TestPrompter.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "dialogs/LoginRules.h"
#include "dialogs/PasswordStore.h"
#include "dialogs/TfrmGirisEkrani.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Keychain stand-in: a map, or no service at all.
class MemoryPasswordStore final : public PasswordStore
{
public:
    // False makes every call return NoService, the case of a machine without a keychain.
    bool serviceAvailable = true;
    QHash<QString, QString> entries;

    // On NoService or NotFound the password argument is left as it was.
    Status read(const QString &key, QString &password, QString *) override
    {
        if (!serviceAvailable)
            return Status::NoService;
        if (!entries.contains(key))
            return Status::NotFound;
        password = entries.value(key);
        return Status::Ok;
    }
    Status write(const QString &key, const QString &password, QString *) override
    {
        if (!serviceAvailable)
            return Status::NoService;
        entries.insert(key, password);
        return Status::Ok;
    }
    Status remove(const QString &key, QString *) override
    {
        if (!serviceAvailable)
            return Status::NoService;
        // Reports NotFound for a key never written, so callers can tell "removed" from "nothing
        // there".
        return entries.remove(key) ? Status::Ok : Status::NotFound;
    }
};

// Session objects, settings folder, prompter and keychain of one test.
class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
        writeIni(u"Connect", u"Host", EncryptForSettings(QStringLiteral("host"), QStringLiteral("10.0.0.5")));
        sessionState() = SessionState {};
        properties = std::make_unique<TProperties>();
        user = std::make_unique<TProgramUser>();
        sessionState().Properties = properties.get();
        sessionState().ProgramUser = user.get();
        prompter = std::make_unique<TestPrompter>();
        auto s = std::make_unique<MemoryPasswordStore>();
        // The raw pointer is taken before the move so tests can read entries; installPasswordStore
        // hands back the store it replaces.
        store = s.get();
        previousStore = installPasswordStore(std::move(s));
        // Global flags reset so one test's login state cannot leak into the next.
        LoginInProgress = false;
        PasswordNotRememberedShown = false;
    }
    void TearDown() override
    {
        installPasswordStore(std::move(previousStore));
        prompter.reset();
        // The session is cleared before user and properties are destroyed, so it never points at
        // freed objects.
        sessionState() = SessionState {};
        user.reset();
        properties.reset();
        LoginInProgress = false;
        SetSettingsFolder(QString());
    }

    static QString ini(QStringView section, QStringView key, const QString &def = QStringLiteral("<none>"))
    {
        return ReadIni(QString::fromUtf16(kAyarlarIni), section.toString(), key.toString(), def);
    }
    static void writeIni(QStringView section, QStringView key, const QString &value)
    {
        WriteIni(QString::fromUtf16(kAyarlarIni), section.toString(), key.toString(), value);
    }

    QTemporaryDir dir;
    std::unique_ptr<TProperties> properties;
    std::unique_ptr<TProgramUser> user;
    std::unique_ptr<TestPrompter> prompter;
    MemoryPasswordStore *store = nullptr;
    std::unique_ptr<PasswordStore> previousStore;
};
