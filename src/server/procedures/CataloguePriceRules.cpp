/*
 * Prices products for one customer. The constructor reads the customer's condition code and dealer
 * multiplier, the condition's three general discounts and its currently dated detail rows. It
 * sorts those rows into per-stock, per-brand-and-group, per-brand and per-group tables, plus one
 * default row. compute() uses lineFor() to pick the most specific matching row. apply() then sets
 * the discount rates, replaces or extends them with the product's campaign, and derives the net
 * and VAT-inclusive cost. Campaigns arrive as text from the sub-query of campaignColumn() and are
 * split by parseCampaign().
 */
#include "server/procedures/CataloguePriceRules.h"

#include "server/Collation.h"
#include "server/procedures/CatalogueSql.h"

#include <QList>

#include <algorithm>

using CatalogueSql::Stmt;

// The text is "TIPI|NET_FIAT|ISK_ORANI|0 or 1"; the substr(..., 1, 0) part adds an empty string,
// so MIN() only chooses the row. Example keys: TIPI 1 with 10 % and id 5 gives 1e12 - 1e10 + 5,
// which sorts below any TIPI 2 key while percentages stay under 100. With no matching campaign the
// aggregate yields NULL.
const char *PriceRules::campaignColumn()
{
    // net-price campaigns first, then the largest percentage, then the oldest
    // campaign: the row with the smallest key (SQLite takes the bare columns
    // from the row of the single MIN())
    return "(SELECT K.TIPI || '|' || D.NET_FIAT || '|' || D.ISK_ORANI || '|' || (IFNULL(K.ACIKLAMA, '') <> '')"
           " || substr(MIN(K.TIPI * 1e12 - D.ISK_ORANI * 1e9 + K.KAMPANYA_ID), 1, 0)"
           " FROM TB_KAMPANYADETAY D JOIN TB_KAMPANYA K ON K.KAMPANYA_ID = D.KAMPANYA_ID"
           " WHERE D.STOK_KODU = S.STOK_KODU AND K.AKTIF = 1 AND K.BASLANGIC <= :now AND K.BITIS >= :now"
           " AND (K.KOSUL_KODU = '' OR K.KOSUL_KODU = :kosul))";
}

PriceRules::Campaign PriceRules::parseCampaign(QByteArrayView text)
{
    Campaign c;
    if (text.isEmpty())
        return c;
    // Empty fields are kept, so "1|50|0|1" gives four parts and "2||15|0" still gives four.
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> out;
        qsizetype start = 0;
        // The loop runs to i == size so the field after the last '|' is emitted too.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '|') {
                out.append(text.sliced(start, i - start));
                start = i + 1;
            }
        }
        return out;
    }();
    // Fewer than four fields leaves tipi 0, which apply() treats as no campaign.
    if (parts.size() < 4)
        return c;
    c.tipi = parts[0].toInt();
    c.netFiat = parts[1].toDouble();
    c.iskOrani = parts[2].toDouble();
    c.hasNote = parts[3].toInt() != 0;
    return c;
}

// m_now is taken once, so every date test of this object and of the campaign SQL compares against
// the same instant.
PriceRules::PriceRules(sqlite3 *db, const QString &cariKodu) : m_now(CatalogueSql::nowText())
{
    {
        Stmt st(db, "SELECT IFNULL(KOSUL_KODU, ''), kl_carpan FROM tb_carisabit WHERE CARI_KOD = ?");
        st.bind(1, cariKodu);
        if (st.step()) {
            m_kosul = st.text(0).trimmed();
            // Only a positive multiplier replaces the default 1; NULL, zero or negative values
            // keep 1.
            if (!st.isNull(1) && st.real(1) > 0)
                m_carpan = st.real(1);
        }
    }
    // Without a condition code there are no general discounts and no detail rows, so lineFor()
    // always returns nullptr.
    if (m_kosul.isEmpty())
        return;
    {
        Stmt st(db, "SELECT ISK1, ISK2, ISK3 FROM TB_KOSUL WHERE KOSUL_KODU = ?");
        st.bind(1, m_kosul);
        if (st.step()) {
            for (int i = 0; i < 3; ++i)
                m_general[i] = st.real(i);
        }
    }
    Stmt st(db,
        "SELECT STOK_KODU, MARKA, GRUP_KODU, ISK4, ISK6, ISK7 FROM TB_KOSULDETAY"
        " WHERE KOSUL_KODU = :kosul AND (BASLANGIC IS NULL OR BASLANGIC <= :now)"
        " AND (BITIS IS NULL OR BITIS >= :now) ORDER BY INCKEYNO");
    st.bind(":kosul", m_kosul);
    st.bind(":now", m_now);
    auto blank = [](QByteArrayView v) { return v.trimmed().isEmpty(); };
    // Rows arrive in INCKEYNO order, so the first default row is kept and, after the stable sort,
    // the earliest row of each key wins.
    while (st.step()) {
        const QByteArrayView stok = st.utf8(0), marka = st.utf8(1), grup = st.utf8(2);
        const Line line {st.real(3), st.real(4), st.real(5)};
        if (!blank(stok)) // a stock row names its product; brand/group on it are not checked
            m_byStock.push_back({stok.toByteArray(), {}, line});
        else if (!blank(marka) && !blank(grup))
            m_byBrandGroup.push_back({marka.toByteArray(), grup.toByteArray(), line});
        else if (!blank(marka))
            m_byBrand.push_back({marka.toByteArray(), {}, line});
        else if (!blank(grup))
            m_byGroup.push_back({grup.toByteArray(), {}, line});
        else if (!m_hasDefault) {
            m_default = line;
            m_hasDefault = true;
        }
    }
    // find() does a binary search, so every table must be sorted and free of duplicate keys in the
    // same collation.
    for (auto *rows : {&m_byStock, &m_byBrandGroup, &m_byBrand, &m_byGroup})
        sortUnique(*rows);
}

namespace {
// Sorting and searching both use this comparison, which keeps lower_bound consistent with the
// order of the tables.
int cmp(QByteArrayView a, QByteArrayView b)
{
    return Collation::compare(a.data(), int(a.size()), b.data(), int(b.size()));
}
int cmp2(const QByteArray &a1, const QByteArray &b1, QByteArrayView a2, QByteArrayView b2)
{
    const int c = cmp(a1, a2);
    return c != 0 ? c : cmp(b1, b2);
}
} // namespace

// std::unique keeps the first row of each run of equal keys, which is the earliest entered because
// the sort is stable.
void PriceRules::sortUnique(std::vector<KeyedLine> &rows)
{
    // stable: among rows of the same key the first entered stays first and wins
    std::stable_sort(
        rows.begin(), rows.end(), [](const KeyedLine &x, const KeyedLine &y) { return cmp2(x.a, x.b, y.a, y.b) < 0; });
    rows.erase(std::unique(rows.begin(), rows.end(),
                   [](const KeyedLine &x, const KeyedLine &y) { return cmp2(x.a, x.b, y.a, y.b) == 0; }),
        rows.end());
}

// The searched-for value passed to lower_bound is an unused int; the comparator compares each row
// with (a, b) directly. Single-key tables store an empty b and are searched with the default empty
// b.
const PriceRules::Line *PriceRules::find(const std::vector<KeyedLine> &rows, QByteArrayView a, QByteArrayView b)
{
    if (rows.empty())
        return nullptr;
    auto it = std::lower_bound(
        rows.begin(), rows.end(), 0, [&](const KeyedLine &x, int) { return cmp2(x.a, x.b, a, b) < 0; });
    return it != rows.end() && cmp2(it->a, it->b, a, b) == 0 ? &it->line : nullptr;
}

const char *PriceRules::allCampaignsSql()
{
    return "SELECT D.STOK_KODU, K.TIPI, D.NET_FIAT, D.ISK_ORANI, IFNULL(K.ACIKLAMA, '') <> ''"
           " FROM TB_KAMPANYA K JOIN TB_KAMPANYADETAY D ON D.KAMPANYA_ID = K.KAMPANYA_ID"
           " WHERE K.AKTIF = 1 AND K.BASLANGIC <= :now AND K.BITIS >= :now"
           " AND (K.KOSUL_KODU = '' OR K.KOSUL_KODU = :kosul)"
           " ORDER BY D.STOK_KODU, K.TIPI, D.ISK_ORANI DESC, K.KAMPANYA_ID";
}

// Precedence is stock code, then brand and group together, then brand, then group, then the
// default row. A blank brand or group skips every table that needs it.
const PriceRules::Line *PriceRules::lineFor(QByteArrayView stokKodu, QByteArrayView marka, QByteArrayView grup) const
{
    if (const Line *l = find(m_byStock, stokKodu))
        return l;
    const bool hasMarka = !marka.trimmed().isEmpty(), hasGrup = !grup.trimmed().isEmpty();
    if (hasMarka && hasGrup) {
        if (const Line *l = find(m_byBrandGroup, marka, grup))
            return l;
    }
    if (hasMarka) {
        if (const Line *l = find(m_byBrand, marka))
            return l;
    }
    if (hasGrup) {
        if (const Line *l = find(m_byGroup, grup))
            return l;
    }
    return m_hasDefault ? &m_default : nullptr;
}

// Discounts apply one after another: list price 100 with a general 10 % and an ISK4 of 5 % gives
// 100 × 0.90 × 0.95 = 85.5.
void PriceRules::apply(Pricing::Price &p, const Line *line, const Campaign &campaign) const
{
    for (int i = 0; i < 3; ++i)
        p.oran[i] = m_general[i];
    if (line) {
        p.oran[3] = line->isk4;
        p.oran[5] = line->isk6;
        p.oran[6] = line->isk7;
    }
    double net = p.listeFiat;
    // A type 1 campaign replaces all discounts with its fixed net price; type 2 adds its rate in
    // slot 4; any other type leaves only the customer's rates.
    if (campaign.tipi == 1) {
        p.kampanya = 1;
        for (double &o : p.oran)
            o = 0;
        net = campaign.netFiat;
    } else {
        if (campaign.tipi == 2) {
            p.kampanya = 2;
            p.oran[4] = campaign.iskOrani;
        }
        for (double o : p.oran)
            net *= 1.0 - o / 100.0;
    }
    // VAT is applied to the already passed-through net cost: 85.5 at 20 % gives 85.5 × 1.2 =
    // 102.6.
    p.netMaliyet = Pricing::money(net);
    p.kdvNetMaliyet = Pricing::money(p.netMaliyet * (1.0 + p.kdvOrani / 100.0));
}

Pricing::Price PriceRules::compute(QByteArrayView stokKodu, double listeFiat, double kdvOrani, QByteArrayView marka,
    QByteArrayView grup, const Campaign &campaign) const
{
    Pricing::Price p;
    p.listeFiat = listeFiat;
    p.kdvOrani = kdvOrani;
    apply(p, lineFor(stokKodu, marka, grup), campaign);
    return p;
}

Pricing::Price PriceRules::compute(const QString &stokKodu, double listeFiat, double kdvOrani, QByteArrayView marka,
    QByteArrayView grup, const Campaign &campaign) const
{
    // The UTF-8 copy must outlive the view passed to the other overload; stokKodu is set
    // afterwards because that overload leaves it empty.
    const QByteArray code = stokKodu.toUtf8();
    Pricing::Price p = compute(QByteArrayView(code), listeFiat, kdvOrani, marka, grup, campaign);
    p.stokKodu = stokKodu;
    return p;
}
