/*
 * Chooses where error lines go and appends them there. One process-wide mutex guards both the test
 * override and the write, so lines from several threads are not interleaved. The path prefers the
 * override, then a log beside the program, then the app data folder, then the temp folder.
 */
#include "core/ErrorLogFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QMutex &logMutex()
{
    static QMutex m;
    return m;
}

QString &logOverride()
{
    static QString path;
    return path;
}

bool folderWritable(const QString &dir)
{
    const QFileInfo fi(dir);
    return fi.isDir() && fi.isWritable();
}

} // namespace

QString errorLogPath()
{
    {
        // The lock ends with this block; the fallback checks below touch only the file system.
        QMutexLocker lock(&logMutex());
        if (!logOverride().isEmpty())
            return logOverride();
    }
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString name = program.completeBaseName() + QStringLiteral(".log");
    const QString beside = program.absolutePath() + QLatin1Char('/') + name;
    const QFileInfo existing(beside);
    // An existing read-only log forces the fallback even when the folder is writable.
    if (folderWritable(program.absolutePath()) && (!existing.exists() || existing.isWritable()))
        return beside;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        data = QDir::tempPath();
    return data + QLatin1Char('/') + name;
}

void setErrorLogPath(const QString &path)
{
    QMutexLocker lock(&logMutex());
    logOverride() = path;
}

QString errorTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString errorLogLine(const QDateTime &when, const QString &formName, const QString &className, const QString &message)
{
    // A break run with its surrounding whitespace becomes one space: "a \r\n  b" gives "a b".
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    QString text = message;
    text.replace(breaks, QStringLiteral(" "));
    const QString sep = QStringLiteral(" : ");
    // The doubled separator leaves an empty field between form and class.
    return errorTimeText(when) + sep + formName + sep + sep + className + sep + text.trimmed();
}

bool appendErrorLog(const QString &line)
{
    try {
        // Taken before locking: QMutex is not recursive and errorLogPath locks the same mutex.
        const QString path = errorLogPath();
        QMutexLocker lock(&logMutex());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray bytes = line.toUtf8() + '\n';
        return f.write(bytes) == bytes.size() && f.flush();
    } catch (...) {
        return false;
    }
}
