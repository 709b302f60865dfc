#pragma once

#include "TestPrompter.h"
#include "app/AppState.h"
#include "app/TfrmListeMain.h"
#include "core/Settings.h"
#include "server/EmbeddedDb.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A main window (with its session objects) and an embedded server database
// file with the production schema, both in a temporary folder.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        appState() = AppState {};
        prompter = std::make_unique<TestPrompter>();
        w = std::make_unique<TfrmListeMain>();
        db = EmbeddedDb::openOrCreate(dir.filePath(QStringLiteral("server.db")), QStringLiteral("test"));
    }
    void TearDown() override
    {
        db.reset();
        w.reset();
        prompter.reset();
        appState() = AppState {};
        SetSettingsFolder(QString());
    }

    // A fresh main window and process state on the same database.
    void reopenWindow()
    {
        w.reset();
        appState() = AppState {};
        w = std::make_unique<TfrmListeMain>();
    }

    QTemporaryDir dir;
    std::unique_ptr<TestPrompter> prompter;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<EmbeddedDb> db;
};
