/*
 * Turns stored procedure calls and queries into the data behind the account pages: movements with
 * totals, printable statement and aging documents, the overdue warning, the special aging panel,
 * the password verdict and the customer panel's SQL. Each procedure call builds a ProcParams with
 * inputs and sized outputs, runs it through Db, and reads the outputs only after the call has
 * returned. statementReport and previousYearReport both go through statementDocument; they differ
 * only in where the rows, totals and customer fields come from. DueDateCalculator recomputes every
 * row's running total and average after each add, remove or base change.
 */
#include "account/AccountLogic.h"

#include "account/AccountSql.h"
#include "core/AmountInWords.h"
#include "core/BayiError.h"
#include "core/Ciphers.h"
#include "core/DisplayFormat.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TextHelpers.h"
#include "db/Db.h"

#include <cmath>

namespace Account {

namespace {

const QString Money = QStringLiteral(",0.00;-,0.00");

QString money(double v)
{
    return FormatFloat(Money, v);
}

// A null or invalid date in the cell becomes empty text rather than a formatted placeholder.
QString date(const RecordSet &rs, int row, int col)
{
    const QDateTime d = rs.dateTime(row, col);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The plain decimal form of an amount ("1234,5"), as the report variables hold it.
QString plainNumber(double v)
{
    // The value is rounded to cents with std::round before it is formatted, so the two decimals
    // shown come from the rounded value. The Turkish locale makes the decimal mark a comma.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(std::round(v * 100.0) / 100.0, 'f', 2);
}

// Entries print in this order. The fourth entry has no caption and joins district then city, so
// ilce "Merkez" with il "Ankara" prints as "Merkez / Ankara".
QList<QPair<QString, QString>> customerFields(const QString &kod, const QString &isim, const QString &adres,
    const QString &il, const QString &ilce, const QString &tel)
{
    return {{QStringLiteral("Kod        :"), kod}, {QStringLiteral("Sayın     :"), isim},
        {QStringLiteral("Adres    :"), adres}, {QString(), ilce + QStringLiteral(" / ") + il},
        {QStringLiteral("Tel  :"), tel}};
}

// Builds one statement page from any row set that carries TARIH, BELGE_NO, VADE_TARIHI, ACIKLAMA,
// BORC, ALACAK and BAKIYE; each row's seven cells follow the column list's order.
ReportDocument statementDocument(const RecordSet &rs, const TProperties &p, const QString &title,
    const QList<QPair<QString, QString>> &fields, double borc, double alacak)
{
    ReportDocument doc;
    doc.title = title;
    doc.company = p.FirmaUnvan;
    doc.heading = QStringLiteral("CARİ HESAP EKSTRESİ");
    doc.fields = fields;
    doc.columns = {{QStringLiteral("Tarih"), 20, Qt::AlignLeft}, {QStringLiteral("Fiş No"), 32, Qt::AlignLeft},
        {QStringLiteral("Vade Tarihi"), 22, Qt::AlignLeft}, {QStringLiteral("Açıklama"), 43, Qt::AlignLeft},
        {QStringLiteral("Borç"), 23, Qt::AlignRight}, {QStringLiteral("Alacak"), 23, Qt::AlignRight},
        {QStringLiteral("Bakiye"), 23, Qt::AlignRight}};
    const int tarih = rs.col(u"TARIH"), belge = rs.col(u"BELGE_NO"), vade = rs.col(u"VADE_TARIHI"),
              aciklama = rs.col(u"ACIKLAMA"), b = rs.col(u"BORC"), a = rs.col(u"ALACAK"), bakiye = rs.col(u"BAKIYE");
    doc.rows.reserve(size_t(rs.recordCount()));
    for (int r = 0; r < rs.recordCount(); ++r)
        doc.rows.push_back({date(rs, r, tarih), rs.text(r, belge), date(rs, r, vade), rs.text(r, aciklama),
            money(rs.real(r, b)), money(rs.real(r, a)), money(rs.real(r, bakiye))});
    // The balance keeps its sign. For example, borc 50 and alacak 80 give -30, which selects
    // "Alacak Bakiye" and prints as a negative number, while the amount in words uses the absolute
    // value 30.
    const double balance = borc - alacak;
    doc.summary = {{QStringLiteral("Toplam Borç"), money(borc)}, {QStringLiteral("Toplam Alacak"), money(alacak)},
        {balance > 0 ? QStringLiteral("Borç Bakiye") : QStringLiteral("Alacak Bakiye"), plainNumber(balance)}};
    doc.amountInWords = AmountInWords(0, std::abs(balance));
    return doc;
}

// @CARIISIM ... @CARITEL of the statement and aging procedures.
void addHeadingOutputs(ProcParams &params)
{
    // The sizes give each string output's length: 100 for name and address, 30 for city, district
    // and telephone.
    for (const char *name : {"@CARIISIM", "@CARIADRES"})
        params.addOut(QString::fromLatin1(name), QMetaType::QString, 100);
    for (const char *name : {"@CARIL", "@CARIILCE", "@CARITEL"})
        params.addOut(QString::fromLatin1(name), QMetaType::QString, 30);
}

} // namespace

// Both totals come back as output parameters, so they are read only after callProc has run; the
// rows are the result set the procedure returns.
Movements loadMovements(Db &db, const QString &cariKodu)
{
    ProcParams params;
    params.addIn(QStringLiteral("@CARIKOD"), cariKodu, QMetaType::QString);
    params.addOut(QStringLiteral("@TBORC"), QMetaType::Double);
    params.addOut(QStringLiteral("@TALACAK"), QMetaType::Double);
    Movements m;
    m.rows = db.callProc(QStringLiteral("ap_CariHareket"), params, 90);
    m.borc = params.value(u"@TBORC").toDouble();
    m.alacak = params.value(u"@TALACAK").toDouble();
    return m;
}

// A difference of exactly zero falls to "Alacak Bakiye". Adding 0.0 turns -0.0 into 0.0, so borc
// 100 and alacak 100 give amount 0 rather than a negative zero.
Balance balanceOf(double borc, double alacak)
{
    const double d = borc - alacak;
    if (d > 0)
        return {d, QStringLiteral("Borç Bakiye")};
    return {-d + 0.0, QStringLiteral("Alacak Bakiye")};
}

std::optional<ReportDocument> statementReport(Db &db, const QString &cariKodu, const TProperties &p)
{
    ProcParams params;
    params.addIn(QStringLiteral("@CARIKOD"), cariKodu, QMetaType::QString);
    params.addOut(QStringLiteral("@TBORC"), QMetaType::Double);
    params.addOut(QStringLiteral("@TALACAK"), QMetaType::Double);
    addHeadingOutputs(params);
    const RecordSet rs = db.callProc(QStringLiteral("ap_CariHareketDokumu"), params, 90);
    // No rows means no report, and in that case the outputs are never read.
    if (rs.isEmpty())
        return std::nullopt;
    const auto out = [&params](const char16_t *name) { return params.value(name).toString(); };
    return statementDocument(rs, p, QStringLiteral("Cari Hesap Ekstresi ") + cariKodu,
        customerFields(
            cariKodu, out(u"@CARIISIM"), out(u"@CARIADRES"), out(u"@CARIL"), out(u"@CARIILCE"), out(u"@CARITEL")),
        params.value(u"@TBORC").toDouble(), params.value(u"@TALACAK").toDouble());
}

std::optional<ReportDocument> previousYearReport(Db &db, const TProgramUser &user, const TProperties &p)
{
    // Both queries bind the same CARIKOD, and the totals query runs only when the movements query
    // found rows.
    const Params key {{QStringLiteral("CARIKOD"), user.CariKodu}};
    const RecordSet rs = db.open(SqlOncekiSeneCariHareket, key);
    if (rs.isEmpty())
        return std::nullopt;
    const RecordSet t = db.open(SqlOncekiSeneCariToplam, key);
    // The totals are read by position: column 0 is the debit and column 1 the credit. An empty
    // totals result counts as zero for both.
    const double borc = t.isEmpty() ? 0 : t.real(0, 0);
    const double alacak = t.isEmpty() ? 0 : t.real(0, 1);
    return statementDocument(rs, p, QStringLiteral("Önceki Sene Cari Hesap Ekstresi ") + user.CariKodu,
        customerFields(user.CariKodu, user.Cariisim, user.CariAdres, user.CariIl, user.CariIlce, user.CariTel), borc,
        alacak);
}

std::optional<ReportDocument> agingReport(
    Db &db, const QString &cariKodu, bool salesman, const TProperties &p, QString *outputError)
{
    ProcParams params;
    params.addIn(QStringLiteral("@CARIKOD"), cariKodu, QMetaType::QString);
    params.addOut(QStringLiteral("@GECIKMEGUN"), QMetaType::Int);
    params.addOut(QStringLiteral("@ODEMEVADE"), QMetaType::QDateTime);
    addHeadingOutputs(params);
    params.addOut(QStringLiteral("@CARIKOSULKOD"), QMetaType::QString, 12);
    const RecordSet rs = db.callProc(QStringLiteral("ap_GetYaslandirma"), params, 90);
    if (rs.isEmpty())
        return std::nullopt;
    const auto out = [&params](const char16_t *name) { return params.value(name).toString(); };
    QString gun, odeme;
    // A missing delay-day or payment-date output only blanks those two summary values. The
    // BayiError is caught here, its text goes to outputError when a pointer is given, and the
    // report is still built.
    try {
        const QVariant g = params.value(u"@GECIKMEGUN");
        const QVariant o = params.value(u"@ODEMEVADE");
        if (!g.isValid() || !o.isValid())
            throw BayiError(QStringLiteral("Yaşlandırma sonuç değerleri okunamadı"));
        gun = QString::number(g.toInt());
        odeme = o.toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    } catch (const BayiError &e) {
        if (outputError)
            *outputError = e.message();
    }

    ReportDocument doc;
    doc.title = QStringLiteral("Yaşlandırma ") + cariKodu;
    doc.company = p.FirmaUnvan;
    doc.heading = QStringLiteral("BORÇ YAŞLANDIRMA");
    doc.fields = customerFields(
        cariKodu, out(u"@CARIISIM"), out(u"@CARIADRES"), out(u"@CARIL"), out(u"@CARIILCE"), out(u"@CARITEL"));
    // Every aging report gets the Koşul row; only salesmen see the condition code in it, and
    // others get an empty value.
    doc.fields << qMakePair(QStringLiteral("Koşul :"), salesman ? out(u"@CARIKOSULKOD") : QString());
    doc.columns = {{QStringLiteral("Tarih"), 20, Qt::AlignLeft}, {QStringLiteral("Fiş No"), 32, Qt::AlignLeft},
        {QStringLiteral("Açıklama"), 40, Qt::AlignLeft}, {QStringLiteral("Vade Tarihi"), 22, Qt::AlignLeft},
        {QStringLiteral("Tutar"), 27, Qt::AlignRight}, {QStringLiteral("Gün"), 15, Qt::AlignRight},
        {QStringLiteral("Tutar"), 30, Qt::AlignRight}};
    const int tarih = rs.col(u"tarih"), fisno = rs.col(u"fisno"), aciklama = rs.col(u"aciklama"),
              vade = rs.col(u"vade"), tutar = rs.col(u"TUTAR"), g = rs.col(u"gun"), toplam = rs.col(u"TOPLAM");
    for (int r = 0; r < rs.recordCount(); ++r)
        doc.rows.push_back({date(rs, r, tarih), rs.text(r, fisno), rs.text(r, aciklama), date(rs, r, vade),
            money(rs.real(r, tutar)), QString::number(rs.integer(r, g)), money(rs.real(r, toplam))});
    // The debt total is the TOPLAM cell of the last row, which exists because empty results
    // returned above.
    const double borc = rs.real(rs.recordCount() - 1, toplam);
    doc.summary = {{QStringLiteral("Borç Toplamı :"), plainNumber(borc)},
        {QStringLiteral("Toplam Gecikme Günü               :"), gun},
        {QStringLiteral("Kabul Edilebilir Ödeme Tarihi    :"), odeme}};
    doc.amountInWords = AmountInWords(0, borc);
    return doc;
}

std::optional<QString> overdueWarning(Db &db, const QString &cariKodu, const TProperties &p)
{
    // With the warning system off, no query is sent at all.
    if (!p.Vade_UyariSistemi)
        return std::nullopt;
    const RecordSet rs = db.open(
        SqlVadeKontrolSistemi, {{QStringLiteral("CARIKOD"), cariKodu}, {QStringLiteral("VADE"), p.Vade_GecmisGun}});
    if (rs.isEmpty())
        return std::nullopt;
    const double s1 = rs.real(0, rs.col(u"S1"));
    // The test is written as a negated comparison, so an amount equal to the limit, or a NaN,
    // gives no warning. Only a strictly larger amount produces text.
    if (!(s1 > p.Vade_AltLimit))
        return std::nullopt;
    // p.Vade_Mesaj is appended directly after " TL Dir.", with no separator added.
    return QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız ") + FormatFloat(QStringLiteral("###,##0.00"), s1)
        + QStringLiteral(" TL Dir.") + p.Vade_Mesaj;
}

SpecialAging loadSpecialAging(Db &db, const QString &cariKodu)
{
    ProcParams params;
    params.addIn(QStringLiteral("@CARIKOD"), cariKodu, QMetaType::QString);
    params.addOut(QStringLiteral("@GECIKMEGUN"), QMetaType::Int);
    params.addOut(QStringLiteral("@ODEMEVADE"), QMetaType::QDateTime);
    addHeadingOutputs(params);
    params.addOut(QStringLiteral("@CARIKOSULKOD"), QMetaType::QString, 12);
    // Five string outputs of length 50 and one double feed the panel's MKÖ, OPS, SCL, NOT and Vade
    // Kontrol rows.
    for (const char *name : {"@KULL2S", "@KULL3S", "@KULL4S", "@KULL6S", "@KULL8S"})
        params.addOut(QLatin1String(name), QMetaType::QString, 50);
    params.addOut(QStringLiteral("@KULL8N"), QMetaType::Double);
    SpecialAging a;
    a.rows = db.callProc(QStringLiteral("ap_GetYaslandirmaRNK"), params, 90);
    // When nothing is open, the result has empty rows, red stays false and panel stays empty.
    if (a.rows.isEmpty())
        return a;
    // The colour flag is taken only from the first row.
    a.red = a.rows.boolean(0, a.rows.col(u"KirmiziMi"));
    const auto out = [&params](const char *name) { return params.value(QString::fromLatin1(name)).toString(); };
    const QVariant odeme = params.value(u"@ODEMEVADE");
    // The panel keeps this caption order when it is shown. A payment date that isn't valid shows
    // as empty text.
    a.panel = QList<QPair<QString, QString>> {{QStringLiteral("Kod:"), cariKodu},
        {QStringLiteral("Ünvanı :"), out("@CARIISIM")}, {QStringLiteral("Adres :"), out("@CARIADRES")},
        {QStringLiteral("İl / İlçe"), out("@CARIL") + QStringLiteral(" / ") + out("@CARIILCE")},
        {QStringLiteral("Telefon :"), out("@CARITEL")}, {QStringLiteral("MKÖ:"), out("@KULL6S")},
        {QStringLiteral("OPS:"), out("@KULL2S")}, {QStringLiteral("SCL:"), out("@KULL3S")},
        {QStringLiteral("NOT:"), out("@KULL4S")},
        {QStringLiteral("Toplam Gecikme Günü"), QString::number(params.value(u"@GECIKMEGUN").toInt())},
        {QStringLiteral("Kabuledilebilir Gecikme Günü :"),
            odeme.toDateTime().isValid() ? odeme.toDateTime().toString(QStringLiteral("dd.MM.yyyy")) : QString()},
        {QStringLiteral("Vade Kontrol  :"),
            out("@KULL8S") + QStringLiteral("  ") + money(params.value(u"@KULL8N").toDouble())}};
    return a;
}

PasswordCheck checkAccountPassword(Db &db, const QString &kullaniciKodu, int terminal, const QString &typed)
{
    const RecordSet rs = db.open(SqlNetsisSifre, {{QStringLiteral("cari_kod"), kullaniciKodu}});
    // No customer row gives NoCustomer, which is distinct from a wrong password.
    if (rs.isEmpty())
        return PasswordCheck::NoCustomer;
    // Each terminal has its own password column: terminal 3 reads column "sifre3". A terminal with
    // no such column can never match and gets Wrong.
    const int col = rs.columnIndex(QStringLiteral("sifre%1").arg(terminal));
    if (col < 0)
        return PasswordCheck::Wrong;
    // The stored text is compared, ignoring letter case, with PasswordDigest of what was typed,
    // never with the typed text itself.
    const QString stored = rs.text(0, col);
    // an empty column has no password: nothing typed can match it
    if (stored.isEmpty() || stored.compare(PasswordDigest(typed), Qt::CaseInsensitive) != 0)
        return PasswordCheck::Wrong;
    return PasswordCheck::Right;
}

// Returns the SQL text and fills params in place; the caller must open the statement with that
// same Params object so that ARA, DBFILTER and VADE are bound.
QString customerPanelSql(
    PanelFilter filter, const QStringList &restriction, const QString &searchText, const TProperties &p, Params &params)
{
    QStringList lines {QString::fromUtf8(SqlSolPanel.text)};
    switch (filter) {
    case PanelFilter::Basket:
        lines << QStringLiteral("AND CARI_KOD IN (SELECT CARI_KODU FROM TB_SEPET)");
        break;
    case PanelFilter::Search:
        lines << QStringLiteral("AND CARI_KOD + CARI_ISIM LIKE :ARA");
        // The search text goes through MapTurkishLetters and is wrapped in % on both sides, so it
        // matches anywhere in the code followed by the name.
        params.set(QStringLiteral("ARA"), QString(u'%' + MapTurkishLetters(searchText) + u'%'));
        break;
    case PanelFilter::Online:
        // Keeps customers whose code equals the part of a connection's program name before ".t",
        // limited to connections to the database bound as DBFILTER.
        lines << QStringLiteral("AND CARI_KOD IN (SELECT CARI_KOD\tfrom master.sys.dm_exec_connections")
              << QStringLiteral("inner join master.sys.sysprocesses on (spid = session_id)")
              << QStringLiteral("INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) "
                                "= TB_CARISABIT.CARI_KOD)")
              << QStringLiteral("AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE "
                                "'%.t%')");
        params.set(QStringLiteral("DBFILTER"), p.KDatabase);
        break;
    case PanelFilter::All:
        break;
    }
    // Restriction lines are added once each, in first-seen order: {"A", "B", "A"} adds A, then B.
    QStringList seen;
    for (const QString &line : restriction)
        if (!seen.contains(line)) {
            seen << line;
            lines << line;
        }
    lines << QStringLiteral("ORDER BY CARI_KOD");
    // VADE is bound whatever the filter.
    params.set(QStringLiteral("VADE"), p.Vade_GecmisGun);
    return lines.join(u'\n');
}

QUrl whatsAppUrl(const QString &mobile)
{
    QString phone = mobile;
    // Spaces are removed before '9' is prefixed and the result percent-encoded, so "0 12 34"
    // becomes the query phone=901234.
    phone.remove(u' ');
    QUrl url(QStringLiteral("https://api.whatsapp.com/send"));
    url.setQuery(QStringLiteral("phone=") + QString::fromLatin1(QUrl::toPercentEncoding(u'9' + phone)));
    return url;
}

// ---------------------------------------------------------------- due-date calculator

bool DueDateCalculator::add(const QDate &vade, double tutar)
{
    // The negated test also refuses NaN, and isfinite refuses infinity, so every stored amount is
    // positive and finite. This keeps the running sum in recompute above zero for its division.
    if (!(tutar > 0) || !vade.isValid() || !std::isfinite(tutar))
        return false;
    Row r;
    // keyNo counts up from 1 and is never reused, even after remove or clear.
    r.keyNo = ++m_counter;
    r.vade = vade;
    r.tutar = tutar;
    m_rows.push_back(r);
    recompute();
    return true;
}

void DueDateCalculator::remove(int index)
{
    // An out-of-range index is ignored and leaves the rows unchanged.
    if (index < 0 || index >= int(m_rows.size()))
        return;
    m_rows.erase(m_rows.begin() + index);
    recompute();
}

void DueDateCalculator::setBase(const QDate &base)
{
    // An invalid base is ignored and the old one kept; a valid one re-derives every row's day
    // count and average date.
    if (!base.isValid())
        return;
    m_base = base;
    recompute();
}

void DueDateCalculator::clear()
{
    // With no rows there is nothing to recompute, and m_counter is kept, so the next keyNo
    // continues the count.
    m_rows.clear();
}

// Running values follow row order. For example, take amounts of 100 due 10 days after the base and
// 300 due 30 days after it. Row one has toplam 100 and gun 10. Row two has toplam 400, weighted
// 1000 + 9000 = 10000, gun 25, and ortVade 25 days after the base.
void DueDateCalculator::recompute()
{
    double sum = 0, weighted = 0;
    for (Row &r : m_rows) {
        sum += r.tutar;
        weighted += double(m_base.daysTo(r.vade)) * r.tutar;
        r.toplam = sum;
        // to the nearest whole day, halves to even
        r.gun = int(std::nearbyint(weighted / sum));
        r.ortVade = m_base.addDays(r.gun);
    }
}

} // namespace Account
