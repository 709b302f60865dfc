#include "messages/ErrorLog.h"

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
        QMutexLocker lock(&logMutex());
        if (!logOverride().isEmpty())
            return logOverride();
    }
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString name = program.completeBaseName() + QStringLiteral(".log");
    const QString beside = program.absolutePath() + QLatin1Char('/') + name;
    const QFileInfo existing(beside);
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

QString errorLogLine(const QDateTime &when, const QString &formName, const QString &className,
                     const QString &message)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    QString text = message;
    text.replace(breaks, QStringLiteral(" "));
    const QString sep = QStringLiteral(" : ");
    return errorTimeText(when) + sep + formName + sep + sep + className + sep + text.trimmed();
}

bool appendErrorLog(const QString &line)
{
    try {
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

QString scrubSecrets(const QString &text)
{
    // key = value up to ';' (or a quoted / braced value), as connection texts write them
    static const QRegularExpression secret(
        QStringLiteral("\\b(PWD|Password)(\\s*=\\s*)(\"(?:[^\"]|\"\")*\"|\\{(?:[^}]|\\}\\})*\\}|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(secret, QStringLiteral("\\1\\2***"));
    return out;
}

QStringList errorReportLines(const ErrorReportValues &v)
{
    const auto h = [](const QString &s) { return s.toHtmlEscaped(); };
    const QString navy = QStringLiteral("<TD Style=\"Color: Navy;\"><b>");
    QStringList lines;
    lines << QStringLiteral("<html>")
          << QStringLiteral("<Title>Hata Bildirim Raporu</Title>")
          << QStringLiteral("<Body style=\"font-family: verdana;\">")
          << QStringLiteral("<Center>")
          << QStringLiteral("<H4>Dorvin Yazılım")
          << QStringLiteral("<br>Hata Bildirim Raporu<br><H4>")
          << QStringLiteral("<HR Style=\"Color: Red;\">")
          << QStringLiteral("<Table Width=\"100%\">") << QStringLiteral("<TR>")
          << QStringLiteral("<TD Width='17%'><b>Program Türü")
          << navy + h(v.company) + QStringLiteral(" Müşteri Sipariş Otomasyonu<b>")
          << QStringLiteral("<TR>") << QStringLiteral("<TR>")
          << QStringLiteral("<TD Width='17%'><b>Hata Alan Müşteri<b>")
          << navy + h(v.customerCode) + QStringLiteral(" - ") + h(v.customerName) + QStringLiteral("<b>")
          << QStringLiteral("<TR>") << QStringLiteral("<TR>")
          << QStringLiteral("<TD Width='17%'><b>Program Versiyonu")
          << navy + h(v.version) + QStringLiteral("<b>") << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Tarih")
          << QStringLiteral("<TD Style=\"Color: Navy;\"><B>") + h(v.time) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Başlık<TD>") << h(v.caption) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Sınf Adı<TD>") << h(v.className) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Hatayı oluşturan<TD>") << h(v.sender) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Hata açıklaması<TD>") << h(v.text)
          << QStringLiteral("</Table>")
          << QStringLiteral("<BR><HR Style=\"Color: navy;\"> ")
          << QStringLiteral("</Center>") << QStringLiteral("</Body>") << QStringLiteral("</html>");
    return lines;
}
