#pragma once

#include "widgets/Seams.h"

#include "TestPrompter.h"
#include "app/AppState.h"
#include "app/TfrmListeMain.h"
#include "core/Settings.h"
#include "core/TProperties.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The frame alone: the session set-up that runs on first show is tested elsewhere.
struct FrameOnlyMainWindow : TfrmListeMain
{
    void FormShow() override {}
};

// A main window with its settings and per-user store in a temporary folder,
// the recording prompter installed and the process state reset.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        appState() = AppState {};
        prompter = std::make_unique<TestPrompter>();
        w = std::make_unique<FrameOnlyMainWindow>();
    }
    void TearDown() override
    {
        w.reset();
        prompter.reset();
        appState() = AppState {};
        SetSettingsFolder(QString());
    }

    // Recreates the window (e.g. to read back the per-user store).
    void reopen()
    {
        w.reset();
        w = std::make_unique<FrameOnlyMainWindow>();
    }

    // The basket the window asks before closing.
    struct FakeBasket final : BasketView
    {
        std::function<int()> count = [] { return 0; };
        void reopen() override {}
        int countAll() override { return count(); }
    };

    QTemporaryDir dir;
    std::unique_ptr<TestPrompter> prompter;
    std::unique_ptr<TfrmListeMain> w;
    FakeBasket basket;
    ProgramSeams seams {.basket = &basket};
};
