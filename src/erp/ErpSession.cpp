/*
 * Opens and closes the ERP kernel and its company session, and rewrites short table names in SQL
 * for that session. KernelCreate builds the kernel through a replaceable factory, or else through
 * an embedded kernel on the data module's company connection. SirketCreate then opens the company
 * on that kernel. Both turn exceptions into a warning dialog and a null result, so callers test
 * pointers instead of catching. ErpSession runs the two in its constructors and the matching close
 * functions in its destructor.
 */
#include "erp/ErpSession.h"
#include "core/BayiError.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "db/DbError.h"
#include "erp/EmbeddedErp.h"

namespace {

ErpKernelFactory &factory()
{
    static ErpKernelFactory f;
    return f;
}

std::unique_ptr<IKernel> defaultKernel()
{
    Db &db = TDataListeModul::instance().dbSirket();
    // Any other backend throws here, and KernelCreate catches it and shows it as the warning.
    if (db.backendName() != QStringLiteral("embedded"))
        throw ErpError(QStringLiteral("NetOpenX kütüphanesi bu bilgisayarda kurulu değil."));
    return std::make_unique<EmbeddedErp>(db);
}

} // namespace

ErpKernelFactory setErpKernelFactory(ErpKernelFactory f)
{
    // The old factory is moved out before the new one is stored so it can be handed back; passing
    // an empty function brings back the default kernel.
    ErpKernelFactory old = std::move(factory());
    factory() = std::move(f);
    return old;
}

std::unique_ptr<IKernel> KernelCreate(bool &ARun)
{
    ARun = false;
    std::unique_ptr<IKernel> kernel;
    try {
        // A factory that answers null is turned into an error, so it takes the same warning path
        // as one that throws.
        kernel = factory() ? factory()() : defaultKernel();
        if (!kernel)
            throw ErpError(QStringLiteral("ERP çekirdeği oluşturulamadı."));
        return kernel;
    } catch (const std::exception &e) {
        ShowMessageDialog(
            QStringLiteral("NetopenX ayarları bulunamıyor...") + exceptionMessage(e), MessageKind::Warning);
        KernelClose(kernel);
        ARun = true;
        return nullptr;
    }
}

std::unique_ptr<ISirket> SirketCreate(
    IKernel *AKernel, int ASubeKodu, const QString &sirket, const QString &kullanici, const QString &sifre)
{
    if (!AKernel)
        return nullptr;
    try {
        return AKernel->yeniSirket(0, sirket, QStringLiteral("TEMELSET"), QString(), kullanici, sifre, ASubeKodu);
    } catch (const std::exception &e) {
        ShowMessageDialog(QStringLiteral("Netsis Hata : ") + exceptionMessage(e), MessageKind::Warning);
        return nullptr;
    }
}

std::unique_ptr<ISirket> SirketCreate(IKernel *AKernel, int ASubeKodu)
{
    return SirketCreate(
        AKernel, ASubeKodu, Properties().AktarimSirketi, ProgramUser().MerkantUser, ProgramUser().MerkantPassword);
}

void SirketClose(std::unique_ptr<ISirket> &ASirket)
{
    if (!ASirket)
        return;
    // Errors from closing are swallowed so the reset below always runs and this call never throws.
    try {
        ASirket->close();
    } catch (...) {}
    ASirket.reset();
}

void KernelClose(std::unique_ptr<IKernel> &AKernel)
{
    if (!AKernel)
        return;
    try {
        AKernel->release();
    } catch (...) {}
    AKernel.reset();
}

bool KosulluFiyatSube(IKernel &kernel, ISirket &sirket, int subeKodu)
{
    auto runner = kernel.yeniSqlRunner(sirket);
    // the branch code is an integer: formatted as a number, never as text
    runner->openQuery(QStringLiteral("SELECT ISNULL(C_YEDEK16,'H') as C_YEDEK16 FROM TBLSFATUPRM WHERE SUBE_KODU =")
        + QString::number(subeKodu));
    // ISNULL turns a missing flag into 'H', so only a stored 'E' answers true.
    return runner->field(QStringLiteral("C_YEDEK16")) == QStringLiteral("E");
}

QString MapErpTableNames(const QString &sql)
{
    static const QString names[][2] = {{QStringLiteral("SIPATRA"), QStringLiteral("TBLSIPATRA")},
        {QStringLiteral("STHAR"), QStringLiteral("TBLSTHAR")}};
    // '@', '#' and '$' count as word characters, so names like @STHAR or #STHAR stay one word and
    // are not mapped.
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; };
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            // quoted text or a bracketed name: copied as it is
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // Inside quotes a doubled closing quote is an escape and the scan goes on, so
                    // 'it''s' is copied whole.
                    if (j + 1 < n && sql[j + 1] == close && close != u']') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated quote runs j up to n, so the rest of the text is copied and i = n +
            // 1 ends the loop.
            out += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // A -- comment is copied up to, but not including, its newline, and words inside it are
        // never mapped.
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            bool mapped = false;
            for (const auto &pair : names) {
                // Matching is case-insensitive and whole-word: "select * from sthar s" becomes
                // "select * from TBLSTHAR s", while STHAR2 is left as it is.
                if (word.compare(pair[0], Qt::CaseInsensitive) == 0) {
                    out += pair[1];
                    mapped = true;
                    break;
                }
            }
            if (!mapped)
                out += word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

ErpSession::ErpSession(int subeKodu)
{
    // KernelCreate sets m_run. The company is only opened when a kernel exists, so a failed kernel
    // leaves both pointers empty.
    m_kernel = KernelCreate(m_run);
    if (m_kernel)
        m_sirket = SirketCreate(m_kernel.get(), subeKodu);
}

ErpSession::ErpSession(int subeKodu, const QString &sirket, const QString &kullanici, const QString &sifre)
{
    m_kernel = KernelCreate(m_run);
    if (m_kernel)
        m_sirket = SirketCreate(m_kernel.get(), subeKodu, sirket, kullanici, sifre);
}

ErpSession::~ErpSession()
{
    close();
}

void ErpSession::close()
{
    // The company is closed before the kernel it was opened on. Both calls do nothing on empty
    // pointers, so calling close() again in the destructor is harmless.
    SirketClose(m_sirket);
    KernelClose(m_kernel);
}

IKernel &ErpSession::kernel()
{
    if (!m_kernel)
        throw ErpError(QStringLiteral("ERP oturumu açık değil."));
    return *m_kernel;
}

ISirket &ErpSession::sirket()
{
    if (!m_sirket)
        throw ErpError(QStringLiteral("ERP şirketi açık değil."));
    return *m_sirket;
}
