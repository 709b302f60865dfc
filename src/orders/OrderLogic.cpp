/*
 * Holds the database steps and checks of the order pages and the watch list, apart from any
 * widget. OrderLogic turns reorders, balance marks and basket lines into the statements of
 * OrdersSql and builds the messages about them. WatchList adds, ticks, removes and moves watched
 * stock. Multi-row writes run inside a Transaction that is committed only after each statement has
 * run.
 */
#include "orders/OrderLogic.h"

#include "core/DisplayFormat.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "orders/OrdersSql.h"

#include <cmath>

using namespace OrdersSql;

namespace OrderLogic {

QString writerId(const TProgramUser &user)
{
    // The same writer id goes into KAYITID for reorders, marks and basket lines.
    return user.IsSalesman() ? user.PlasiyerKodu : user.CariKodu;
}

QString periodError(const QDate &from, const QDate &to)
{
    // Invalid dates are reported before the order check, so an empty date never reaches the
    // comparison.
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Başlangıç ve bitiş tarihlerini giriniz.");
    if (from > to)
        return QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz.");
    return {};
}

std::pair<QDate, QDate> defaultBalancePeriod(const QDate &today)
{
    // For any today in year Y, the period runs from 1 January of Y-1 to 31 December of Y.
    return {QDate(today.year() - 1, 1, 1), QDate(today.year(), 12, 31)};
}

ReorderResult orderToBasket(Db &db, const TProgramUser &user, int siparisNo)
{
    const RecordSet rs = db.open(SqlSiparisToSepet,
        {{QStringLiteral("SIPNO"), siparisNo}, {QStringLiteral("PLASIYERMI"), user.Plasiyermi},
            {QStringLiteral("PLASIYERKODU"), user.PlasiyerKodu}, {QStringLiteral("TERMINALNO"), user.TerninalNo},
            {QStringLiteral("KAYITID"), writerId(user)}});
    ReorderResult r;
    // Only the first row is read. A missing column leaves that field at its ReorderResult default.
    if (!rs.isEmpty()) {
        if (rs.hasColumn(u"EKLENEN"))
            r.added = rs.integer(0, rs.col(u"EKLENEN"));
        if (rs.hasColumn(u"EKLENMEYEN"))
            r.leftOut = rs.text(0, rs.col(u"EKLENMEYEN")).trimmed();
    }
    return r;
}

QString reorderMessage(const ReorderResult &r)
{
    // An empty left-out list means full success and is checked before the count, so a result with
    // added 0 and nothing left out still reads as all added.
    if (r.leftOut.isEmpty())
        return QStringLiteral("Siparişin tüm kalemleri sepete eklendi");
    if (r.added == 0)
        return QStringLiteral("Siparişin hiçbir kalemi sepete eklenemedi; ürünler artık satılmıyor: ") + r.leftOut;
    return QStringLiteral("Siparişin diğer kalemleri sepete eklendi; artık satılmayan ürünler eklenmedi: ") + r.leftOut;
}

QString selectedAmountText(const QList<BalanceMark> &marks)
{
    double sum = 0;
    for (const BalanceMark &m : marks)
        if (m.islem == u"SEVK")
            sum += m.netTutar;
    return QStringLiteral("Seçilenlerin Tutarı : ") + FormatFloat(QStringLiteral("0.00"), sum);
}

QString marksError(const QList<BalanceMark> &marks)
{
    for (const BalanceMark &m : marks) {
        // Marks without an operation are skipped, and the first marked row decides the result:
        // only its description is checked. When no row is marked, the "at least one" message is
        // returned.
        if (m.islem.isEmpty())
            continue;
        if (m.aciklama.trimmed().isEmpty())
            return QStringLiteral("Açıklama kısmını doldurmalısınız...");
        return {};
    }
    return QStringLiteral("En az bir sipariş için işlem seçmelisiniz...");
}

void saveMarks(Db &db, const TProgramUser &user, const QList<BalanceMark> &marks, const QDate &today)
{
    Transaction tx(db);
    for (const BalanceMark &m : marks) {
        // Unmarked rows write nothing. Each marked row is inserted with state "A" and its
        // description cut to 200 characters.
        if (m.islem.isEmpty())
            continue;
        db.execute(SqlBakiyeIslemInsert,
            {{QStringLiteral("cari_kod"), user.CariKodu}, {QStringLiteral("islem_tarih"), today},
                {QStringLiteral("stok_kodu"), m.stokKodu}, {QStringLiteral("siparis_no"), m.siparisNo},
                {QStringLiteral("kalan_miktar"), m.kalanMiktar}, {QStringLiteral("islem"), m.islem},
                {QStringLiteral("durum"), QStringLiteral("A")}, {QStringLiteral("ACIKLAMA"), m.aciklama.left(200)},
                {QStringLiteral("KAYITID"), writerId(user)}, {QStringLiteral("TERMINALNO"), user.TerninalNo}});
    }
    tx.commit();
}

void closeRequests(Db &db, const QList<qint64> &keys, const QString &closingUser)
{
    Transaction tx(db);
    for (qint64 key : keys)
        db.execute(SqlBakiyeIslemKapat,
            {{QStringLiteral("kapatan_kullanici"), closingUser}, {QStringLiteral("inc_key_no"), key}});
    tx.commit();
}

namespace {

// Shared by insert and update, so both carry the same customer, salesman, terminal and writer
// fields.
Params lineParams(const TProgramUser &user, const QString &stokKodu, double miktar)
{
    return {{QStringLiteral("cari_kodu"), user.CariKodu}, {QStringLiteral("stok_kodu"), stokKodu},
        {QStringLiteral("miktar"), miktar}, {QStringLiteral("plasiyermi"), user.Plasiyermi},
        {QStringLiteral("plasiyer_kodu"), user.PlasiyerKodu}, {QStringLiteral("terminal_no"), user.TerninalNo},
        {QStringLiteral("kayit_id"), writerId(user)}};
}

} // namespace

void insertBasketLine(Db &db, const TProgramUser &user, const QString &stokKodu, double miktar)
{
    Params p = lineParams(user, stokKodu, miktar);
    // A new line starts with cep_isk and OZELFIYAT at 0 and an empty sp_not.
    p.set(QStringLiteral("cep_isk"), 0.0);
    p.set(QStringLiteral("sp_not"), QString());
    p.set(QStringLiteral("OZELFIYAT"), 0.0);
    db.execute(SqlSepetSatirEkle, p);
}

void setBasketLine(Db &db, const TProgramUser &user, const QString &stokKodu, double miktar)
{
    const RecordSet line = db.open(
        SqlSepetSatiri, {{QStringLiteral("stok_kodu"), stokKodu}, {QStringLiteral("cari_kodu"), user.CariKodu}});
    // With no line for this stock and customer, the quantity is inserted as a new line. Otherwise
    // the existing line's cep_isk, sp_not, OZELFIYAT and inckeyno are kept, and only the quantity
    // and user fields change.
    if (line.isEmpty()) {
        insertBasketLine(db, user, stokKodu, miktar);
        return;
    }
    Params p = lineParams(user, stokKodu, miktar);
    p.set(QStringLiteral("cep_isk"), line.real(0, line.col(u"cep_isk")));
    p.set(QStringLiteral("sp_not"), line.text(0, line.col(u"sp_not")));
    p.set(QStringLiteral("OZELFIYAT"), line.real(0, line.col(u"OZELFIYAT")));
    p.set(QStringLiteral("inckeyno"), line.integer64(0, line.col(u"inckeyno")));
    db.execute(SqlSepetSatirGuncelle, p);
}

std::optional<QString> equivalentQuantityError(double q, double m)
{
    // Both values are rounded up first: q 4.2 and m 2 become 5 and 2, and 5 % 2 leaves 1, so the
    // multiple rule fails.
    const auto qi = static_cast<long long>(std::ceil(q));
    const auto mi = static_cast<long long>(std::ceil(m));
    // a minimum of 0 sets no rule
    if (mi > 0 && qi % mi != 0)
        return QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda");
    // A quantity under 1 that passed the rule yields an empty message rather than nullopt; for
    // example, q 0 gives 0 % m, which is 0.
    if (q < 1)
        return QString();
    return std::nullopt;
}

} // namespace OrderLogic

namespace WatchList {

std::optional<QString> quantityError(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The trimmed text must parse as a whole number: "1.5" fails here, while "0" passes here and
    // is refused below.
    const qlonglong v = t.toLongLong(&ok);
    if (t.isEmpty() || !ok)
        return QStringLiteral("Sipariş miktarı tam sayı olmalıdır.");
    if (v <= 0)
        return QStringLiteral("Sipariş miktarı sıfırdan büyük olmalıdır.");
    return std::nullopt;
}

AddResult add(Db &db, const QString &cariKodu, const QString &stokKodu, double miktar)
{
    const RecordSet watched =
        db.open(SqlTakipVarMi, {{QStringLiteral("CARIKODU"), cariKodu}, {QStringLiteral("STOKKODU"), stokKodu}});
    // An already watched stock is reported before the quantity is checked, so a watched stock with
    // quantity 0 gives AlreadyWatched.
    if (!watched.isEmpty())
        return AddResult::AlreadyWatched;
    if (miktar <= 0)
        return AddResult::NothingAdded;
    db.execute(SqlTakipEkle,
        {{QStringLiteral("CARI_KODU"), cariKodu}, {QStringLiteral("STOK_KODU"), stokKodu},
            {QStringLiteral("MIKTAR"), miktar}});
    return AddResult::Added;
}

void remove(Db &db, qint64 key)
{
    db.execute(SqlTakipSil, {{QStringLiteral("KEY"), key}});
}

RecordSet arrived(Db &db, const QString &cariKodu)
{
    return db.open(SqlTakipKontrol, {{QStringLiteral("cari_kodu"), cariKodu}});
}

void setTick(Db &db, qint64 key, bool ticked)
{
    // The tick is stored as 1 or 0.
    db.execute(SqlTakipOnay, {{QStringLiteral("onay"), ticked ? 1 : 0}, {QStringLiteral("KEY"), key}});
}

void moveToBasket(Db &db, const TProgramUser &user, const QList<Entry> &entries)
{
    Transaction tx(db);
    for (const Entry &e : entries) {
        // Each entry is inserted as a new basket line, not merged through setBasketLine, and then
        // removed from the list, all inside one transaction.
        OrderLogic::insertBasketLine(db, user, e.stokKodu, e.miktar);
        remove(db, e.key);
    }
    tx.commit();
}

} // namespace WatchList
