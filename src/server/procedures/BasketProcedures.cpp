/*
 * Serves the basket and waiting-order procedures: each ap_ function reads its named parameters
 * from the ProcContext, runs SQL against tb_sepet, tb_siparis and related tables, and answers with
 * a RecordSet and/or output values. basketScope builds one WHERE fragment and its parameters for
 * tb_sepet, and ap_Sepet, ap_SepetDelete and ap_SiparisKaydetDepo all use it. The two procedures
 * that need prices copy rows into BasketLine values and call BasketCalc::priceAll. They then total
 * the ticked lines with BasketCalc::add and finish, so the basket's totals and a saved order's
 * totals come from the same code. registerBasketProcedures makes each function callable under its
 * procedure name.
 */
#include "server/procedures/BasketProcedures.h"

#include "db/Db.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "server/Procedures.h"
#include "server/procedures/BasketLines.h"

#include <QDateTime>

namespace {

const QString kCari = QStringLiteral("CARIKOD");

// Local time as text, such as "yyyy-MM-dd HH:mm:ss". The order and payment-request inserts write
// it as their timestamp.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gives the "E"/"H" form of plasiyermi. The scope filter compares S.plasiyermi with this text, so
// rows written and rows filtered must both use it.
QString flagText(bool yes)
{
    return yes ? QStringLiteral("E") : QStringLiteral("H");
}

// The basket scope: every row of the customer ("Tüm Sepet"), or only the rows
// this user wrote from this terminal ("Kullanıcı Sepeti").
struct Scope
{
    // The fragment names the table by alias S, so every statement that uses it must read tb_sepet
    // as S. This is why apSepetDelete wraps it in a subquery.
    QString where; // on tb_sepet, with alias S
    // Always holds CARIKOD; PLASIYERMI, PLASIYERKODU and TERMINALNO are added only for the user's
    // basket.
    Params params;
};

// TUMU true filters on the customer alone. TUMU false also requires the row's salesman flag,
// salesman code and terminal number to equal the caller's, so two terminals of one user see
// separate baskets.
Scope basketScope(ProcContext &c)
{
    Scope s;
    s.where = QStringLiteral("S.cari_kodu = :CARIKOD");
    s.params.set(kCari, c.str(u"CARIKOD").trimmed());
    if (!c.boolean(u"TUMU")) {
        s.where += QStringLiteral(" AND S.plasiyermi = :PLASIYERMI AND S.plasiyer_kodu = :PLASIYERKODU"
                                  " AND S.terminal_no = :TERMINALNO");
        s.params.set(QStringLiteral("PLASIYERMI"), flagText(c.boolean(u"PLASIYERMI")));
        s.params.set(QStringLiteral("PLASIYERKODU"), c.str(u"PLASIYERKODU").trimmed());
        s.params.set(QStringLiteral("TERMINALNO"), c.integer(u"TERMINALNO"));
    }
    return s;
}

// Stock state of one warehouse row, or of the product when it has no row there.
QString depoState(const QString &alias)
{
    // The LEFT JOIN to the warehouse view leaves STOK_DURUM null when the product has no row in
    // that warehouse. The state then falls back on the supply type: 'A' gives '3ARA', 'U' gives
    // '4SU', and anything else gives '5YOK'. A basket row with no product card also gives '5YOK',
    // because CASE NULL matches no WHEN.
    return QStringLiteral("IFNULL(%1.STOK_DURUM, CASE K.TEMIN_TIPI WHEN 'A' THEN '3ARA' WHEN 'U' THEN '4SU'"
                          " ELSE '5YOK' END)")
        .arg(alias);
}

// The basket rows with the product's stock figures; prices are added in code.
QString basketSql(const QString &where)
{
    // Every column is aliased to the name basketColumns expects, because apSepet looks the columns
    // up by name. muadil is 0 without an equivalence group, 1 when another product of the group
    // has a positive balance in any warehouse, and 2 when the group has other products but none in
    // stock. stok_durum3 checks the totals over all warehouses in the order shown and stops at the
    // first match. TOTAL returns 0 for a product with no warehouse rows, so it falls through to
    // the supply type.
    return QStringLiteral(
        "SELECT S.inckeyno AS INCKEYNO, S.sp_onay, S.stok_kodu, IFNULL(K.STOK_ADI, '') AS STOK_ADI,"
        " CASE WHEN EXISTS (SELECT 1 FROM TBLEVRAK E WHERE E.KOD = S.stok_kodu) THEN 1 ELSE 0 END AS IMG,"
        " S.sp_not, S.kayit_id AS sepet_kayit, IFNULL(K.URETICI_KODU, '') AS uretici_kodu, S.kayit_zamani,"
        " IFNULL(K.MARKA, '') AS marka,"
        " CASE WHEN IFNULL(K.MUADILID, 0) = 0 THEN 0"
        "  WHEN EXISTS (SELECT 1 FROM TB_STOKSABIT M JOIN TB_STOKDEPO MD ON MD.STOK_KODU = M.STOK_KODU"
        "   WHERE M.MUADILID = K.MUADILID AND M.STOK_KODU <> K.STOK_KODU AND MD.BAKIYE > 0) THEN 1"
        "  WHEN EXISTS (SELECT 1 FROM TB_STOKSABIT M WHERE M.MUADILID = K.MUADILID"
        "   AND M.STOK_KODU <> K.STOK_KODU) THEN 2 ELSE 0 END AS muadil,"
        " IFNULL(K.MUADILID, 0) AS muadil_kod, S.miktar,"
        " %1 AS stok_durum, %2 AS stok_durum1, %3 AS stok_durum2,"
        " (SELECT CASE WHEN TOTAL(D.BAKIYE) > TOTAL(D.ASGARI_MIKTAR) THEN '1VAR'"
        "   WHEN TOTAL(D.BAKIYE) > 0 THEN '2KRT' WHEN TOTAL(D.MALKABUL_MIKTAR) > 0 THEN '3MAL'"
        "   WHEN TOTAL(D.YOLDAKI_MIKTAR) > 0 THEN '3YOL' WHEN K.TEMIN_TIPI = 'A' THEN '3ARA'"
        "   WHEN K.TEMIN_TIPI = 'U' THEN '4SU' ELSE '5YOK' END"
        "  FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.stok_kodu) AS stok_durum3,"
        " CASE WHEN IFNULL(T.MIKTAR, 0) > 0 THEN 1 ELSE 0 END AS TSTOKDURUM,"
        " IFNULL(D0.BAKIYE, 0) AS STOK_BAKIYE, IFNULL(D1.BAKIYE, 0) AS STOK_BAKIYE1,"
        " IFNULL(D2.BAKIYE, 0) AS STOK_BAKIYE2,"
        " (SELECT TOTAL(D.BAKIYE) FROM TB_STOKDEPO D WHERE D.STOK_KODU = S.stok_kodu) AS STOK_BAKIYE3,"
        " IFNULL(K.OLCU_BR1, '') AS olcu_br1, S.cep_isk, S.OZELFIYAT, IFNULL(K.KULL1S, '') AS raf_kodu"
        " FROM tb_sepet S LEFT JOIN TB_STOKSABIT K ON K.STOK_KODU = S.stok_kodu"
        " LEFT JOIN VW_STOKDEPO_DURUM D0 ON D0.STOK_KODU = S.stok_kodu AND D0.DEPO_KODU = 0"
        " LEFT JOIN VW_STOKDEPO_DURUM D1 ON D1.STOK_KODU = S.stok_kodu AND D1.DEPO_KODU = 1"
        " LEFT JOIN VW_STOKDEPO_DURUM D2 ON D2.STOK_KODU = S.stok_kodu AND D2.DEPO_KODU = 2"
        " LEFT JOIN TB_TEDARIKCISTOK T ON T.STOK_KODU = S.stok_kodu"
        " WHERE %4 ORDER BY S.inckeyno")
        .arg(depoState(QStringLiteral("D0")), depoState(QStringLiteral("D1")), depoState(QStringLiteral("D2")), where);
}

// The result columns, in the order the basket grid knows them; the first
// kHeadColumns come from the query as they are.
constexpr int kHeadColumns = 23;

// Built once on first call as a function-local static. That gives 23 query columns, then
// Liste_fiat, ORAN1 to ORAN7, and eight computed columns. The row loop in apSepet must add exactly
// one value per name, in this order, or every later column shifts.
const QStringList &basketColumns()
{
    static const QStringList columns = [] {
        QStringList c {QStringLiteral("INCKEYNO"), QStringLiteral("sp_onay"), QStringLiteral("stok_kodu"),
            QStringLiteral("STOK_ADI"), QStringLiteral("IMG"), QStringLiteral("sp_not"), QStringLiteral("sepet_kayit"),
            QStringLiteral("uretici_kodu"), QStringLiteral("kayit_zamani"), QStringLiteral("marka"),
            QStringLiteral("muadil"), QStringLiteral("muadil_kod"), QStringLiteral("miktar"),
            QStringLiteral("stok_durum"), QStringLiteral("stok_durum1"), QStringLiteral("stok_durum2"),
            QStringLiteral("stok_durum3"), QStringLiteral("TSTOKDURUM"), QStringLiteral("STOK_BAKIYE"),
            QStringLiteral("STOK_BAKIYE1"), QStringLiteral("STOK_BAKIYE2"), QStringLiteral("STOK_BAKIYE3"),
            QStringLiteral("olcu_br1")};
        // From here on, the names match the values apSepet adds after the head columns, in the
        // same order.
        c << QStringLiteral("Liste_fiat");
        for (int i = 1; i <= 7; ++i)
            c << QStringLiteral("ORAN%1").arg(i);
        c << QStringLiteral("cep_isk") << QStringLiteral("OZELFIYAT") << QStringLiteral("NETMALIYET")
          << QStringLiteral("KDVNETMALIYET") << QStringLiteral("NETTOPLAM") << QStringLiteral("KDVLINETTOPLAM")
          << QStringLiteral("raf_kodu") << QStringLiteral("KAMPANYA");
        return c;
    }();
    return columns;
}

// ap_Sepet: the basket lines of the scope with their prices; the output totals
// cover the ticked lines only (a grand total of 0 means nothing is ticked).
RecordSet apSepet(ProcContext &c)
{
    const Scope scope = basketScope(c);
    const RecordSet base = c.query(basketSql(scope.where), scope.params);

    const int n = base.recordCount();
    if (n == 0) {
        // an empty result carries no columns: the grid still gets them
        for (const char *name : {"BRUTTUTAR", "SATIRISK", "TOPLAMISK", "KDV"})
            c.setOutput(QString::fromLatin1(name), 0.0);
        return ProcContext::result(basketColumns());
    }
    // Looks up the column indexes once by name, so the per-row reads below do not depend on the
    // query's column order.
    const int cStok = base.col(u"stok_kodu"), cMiktar = base.col(u"miktar"), cCep = base.col(u"cep_isk"),
              cOzel = base.col(u"OZELFIYAT"), cOnay = base.col(u"sp_onay");
    // Line r is built from query row r. The output loop relies on this to pair each priced line
    // with its own base row.
    std::vector<BasketLine> lines(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        BasketLine &l = lines[size_t(r)];
        l.stokKodu = base.text(r, cStok);
        l.miktar = base.real(r, cMiktar);
        l.cepIsk = base.real(r, cCep);
        l.ozelFiyat = base.real(r, cOzel);
    }
    // Prices all lines with one query, using the same trimmed customer code the scope filtered on.
    BasketCalc::priceAll(c.db(), scope.params.value(kCari).toString(), lines);

    const QStringList &columns = basketColumns();
    // Maps each of the first kHeadColumns grid names to its index in the query, so head values are
    // copied unchanged in grid order.
    std::vector<int> headCols;
    for (const QString &h : columns.mid(0, kHeadColumns))
        headCols.push_back(base.col(h));
    const int cRaf = base.col(u"raf_kodu");

    RecordSet out;
    out.setColumns(columns);
    out.reserveRows(n);
    BasketTotals totals;
    // Every line is output, ticked or not. Only rows whose sp_onay is 1 go into the totals.
    for (int r = 0; r < n; ++r) {
        const BasketLine &l = lines[size_t(r)];
        for (int hc : headCols)
            out.addVariant(base.value(r, hc));
        out.addFloat(l.price.listeFiat);
        for (double o : l.price.oran)
            out.addFloat(o);
        out.addFloat(l.cepIsk);
        out.addFloat(l.ozelFiyat);
        out.addFloat(l.netFiyat);
        out.addFloat(l.kdvNetFiyat);
        out.addFloat(l.netTutar);
        // Rounds the VAT-inclusive line total from the two already-rounded amounts. For example,
        // netTutar 10.00 and kdvTutar 2.00 give 12.00.
        out.addFloat(Pricing::money(l.netTutar + l.kdvTutar));
        out.addVariant(base.value(r, cRaf));
        out.addInt(l.price.kampanya);
        out.endRow();
        if (base.integer(r, cOnay) == 1)
            BasketCalc::add(totals, l);
    }
    // Rounds the totals only after summing, so the KDV output may differ by a kuruş from the sum
    // of the lines' own rounded kdvTutar values.
    BasketCalc::finish(totals);
    c.setOutput(QStringLiteral("BRUTTUTAR"), totals.brut);
    // the basket has no document-level discount: the line discounts are the whole discount
    c.setOutput(QStringLiteral("SATIRISK"), totals.iskonto);
    c.setOutput(QStringLiteral("TOPLAMISK"), totals.iskonto);
    c.setOutput(QStringLiteral("KDV"), totals.kdv);
    return out;
}

RecordSet apSepetDelete(ProcContext &c)
{
    const Scope scope = basketScope(c);
    // Deletes every row in the scope whether ticked or not. The subquery carries the fragment's S
    // alias, which a plain DELETE on tb_sepet would not have.
    c.exec(QStringLiteral("DELETE FROM tb_sepet WHERE inckeyno IN (SELECT S.inckeyno FROM tb_sepet S WHERE %1)")
               .arg(scope.where),
        scope.params);
    return {};
}

// Deletes one basket row by its inckeyno alone, with no scope. An unknown key deletes nothing.
RecordSet apSepetDeleteID(ProcContext &c)
{
    c.exec(QStringLiteral("DELETE FROM tb_sepet WHERE inckeyno = :KEY"), {{QStringLiteral("KEY"), c.integer(u"KEY")}});
    return {};
}

// An empty code is false without a query; otherwise the answer is whether tb_carisabit has a card
// with that code.
bool customerExists(ProcContext &c, const QString &code)
{
    return !code.isEmpty()
        && !c.query(QStringLiteral("SELECT CARI_KOD FROM tb_carisabit WHERE CARI_KOD = :KOD"),
                 {{QStringLiteral("KOD"), code}})
                .isEmpty();
}

// ap_SepetCariDegisim: moves the ticked lines of the scope to another customer.
// "Kullanıcı Sepeti" (TumSepet false) means the lines the user wrote; the user
// is given by his login code, which may differ from his salesman code. A line
// whose stock the target already has in its basket is added to that line.
RecordSet apSepetCariDegisim(ProcContext &c)
{
    const QString from = c.str(u"EskiCariKod").trimmed();
    const QString to = c.str(u"YeniCariKod").trimmed();
    const QString user = c.str(u"PLASIYERKODU").trimmed();
    // Compares case-insensitively, so "abc" to "ABC" is refused. Only the target customer is
    // checked for existence; the source code is used as given.
    if (to.isEmpty() || to.compare(from, Qt::CaseInsensitive) == 0)
        throw DbError(QStringLiteral("Yeni cari kod eski cari koddan farklı olmalıdır."));
    if (!customerExists(c, to))
        throw DbError(QStringLiteral("Cari bulunamadı: %1").arg(to));

    Params p {{QStringLiteral("ESKI"), from}, {QStringLiteral("YENI"), to}};
    QString sql = QStringLiteral("SELECT S.inckeyno, S.stok_kodu, S.miktar FROM tb_sepet S"
                                 " WHERE S.cari_kodu = :ESKI AND S.sp_onay = 1");
    // For the user's basket, a row matches if it was written under the login code or under the
    // salesman code it maps to. With no tb_plasiyer row, both parameters hold the login code.
    // Unlike basketScope, terminal and salesman flag are not checked here.
    if (!c.boolean(u"TumSepet")) {
        const RecordSet pls =
            c.query(QStringLiteral("SELECT PLASIYER_KODU FROM tb_plasiyer WHERE plasiyer_giris_kodu = :KOD"),
                {{QStringLiteral("KOD"), user}});
        const QString salesman = pls.isEmpty() ? user : pls.text(0, 0);
        sql += QStringLiteral(" AND (S.plasiyer_kodu = :KULLANICI OR S.plasiyer_kodu = :PLASIYER)");
        p.set(QStringLiteral("KULLANICI"), user);
        p.set(QStringLiteral("PLASIYER"), salesman);
    }
    sql += QStringLiteral(" ORDER BY S.inckeyno");
    const RecordSet rows = c.query(sql, p);

    int moved = 0;
    // The rows move one at a time, so a row moved earlier can become the target of a later one.
    // Example: the source has two ticked rows of stock X (quantities 1 and 2) and the target has
    // none. The first row is reassigned, the second is added to it, the target ends with one X row
    // of 3, and moved is 2.
    for (int r = 0; r < rows.recordCount(); ++r) {
        const qint64 key = rows.integer64(r, 0);
        const RecordSet target = c.query(QStringLiteral("SELECT inckeyno FROM tb_sepet WHERE cari_kodu = :YENI"
                                                        " AND stok_kodu = :STOK ORDER BY inckeyno"),
            {{QStringLiteral("YENI"), to}, {QStringLiteral("STOK"), rows.text(r, 1)}});
        // Without a matching target row, only cari_kodu changes, so discount, special price and
        // note go along with the row.
        if (target.isEmpty()) {
            c.exec(QStringLiteral("UPDATE tb_sepet SET cari_kodu = :YENI WHERE inckeyno = :KEY"),
                {{QStringLiteral("YENI"), to}, {QStringLiteral("KEY"), key}});
        } else {
            // Merges into the target's oldest row of the same stock: its quantity grows and it
            // becomes ticked. The source row's cep_isk, OZELFIYAT and note are dropped with the
            // delete below.
            c.exec(QStringLiteral("UPDATE tb_sepet SET miktar = miktar + :MIKTAR, sp_onay = 1 WHERE inckeyno = :KEY"),
                {{QStringLiteral("MIKTAR"), rows.real(r, 2)}, {QStringLiteral("KEY"), target.integer64(0, 0)}});
            c.exec(QStringLiteral("DELETE FROM tb_sepet WHERE inckeyno = :KEY"), {{QStringLiteral("KEY"), key}});
        }
        ++moved;
    }
    // AKTARILAN counts reassigned and merged rows alike.
    return ProcContext::result({{QStringLiteral("AKTARILAN"), moved}});
}

// ap_BekleyenSiparisMiktar: what of the stock the customer still has on order:
// the program's orders not yet in the ERP plus the open ERP order lines.
RecordSet apBekleyenSiparisMiktar(ProcContext &c)
{
    // Adds the program's orders in states 'H' and 'X' to open ERP order lines. In the ERP table
    // the customer code is matched against STHAR_ACIKLAMA, and each line counts STHAR_GCMIK minus
    // FIRMA_DOVTUT. For example, waiting orders of 4 plus an ERP line with 10 and 6 give 8. TOTAL
    // returns 0 when no rows match, so the result is never null.
    const Params p {
        {QStringLiteral("STOK"), c.str(u"STOKKODU").trimmed()}, {QStringLiteral("CARI"), c.str(u"CARIKODU").trimmed()}};
    const RecordSet waiting = c.query(
        QStringLiteral("SELECT TOTAL(D.miktar) FROM tb_siparisdetay D JOIN tb_siparis S ON S.siparis_no = D.siparis_no"
                       " WHERE S.cari_kodu = :CARI AND S.onaylanmis IN ('H', 'X') AND D.stok_kodu = :STOK"),
        p);
    const RecordSet erp = c.query(
        QStringLiteral("SELECT TOTAL(T.STHAR_GCMIK - T.FIRMA_DOVTUT) FROM TBLSIPATRA T WHERE T.STOK_KODU = :STOK"
                       " AND T.STHAR_ACIKLAMA = :CARI AND T.STHAR_HTUR = 'H' AND T.STHAR_GCKOD = 'C'"
                       " AND T.STHAR_GCMIK > T.FIRMA_DOVTUT AND IFNULL(T.C_YEDEK6, '') <> 'P'"),
        p);
    return ProcContext::result({{QStringLiteral("MIKTAR"), waiting.real(0, 0) + erp.real(0, 0)}});
}

// ap_OdemeyeYonlendir: a dealer whose card says "pay by virtual POS" pays the
// basket before ordering, when the POS is in service. Salesmen order on account.
RecordSet apOdemeyeYonlendir(ProcContext &c)
{
    // Payment is asked for only when the caller is not a salesman, the amount is positive, the
    // customer's card exists with POS_ZORUNLU set, and the first tb_ayarlar row has
    // SANALPOS_ISACTIVE set. An unknown customer gives ODEME false and TUTAR 0.
    const double amount = c.real(u"TUTAR");
    bool pay = false;
    if (!c.boolean(u"PLASIYERMI") && amount > 0) {
        const RecordSet rs =
            c.query(QStringLiteral("SELECT C.POS_ZORUNLU, (SELECT A.SANALPOS_ISACTIVE FROM tb_ayarlar A) AS POS_ACIK"
                                   " FROM tb_carisabit C WHERE C.CARI_KOD = :KOD"),
                {{QStringLiteral("KOD"), c.str(u"CARIKOD").trimmed()}});
        pay = !rs.isEmpty() && rs.boolean(0, 0) && rs.boolean(0, 1);
    }
    return ProcContext::result({{QStringLiteral("ODEME"), pay}, {QStringLiteral("TUTAR"), pay ? amount : 0.0}});
}

// ap_OdemeIstekKaydet: a numbered payment request the web payment application
// reads; @ODEMENO 0 when none was made (unknown customer).
RecordSet apOdemeIstekKaydet(ProcContext &c)
{
    const QString cari = c.str(u"CARIKOD").trimmed();
    if (!customerExists(c, cari)) {
        c.setOutput(QStringLiteral("ODEMENO"), 0);
        return {};
    }
    // Stores the same scope and order parameters apSiparisKaydetDepo reads, with the same cuts:
    // the note to 280 characters and the branch code to one character.
    c.exec(
        QStringLiteral("INSERT INTO TB_ODEMEISTEK (CARI_KOD, PLASIYERMI, PLASIYER_KODU, TERMINAL_NO, TUMU, SIPARIS_NOT,"
                       " SEVKTIPI, SEVKFIRMA, GONDEREN_ID, NAKLIYE, SUBE_KODU, DEPO_KODU, TUTAR, DURUM, KAYIT_ZAMANI)"
                       " VALUES (:CARI, :PLASIYERMI, :PLASIYERKODU, :TERMINALNO, :TUMU, :SIPARISNOT, :SEVKTIPI,"
                       " :SEVKFIRMA, :GONDERENID, :NAKLIYE, :SUBEKODU, :DEPOKODU, :TUTAR, 'B', :ZAMAN)"),
        {{QStringLiteral("CARI"), cari}, {QStringLiteral("PLASIYERMI"), flagText(c.boolean(u"PLASIYERMI"))},
            {QStringLiteral("PLASIYERKODU"), c.str(u"PLASIYERKODU").trimmed()},
            {QStringLiteral("TERMINALNO"), c.integer(u"TERMINALNO")},
            {QStringLiteral("TUMU"), c.boolean(u"TUMU") ? 1 : 0},
            {QStringLiteral("SIPARISNOT"), c.str(u"SIPARISNOT").left(280)},
            {QStringLiteral("SEVKTIPI"), c.str(u"SEVKTIPI")}, {QStringLiteral("SEVKFIRMA"), c.str(u"SEVKFIRMA")},
            {QStringLiteral("GONDERENID"), c.str(u"GONDERENID").trimmed()},
            {QStringLiteral("NAKLIYE"), c.boolean(u"NAKLIYE") ? 1 : 0},
            {QStringLiteral("SUBEKODU"), c.str(u"SUBEKODU").left(1)},
            {QStringLiteral("DEPOKODU"), c.str(u"DEPOKODU").trimmed()}, {QStringLiteral("TUTAR"), c.real(u"TUTAR")},
            {QStringLiteral("ZAMAN"), now()}});
    // last_insert_rowid gives the rowid of the connection's latest insert, so it must be read
    // directly after the INSERT above.
    const RecordSet id = c.query(QStringLiteral("SELECT last_insert_rowid()"));
    c.setOutput(QStringLiteral("ODEMENO"), id.integer(0, 0));
    return {};
}

// ap_CariSepetSevkTipiGetir: a "no choice" first row, then the active shipping
// methods; SEVK_DETAY tells when the customer last ordered with the method.
RecordSet apCariSepetSevkTipiGetir(ProcContext &c)
{
    const Params p {{QStringLiteral("CARI"), c.str(u"CARIKOD").trimmed()}};
    // SON is the customer's latest order date with that method, ignoring orders in state 'S'.
    const RecordSet ways = c.query(
        QStringLiteral("SELECT T.SEVK_TIPI, T.SEVK_ACIKLAMA, (SELECT MAX(S.tarih) FROM tb_siparis S"
                       " WHERE S.cari_kodu = :CARI AND S.SEVKFIRMA = T.SEVK_TIPI AND S.onaylanmis <> 'S') AS SON"
                       " FROM TB_SEVKTIPI T WHERE T.AKTIF = 1 ORDER BY T.SIRA, T.SEVK_TIPI"),
        p);
    const QStringList cols {QStringLiteral("SEVK_TIPI"), QStringLiteral("SEVK_ACIKLAMA"), QStringLiteral("SEVK_DETAY")};
    // With no active methods, the answer has columns only and no "Seçiniz" row.
    if (ways.isEmpty())
        return ProcContext::result(cols);

    auto shown = [](const QDateTime &t) {
        return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
    };
    // Newest order first, with siparis_no breaking ties on equal timestamps. Only row 0 is used.
    const RecordSet last =
        c.query(QStringLiteral("SELECT S.SEVKFIRMA, S.tarih FROM tb_siparis S WHERE S.cari_kodu = :CARI"
                               " AND S.onaylanmis <> 'S' ORDER BY S.tarih DESC, S.siparis_no DESC"),
            p);
    QString lastText;
    // Filled only when the latest order has a shipping company, as the code, a space, and the
    // formatted time. An unreadable time leaves just the code and the space.
    if (!last.isEmpty() && !last.text(0, 0).isEmpty())
        lastText = last.text(0, 0) + u' ' + shown(last.dateTime(0, 1));

    std::vector<QVariantList> rows;
    // The first row puts the customer's last method in SEVK_DETAY, ahead of the real methods.
    rows.push_back({QStringLiteral("Seçiniz"), QStringLiteral("Sevk şeklini seçiniz."), lastText});
    for (int r = 0; r < ways.recordCount(); ++r)
        rows.push_back({ways.text(r, 0), ways.text(r, 1), shown(ways.dateTime(r, 2))});
    return ProcContext::result(cols, rows);
}

// ap_BekleyenSiparis: the orders waiting for the staff: "H" waiting and "X"
// failed transfers; KILIT narrows to that lock state ("H": unlocked only).
// KILIT_SEBEP is the last lock reason, which an unlock leaves in place.
RecordSet apBekleyenSiparis(ProcContext &c)
{
    // kilit_aciklama is selected twice under two names. SUBEADI takes the branch matching both
    // branch and warehouse code, else the branch name of the settings.
    QString sql = QStringLiteral(
        "SELECT S.kilit_aciklama AS KILIT_SEBEP, S.siparis_no,"
        " IFNULL((SELECT B.SUBE_ADI FROM TB_SUBELER B WHERE B.SUBE_KODU = S.SUBE_KODU AND B.DEPO_KODU = S.DEPO_KODU),"
        "  (SELECT A.SUBE_ADI FROM tb_ayarlar A)) AS SUBEADI,"
        " S.tarih, S.SEVKTIPI, S.SEVKFIRMA, S.kilitli, S.kilit_sifre, S.kilit_aciklama AS KILIT_ACIKLAMA,"
        " S.cari_kodu, IFNULL(C.CARI_ISIM, '') AS cari_isim, IFNULL(S.kosul_kodu, '') AS KOSUL_KODU,"
        " S.plasiyer_kodu AS PLASIYER_KODU, S.muhasebe_onay, IFNULL(C.ILCE, '') AS ILCE, IFNULL(C.IL, '') AS IL,"
        " S.genel_toplam, S.siparis_not, S.onaylanmis AS ONAYLANMIS, S.HATAACK"
        " FROM tb_siparis S LEFT JOIN tb_carisabit C ON C.CARI_KOD = S.cari_kodu"
        " WHERE S.onaylanmis IN ('H', 'X')");
    Params p;
    const QString kilit = c.str(u"KILIT").trimmed();
    // An empty KILIT lists every lock state; any other value must equal kilitli exactly.
    if (!kilit.isEmpty()) {
        sql += QStringLiteral(" AND S.kilitli = :KILIT");
        p.set(QStringLiteral("KILIT"), kilit);
    }
    sql += QStringLiteral(" ORDER BY S.siparis_no");
    RecordSet rs = c.query(sql, p);
    // An empty result carries no columns, so the grid gets this explicit list instead. It must
    // stay in step with the SELECT's aliases.
    if (rs.isEmpty() && !rs.hasColumns())
        return ProcContext::result(QStringList {QStringLiteral("KILIT_SEBEP"), QStringLiteral("siparis_no"),
            QStringLiteral("SUBEADI"), QStringLiteral("tarih"), QStringLiteral("SEVKTIPI"), QStringLiteral("SEVKFIRMA"),
            QStringLiteral("kilitli"), QStringLiteral("kilit_sifre"), QStringLiteral("KILIT_ACIKLAMA"),
            QStringLiteral("cari_kodu"), QStringLiteral("cari_isim"), QStringLiteral("KOSUL_KODU"),
            QStringLiteral("PLASIYER_KODU"), QStringLiteral("muhasebe_onay"), QStringLiteral("ILCE"),
            QStringLiteral("IL"), QStringLiteral("genel_toplam"), QStringLiteral("siparis_not"),
            QStringLiteral("ONAYLANMIS"), QStringLiteral("HATAACK")});
    return rs;
}

// ap_SiparisKaydetDepo: the waiting order made from the ticked lines of the
// scope, numbered MAX + 1 under the write lock; the ordered lines leave the
// basket. All or nothing: any failure raises and the savepoint undoes it.
RecordSet apSiparisKaydetDepo(ProcContext &c)
{
    // take the write lock before reading anything, so that the number read
    // below stays ours until the savepoint ends
    c.exec(QStringLiteral("UPDATE tb_siparis SET siparis_no = siparis_no WHERE siparis_no < 0"));

    const Scope scope = basketScope(c);
    const QString cari = scope.params.value(kCari).toString();
    // An unknown customer raises before any basket row is read. The card's condition code and due
    // days are copied into the order header.
    const RecordSet card =
        c.query(QStringLiteral("SELECT KOSUL_KODU, VADE_GUNU FROM tb_carisabit WHERE CARI_KOD = :KOD"),
            {{QStringLiteral("KOD"), cari}});
    if (card.isEmpty())
        throw DbError(QStringLiteral("Cari bulunamadı: %1").arg(cari));

    // KART is null when the basket row's product has no stock card. Only ticked rows of the scope
    // are read, oldest first.
    const RecordSet rows =
        c.query(QStringLiteral("SELECT S.inckeyno, S.stok_kodu, S.miktar, S.cep_isk, S.OZELFIYAT, S.sp_not, S.kayit_id,"
                               " (SELECT K.STOK_KODU FROM TB_STOKSABIT K WHERE K.STOK_KODU = S.stok_kodu) AS KART"
                               " FROM tb_sepet S WHERE %1 AND S.sp_onay = 1 ORDER BY S.inckeyno")
                    .arg(scope.where),
            scope.params);
    if (rows.isEmpty())
        throw DbError(QStringLiteral("Sipariş için sepette işaretli ürün bulunamadı."));

    std::vector<BasketLine> lines(size_t(rows.recordCount()));
    // Checks every row before anything is inserted: a missing card, or a quantity of 0 or less,
    // such as a line set to 0, raises with the stock code.
    for (int r = 0; r < rows.recordCount(); ++r) {
        if (rows.isNull(r, 7))
            throw DbError(QStringLiteral("Stok kartı bulunamadı: %1").arg(rows.text(r, 1)));
        if (rows.real(r, 2) <= 0)
            throw DbError(QStringLiteral("Sipariş miktarı sıfırdan büyük olmalıdır: %1").arg(rows.text(r, 1)));
        BasketLine &l = lines[size_t(r)];
        l.stokKodu = rows.text(r, 1);
        l.miktar = rows.real(r, 2);
        l.cepIsk = rows.real(r, 3);
        l.ozelFiyat = rows.real(r, 4);
    }
    // Uses the same pricing and totals as ap_Sepet over the same ticked rows, so the saved totals
    // match what the basket showed for them.
    BasketCalc::priceAll(c.db(), cari, lines);
    BasketTotals totals;
    for (const BasketLine &l : lines)
        BasketCalc::add(totals, l);
    BasketCalc::finish(totals);

    // shipping location: the one chosen, else the single one of the settings
    QString sube = c.str(u"SUBEKODU").trimmed().left(1);
    qint64 depo = c.integer(u"DEPOKODU");
    // Without a chosen branch, the DEPOKODU parameter is ignored and both codes come from the
    // first settings row. With no settings row they are "0" and 0.
    if (sube.isEmpty()) {
        const RecordSet a = c.query(QStringLiteral("SELECT SUBE_KODU, DEPO_KODU FROM tb_ayarlar"));
        sube = a.isEmpty() ? QStringLiteral("0") : a.text(0, 0).left(1);
        depo = a.isEmpty() ? 0 : a.integer64(0, 1);
    }

    // Takes the next number as MAX + 1, so an empty table gives 1 and a maximum of 41 gives 42. It
    // stays unique only because of the write lock taken at the start.
    const qint64 no = c.query(QStringLiteral("SELECT IFNULL(MAX(siparis_no), 0) + 1 FROM tb_siparis")).integer64(0, 0);
    const bool plasiyer = c.boolean(u"PLASIYERMI");
    const QString gonderen = c.str(u"GONDERENID").trimmed();
    // The order starts with muhasebe_onay, kilitli and onaylanmis all 'H', which puts it in
    // ap_BekleyenSiparis's list and in ap_BekleyenSiparisMiktar's count. genel_toplam is brut -
    // iskonto + kdv rounded again: 100, 10 and 18 give 108.
    c.exec(
        QStringLiteral(
            "INSERT INTO tb_siparis (siparis_no, cari_kodu, tarih, plasiyermi, plasiyer_kodu, terminal_no, gonderen_id,"
            " muhasebe_onay, kosul_kodu, ISNAKLIYE, siparis_not, brut_toplam, iskonto, kdv, genel_toplam, SUBE_KODU,"
            " DEPO_KODU, vade, kayit_carikodu, SEVKTIPI, SEVKFIRMA, kilitli, onaylanmis)"
            " VALUES (:NO, :CARI, :TARIH, :PLASIYERMI, :PLASIYERKODU, :TERMINALNO, :GONDEREN, 'H', :KOSUL, :NAKLIYE,"
            " :NOT, :BRUT, :ISKONTO, :KDV, :GENEL, :SUBE, :DEPO, :VADE, :CARI, :SEVKTIPI, :SEVKFIRMA, 'H', 'H')"),
        {{QStringLiteral("NO"), no}, {QStringLiteral("CARI"), cari}, {QStringLiteral("TARIH"), now()},
            {QStringLiteral("PLASIYERMI"), flagText(plasiyer)},
            {QStringLiteral("PLASIYERKODU"), c.str(u"PLASIYERKODU").trimmed()},
            {QStringLiteral("TERMINALNO"), c.integer(u"TERMINALNO")}, {QStringLiteral("GONDEREN"), gonderen},
            {QStringLiteral("KOSUL"), card.value(0, 0)}, {QStringLiteral("NAKLIYE"), c.boolean(u"NAKLIYE") ? 1 : 0},
            {QStringLiteral("NOT"), c.str(u"SIPARISNOT").left(280)}, {QStringLiteral("BRUT"), totals.brut},
            {QStringLiteral("ISKONTO"), totals.iskonto}, {QStringLiteral("KDV"), totals.kdv},
            {QStringLiteral("GENEL"), Pricing::money(totals.genel())}, {QStringLiteral("SUBE"), sube},
            {QStringLiteral("DEPO"), depo}, {QStringLiteral("VADE"), card.integer64(0, 1)},
            {QStringLiteral("SEVKTIPI"), c.str(u"SEVKTIPI").trimmed()},
            {QStringLiteral("SEVKFIRMA"), c.str(u"SEVKFIRMA").trimmed()}});

    // stok_durum is fixed at order time: the chosen warehouse's view state, else the supply-type
    // fallback used by depoState. brutfiyat and isk1 to isk6 come from siparisBrut and siparisIsk.
    // For a list price of 100, one 10% step and a net of 81, isk6 is 100 × (1 − 81/90) = 10, and
    // 100 × 0.9 × 0.9 gives back 81.
    const QString lineSql = QStringLiteral(
        "INSERT INTO tb_siparisdetay (siparis_no, sira, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, isk1, isk2,"
        " isk3, isk4, isk5, isk6, cep_isk, OZELFIYAT, kdv_orani, sp_not, stok_durum, DEPO_KODU, kayit_id, gonderen_id)"
        " VALUES (:NO, :SIRA, :CARI, :STOK, :MIKTAR, :BRUT, :NET, :ISK1, :ISK2, :ISK3, :ISK4, :ISK5, :ISK6, :CEP, :OZEL,"
        " :KDV, :NOT, IFNULL((SELECT V.STOK_DURUM FROM VW_STOKDEPO_DURUM V WHERE V.STOK_KODU = :STOK"
        " AND V.DEPO_KODU = :DEPO), (SELECT CASE K.TEMIN_TIPI WHEN 'A' THEN '3ARA' WHEN 'U' THEN '4SU' ELSE '5YOK' END"
        " FROM TB_STOKSABIT K WHERE K.STOK_KODU = :STOK)), :DEPO, :KAYIT, :GONDEREN)");
    // Line i matches query row i, which supplies sp_not, kayit_id and the basket key. sira counts
    // from 1 in basket order, and each basket row is deleted right after its order line is
    // written.
    for (size_t i = 0; i < lines.size(); ++i) {
        const BasketLine &l = lines[i];
        const int r = int(i);
        Params p {{QStringLiteral("NO"), no}, {QStringLiteral("SIRA"), r + 1}, {QStringLiteral("CARI"), cari},
            {QStringLiteral("STOK"), l.stokKodu}, {QStringLiteral("MIKTAR"), l.miktar},
            {QStringLiteral("BRUT"), l.siparisBrut}, {QStringLiteral("NET"), l.netFiyat},
            {QStringLiteral("CEP"), l.cepIsk}, {QStringLiteral("OZEL"), l.ozelFiyat},
            {QStringLiteral("KDV"), l.price.kdvOrani}, {QStringLiteral("NOT"), rows.text(r, 5)},
            {QStringLiteral("DEPO"), depo}, {QStringLiteral("KAYIT"), rows.text(r, 6)},
            {QStringLiteral("GONDEREN"), gonderen}};
        for (int k = 0; k < 6; ++k)
            p.set(QStringLiteral("ISK%1").arg(k + 1), l.siparisIsk[k]);
        c.exec(lineSql, p);
        c.exec(QStringLiteral("DELETE FROM tb_sepet WHERE inckeyno = :KEY"),
            {{QStringLiteral("KEY"), rows.integer64(r, 0)}});
    }
    return ProcContext::result(
        {{QStringLiteral("SIPARIS_NO"), no}, {QStringLiteral("GENEL_TOPLAM"), Pricing::money(totals.genel())}});
}

} // namespace

// Makes each function callable under its procedure name; callers reach these functions only
// through these names.
void registerBasketProcedures(ProcedureRegistry &registry)
{
    registry.registerProc(QStringLiteral("ap_BekleyenSiparisMiktar"), apBekleyenSiparisMiktar);
    registry.registerProc(QStringLiteral("ap_Sepet"), apSepet);
    registry.registerProc(QStringLiteral("ap_SepetDelete"), apSepetDelete);
    registry.registerProc(QStringLiteral("ap_SepetDeleteID"), apSepetDeleteID);
    registry.registerProc(QStringLiteral("ap_SepetCariDegisim"), apSepetCariDegisim);
    registry.registerProc(QStringLiteral("ap_OdemeyeYonlendir"), apOdemeyeYonlendir);
    registry.registerProc(QStringLiteral("ap_OdemeIstekKaydet"), apOdemeIstekKaydet);
    registry.registerProc(QStringLiteral("ap_CariSepetSevkTipiGetir"), apCariSepetSevkTipiGetir);
    registry.registerProc(QStringLiteral("ap_SiparisKaydetDepo"), apSiparisKaydetDepo);
    registry.registerProc(QStringLiteral("ap_BekleyenSiparis"), apBekleyenSiparis);
}
