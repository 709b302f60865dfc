/*
 * Loads the figures of one stock for a customer into a TStokBilgi, checks that customer's basket
 * for the same stock, and writes basket lines. BilgiGetir and SepetKotrol each run one query and
 * copy the first row into the caller's TStokBilgi; SepetKotrol also sets Yeni and the line key
 * KayitNumarasi, which SepetUpdate takes as inckeyno. KoliSorusuGerekli, KoliyeTamamla and
 * MinimumKatiMi are pure box and minimum-quantity arithmetic with no database access.
 * SiparisBakiyeSepeteEkle chains a duplicate check, a confirmation, a cancellation record and a
 * basket insert, in that order.
 */
#include "basket/TStokBilgiOps.h"

#include "basket/BasketSql.h"
#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/TProgramUser.h"
#include "core/TStokBilgi.h"
#include "db/Db.h"

#include <QDate>
#include <cmath>

using namespace BasketSql;

void BilgiGetir(Db &db, TStokBilgi &s, const QString &cariKodu)
{
    RecordSet rs =
        db.open(SqlStokBilgiGetir, {{QStringLiteral("STOK_KODU"), s.StokKodu}, {QStringLiteral("CARIKOD"), cariKodu}});
    // With no row, every field of s keeps the value it already had; nothing is reset.
    if (rs.isEmpty())
        return;
    // Only the first row is read, even if the query returns more.
    rs.first();
    s.StokAdi = rs.asString(u"STOK_ADI");
    s.ListeFiat = rs.asFloat(u"LISTE_FIAT");
    s.NetFiat = rs.asFloat(u"NETMALIYET");
    s.KdvliNetFiyat = rs.asFloat(u"KDVNETMALIYET");
    s.StokDurum = rs.asString(u"STOK_DURUM");
    s.StokDurum1 = rs.asString(u"STOK_DURUM1");
    s.StokDurum2 = rs.asString(u"STOK_DURUM2");
    s.FabrikaDurum = rs.asInt(u"TSTOKDURUM");
    s.MinSiparis = rs.asInt(u"BR1_PAYDA");
    s.IskontoKisit = rs.asInt(u"KISIT");
    s.Birim = rs.asString(u"OLCU_BR1");
    s.KoliAdedi = rs.asInt(u"BR2_PAYDA");
    s.Image = rs.asInt(u"IMG");
    s.Uyari = rs.asString(u"UYARI");
}

void SepetKotrol(Db &db, TStokBilgi &s, const QString &cariKodu)
{
    RecordSet rs =
        db.open(SqlSepetKotrol, {{QStringLiteral("stok_kodu"), s.StokKodu}, {QStringLiteral("cari_kodu"), cariKodu}});
    // No basket line yet: the line values are zeroed so that figures of a stock shown earlier do
    // not carry over. KayitNumarasi is not touched here.
    if (rs.isEmpty()) {
        s.Yeni = true;
        s.SiparisMiktar = 0;
        s.CepIsk = 0;
        s.OzelFiyat = 0;
        s.SatirNot.clear();
        return;
    }
    rs.first();
    s.Yeni = false;
    // Only when the stock was opened from a product list is the user told which writer (kayit_id)
    // added how many; other sources load the line silently.
    if (s.GonderimYeri == u"liste") {
        ShowMessageDialog(QStringLiteral("Bu ürün ") + rs.asString(u"kayit_id")
                + QStringLiteral(" kullanıcı tarafından ") + FloatToStr(rs.asFloat(u"miktar"))
                + QStringLiteral(" adet eklenmiş değiştirmek üzeresiniz.."),
            MessageKind::Attention);
    }
    s.SiparisMiktar = rs.asFloat(u"miktar");
    s.CepIsk = rs.asFloat(u"cep_isk");
    // This is the line key that SepetUpdate later uses to address the same row.
    s.KayitNumarasi = rs.asInt(u"inckeyno");
    s.SatirNot = rs.asString(u"sp_not");
    s.OzelFiyat = rs.asFloat(u"OZELFIYAT");
}

double SiparisKontrol(Db &db, const TStokBilgi &s, const QString &sCariKod)
{
    const RecordSet rs = db.open(
        SqlBekleyenSiparisMiktar, {{QStringLiteral("STOKKODU"), s.StokKodu}, {QStringLiteral("CARIKODU"), sCariKod}});
    // An empty result, or one without columns, counts as nothing pending; otherwise the first cell
    // of the first row is the answer.
    if (rs.isEmpty() || rs.columnCount() == 0)
        return 0;
    return rs.real(0, 0);
}

QString BasketKayitId(const TProgramUser &user)
{
    return user.IsSalesman() ? user.PlasiyerKodu : user.CariKodu;
}

namespace {

// Columns shared by insert and update: the line values plus the writer identity taken from the
// session. The callers add the keys.
Params writerParams(const TProgramUser &user, const SepetSatiri &line)
{
    return {{QStringLiteral("miktar"), line.miktar}, {QStringLiteral("plasiyermi"), user.Plasiyermi},
        {QStringLiteral("plasiyer_kodu"), user.PlasiyerKodu}, {QStringLiteral("terminal_no"), user.TerninalNo},
        {QStringLiteral("cep_isk"), line.cepIsk}, {QStringLiteral("kayit_id"), BasketKayitId(user)},
        {QStringLiteral("sp_not"), line.spNot}, {QStringLiteral("OZELFIYAT"), line.ozelFiyat}};
}

} // namespace

void SepetInsert(Db &db, const TProgramUser &user, const SepetSatiri &line)
{
    Params p = writerParams(user, line);
    // The insert alone sets cari_kodu and stok_kodu. The update keys only on inckeyno, so it never
    // moves a line to another customer or stock.
    p.set(QStringLiteral("cari_kodu"), user.CariKodu);
    p.set(QStringLiteral("stok_kodu"), line.stokKodu);
    db.execute(SqlSepetInsert, p);
}

void SepetUpdate(Db &db, const TProgramUser &user, int inckeyno, const SepetSatiri &line)
{
    Params p = writerParams(user, line);
    p.set(QStringLiteral("inckeyno"), inckeyno);
    db.execute(SqlSepetUpdate, p);
}

bool KoliSorusuGerekli(double miktar, int koliAdedi)
{
    // No question when a box holds fewer than 2 units, or when the quantity is exactly one box.
    if (koliAdedi < 2 || miktar == koliAdedi)
        return false;
    // The quantity is rounded up before the remainder test. With koliAdedi 12: 7 gives 7 % 12 = 7
    // and 7 / 12 = 0.58, so true; 5 gives 0.42, so false; 24 gives remainder 0, so false.
    const auto whole = static_cast<long long>(std::ceil(miktar));
    return whole % koliAdedi != 0 && miktar / koliAdedi >= 0.5;
}

double KoliyeTamamla(double miktar, int koliAdedi)
{
    // A box size of 0 or less returns the quantity unchanged and avoids a division by zero. With
    // 12 per box: 7 becomes ceil(0.58) * 12 = 12, and 25 becomes 3 * 12 = 36.
    if (koliAdedi <= 0)
        return miktar;
    return std::ceil(miktar / koliAdedi) * koliAdedi;
}

bool MinimumKatiMi(double miktar, double minSiparis)
{
    // Both values are rounded up first. A minimum of 2.5 becomes 3, so 6 passes and 7 fails.
    const auto min = static_cast<long long>(std::ceil(minSiparis));
    if (min <= 0)
        return true;
    return static_cast<long long>(std::ceil(miktar)) % min == 0;
}

bool SiparisBakiyeSepeteEkle(Db &db, const TProgramUser &user, const QString &stokKodu, const QString &fisNo,
    double kalanMiktar, bool listHasRows)
{
    // The duplicate check is keyed on user.CariKodu, the same customer key that SepetInsert
    // writes.
    const RecordSet existing = db.open(
        SqlSepetKotrol, {{QStringLiteral("stok_kodu"), stokKodu}, {QStringLiteral("cari_kodu"), user.CariKodu}});
    if (!existing.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Bu ürün daha önce sepete eklenmiş.."), MessageKind::Attention);
        return false;
    }
    // The user is asked before listHasRows is tested. A refusal, or an empty or closed list,
    // returns false with nothing written.
    if (!AskConfirmation(QStringLiteral("Sipariş bakiyesi sepete eklenecek onaylıyormusunuz")) || !listHasRows)
        return false;

    // Two separate writes: a failed basket insert leaves the cancellation record.
    db.execute(SqlSiparisBakiyeIslemInsert,
        {{QStringLiteral("cari_kod"), user.CariKodu}, {QStringLiteral("islem_tarih"), QDate::currentDate()},
            {QStringLiteral("stok_kodu"), stokKodu}, {QStringLiteral("siparis_no"), fisNo},
            {QStringLiteral("kalan_miktar"), kalanMiktar}, {QStringLiteral("islem"), QStringLiteral("IPTAL")},
            {QStringLiteral("durum"), QStringLiteral("A")},
            {QStringLiteral("ACIKLAMA"), QStringLiteral("Sepete eklendi.")},
            {QStringLiteral("KAYITID"), BasketKayitId(user)}, {QStringLiteral("TERMINALNO"), user.TerninalNo}});
    // The balance is inserted as a new line with no discount and no special price, and with the
    // note "Sipariş Bakiyeden".
    SepetInsert(db, user, SepetSatiri {stokKodu, kalanMiktar, 0, QStringLiteral("Sipariş Bakiyeden"), 0});
    ShowMessageDialog(QStringLiteral("Sipariş Bakiyesi ") + stokKodu + QStringLiteral(" Kodlu stok ")
            + FloatToStr(kalanMiktar) + QStringLiteral(" adet olarak eklendi"),
        MessageKind::Success);
    return true;
}
