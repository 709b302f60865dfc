/*
 * Customer account procedures registered by name: statements with a running balance, yearly
 * totals, cheques, bank accounts, points and aging of open debt. For aging, openItems reads a
 * customer's positive debits in due-date order together with the sum of all its credits. allocate
 * then pays the debits oldest due date first, keeping the unpaid remainders with their days late.
 * averageDays, overdueAmount and bucket turn those items into outputs and columns. Several
 * procedures set @ outputs on the context next to the rows they return.
 */
#include "server/procedures/AccountProcedures.h"

#include "db/Db.h"
#include "db/RecordSet.h"
#include "server/Procedures.h"

#include <QDateTime>
#include <cmath>
#include <map>

namespace AccountAging {

// Credits pay the debits in the given order, and a debit counts as settled when the remaining
// credit is within half a cent of it. Example: debits 100, 50, 80 and credit 120 pay 100, leave 50
// open as 30, and leave 80 open whole.
std::vector<OpenItem> allocate(std::vector<OpenItem> debits, double credit, const QDate &today)
{
    std::vector<OpenItem> open;
    for (OpenItem &d : debits) {
        if (credit >= d.tutar - 0.005) {
            credit -= d.tutar;
            continue;
        }
        // The earlier subtraction can leave credit as low as -0.005, so only a positive rest is
        // taken off, and the remainder is rounded to cents.
        d.tutar = std::round((d.tutar - std::max(0.0, credit)) * 100.0) / 100.0;
        credit = 0;
        // Days late: positive when the due date is before today, negative while it is still ahead.
        d.gun = int(d.vade.daysTo(today));
        open.push_back(d);
    }
    return open;
}

std::vector<OpenItem> openItems(Db &db, const QString &cariKod, const QDate &today)
{
    // Rows without a due date fall back to their document date, both for the ordering and for
    // column 1.
    const RecordSet rs = db.open(QStringLiteral("SELECT TARIH, IFNULL(VADE_TARIHI, TARIH), BELGE_NO, ACIKLAMA, BORC"
                                                " FROM tblcahar WHERE CARI_KOD = :K AND BORC > 0"
                                                " ORDER BY IFNULL(VADE_TARIHI, TARIH), TARIH, INCKEYNO"),
        {{QStringLiteral("K"), cariKod}});
    std::vector<OpenItem> debits;
    debits.reserve(size_t(rs.recordCount()));
    for (int r = 0; r < rs.recordCount(); ++r)
        debits.push_back(
            {rs.dateTime(r, 0).date(), rs.dateTime(r, 1).date(), rs.text(r, 2), rs.text(r, 3), rs.real(r, 4), 0});
    const RecordSet c = db.open(
        QStringLiteral("SELECT TOTAL(ALACAK) FROM tblcahar WHERE CARI_KOD = :K"), {{QStringLiteral("K"), cariKod}});
    return allocate(std::move(debits), c.isEmpty() ? 0.0 : c.real(0, 0), today);
}

int averageDays(const std::vector<OpenItem> &items)
{
    double sum = 0, adat = 0;
    for (const OpenItem &i : items) {
        sum += i.tutar;
        adat += i.tutar * i.gun;
    }
    // Amount-weighted mean days late: 100 at 10 days and 300 at 30 days give 10000 / 400 = 25. An
    // empty or zero-total list gives 0.
    return sum > 0.005 ? int(std::nearbyint(adat / sum)) : 0;
}

// Only items strictly more than days late count, so days = 0 leaves out items due today.
double overdueAmount(const std::vector<OpenItem> &items, int days)
{
    double s = 0;
    for (const OpenItem &i : items)
        if (i.gun > days)
            s += i.tutar;
    return std::round(s * 100.0) / 100.0;
}

int bucket(int days)
{
    // Bucket 0 holds -60 to 0 days, then come 1-15, 16-30, 31-45, 46-90 and 91-360; 20 days falls
    // in bucket 2. Items more than 60 days ahead or over 360 days late get -1.
    static const int upper[] = {0, 15, 30, 45, 90, 360};
    if (days < -60 || days > 360)
        return -1;
    for (int b = 0; b < 6; ++b)
        if (days <= upper[b])
            return b;
    return -1;
}

} // namespace AccountAging

namespace {

using namespace AccountAging;

QDateTime at(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Date text in yyyy-MM-dd HH:mm:ss form, compared with TARIH as text, where this form sorts in
// date order.
QString yearStart(int year)
{
    return QDate(year, 1, 1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

QString code(ProcContext &c)
{
    // A named CARIKOD wins; otherwise the first positional parameter is the customer.
    return c.has(u"CARIKOD") ? c.str(u"CARIKOD") : c.paramAt(0).toString();
}

// Movements of one customer between two dates with the running balance, led
// by the balance carried from before the first date ("DEVİR").
RecordSet movements(ProcContext &c, const QString &cariKod, const QString &from, const QString &to, double carried)
{
    // BAKIYE is selected as 0.0 and filled below. The DEVİR row appears only when the carried
    // balance is off zero by more than half a cent, with a debit balance on BORC and a credit on
    // ALACAK. The inner SELECT * lets the movements keep their own ORDER BY inside UNION ALL.
    RecordSet rs = c.query(
        QStringLiteral(
            "SELECT :FROM AS TARIH, 'DEVİR' AS BELGE_NO, 'Devir bakiyesi' AS ACIKLAMA, '' AS PLASIYER_KODU,"
            " :FROM AS VADE_TARIHI, :DB AS BORC, :DA AS ALACAK, 0.0 AS BAKIYE, '' AS EBELGE, '' AS KARGO, '' AS UUID,"
            " '' AS TIP, '' AS KARGOHTML, 'A' AS HAREKET_TURU WHERE :DEVIR = 1"
            " UNION ALL SELECT * FROM (SELECT H.TARIH, H.BELGE_NO, H.ACIKLAMA, H.PLASIYER_KODU, H.VADE_TARIHI, H.BORC,"
            " H.ALACAK, 0.0, CASE WHEN E.UUID IS NULL THEN '' ELSE 'Getir' END,"
            " TRIM(H.KARGO_FIRMA || ' ' || H.KARGO_TAKIPNO), IFNULL(E.UUID, ''), IFNULL(E.TIP, ''), '', H.HAREKET_TURU"
            " FROM tblcahar H LEFT JOIN TB_EBELGE E ON E.BELGE_NO = H.BELGE_NO AND E.CARI_KOD = H.CARI_KOD"
            " WHERE H.CARI_KOD = :K AND H.TARIH >= :FROM AND H.TARIH < :TO ORDER BY H.TARIH, H.INCKEYNO)"),
        {{QStringLiteral("K"), cariKod}, {QStringLiteral("FROM"), from}, {QStringLiteral("TO"), to},
            {QStringLiteral("DB"), std::max(carried, 0.0)}, {QStringLiteral("DA"), std::max(-carried, 0.0)},
            {QStringLiteral("DEVIR"), std::abs(carried) > 0.005 ? 1 : 0}});
    if (rs.isEmpty())
        return rs;
    const int borc = rs.col(u"BORC"), alacak = rs.col(u"ALACAK"), bakiye = rs.col(u"BAKIYE");
    double running = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // The sum starts at zero, so the DEVİR row supplies the opening balance; carried 150 and
        // then a payment of 50 give 150 and 100.
        running += rs.real(r, borc) - rs.real(r, alacak);
        rs.setValue(r, bakiye, std::round(running * 100.0) / 100.0);
    }
    return rs;
}

struct Totals
{
    double borc = 0, alacak = 0, carried = 0;
};

// Total debit and credit between two dates, the carried balance counted.
Totals totals(ProcContext &c, const QString &cariKod, const QString &from, const QString &to)
{
    // One scan of the rows before TO: rows from FROM on add to the two sides, and earlier rows add
    // to the carried net.
    const RecordSet t = c.query(QStringLiteral("SELECT TOTAL(CASE WHEN TARIH >= :FROM THEN BORC ELSE 0 END),"
                                               " TOTAL(CASE WHEN TARIH >= :FROM THEN ALACAK ELSE 0 END),"
                                               " TOTAL(CASE WHEN TARIH < :FROM THEN BORC - ALACAK ELSE 0 END)"
                                               " FROM tblcahar WHERE CARI_KOD = :K AND TARIH < :TO"),
        {{QStringLiteral("K"), cariKod}, {QStringLiteral("FROM"), from}, {QStringLiteral("TO"), to}});
    const double carried = std::round(t.real(0, 2) * 100.0) / 100.0;
    // The carried balance is added to its own side so the totals match the statement with its
    // DEVİR row; carried -40 with 500 debit and 200 credit gives 500 and 240.
    return {std::round((t.real(0, 0) + std::max(carried, 0.0)) * 100.0) / 100.0,
        std::round((t.real(0, 1) + std::max(-carried, 0.0)) * 100.0) / 100.0, carried};
}

// Heading values of a customer into the outputs @CARIISIM ... @CARITEL (and @CARIKOSULKOD).
RecordSet heading(ProcContext &c, const QString &cariKod)
{
    RecordSet h = c.query(QStringLiteral("SELECT CARI_ISIM, IFNULL(ADRES1, ''), IFNULL(IL, ''), IFNULL(ILCE, ''),"
                                         " IFNULL(TEL1, ''), IFNULL(KOSUL_KODU, ''), IFNULL(PLASIYER_KODU, ''),"
                                         " VADE_GUNU, RISK_LIMITI, CARI_DURUMU FROM tb_carisabit WHERE CARI_KOD = :K"),
        {{QStringLiteral("K"), cariKod}});
    // A customer that is not found gives empty outputs, and callers also read columns 5 to 9 of
    // the returned row.
    const auto v = [&h](int col) { return h.isEmpty() ? QString() : h.text(0, col); };
    c.setOutput(QStringLiteral("@CARIISIM"), v(0));
    c.setOutput(QStringLiteral("@CARIADRES"), v(1));
    c.setOutput(QStringLiteral("@CARIL"), v(2));
    c.setOutput(QStringLiteral("@CARIILCE"), v(3));
    c.setOutput(QStringLiteral("@CARITEL"), v(4));
    c.setOutput(QStringLiteral("@CARIKOSULKOD"), v(5));
    return h;
}

// Sorts after every date in this text form, so TARIH < :TO keeps every row.
const QString NextYear = QStringLiteral("9999-12-31 00:00:00");

// This year's movements of a customer with the year's totals, and for the
// printed statement (ap_CariHareketDokumu) the heading values too.
RecordSet thisYear(ProcContext &c, bool withHeading)
{
    const QString k = code(c);
    const QString from = yearStart(QDate::currentDate().year());
    // The totals come first because their carried balance seeds the DEVİR row of the movements.
    const Totals t = totals(c, k, from, NextYear);
    c.setOutput(QStringLiteral("@TBORC"), t.borc);
    c.setOutput(QStringLiteral("@TALACAK"), t.alacak);
    if (withHeading)
        heading(c, k);
    return movements(c, k, from, NextYear, t.carried);
}

RecordSet apOncekiSeneCariHareket(ProcContext &c)
{
    const int y = QDate::currentDate().year();
    const QString k = code(c);
    // The window runs from 1 January of last year up to, but not including, 1 January of this
    // year.
    return movements(c, k, yearStart(y - 1), yearStart(y), totals(c, k, yearStart(y - 1), yearStart(y)).carried);
}

RecordSet apOncekiSeneCariToplam(ProcContext &c)
{
    const int y = QDate::currentDate().year();
    const Totals t = totals(c, code(c), yearStart(y - 1), yearStart(y));
    // One row with the two totals; unlike thisYear, it sets no outputs.
    return ProcContext::result({{QStringLiteral("TBORC"), t.borc}, {QStringLiteral("TALACAK"), t.alacak}});
}

// ap_CekSenet: the customer's cheques and bonds in the portfolio, not yet due.
RecordSet apCekSenet(ProcContext &c)
{
    // TODAY has no time part, so a VADETARIH of today stored with a time still compares as not
    // less and is kept.
    return c.query(QStringLiteral("SELECT EVRAK_TIPI, EVRAKNO, VADETARIH, ASIL_BORCLU, TUTAR, EVRAK_BILGI, CIRO_TARIH,"
                                  " CIRO_ISIM, SERINO FROM TB_CEKSENET WHERE CARI_KOD = :K AND DURUM = 'P'"
                                  " AND VADETARIH >= :TODAY ORDER BY VADETARIH, INCKEYNO"),
        {{QStringLiteral("K"), code(c)},
            {QStringLiteral("TODAY"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))}});
}

RecordSet apBankaBilgileri(ProcContext &c)
{
    return c.query(
        QStringLiteral("SELECT banka_adi, subesi, hesap_no, iban_no, aciklama FROM TB_BANKA ORDER BY SIRA, INCKEYNO"));
}

RecordSet apPuan(ProcContext &c)
{
    return c.query(QStringLiteral("SELECT TARIH, BELGE_NO, ACIKLAMA, PUAN FROM TB_PUAN WHERE CARI_KOD = :K"
                                  " ORDER BY TARIH, INCKEYNO"),
        {{QStringLiteral("K"), code(c)}});
}

// The acceptable payment date: the average due date moved by the customer's term.
QDate paymentDate(const QDate &today, int averageLate, int termDays)
{
    // 25 days late with a 60-day term gives today + 35.
    return today.addDays(-averageLate + termDays);
}

// ap_GetYaslandirma: the open items of a customer with days late and the amount-days product.
RecordSet apGetYaslandirma(ProcContext &c)
{
    const QString k = code(c);
    const QDate today = QDate::currentDate();
    const std::vector<OpenItem> items = openItems(c.db(), k, today);
    const RecordSet h = heading(c, k);
    const int days = averageDays(items);
    c.setOutput(QStringLiteral("@GECIKMEGUN"), days);
    // Column 7 of the heading row is VADE_GUNU, and a missing customer counts as a term of 0.
    c.setOutput(QStringLiteral("@ODEMEVADE"), at(paymentDate(today, days, h.isEmpty() ? 0 : h.integer(0, 7))));
    std::vector<QVariantList> rows;
    rows.reserve(items.size());
    double toplam = 0;
    for (const OpenItem &i : items) {
        // TOPLAM is the running open total, rounded at each step; adat is amount times days, so
        // 100 at 12 days gives 1200.
        toplam = std::round((toplam + i.tutar) * 100.0) / 100.0;
        rows.push_back({i.fisno, i.aciklama, at(i.vade), i.tutar, std::round(i.tutar * i.gun * 100.0) / 100.0, i.gun,
            toplam, at(i.tarih)});
    }
    return ProcContext::result(
        {QStringLiteral("fisno"), QStringLiteral("aciklama"), QStringLiteral("vade"), QStringLiteral("TUTAR"),
            QStringLiteral("adat"), QStringLiteral("gun"), QStringLiteral("TOPLAM"), QStringLiteral("tarih")},
        rows);
}

// ap_GetYaslandirmaRNK: the open items with the running average of days; items
// past their due date are marked red.
RecordSet apGetYaslandirmaRNK(ProcContext &c)
{
    const QString k = code(c);
    const QDate today = QDate::currentDate();
    const std::vector<OpenItem> items = openItems(c.db(), k, today);
    const RecordSet h = heading(c, k);
    const int days = averageDays(items);
    const auto v = [&h](int col) { return h.isEmpty() ? QString() : h.text(0, col); };
    c.setOutput(QStringLiteral("@GECIKMEGUN"), days);
    c.setOutput(QStringLiteral("@ODEMEVADE"), at(paymentDate(today, days, h.isEmpty() ? 0 : h.integer(0, 7))));
    // Columns 5, 9 and 6 of the heading row are KOSUL_KODU, CARI_DURUMU and PLASIYER_KODU.
    c.setOutput(QStringLiteral("@KULL2S"), v(5));
    c.setOutput(QStringLiteral("@KULL3S"), v(9));
    c.setOutput(QStringLiteral("@KULL4S"), QString());
    c.setOutput(QStringLiteral("@KULL6S"), v(6));
    c.setOutput(QStringLiteral("@KULL8S"), QStringLiteral("Vadesi geçmiş"));
    c.setOutput(QStringLiteral("@KULL8N"), overdueAmount(items, 0));
    std::vector<QVariantList> rows;
    double toplam = 0, adat = 0;
    for (const OpenItem &i : items) {
        toplam = std::round((toplam + i.tutar) * 100.0) / 100.0;
        adat += i.tutar * i.gun;
        // The weighted average of the items so far: after 100 at 10 days and 300 at 30 days it
        // reads 25. KirmiziMi is 1 for items past due.
        const double ortalama = toplam > 0.005 ? std::nearbyint(adat / toplam) : 0;
        rows.push_back(
            {at(i.tarih), i.fisno, i.aciklama, at(i.vade), i.tutar, i.gun, toplam, ortalama, i.gun > 0 ? 1 : 0});
    }
    return ProcContext::result({QStringLiteral("tarih"), QStringLiteral("fisno"), QStringLiteral("aciklama"),
                                   QStringLiteral("vade"), QStringLiteral("tutar"), QStringLiteral("gun"),
                                   QStringLiteral("TOPLAM"), QStringLiteral("ORTALAMA"), QStringLiteral("KirmiziMi")},
        rows);
}

// ap_BolgeYaslandirmaListesi: every customer of a salesman (all when null)
// with his balance and open debt in six buckets of days late.
RecordSet apBolgeYaslandirmaListesi(ProcContext &c)
{
    // Salesman from a named PLASIYERKODU or the first positional parameter; null or empty selects
    // every customer and binds no parameter.
    const QVariant pls = c.has(u"PLASIYERKODU") ? c.param(u"PLASIYERKODU") : c.paramAt(0);
    const bool all = pls.isNull() || pls.toString().isEmpty();
    const Params p = all ? Params {} : Params {{QStringLiteral("P"), pls}};
    const QString where = all ? QString() : QStringLiteral(" WHERE C.PLASIYER_KODU = :P");
    const RecordSet cust =
        c.query(QStringLiteral("SELECT IFNULL(B.BOLGE_ADI, ''), IFNULL(C.PLASIYER_KODU, ''), IFNULL(C.IL, ''),"
                               " IFNULL(C.ILCE, ''), C.CARI_KOD, C.CARI_ISIM, IFNULL(C.KOSUL_KODU, ''), C.CARI_DURUMU"
                               " FROM tb_carisabit C LEFT JOIN TB_BOLGE B ON B.BOLGE_KODU = C.BOLGE_KODU")
                + where + QStringLiteral(" ORDER BY C.CARI_KOD"),
            p);
    // one pass over the movements of these customers, due dates as day numbers
    const QString sub = all ? QString() : QStringLiteral(" AND C.PLASIYER_KODU = :P");
    // WHERE 1 = 1 lets the salesman filter be appended as an AND. julianday is x.5 at midnight, so
    // 2000-01-01 gives 2451544.5, then 2451545, which fromJulianDay turns back into 2000-01-01.
    const RecordSet moves = c.query(
        QStringLiteral("SELECT H.CARI_KOD, CAST(julianday(IFNULL(H.VADE_TARIHI, H.TARIH)) + 0.5 AS INTEGER), H.BORC,"
                       " H.ALACAK FROM tblcahar H JOIN tb_carisabit C ON C.CARI_KOD = H.CARI_KOD WHERE 1 = 1")
            + sub + QStringLiteral(" ORDER BY H.CARI_KOD, 2, H.TARIH, H.INCKEYNO"),
        p);
    const QDate today = QDate::currentDate();
    struct Account
    {
        std::vector<OpenItem> open;
        double bakiye = 0;
    };
    std::map<QString, Account> accounts;
    // Rows are sorted by customer, so the inner loop consumes one customer's block and leaves r on
    // the next customer.
    for (int r = 0; r < moves.recordCount();) {
        const QString k = moves.text(r, 0);
        std::vector<OpenItem> d;
        double credit = 0, debit = 0;
        for (; r < moves.recordCount() && moves.text(r, 0) == k; ++r) {
            credit += moves.real(r, 3);
            // Credits of every row are summed, while only positive debits become items, in due-day
            // order.
            if (const double b = moves.real(r, 2); b > 0) {
                debit += b;
                d.push_back({{}, QDate::fromJulianDay(moves.integer64(r, 1)), {}, {}, b, 0});
            }
        }
        // BAKIYE sets the positive debits against all credits, rounded to cents.
        accounts[k] = {allocate(std::move(d), credit, today), std::round((debit - credit) * 100.0) / 100.0};
    }

    std::vector<QVariantList> rows;
    rows.reserve(size_t(cust.recordCount()));
    for (int r = 0; r < cust.recordCount(); ++r) {
        const QString k = cust.text(r, 4);
        const auto ai = accounts.find(k);
        // A customer without movements gets an empty account: zero balance, zero days and empty
        // buckets.
        const Account none;
        const Account &a = ai == accounts.end() ? none : ai->second;
        const std::vector<OpenItem> &items = a.open;
        double s[6] = {};
        // Items outside the bucket range still count in the VADE average but not in S1 to S6.
        for (const OpenItem &i : items)
            if (const int b = bucket(i.gun); b >= 0)
                s[b] += i.tutar;
        const double bakiye = a.bakiye;
        QVariantList row {cust.text(r, 0), cust.text(r, 1), cust.text(r, 2), cust.text(r, 3), k, cust.text(r, 5),
            cust.text(r, 6), averageDays(items), bakiye, cust.text(r, 7)};
        for (double v : s)
            row << std::round(v * 100.0) / 100.0;
        rows.push_back(std::move(row));
    }
    return ProcContext::result(
        {QStringLiteral("KOD_ACIKLAMA"), QStringLiteral("PLASIYER_KODU"), QStringLiteral("IL"), QStringLiteral("ILCE"),
            QStringLiteral("CARI_KOD"), QStringLiteral("CARI_ISIM"), QStringLiteral("KOSUL_KODU"),
            QStringLiteral("VADE"), QStringLiteral("BAKIYE"), QStringLiteral("KILIT"), QStringLiteral("S1"),
            QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4"), QStringLiteral("S5"),
            QStringLiteral("S6")},
        rows);
}

// ap_VadeKontrolSistemi: the open debt more than VADE days past its due date.
RecordSet apVadeKontrolSistemi(ProcContext &c)
{
    // VADE comes by name, or else from the second positional parameter.
    const qint64 vade = c.has(u"VADE") ? c.integer(u"VADE") : c.paramAt(1).toLongLong();
    const std::vector<OpenItem> items = openItems(c.db(), code(c), QDate::currentDate());
    return ProcContext::result({{QStringLiteral("S1"), overdueAmount(items, int(vade))}});
}

} // namespace

// Both statement names share thisYear, and only ap_CariHareketDokumu also sets the heading
// outputs.
void registerAccountProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_CariHareket"), [](ProcContext &c) { return thisYear(c, false); });
    registry.registerProc(QStringLiteral("ap_CariHareketDokumu"), [](ProcContext &c) { return thisYear(c, true); });
    registry.registerProc(QStringLiteral("ap_OncekiSeneCariHareket"), apOncekiSeneCariHareket);
    registry.registerProc(QStringLiteral("ap_OncekiSeneCariToplam"), apOncekiSeneCariToplam);
    registry.registerProc(QStringLiteral("ap_CekSenet"), apCekSenet);
    registry.registerProc(QStringLiteral("ap_BankaBilgileri"), apBankaBilgileri);
    registry.registerProc(QStringLiteral("ap_Puan"), apPuan);
    registry.registerProc(QStringLiteral("ap_GetYaslandirma"), apGetYaslandirma);
    registry.registerProc(QStringLiteral("ap_GetYaslandirmaRNK"), apGetYaslandirmaRNK);
    registry.registerProc(QStringLiteral("ap_BolgeYaslandirmaListesi"), apBolgeYaslandirmaListesi);
    registry.registerProc(QStringLiteral("ap_VadeKontrolSistemi"), apVadeKontrolSistemi);
}
