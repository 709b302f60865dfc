/*
 * Builds the HTML error report as a list of lines, escaping every value, and removes secrets by
 * passing the text to the connection-text scrubber.
 */
#include "messages/ErrorLog.h"

#include "data/ConnectionText.h"

QString scrubSecrets(const QString &text)
{
    // Applies the same password-key rules as the ones used for connection strings.
    return scrubConnectionSecrets(text);
}

QStringList errorReportLines(const ErrorReportValues &v)
{
    // Each value is escaped, so a '<' or '&' in a message cannot break the report's markup.
    const auto h = [](const QString &s) { return s.toHtmlEscaped(); };
    const QString navy = QStringLiteral("<TD Style=\"Color: Navy;\"><b>");
    // Each streamed element becomes one line of the file or mail, so fixed tags and values sit on
    // separate lines.
    QStringList lines;
    lines << QStringLiteral("<html>") << QStringLiteral("<Title>Hata Bildirim Raporu</Title>")
          << QStringLiteral("<Body style=\"font-family: verdana;\">") << QStringLiteral("<Center>")
          << QStringLiteral("<H4>Dorvin Yazılım") << QStringLiteral("<br>Hata Bildirim Raporu<br><H4>")
          << QStringLiteral("<HR Style=\"Color: Red;\">") << QStringLiteral("<Table Width=\"100%\">")
          << QStringLiteral("<TR>") << QStringLiteral("<TD Width='17%'><b>Program Türü")
          << navy + h(v.company) + QStringLiteral(" Müşteri Sipariş Otomasyonu<b>") << QStringLiteral("<TR>")
          << QStringLiteral("<TR>") << QStringLiteral("<TD Width='17%'><b>Hata Alan Müşteri<b>")
          << navy + h(v.customerCode) + QStringLiteral(" - ") + h(v.customerName) + QStringLiteral("<b>")
          << QStringLiteral("<TR>") << QStringLiteral("<TR>") << QStringLiteral("<TD Width='17%'><b>Program Versiyonu")
          << navy + h(v.version) + QStringLiteral("<b>") << QStringLiteral("<TR>") << QStringLiteral("<TD><b>Tarih")
          << QStringLiteral("<TD Style=\"Color: Navy;\"><B>") + h(v.time) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Başlık<TD>") << h(v.caption) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Sınf Adı<TD>") << h(v.className) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Hatayı oluşturan<TD>") << h(v.sender) << QStringLiteral("<TR>")
          << QStringLiteral("<TD><b>Hata açıklaması<TD>") << h(v.text) << QStringLiteral("</Table>")
          << QStringLiteral("<BR><HR Style=\"Color: navy;\"> ") << QStringLiteral("</Center>")
          << QStringLiteral("</Body>") << QStringLiteral("</html>");
    return lines;
}
