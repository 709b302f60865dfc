// The catalogue search (ap_Liste / ap_ListeNew).
//
//  * Quick text: every word must be found, as a code fragment in the stock
//    code, manufacturer code or an OEM number (letters and digits only) or as
//    a fragment of the name (Turkish letters folded). Words of 3 or more
//    characters go through the trigram index TB_STOKARAMA, shorter ones by LIKE.
//  * The original-code box matches the codes the same way; brand, group codes,
//    vehicle make/model, equivalence group, campaign, new-product and status
//    filters narrow further. The complementary list arrives as SQL literals
//    " ('A','B')": it is parsed and bound, anything else finds nothing.
//  * Dealers see products with WEBDE_GOSTER = 1 only; salesmen see all.
//  * A request without any criterion returns the columns and no rows; a broad
//    one returns every matching row, ordered by stock code.
//  * Work per search: one statement for the products in stock-code order,
//    joined by row id to the product summary TB_STOKOZET (stock per warehouse
//    and in total, supplier stock, picture / complementary / campaign marks)
//    and the equivalence-group summary TB_MUADILOZET, both kept current by
//    triggers; the running campaign is looked up only for products a campaign
//    names. Searches by group or brand size the result once from an index count.

#include "server/procedures/CatalogueSearch.h"

#include "core/DisplayFormat.h"
#include "db/DbError.h"
#include "server/Collation.h"
#include "server/procedures/CataloguePriceRules.h"
#include "server/procedures/CatalogueSql.h"
#include "server/schema/SearchIndex.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using CatalogueSql::Stmt;

namespace CatalogueSearch {
namespace {

// Product columns of the detail statement, in this order.
enum Col {
    cKod,
    cAdi,
    cUretici,
    cMarka,
    cGrup,
    cAcik,
    cAcik1,
    cAcik2,
    cArac,
    cMuadil,
    cOlcu,
    cBr1,
    cBr2,
    cTemin,
    cListe,
    cKdv,
    cDovFiat,
    cDovTipi,
    cPuan,
    cRaf,
    cRenk1,
    cRenk2,
    cNot,
    cDepo, // warehouses 0..2: balance, critical level, goods receipt, on the way
    cTotal = cDepo + 12, // all warehouses: the same and quantities in / out
    cTedarikci = cTotal + 6,
    cImg,
    cTamamlayici,
    cUye,
    cStoklu, // equivalence group: members, members with stock
    cKampanya, // running campaign, per-row look-up (small results)
};

const char *const DetailColumns =
    "SELECT S.STOK_KODU, S.STOK_ADI, S.URETICI_KODU, S.MARKA, S.GRUP_KODU, S.ACIKLAMA, S.ACIKLAMA1,"
    " S.ACIKLAMA2, S.ARAC_MARKA, S.MUADILID, S.OLCU_BR1, S.BR1_PAYDA, S.BR2_PAYDA, S.TEMIN_TIPI, S.LISTE_FIAT,"
    " S.KDV_ORANI, S.DOV_FIAT, S.DOV_TIPI, S.STOKPUAN, S.KULL1S, S.RENK1, S.RENK2, S.STOK_NOTU,"
    " O.BAKIYE0, O.ASGARI0, O.MALKABUL0, O.YOLDAKI0, O.BAKIYE1, O.ASGARI1, O.MALKABUL1, O.YOLDAKI1,"
    " O.BAKIYE2, O.ASGARI2, O.MALKABUL2, O.YOLDAKI2, O.BAKIYE, O.ASGARI, O.MALKABUL, O.YOLDAKI, O.GIRIS_MIK,"
    " O.CIKIS_MIK, O.TEDARIKCI_MIKTAR, O.RESIM, O.TAMAMLAYICI, G.UYE, G.STOKLU";

// only products a campaign names are looked up
const char *const CampaignColumnStart = ", CASE WHEN O.KAMPANYA THEN ";
const char *const CampaignColumnEnd = " END";

const char *const PictureColumn =
    ", CASE WHEN O.RESIM THEN"
    " (SELECT E.BILGI FROM TBLEVRAK E WHERE E.KOD = S.STOK_KODU ORDER BY E.SIRA, E.INCKEYNO LIMIT 1) END";

// stock figures come from the summary kept by triggers (a product without one has none)
const char *const DetailJoins = " LEFT JOIN TB_STOKOZET O ON O.STOK_ID = S.STOK_ID"
                                " LEFT JOIN TB_MUADILOZET G ON G.MUADILID = S.MUADILID";

// Codes in the server's collation order, looked up by a walk in step with a
// result that is in the same order (no hashing per row).
class OrderedCodes
{
public:
    // sql gives the code first and is ordered by it; further columns are kept
    // for the first row of each code as they come
    OrderedCodes(sqlite3 *h, const char *sql, const QString &now = {}, const QString &kosul = {})
    {
        Stmt st(h, sql);
        st.bind(":now", now);
        st.bind(":kosul", kosul);
        while (st.step()) {
            const QByteArrayView code = st.utf8(0);
            if (!m_codes.empty() && compare(m_codes.back(), code) == 0)
                continue;
            m_codes.push_back(code.toByteArray());
            if (sqlite3_column_count(st.get()) >= 5)
                m_campaigns.push_back({int(st.integer(1)), st.real(2), st.real(3), st.integer(4) != 0});
        }
    }
    static OrderedCodes forCustomer(
        sqlite3 *h, const char *sql, const QString &cari, const QString &from, const QString &to)
    {
        OrderedCodes c;
        Stmt st(h, sql);
        st.bind(":cari", cari);
        st.bind(":from", from);
        st.bind(":to", to);
        while (st.step()) {
            const QByteArrayView code = st.utf8(0);
            if (c.m_codes.empty() || compare(c.m_codes.back(), code) != 0)
                c.m_codes.push_back(code.toByteArray());
        }
        return c;
    }
    bool isEmpty() const { return m_codes.empty(); }
    // index of the code or -1; codes must be asked in non-decreasing order
    qsizetype find(QByteArrayView code)
    {
        while (m_pos < m_codes.size() && compare(m_codes[m_pos], code) < 0)
            ++m_pos;
        return m_pos < m_codes.size() && compare(m_codes[m_pos], code) == 0 ? qsizetype(m_pos) : -1;
    }
    bool contains(QByteArrayView code) { return find(code) >= 0; }
    PriceRules::Campaign campaign(QByteArrayView code)
    {
        const qsizetype i = find(code);
        return i >= 0 && size_t(i) < m_campaigns.size() ? m_campaigns[size_t(i)] : PriceRules::Campaign {};
    }

private:
    OrderedCodes() = default;
    static int compare(const QByteArray &a, QByteArrayView b)
    {
        return Collation::compare(a.constData(), int(a.size()), b.data(), int(b.size()));
    }
    std::vector<QByteArray> m_codes;
    std::vector<PriceRules::Campaign> m_campaigns;
    size_t m_pos = 0;
};

// Products the customer bought this year / last year and has in the basket,
// asked in stock-code order.
class PurchaseIcons
{
public:
    PurchaseIcons(sqlite3 *h, const QString &cari)
        : m_thisYear(OrderedCodes::forCustomer(h, Bought, cari, yearStart(0), yearStart(1)))
        , m_lastYear(OrderedCodes::forCustomer(h, Bought, cari, yearStart(-1), yearStart(0)))
        , m_basket(OrderedCodes::forCustomer(h, Basket, cari, {}, {}))
    {}
    bool isEmpty() const { return m_thisYear.isEmpty() && m_lastYear.isEmpty() && m_basket.isEmpty(); }
    QByteArray icon(QByteArrayView code)
    {
        QByteArray out;
        if (m_thisYear.contains(code))
            out += '1';
        if (m_lastYear.contains(code))
            out += '2';
        if (m_basket.contains(code))
            out += '3';
        return out;
    }

private:
    static QString yearStart(int offset)
    {
        return QStringLiteral("%1-01-01 00:00:00").arg(QDate::currentDate().year() + offset);
    }
    static constexpr const char *Bought =
        "SELECT STOK_KODU FROM TBLSTHAR WHERE STHAR_ACIKLAMA = :cari AND STHAR_TARIH >= :from AND STHAR_TARIH < :to"
        " AND STHAR_GCKOD = 'C' AND STHAR_FTIRSIP IN ('1', '3') GROUP BY STOK_KODU ORDER BY STOK_KODU";
    static constexpr const char *Basket =
        "SELECT stok_kodu FROM tb_sepet WHERE cari_kodu = :cari GROUP BY stok_kodu ORDER BY stok_kodu";
    OrderedCodes m_thisYear, m_lastYear, m_basket;
};

void addNumberText(RecordSet &rs, double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, qint64(v));
        rs.addText(buf, int(r.ptr - buf));
    } else {
        rs.addText(FloatToStr(v));
    }
}

// A WHERE clause with its named values.
class Filter
{
public:
    QString param(const QString &value)
    {
        const QString name = QStringLiteral(":p%1").arg(m_values.size() + 1);
        m_values.emplace_back(name.toUtf8(), value);
        return name;
    }
    void add(const QString &condition) { m_conditions << condition; }
    bool isEmpty() const { return m_conditions.isEmpty(); }
    QString where() const
    {
        return m_conditions.isEmpty() ? QString()
                                      : QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
    }
    void bind(Stmt &st) const
    {
        for (const auto &[name, value] : m_values)
            st.bind(name.constData(), value);
    }

private:
    QStringList m_conditions;
    std::vector<std::pair<QByteArray, QString>> m_values;
};

QString ftsString(const QString &s)
{
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString likePattern(const QString &s)
{
    QString q = s;
    q.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"))
        .replace(u'[', QStringLiteral("\\["));
    return u'%' + q + u'%';
}

// The quick-search words and the original-code box as a sub-query over the
// search index: words of 3 or more characters through the trigram index,
// shorter ones by LIKE (a scan of the index).
struct TextSearch
{
    QStringList match;
    QStringList like;

    void addWord(const QString &word, Filter &f)
    {
        const QString code = SearchIndex::normalizeCode(word);
        const QString name = SearchIndex::normalizeText(word);
        if (name.isEmpty())
            return;
        if (code.size() >= 3) {
            match << QStringLiteral("(KODLAR : %1 OR ADI : %2)").arg(ftsString(code), ftsString(name));
        } else if (code.isEmpty()) {
            if (name.size() >= 3)
                match << QStringLiteral("ADI : %1").arg(ftsString(name));
            else
                like << QStringLiteral("ADI LIKE %1 ESCAPE '\\'").arg(f.param(likePattern(name)));
        } else {
            like << QStringLiteral("(KODLAR LIKE %1 ESCAPE '\\' OR ADI LIKE %2 ESCAPE '\\')")
                        .arg(f.param(likePattern(code)), f.param(likePattern(name)));
        }
    }
    void addCode(const QString &text, Filter &f)
    {
        const QString code = SearchIndex::normalizeCode(text);
        if (code.size() >= 3)
            match << QStringLiteral("KODLAR : %1").arg(ftsString(code));
        else if (!code.isEmpty())
            like << QStringLiteral("KODLAR LIKE %1 ESCAPE '\\'").arg(f.param(likePattern(code)));
    }
    bool isEmpty() const { return match.isEmpty() && like.isEmpty(); }
    QString condition(Filter &f) const
    {
        QStringList parts;
        if (!match.isEmpty())
            parts << QStringLiteral("TB_STOKARAMA MATCH %1").arg(f.param(match.join(QStringLiteral(" AND "))));
        parts << like;
        return QStringLiteral("S.STOK_ID IN (SELECT rowid FROM TB_STOKARAMA WHERE %1)")
            .arg(parts.join(QStringLiteral(" AND ")));
    }
};

const char *statusOfFilter(const QString &s)
{
    static const QHash<QString, const char *> map {
        {QStringLiteral("S1"), "1VAR"},
        {QStringLiteral("S2"), "2KRT"},
        {QStringLiteral("S3"), "3YOL"},
        {QStringLiteral("S4"), "4SU"},
        {QStringLiteral("S5"), "5YOK"},
        {QStringLiteral("S6"), "3ARA"},
        {QStringLiteral("S7"), "3MAL"},
    };
    return map.value(s.trimmed().toUpper(), nullptr);
}

} // namespace

const char *stockStatus(double bakiye, double asgari, double malKabul, double yoldaki, QByteArrayView teminTipi)
{
    if (bakiye > asgari)
        return "1VAR";
    if (bakiye > 0)
        return "2KRT";
    if (malKabul > 0)
        return "3MAL";
    if (yoldaki > 0)
        return "3YOL";
    if (teminTipi.size() == 1 && (teminTipi[0] == 'A' || teminTipi[0] == 'a'))
        return "3ARA";
    if (teminTipi.size() == 1 && (teminTipi[0] == 'U' || teminTipi[0] == 'u'))
        return "4SU";
    return "5YOK";
}

QStringList columns(bool withPictures)
{
    QStringList c {QStringLiteral("IMG")};
    if (withPictures)
        c << QStringLiteral("STOK_IMG");
    c << QStringList {
        QStringLiteral("stok_kodu"),
        QStringLiteral("stok_adi"),
        QStringLiteral("STOKNOT"),
        QStringLiteral("uretici_kodu"),
        QStringLiteral("Marka"),
        QStringLiteral("ACIKLAMA"),
        QStringLiteral("ACIKLAMA1"),
        QStringLiteral("ACIKLAMA2"),
        QStringLiteral("STOKICON"),
        QStringLiteral("arac_marka"),
        QStringLiteral("muadil"),
        QStringLiteral("muadil_kod"),
        QStringLiteral("tamamlayici"),
        QStringLiteral("KMP_ACIKLAMA"),
        QStringLiteral("olcu_br1"),
        QStringLiteral("br1_payda"),
        QStringLiteral("br2_payda"),
        QStringLiteral("stok_durum"),
        QStringLiteral("stok_durum1"),
        QStringLiteral("stok_durum2"),
        QStringLiteral("TSTOKDURUM"),
        QStringLiteral("GIRISMIK"),
        QStringLiteral("CIKISMIK"),
        QStringLiteral("stok_bakiye"),
        QStringLiteral("stok_bakiye1"),
        QStringLiteral("stok_bakiye2"),
        QStringLiteral("stok_bakiye3"),
        QStringLiteral("KAMPANYA"),
        QStringLiteral("DOV_FIAT"),
        QStringLiteral("DOVIZ_ACIKLAMA"),
        QStringLiteral("LISTE_FIAT"),
        QStringLiteral("STOKPUAN"),
        QStringLiteral("STOKPUANDEGER"),
        QStringLiteral("oran1"),
        QStringLiteral("oran2"),
        QStringLiteral("oran3"),
        QStringLiteral("oran4"),
        QStringLiteral("ORAN5"),
        QStringLiteral("ORAN6"),
        QStringLiteral("ORAN7"),
        QStringLiteral("netmaliyet"),
        QStringLiteral("KDVNETMALIYET"),
        QStringLiteral("sizin_fiat"),
        QStringLiteral("ISKFIAT"),
        QStringLiteral("raf_kodu"),
        QStringLiteral("RENK1"),
        QStringLiteral("RENK2"),
    };
    return c;
}

bool parseLiteralList(QStringView text, QStringList *out)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    skipBlanks();
    if (i >= n || text[i] != u'(')
        return false;
    ++i;
    skipBlanks();
    if (i < n && text[i] == u')') {
        ++i; // "()": an empty list
    } else {
        for (;;) {
            skipBlanks();
            if (i >= n || text[i] != u'\'')
                return false;
            ++i;
            QString item;
            for (;;) {
                if (i >= n)
                    return false;
                if (text[i] == u'\'') {
                    if (i + 1 < n && text[i + 1] == u'\'') {
                        item += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            items << item;
            skipBlanks();
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            if (i < n && text[i] == u')') {
                ++i;
                break;
            }
            return false;
        }
    }
    skipBlanks();
    if (i != n)
        return false;
    *out = items;
    return true;
}

RecordSet run(Db &db, const Request &rq)
{
    RecordSet rs;
    rs.setColumns(columns(rq.withPictures));

    sqlite3 *h = CatalogueSql::handleOf(db);
    Filter f;
    bool criterion = false;
    bool nothing = false; // a criterion no product can meet

    TextSearch text;
    for (const QString &w : rq.metin.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        text.addWord(w, f);
    if (!rq.anaGrup.trimmed().isEmpty()) {
        criterion = true;
        text.addCode(rq.anaGrup, f);
        if (SearchIndex::normalizeCode(rq.anaGrup).isEmpty())
            nothing = true;
    }
    if (!rq.metin.trimmed().isEmpty())
        criterion = true;
    if (!text.isEmpty())
        f.add(text.condition(f));

    // counts over the indexes of broad criteria bound the result's size, so
    // that it is allocated once
    std::vector<std::pair<const char *, QStringList>> bounds;
    if (const QString m = rq.marka.trimmed(); !m.isEmpty()) {
        criterion = true;
        bounds.push_back({"SELECT COUNT(*) FROM TB_STOKSABIT WHERE MARKA = ?1", {m}});
        f.add(QStringLiteral("S.MARKA = %1").arg(f.param(m)));
    }
    if (const QString g = rq.altGrup1.trimmed(); !g.isEmpty()) {
        criterion = true;
        const qsizetype dot = g.indexOf(u'.');
        if (dot > 0) {
            f.add(QStringLiteral("S.GRUP_KODU = %1 AND S.KOD_1 = %2").arg(f.param(g.left(dot)), f.param(g)));
            bounds.push_back(
                {"SELECT COUNT(*) FROM TB_STOKSABIT WHERE GRUP_KODU = ?1 AND KOD_1 = ?2", {g.left(dot), g}});
        } else {
            f.add(QStringLiteral("S.GRUP_KODU = %1").arg(f.param(g)));
            bounds.push_back({"SELECT COUNT(*) FROM TB_STOKSABIT WHERE GRUP_KODU = ?1", {g}});
        }
    }
    if (const QString g = rq.altGrup2.trimmed(); !g.isEmpty()) {
        criterion = true;
        f.add(QStringLiteral("S.KOD_2 = %1").arg(f.param(g)));
    }
    const QString am = rq.aracMarka.trimmed(), model = rq.aracModel.trimmed();
    if (!am.isEmpty() || !model.isEmpty()) {
        criterion = true;
        QStringList on;
        if (!am.isEmpty())
            on << QStringLiteral("M.ARAC_MARKA = %1").arg(f.param(am));
        if (!model.isEmpty())
            on << QStringLiteral("M.ARAC_MODEL = %1").arg(f.param(model));
        f.add(QStringLiteral("S.STOK_KODU IN (SELECT A.STOK_KODU FROM TB_ARACMODEL M"
                             " JOIN TB_STOKARAC A ON A.MODEL_ID = M.MODEL_ID WHERE %1)")
                  .arg(on.join(QStringLiteral(" AND "))));
    }
    if (const QString m = rq.muadil.trimmed(); !m.isEmpty()) {
        criterion = true;
        bool ok = false;
        const qint64 id = m.toLongLong(&ok);
        if (!ok || id <= 0)
            nothing = true;
        else
            f.add(QStringLiteral("S.MUADILID = %1").arg(id));
    }
    if (!rq.tamamlayici.trimmed().isEmpty()) {
        criterion = true;
        QStringList codes;
        if (!parseLiteralList(rq.tamamlayici, &codes) || codes.isEmpty()) {
            nothing = true;
        } else {
            QStringList names;
            for (const QString &c : codes)
                names << f.param(CatalogueSql::unmapTurkishLetters(c));
            f.add(QStringLiteral("S.STOK_KODU IN (%1)").arg(names.join(u',')));
        }
    }
    const char *wantedStatus = nullptr;
    if (!rq.stokDurum.trimmed().isEmpty()) {
        criterion = true;
        wantedStatus = statusOfFilter(rq.stokDurum);
        if (!wantedStatus)
            nothing = true;
    }
    if (rq.kmp) {
        criterion = true;
        f.add(QStringLiteral("S.STOK_KODU IN (SELECT D.STOK_KODU FROM TB_KAMPANYA K"
                             " JOIN TB_KAMPANYADETAY D ON D.KAMPANYA_ID = K.KAMPANYA_ID"
                             " WHERE K.AKTIF = 1 AND K.BASLANGIC <= :now AND K.BITIS >= :now"
                             " AND (K.KOSUL_KODU = '' OR K.KOSUL_KODU = :kosul))"));
    }
    if (rq.yeni) {
        criterion = true;
        f.add(QStringLiteral("S.YENI_URUN = 1"));
    }
    if (!criterion || nothing)
        return rs;
    if (!rq.plasiyer)
        f.add(QStringLiteral("S.WEBDE_GOSTER = 1"));
    if (!text.isEmpty())
        bounds.clear(); // text searches find few products
    qint64 bound = -1;
    for (const auto &[countSql, values] : bounds) {
        Stmt c(h, countSql);
        for (int i = 0; i < values.size(); ++i)
            c.bind(i + 1, values[i]);
        if (c.step() && (bound < 0 || c.integer(0) < bound))
            bound = c.integer(0);
    }
    if (bound > 0) {
        const qint64 rows = std::min<qint64>(bound, 1 << 22);
        rs.reserveRows(int(rows));
        rs.reserveText(qsizetype(rows) * 160); // about a row's text
    }

    const PriceRules rules(h, rq.cariKod);

    // the running campaign of the few products a campaign names is looked up
    // per row; on request every running campaign is walked as an ordered list
    const bool bulk = rq.lookups == Request::Lookups::Bulk;
    PurchaseIcons icons(h, rq.cariKod);
    QHash<qint64, QByteArray> currencies;
    {
        Stmt st(h, "SELECT DOVIZ_ID, DOVIZ_ADI FROM TB_DOVIZ");
        while (st.step())
            currencies.insert(st.integer(0), st.utf8(1).toByteArray());
    }
    std::optional<OrderedCodes> campaigns;
    if (bulk)
        campaigns.emplace(h, PriceRules::allCampaignsSql(), rules.now(), rules.kosulKodu());

    QByteArray sql = DetailColumns;
    if (!bulk) {
        sql += CampaignColumnStart;
        sql += PriceRules::campaignColumn();
        sql += CampaignColumnEnd;
    }
    const int cPicture = bulk ? cKampanya : cKampanya + 1;
    if (rq.withPictures)
        sql += PictureColumn;
    if (text.isEmpty()) {
        // broad criteria: one statement (the group index already gives
        // stock-code order, so a second look-up per row would only cost)
        sql += " FROM TB_STOKSABIT S";
        sql += DetailJoins;
        sql += f.where().toUtf8();
        sql += " ORDER BY S.STOK_KODU";
    } else {
        // text matches come in row-id order: only the narrow keys are sorted,
        // then the wide rows are read by row id in that order (the ordered
        // sub-query drives the join as its outer loop)
        sql += " FROM (SELECT S.STOK_ID AS ID FROM TB_STOKSABIT S";
        sql += f.where().toUtf8();
        sql += " ORDER BY S.STOK_KODU LIMIT -1) K CROSS JOIN TB_STOKSABIT S ON S.STOK_ID = K.ID";
        sql += DetailJoins;
    }
    Stmt st(h, sql);
    f.bind(st);
    st.bind(":now", rules.now());
    st.bind(":kosul", rules.kosulKodu());

    auto addText = [&rs](QByteArrayView v) { rs.addText(v.data(), int(v.size())); };
    auto addLatin = [&rs](const char *s) { rs.addText(s, int(qstrlen(s))); };
    while (st.step()) {
        const QByteArrayView kod = st.utf8(cKod);
        const QByteArrayView temin = st.utf8(cTemin);

        double depo[3][4]; // warehouses 0..2: balance, critical level, goods receipt, on the way
        double total[6]; // all warehouses: the same and quantities in / out
        for (int d = 0; d < 3; ++d)
            for (int k = 0; k < 4; ++k)
                depo[d][k] = st.real(cDepo + d * 4 + k);
        for (int k = 0; k < 6; ++k)
            total[k] = st.real(cTotal + k);
        if (wantedStatus && qstrcmp(stockStatus(total[0], total[1], total[2], total[3], temin), wantedStatus) != 0)
            continue;

        const PriceRules::Campaign campaign =
            bulk ? campaigns->campaign(kod) : PriceRules::parseCampaign(st.utf8(cKampanya));
        const Pricing::Price p =
            rules.compute(kod, st.real(cListe), st.real(cKdv), st.utf8(cMarka), st.utf8(cGrup), campaign);

        rs.addInt(st.integer(cImg) != 0 ? 1 : 0);
        if (rq.withPictures) {
            const QByteArrayView pic = st.blob(cPicture);
            if (pic.isEmpty())
                rs.addNull();
            else
                rs.addBlob(pic.data(), int(pic.size()));
        }
        addText(kod);
        addText(st.utf8(cAdi));
        rs.addInt(st.utf8(cNot).trimmed().isEmpty() ? 0 : 1);
        addText(st.utf8(cUretici));
        addText(st.utf8(cMarka));
        addText(st.utf8(cAcik));
        addText(st.utf8(cAcik1));
        addText(st.utf8(cAcik2));
        if (icons.isEmpty())
            rs.addText(nullptr, 0);
        else
            addText(icons.icon(kod));
        addText(st.utf8(cArac));
        // muadil: 1 another member of the group has stock, 2 the group has others
        const qint64 group = st.integer(cMuadil);
        const qint64 othersInStock = st.integer(cStoklu) - (total[0] > 0 ? 1 : 0);
        rs.addInt(group == 0 ? 0 : othersInStock > 0 ? 1 : st.integer(cUye) > 1 ? 2 : 0);
        rs.addInt(group);
        rs.addInt(st.integer(cTamamlayici) != 0 ? 1 : 0);
        rs.addInt(campaign.tipi != 0 && campaign.hasNote ? 1 : 0);
        addText(st.utf8(cOlcu));
        rs.addInt(st.integer(cBr1));
        rs.addInt(st.integer(cBr2));
        for (int d = 0; d < 3; ++d)
            addLatin(stockStatus(depo[d][0], depo[d][1], depo[d][2], depo[d][3], temin));
        rs.addInt(st.real(cTedarikci) > 0 ? 1 : 0);
        rs.addInt(qint64(std::llround(total[4])));
        rs.addInt(qint64(std::llround(total[5])));
        rs.addFloat(depo[0][0]);
        rs.addFloat(depo[1][0]);
        rs.addFloat(depo[2][0]);
        rs.addFloat(total[0]);
        rs.addInt(p.kampanya);
        rs.addFloat(st.real(cDovFiat));
        if (const auto cur = currencies.constFind(st.integer(cDovTipi)); cur != currencies.cend())
            addText(*cur);
        else
            rs.addText(nullptr, 0);
        rs.addFloat(p.listeFiat);
        const double puan = st.real(cPuan);
        addNumberText(rs, puan);
        addNumberText(rs, Pricing::money(puan * double(std::max<qint64>(1, st.integer(cBr1)))));
        for (double o : p.oran)
            rs.addFloat(o);
        rs.addFloat(p.netMaliyet);
        rs.addFloat(p.kdvNetMaliyet);
        rs.addFloat(Pricing::money(p.kdvNetMaliyet * rules.carpan()));
        double general = p.kampanya == 1 ? p.netMaliyet : p.listeFiat;
        if (p.kampanya != 1)
            for (int i = 0; i < 3; ++i)
                general *= 1.0 - p.oran[i] / 100.0;
        rs.addFloat(Pricing::money(general));
        addText(st.utf8(cRaf));
        rs.addInt(st.integer(cRenk1));
        rs.addInt(st.integer(cRenk2));
        rs.endRow();
    }

    return rs;
}

} // namespace CatalogueSearch
