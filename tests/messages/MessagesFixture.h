/*
 * Gives each messages test a temporary settings folder and log file, a fresh recording prompter
 * and reset handler hooks. The showDialog hook copies the error dialog's fields and box texts into
 * shown instead of running the dialog, and it can call whileShown to act while the dialog counts
 * as open. TearDown restores every global it changed.
 */
#pragma once

#include "TestPrompter.h"
#include "app/AppState.h"
#include "core/Settings.h"
#include "messages/ErrorHandler.h"
#include "messages/ErrorLog.h"
#include "messages/TfrmHata.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// What the error dialog showed when the handler opened it.
struct ShownDialog
{
    // The first line holds the dialog's f-fields and the second holds the texts of its boxes, so
    // tests can check that each box shows its field.
    QString sender, className, caption, version, hata;
    QString zaman, baslik, sinif, gonderen, versiyon, memo;
    // The dialog's parent, taken from the mainWindow hook when one is set.
    QWidget *parent = nullptr;
};

// Log and settings in a temporary folder, the recording prompter, and the
// handler's hooks reset; the error dialog is recorded instead of run.
class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
        logPath = dir.filePath(QStringLiteral("bayisiparis.log"));
        setErrorLogPath(logPath);
        // Global state is reset before each test, so one test's session flag or user cannot leak
        // into the next.
        appState() = AppState {};
        prompter = std::make_unique<TestPrompter>();
        errorHooks() = ErrorHooks {};
        // Records the dialog instead of showing it, so HandleException returns without a modal
        // loop.
        errorHooks().showDialog = [this](TfrmHata &d) {
            shown.push_back({d.fSenderClassName, d.fClassName, d.fCaption, d.fVersion, d.fHata, d.edtZAMAN->text(),
                d.edtBASLIK->text(), d.edtSINIF->text(), d.edtGONDEREN->text(), d.edtVersiyon->text(),
                d.memHATA->toPlainText(), d.parentWidget()});
            // Tests set this to raise errors while the dialog counts as open.
            if (whileShown)
                whileShown(d);
        };
    }
    // Resets the hooks and the log path first, while the temporary folder still exists.
    void TearDown() override
    {
        errorHooks() = ErrorHooks {};
        setErrorLogPath(QString());
        prompter.reset();
        appState() = AppState {};
        SetSettingsFolder(QString());
    }

    // Returns no lines when the log file is missing. Empty parts are skipped, so a trailing
    // newline does not add an empty last line.
    QStringList logLines() const
    {
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString logPath;
    std::unique_ptr<TestPrompter> prompter;
    std::vector<ShownDialog> shown;
    // Null by default, in which case the hook only records.
    std::function<void(TfrmHata &)> whileShown;
};
