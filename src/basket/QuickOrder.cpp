/*
 * Turns a parsed list of codes and quantities into preview rows for the current customer, then
 * writes the accepted rows into the basket. preview sends every code in one ap_HizliSiparisBul
 * call and files each result into its item's matches or equivalents by the 1-based SIRA position.
 * It then reads open-order balances when that setting is on, preselects a lone match, and runs
 * applyRules on every row and markSameProducts across all rows. The dialog reruns applyRules and
 * markSameProducts whenever a choice or the box setting changes. addToBasket merges rows by stock
 * code inside one transaction, and refusedText turns what was left into pasteable text.
 */
#include "basket/QuickOrder.h"

#include "basket/BasketSql.h"
#include "basket/TStokBilgiOps.h"
#include "core/DisplayFormat.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"
#include "core/TProgramUser.h"
#include "db/Db.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

BAYI_SQL(SqlHizliSiparisBul, "EXEC ap_HizliSiparisBul :KODLAR,:CARIKOD")

constexpr double kMaxQuantity = 1000000;

// Every quantity shown in a change, refusal or notice text goes through FloatToStr.
QString number(double v)
{
    return FloatToStr(v);
}

// Copies the current record of the lookup result; minSiparis comes from BR1_PAYDA and koliAdedi
// from BR2_PAYDA.
QuickOrderProduct productOf(const RecordSet &rs)
{
    QuickOrderProduct p;
    p.eslesme = rs.asString(u"ESLESME");
    p.stokKodu = rs.asString(u"STOK_KODU");
    p.stokAdi = rs.asString(u"STOK_ADI");
    p.marka = rs.asString(u"MARKA");
    p.ureticiKodu = rs.asString(u"URETICI_KODU");
    p.listeFiat = rs.asFloat(u"LISTE_FIAT");
    p.netFiat = rs.asFloat(u"NETMALIYET");
    p.kdvliNetFiat = rs.asFloat(u"KDVNETMALIYET");
    p.stokDurum = rs.asString(u"STOK_DURUM");
    p.minSiparis = rs.asInt(u"BR1_PAYDA");
    p.koliAdedi = rs.asInt(u"BR2_PAYDA");
    p.birim = rs.asString(u"OLCU_BR1");
    p.uyari = rs.asString(u"UYARI");
    p.sepette = rs.asFloat(u"SEPETTE");
    return p;
}

} // namespace

// Searches matches before equivalents and returns the first product whose stock code equals chosen
// exactly (case matters). An empty chosen yields null. The pointer points into the row's own
// lists, so it is good only while those lists and the row stay unchanged.
const QuickOrderProduct *QuickOrderRow::product() const
{
    for (const QList<QuickOrderProduct> *l : {&matches, &equivalents})
        for (const QuickOrderProduct &p : *l)
            if (!chosen.isEmpty() && p.stokKodu == chosen)
                return &p;
    return nullptr;
}

QuickOrder::QuickOrder(Db &db, const TProgramUser &user) : m_db(db), m_user(user)
{}

// Rows are built in list order, so rows[i] belongs to the i-th item. This is what lets a result's
// SIRA value pick its row.
QList<QuickOrderRow> QuickOrder::preview(const QuickOrderList &list, bool completeBoxes) const
{
    QList<QuickOrderRow> rows;
    rows.reserve(list.items.size());
    QStringList codes;
    for (const QuickOrderItem &item : list.items) {
        QuickOrderRow r;
        r.item = item;
        rows << r;
        // one code a line: a line break inside a code cannot reach the server
        codes << QString(item.code).replace(u'\n', u' ').replace(u'\r', u' ');
    }
    // An empty list sends no query.
    if (!codes.isEmpty()) {
        RecordSet rs = m_db.open(SqlHizliSiparisBul,
            {{QStringLiteral("KODLAR"), codes.join(u'\n')}, {QStringLiteral("CARIKOD"), m_user.CariKodu}});
        for (rs.first(); !rs.eof(); rs.next()) {
            const int sira = rs.asInt(u"SIRA");
            // A SIRA outside 1..rows.size() is dropped rather than used as an index.
            if (sira < 1 || sira > rows.size())
                continue;
            QuickOrderRow &r = rows[sira - 1];
            // A MUADIL result goes to equivalents and every other kind to matches.
            const QuickOrderProduct p = productOf(rs);
            (p.eslesme == u"MUADIL" ? r.equivalents : r.matches) << p;
        }
    }
    // the open-order question of adding one item: a product already on order
    // waits for a tick, as a product's warning does
    const TProperties *props = sessionState().Properties;
    // Properties may be null. When the question is on, each product of each row costs one
    // SiparisKontrol call.
    if (props && props->SiparisUyarisi) {
        for (QuickOrderRow &r : rows)
            for (QList<QuickOrderProduct> *l : {&r.matches, &r.equivalents})
                for (QuickOrderProduct &p : *l) {
                    TStokBilgi s;
                    s.StokKodu = p.stokKodu;
                    p.acikSiparis = SiparisKontrol(m_db, s, m_user.CariKodu);
                }
    }
    for (QuickOrderRow &r : rows) {
        // Only a single match is preselected. With several matches chosen stays empty, and
        // applyRules refuses the row until the user picks one. An equivalent is never preselected.
        if (r.matches.size() == 1)
            r.chosen = r.matches.first().stokKodu;
        applyRules(r, completeBoxes);
    }
    // Marking runs last because applyRules clears notice.
    markSameProducts(rows);
    return rows;
}

void QuickOrder::markSameProducts(QList<QuickOrderRow> &rows)
{
    QHash<QString, int> firstLine;
    for (QuickOrderRow &r : rows) {
        if (r.chosen.isEmpty() || !r.refusal.isEmpty())
            continue;
        const QString key = r.chosen.toUpper();
        const auto it = firstLine.constFind(key);
        if (it == firstLine.cend()) {
            firstLine.insert(key, r.item.line);
            continue;
        }
        const QString same = QStringLiteral("Aynı ürün %1. satırda da var; miktarlar toplanır.").arg(*it);
        if (!r.notice.contains(same))
            r.notice = r.notice.isEmpty() ? same : r.notice + u' ' + same;
    }
}

// Clears every derived field first, so repeated calls never pile up text. The order of the checks
// decides which refusal a row shows: not found, no choice, zero price, over the limit, then the
// rounding steps and a second limit check.
void QuickOrder::applyRules(QuickOrderRow &r, bool completeBoxes)
{
    r.change.clear();
    r.refusal.clear();
    r.notice.clear();
    r.accepted = false;
    r.quantity = r.item.quantity;
    // Lines the parser merged into this item are reported first in change.
    if (!r.item.mergedLines.isEmpty()) {
        QStringList lines;
        for (int l : r.item.mergedLines)
            lines << QString::number(l);
        r.change = QStringLiteral("%1. satırla toplandı").arg(lines.join(QStringLiteral(", ")));
    }
    auto addChange = [&r](const QString &c) { r.change = r.change.isEmpty() ? c : r.change + u"; " + c; };

    // Having equivalents does not save a row with no match.
    if (r.matches.isEmpty()) {
        r.refusal = QStringLiteral("bulunamadı");
        return;
    }
    const QuickOrderProduct *p = r.product();
    if (!p) {
        r.refusal = QStringLiteral("birden çok ürün");
        return;
    }
    if (p->listeFiat == 0) {
        r.refusal = QStringLiteral("Fiyatı Sıfır olan ürün sipariş geçilemez. Bilgi almak için Telefonla arayınız.");
        return;
    }
    // before any rounding to whole numbers: a quantity past the limit (or not
    // a number at all) never reaches an integer conversion
    if (!(r.quantity <= kMaxQuantity)) {
        // A NaN quantity also fails the <= test and lands here.
        r.refusal = QStringLiteral("Miktar en fazla %1 olabilir.").arg(number(kMaxQuantity));
        return;
    }
    if (!r.item.quantityGiven)
        addChange(QStringLiteral("miktar yazılmamış, 1 alındı"));
    // A fractional quantity is rounded up, e.g. 2.3 becomes 3.
    if (r.quantity != std::ceil(r.quantity)) {
        const double up = std::ceil(r.quantity);
        addChange(QStringLiteral("%1 tam sayıya yuvarlandı: %2").arg(number(r.quantity), number(up)));
        r.quantity = up;
    }
    // Rounds up to the next multiple of the minimum, e.g. minimum 4 and quantity 6 give
    // ceil(6/4)*4 = 8.
    if (!MinimumKatiMi(r.quantity, p->minSiparis)) {
        const double m = std::ceil(double(p->minSiparis));
        const double up = std::ceil(r.quantity / m) * m;
        addChange(QStringLiteral("minimum %1 %2 katına tamamlandı: %3 → %4")
                      .arg(number(m), p->birim, number(r.quantity), number(up)));
        r.quantity = up;
    }
    // Box completion happens only when the dialog's box is ticked and KoliSorusuGerekli asks for
    // it.
    if (completeBoxes && KoliSorusuGerekli(r.quantity, p->koliAdedi)) {
        const double up = KoliyeTamamla(r.quantity, p->koliAdedi);
        addChange(QStringLiteral("koli %1 %2, koliye tamamlandı: %3 → %4")
                      .arg(QString::number(p->koliAdedi), p->birim, number(r.quantity), number(up)));
        r.quantity = up;
    }
    // Rounding can push a legal quantity past the limit, e.g. 999999 with minimum 6 gives 166667*6
    // = 1000002.
    if (r.quantity > kMaxQuantity) {
        r.refusal = QStringLiteral("Miktar en fazla %1 olabilir.").arg(number(kMaxQuantity));
        return;
    }
    QStringList notices;
    // The basket line is set to the new quantity, not increased by it, as the text says.
    if (p->sepette > 0)
        notices << QStringLiteral("Sepette %1 var; %2 olarak güncellenir.").arg(number(p->sepette), number(r.quantity));
    if (!p->uyari.trimmed().isEmpty())
        notices << QStringLiteral("Uyarı: %1").arg(p->uyari.trimmed());
    if (p->acikSiparis > 0)
        notices << QStringLiteral("Bu stok daha önce sipariş geçilmiş ve bakiyede %1 adet bulunmakta.")
                       .arg(FloatToStr(p->acikSiparis));
    r.notice = notices.join(u' ');
    // A product with a warning or an open order waits for the user's tick, as its question would.
    r.accepted = p->uyari.trimmed().isEmpty() && p->acikSiparis <= 0;
}

// Skips rows that are unticked, refused or without a product. The key ignores case and keeps the
// first row's spelling of the stock code, so rows of 2 and 3 of one product become one line of 5.
int QuickOrder::addToBasket(const QList<QuickOrderRow> &rows) const
{
    // One line a product: rows reaching the same product add up.
    QList<std::pair<QString, double>> lines;
    QHash<QString, qsizetype> index;
    for (const QuickOrderRow &r : rows) {
        const QuickOrderProduct *p = r.product();
        if (!r.accepted || !r.refusal.isEmpty() || !p)
            continue;
        const QString key = p->stokKodu.toUpper();
        if (const auto it = index.constFind(key); it != index.cend()) {
            lines[*it].second += r.quantity;
        } else {
            index.insert(key, lines.size());
            lines.push_back({p->stokKodu, r.quantity});
        }
    }
    // commit is reached only after every line was written; an exception from any line skips it.
    Transaction tx(m_db);
    for (const auto &[stokKodu, miktar] : lines) {
        // SqlSepetKotrol finds the customer's existing basket line for the stock. With none the
        // line is inserted; otherwise the line is updated by its inckeyno.
        RecordSet line = m_db.open(BasketSql::SqlSepetKotrol,
            {{QStringLiteral("stok_kodu"), stokKodu}, {QStringLiteral("cari_kodu"), m_user.CariKodu}});
        SepetSatiri s;
        s.stokKodu = stokKodu;
        s.miktar = miktar;
        if (line.isEmpty()) {
            SepetInsert(m_db, m_user, s);
        } else {
            // the line's discount, note and special price stay as they are
            s.cepIsk = line.asFloat(u"cep_isk");
            s.spNot = line.asString(u"sp_not");
            s.ozelFiyat = line.asFloat(u"OZELFIYAT");
            SepetUpdate(m_db, m_user, line.asInt(u"inckeyno"), s);
        }
    }
    tx.commit();
    // The count is of distinct products written, not of rows.
    return int(lines.size());
}

// Gathers the parser's problem lines and every row not added (refused, or unticked as
// "eklenmedi"). Each row is written as code, tab, requested quantity, tab, then "# N. satır:
// reason". The lines are sorted by their line number so the text follows the original list.
QString QuickOrder::refusedText(const QList<QuickOrderRow> &rows, const QList<QuickOrderProblem> &problems)
{
    struct Line
    {
        int no;
        QString text;
    };
    QList<Line> lines;
    for (const QuickOrderProblem &p : problems)
        lines << Line {p.line, QStringLiteral("%1\t# %2. satır: %3").arg(p.text, QString::number(p.line), p.reason)};
    for (const QuickOrderRow &r : rows) {
        if (r.accepted && r.refusal.isEmpty())
            continue;
        const QString reason = r.refusal.isEmpty() ? QStringLiteral("eklenmedi") : r.refusal;
        lines << Line {r.item.line,
            QStringLiteral("%1\t%2\t# %3. satır: %4")
                .arg(r.item.code, number(r.item.quantity), QString::number(r.item.line), reason)};
    }
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.no < b.no; });
    QStringList out;
    for (const Line &l : lines)
        out << l.text;
    return out.join(u'\n');
}
