#include "update/FtpClient.h"

#include "update/UpdateManifest.h"
#include "update/Updater.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSslSocket>

namespace {

constexpr int kSlice = 100; // ms between looks at the cancel flag

} // namespace

FtpClient::FtpClient(Options options, const std::atomic_bool *cancel)
    : m_options(std::move(options))
    , m_cancel(cancel)
    , m_ctrl(std::make_unique<QSslSocket>())
{}

FtpClient::~FtpClient()
{
    if (m_ctrl->state() == QAbstractSocket::ConnectedState) {
        m_ctrl->write("QUIT\r\n");
        m_ctrl->waitForBytesWritten(200);
    }
    m_ctrl->abort();
}

void FtpClient::checkCancel() const
{
    if (m_cancel && *m_cancel)
        throw UpdateCancelled(QStringLiteral("Güncelleme iptal edildi."));
}

// Waits in slices until `wait` succeeds; false at the timeout.
bool FtpClient::waitFor(const std::function<bool(int ms)> &wait)
{
    QDeadlineTimer deadline(m_options.timeoutMs);
    while (!deadline.hasExpired()) {
        checkCancel();
        if (wait(kSlice))
            return true;
    }
    return false;
}

int FtpClient::readReply(QString *text)
{
    QString all;
    QByteArray code;
    while (true) {
        while (!m_ctrl->canReadLine()) {
            if (m_ctrl->state() != QAbstractSocket::ConnectedState && !m_ctrl->canReadLine())
                throw UpdateError(QStringLiteral("Güncelleme sunucusu bağlantıyı kesti."));
            if (!waitFor([this](int ms) { return m_ctrl->waitForReadyRead(ms) || m_ctrl->canReadLine(); }))
                throw UpdateError(QStringLiteral("Güncelleme sunucusu yanıt vermiyor."));
        }
        const QByteArray line = m_ctrl->readLine().trimmed();
        all += QString::fromUtf8(line) + u'\n';
        if (line.size() < 3)
            continue;
        if (code.isEmpty())
            code = line.left(3);
        // "123-" goes on, "123 " (or a bare "123") ends the reply
        if (line.startsWith(code) && (line.size() == 3 || line.at(3) == ' '))
            break;
    }
    if (text)
        *text = all.trimmed();
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok ? n : 0;
}

int FtpClient::command(const QByteArray &line, QString *text)
{
    checkCancel();
    m_ctrl->write(line + "\r\n");
    if (!waitFor([this](int ms) { return m_ctrl->bytesToWrite() == 0 || m_ctrl->waitForBytesWritten(ms); }))
        throw UpdateError(QStringLiteral("Güncelleme sunucusuna yazılamadı."));
    return readReply(text);
}

void FtpClient::expect(int code, int wanted, const QString &what, const QString &text)
{
    if (code / 100 != wanted)
        throw UpdateError(what + QStringLiteral(" (") + text.left(200) + u')');
}

void FtpClient::open()
{
    m_ctrl->connectToHost(m_options.host, m_options.port);
    if (!waitFor([this](int ms) { return m_ctrl->waitForConnected(ms); }))
        throw UpdateError(QStringLiteral("Güncelleme sunucusuna bağlanılamadı: ") + m_options.host + u' '
            + m_ctrl->errorString());
    QString text;
    expect(readReply(&text), 2, QStringLiteral("Güncelleme sunucusu bağlantıyı kabul etmedi"), text);

    // Explicit TLS when the server offers it; the data connections too.
    if (command("AUTH TLS", &text) == 234) {
        m_ctrl->setPeerVerifyName(m_options.host);
        m_ctrl->startClientEncryption();
        if (!waitFor([this](int ms) { return m_ctrl->waitForEncrypted(ms); }))
            throw UpdateError(QStringLiteral("Güncelleme sunucusuyla güvenli bağlantı kurulamadı: ")
                + m_ctrl->errorString());
        m_tls = true;
        expect(command("PBSZ 0", &text), 2, QStringLiteral("Güvenli bağlantı kurulamadı"), text);
        expect(command("PROT P", &text), 2, QStringLiteral("Güvenli bağlantı kurulamadı"), text);
    }

    int code = command("USER " + m_options.user.toUtf8(), &text);
    if (code == 331)
        code = command("PASS " + m_options.password.toUtf8(), &text);
    expect(code, 2, QStringLiteral("Güncelleme sunucusuna giriş yapılamadı"), text);
    expect(command("TYPE I", &text), 2, QStringLiteral("Güncelleme sunucusu ikili aktarımı kabul etmedi"), text);
}

void FtpClient::cwd(const QString &dir)
{
    QString text;
    expect(command("CWD " + dir.toUtf8(), &text), 2, QStringLiteral("Güncelleme klasörü bulunamadı: ") + dir, text);
}

void FtpClient::retrieve(const QString &name, const std::function<void(const QByteArray &)> &sink)
{
    QString text;
    expect(command("PASV", &text), 2, QStringLiteral("Pasif aktarım açılamadı"), text);
    static const QRegularExpression pasv(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)"));
    const QRegularExpressionMatch m = pasv.match(text);
    if (!m.hasMatch())
        throw UpdateError(QStringLiteral("Pasif aktarım yanıtı okunamadı (") + text.left(200) + u')');
    const quint16 port = quint16(m.captured(5).toUInt() * 256 + m.captured(6).toUInt());

    // The data connection goes to the server of the control connection,
    // whatever address the reply names.
    QSslSocket data;
    data.connectToHost(m_ctrl->peerAddress(), port);
    if (!waitFor([&data](int ms) { return data.waitForConnected(ms); }))
        throw UpdateError(QStringLiteral("Veri bağlantısı kurulamadı: ") + data.errorString());

    const int code = command("RETR " + name.toUtf8(), &text);
    if (code != 150 && code != 125)
        throw UpdateError(QStringLiteral("Dosya alınamadı: ") + name + QStringLiteral(" (") + text.left(200) + u')');
    if (m_tls) {
        data.setPeerVerifyName(m_options.host);
        data.startClientEncryption();
        if (!waitFor([&data](int ms) { return data.waitForEncrypted(ms); }))
            throw UpdateError(QStringLiteral("Veri bağlantısı güvenli kurulamadı: ") + data.errorString());
    }
    while (true) {
        checkCancel();
        if (data.bytesAvailable() > 0) {
            sink(data.readAll());
            continue;
        }
        if (data.state() != QAbstractSocket::ConnectedState)
            break;
        if (!waitFor([&data](int ms) {
                return data.waitForReadyRead(ms) || data.bytesAvailable() > 0
                    || data.state() != QAbstractSocket::ConnectedState;
            }))
            throw UpdateError(QStringLiteral("Güncelleme sunucusu yanıt vermiyor."));
    }
    const QByteArray rest = data.readAll();
    if (!rest.isEmpty())
        sink(rest);
    expect(readReply(&text), 2, QStringLiteral("Dosya aktarımı tamamlanamadı: ") + name, text);
}
