// The command-line programs, run as the user runs them.

#include "core/Cp1254.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// ASSERT_TRUE here only returns from this helper, so the calling test goes on even after a failed
// open.
void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// exitCode stays -1 and finished stays false when the program never started.
struct Outcome
{
    int exitCode = -1;
    bool finished = false;
    QByteArray out, err;
};

// Waits up to 20 s for the start and 60 s for the end. A run still going is killed and reaped, and
// finished stays false, so a test can tell a hung program from one that refused and exited.
Outcome run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Outcome r;
    if (!p.waitForStarted(20000))
        return r;
    r.finished = p.waitForFinished(60000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

// A refused switch leaves Ayarlar.ini as it was: every switch is checked
// before the first write, and a damaged file is never rewritten.
TEST(ClientSwitches, RefusedRunWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Ayarlar.ini"));
    const QString db = dir.filePath(QStringLiteral("var.db"));
    writeFile(db, "x");
    const QByteArray clean = "[Kurulum]\nMusteri=120.01.010\nTerminalNo=2\nMP=1\n";
    // Appends one comment line encoded as CP1254 and one as UTF-8, so the settings file mixes two
    // encodings.
    const QByteArray damaged = clean + ToCp1254(QStringLiteral("; açıklama\n")) + QStringLiteral("; şube\n").toUtf8();

    // Each case gives the settings file to start from, the switches after --config-dir and the
    // text standard error must contain.
    const struct
    {
        const char *name;
        QByteArray ini;
        QStringList args;
        const char *error;
    } cases[] = {
        {"unknown demo user", clean, {QStringLiteral("--demo"), QStringLiteral("kimse")}, "--demo:"},
        {"missing database", clean,
            {QStringLiteral("--demo"), QStringLiteral("dealer"), QStringLiteral("--database"),
                dir.filePath(QStringLiteral("yok.db"))},
            "--database:"},
        {"database is a folder", clean,
            {QStringLiteral("--demo"), QStringLiteral("dealer"), QStringLiteral("--database"), dir.path()},
            "--database:"},
        {"bad terminal", clean,
            {QStringLiteral("--demo"), QStringLiteral("dealer"), QStringLiteral("--database"), db,
                QStringLiteral("--terminal"), QStringLiteral("iki")},
            "--terminal:"},
        {"bad login kind", clean,
            {QStringLiteral("--demo"), QStringLiteral("dealer"), QStringLiteral("--database"), db,
                QStringLiteral("--mp"), QStringLiteral("5")},
            "--mp:"},
        {"damaged settings file", damaged,
            {QStringLiteral("--demo"), QStringLiteral("dealer"), QStringLiteral("--database"), db}, "bozuk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file is rewritten before every run, so a case that wrote to it cannot hide
        // a write by the next one.
        writeFile(ini, c.ini);
        const Outcome r =
            run(QStringLiteral(BAYISIPARIS_EXE), QStringList {QStringLiteral("--config-dir"), dir.path()} + c.args);
        ASSERT_TRUE(r.finished) << "the program went on to start";
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.constData();
        // A byte-for-byte comparison proves the refused run did not touch the file, not even to
        // rewrite the same values.
        EXPECT_EQ(bytesOf(ini), c.ini);
    }
}

TEST(DemoDbProgram, BadTargetIsRefusedBeforeAnyWork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Gives the "target is a folder" case an existing folder to point --out at.
    QDir(dir.path()).mkdir(QStringLiteral("klasor"));
    const struct
    {
        const char *name;
        QString out;
        const char *error;
    } cases[] = {
        {"missing folder", dir.filePath(QStringLiteral("yok/demo.db")), "Klasör bulunamadı"},
        {"target is a folder", dir.filePath(QStringLiteral("klasor")), "Hedef bir klasör"},
        {"folder is a file", dir.filePath(QStringLiteral("dosya/demo.db")), "Klasör değil"},
    };
    // A plain file named "dosya" stands where the "folder is a file" case expects a folder.
    writeFile(dir.filePath(QStringLiteral("dosya")), "x");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = run(QStringLiteral(DEMO_DB_EXE),
            {QStringLiteral("--out"), c.out, QStringLiteral("--force"), QStringLiteral("--products"),
                QStringLiteral("50")});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        // Empty standard output means no progress line was printed, so the target was refused
        // before the build began.
        EXPECT_TRUE(r.out.isEmpty()) << "built before checking: " << r.out.constData();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.error))) << r.err.constData();
    }
    // The permission check is skipped for root, because root can write to a folder that has no
    // write bit.
    if (::geteuid() != 0) { // root writes anywhere
        const QString locked = dir.filePath(QStringLiteral("kilitli"));
        QDir(dir.path()).mkdir(QStringLiteral("kilitli"));
        // Owner may read and enter the folder but not create files in it.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const Outcome r = run(QStringLiteral(DEMO_DB_EXE),
            {QStringLiteral("--out"), locked + QStringLiteral("/demo.db"), QStringLiteral("--products"),
                QStringLiteral("50")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Klasöre yazılamıyor"))) << r.err.constData();
        // Restores the write bit so QTemporaryDir can delete the folder afterwards.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Only the helper file may remain, so no case left a database or temporary file in the
    // directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList {QStringLiteral("dosya")});
}

// A run stopped by a signal leaves nothing behind; progress lines are
// "\r percent  step  (seconds)".
TEST(DemoDbProgram, StoppedRunRemovesItsTemporaryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        QProcess p;
        p.start(QStringLiteral(DEMO_DB_EXE),
            {QStringLiteral("--out"), dir.filePath(QStringLiteral("demo.db")), QStringLiteral("--products"),
                QStringLiteral("2000000")});
        ASSERT_TRUE(p.waitForStarted(20000));
        QByteArray out;
        // Wait until the build has written a few steps into its file.
        while (out.count('\r') < 3 && p.state() == QProcess::Running && p.waitForReadyRead(60000))
            out += p.readAllStandardOutput();
        ASSERT_FALSE(out.isEmpty());
        EXPECT_TRUE(out.startsWith('\r')) << out.constData();
        // Each progress line starts with a carriage return followed by a space, never directly by
        // a percent sign.
        EXPECT_FALSE(out.contains("\r%")) << out.constData();
        EXPECT_FALSE(QDir(dir.path()).isEmpty()) << "the build writes beside the target";
        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(60000));
        // CrashExit shows the process was ended by the signal rather than by a normal exit.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ends by the signal";
        // The directory must be empty again, so the partly written working file was removed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
    }
}
