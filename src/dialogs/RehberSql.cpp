/*
 * Holds the fixed definitions of the lookup kinds and builds the parameterised select of a lookup
 * window. makeTanimlar fills one RehberTanim per kind, and rehberTanim serves it from a hash built
 * once on first use. The RehberKisit factories each return restriction lines together with the
 * values they bind. buildRehberSorgu joins, in order, the select line, one LIKE line per non-empty
 * filter text, the restriction lines and the ORDER BY. All parameter values are collected into the
 * one Params of the result.
 */
#include "dialogs/RehberSql.h"

#include "core/TextHelpers.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

const QList<TRehberListType> &allRehberKinds()
{
    // The order follows the enum's declaration. A new kind must be added both here and in
    // makeTanimlar.
    static const QList<TRehberListType> kinds {
        TRehberListType::rbCari,
        TRehberListType::rbStok,
        TRehberListType::rbPlsAcikSepet,
        TRehberListType::rbTumAcikSepet,
        TRehberListType::rbMusteriAcikSepet,
        TRehberListType::rbMusteriSiparis,
        TRehberListType::rbTamamlayici,
        TRehberListType::rbMusteri,
        TRehberListType::rbMarka,
    };
    return kinds;
}

namespace {

QHash<TRehberListType, RehberTanim> makeTanimlar()
{
    QHash<TRehberListType, RehberTanim> t;
    // Each entry gives caption, source, return field, columns (field, caption, width, optional
    // display), sort expression, focused box and window width. The source ends in "where 1=1" so
    // that every later line can begin with "and". For rbCari the dialog returns cari_kod, sorts by
    // cari_kod, focuses the cari_isim box and is 950 wide.
    t.insert(TRehberListType::rbCari,
        {u"Cari Rehber"_s, u"VW_CARIBAKIYE where 1=1"_s, u"cari_kod"_s,
            {{u"cari_kod"_s, u"Cari Kodu"_s, 80}, {u"cari_isim"_s, u"Cari İsim"_s, 200}, {u"tel1"_s, u"Telefon"_s, 80},
                {u"il"_s, u"İl"_s, 80}, {u"ilce"_s, u"İlçe"_s, 80},
                {u"BAKIYE_R"_s, u"Bakiye"_s, 100, RehberAlan::Gorunum::Tutar}, {u"PLASIYER_KODU"_s, u"Pls Kodu"_s, 40},
                {u"Kosul_Kodu"_s, u"Koşul Kodu"_s, 80}},
            u"cari_kod"_s, u"cari_isim"_s, 950});
    // rbStok has an empty focus name, so the dialog focuses its first box, stok_kodu.
    t.insert(TRehberListType::rbStok,
        {u"Stok Rehber"_s, u"vw_liste where 1=1"_s, u"stok_kodu"_s,
            {{u"stok_kodu"_s, u"Stok Kodu"_s, 80}, {u"stok_adi"_s, u"Stok Adı"_s, 200},
                {u"grup_kodu"_s, u"Grup Kodu"_s, 80}, {u"kod_1"_s, u"Kod 1"_s, 80}, {u"kod_2"_s, u"Kod 2"_s, 80}},
            u"stok_kodu"_s, QString(), 800});
    t.insert(TRehberListType::rbPlsAcikSepet,
        {u"Plasiyer Açık Sepet Rehberi"_s, u"vw_pls_aciksepet where 1=1"_s, u"cari_kodu"_s,
            {{u"cari_kodu"_s, u"Cari Kod"_s, 100}, {u"cari_isim"_s, u"Cari İsim"_s, 400}, {u"ilce"_s, u"ilçe"_s, 100},
                {u"il"_s, u"İl"_s, 100}, {u"PLASIYER_KODU"_s, u"Pls Kodu"_s, 40}, {u"KALEMADET"_s, u"Adedi"_s, 40},
                {u"TUTAR"_s, u"Tutarı"_s, 60, RehberAlan::Gorunum::Tutar}},
            u"cari_kodu"_s, QString(), 1100});
    t.insert(TRehberListType::rbTumAcikSepet,
        {u"Tüm Plasiyer Açık Sepet Rehberi"_s, u"vw_pls_aciksepet where 1=1"_s, u"cari_kodu"_s,
            {{u"cari_kodu"_s, u"Cari Kod"_s, 80}, {u"cari_isim"_s, u"Cari İsim"_s, 300}, {u"ilce"_s, u"ilçe"_s, 100},
                {u"il"_s, u"İl"_s, 100}, {u"PLASIYER_KODU"_s, u"Pls Kodu"_s, 40}, {u"KALEMADET"_s, u"Adedi"_s, 40},
                {u"TUTAR"_s, u"Tutarı"_s, 60, RehberAlan::Gorunum::Tutar}},
            u"cari_kodu"_s, QString(), 950});
    t.insert(TRehberListType::rbMusteriAcikSepet,
        {u"Tüm Açık Sepet Rehberi"_s, u"vw_musteri_aciksepet where 1=1"_s, u"cari_kodu"_s,
            {{u"cari_kodu"_s, u"Cari Kod"_s, 80}, {u"cari_isim"_s, u"Cari İsim"_s, 300}, {u"ilce"_s, u"ilçe"_s, 100},
                {u"il"_s, u"İl"_s, 100}, {u"PLASIYER_KODU"_s, u"Pls Kodu"_s, 40},
                {u"KAYITTARIH"_s, u"Son Ekleme"_s, 80, RehberAlan::Gorunum::TarihSaat},
                {u"KALEMADET"_s, u"Adedi"_s, 40}, {u"TUTAR"_s, u"Tutarı"_s, 70, RehberAlan::Gorunum::Tutar}},
            u"cari_kodu"_s, QString(), 1100});
    // "TARIH DESC" sorts newest orders first; the TARIH filter box gets the focus.
    t.insert(TRehberListType::rbMusteriSiparis,
        {u"Müşteri Sipariş Rehberi"_s, u"VW_MUSTERI_SIPARIS where 1=1"_s, u"FATIRS_NO"_s,
            {{u"FATIRS_NO"_s, u"Sipariş No"_s, 120}, {u"CARI_KOD"_s, u"Cari Kodu"_s, 100},
                {u"CARI_ISIM"_s, u"Cari İsim"_s, 220}, {u"TARIH"_s, u"Tarih"_s, 100, RehberAlan::Gorunum::Tarih}},
            u"TARIH DESC"_s, u"TARIH"_s, 700});
    t.insert(TRehberListType::rbTamamlayici,
        {u"Tamamlayıcı Rehberi"_s, u"TB_TAMAMLAYICI_URUN WHERE 1=1"_s, u"TAMAMLAYICI_ID"_s,
            {{u"TAMAMLAYICI_ID"_s, u"Tamamlayıcı ID"_s, 100}, {u"ACIKLAMA"_s, u"Tamamlayıcı Grubu"_s, 300}},
            u"TAMAMLAYICI_ID"_s, u"ACIKLAMA"_s, 500});
    t.insert(TRehberListType::rbMusteri,
        {u"Cari Rehber"_s, u"VW_CARI where 1=1"_s, u"cari_kod"_s,
            {{u"cari_kod"_s, u"Cari Kodu"_s, 80}, {u"cari_isim"_s, u"Cari İsim"_s, 200},
                {u"KOSUL_KODU"_s, u"Koşul Kodu"_s, 80}},
            u"cari_kod"_s, u"cari_isim"_s, 580});
    // The sort field is empty here, so buildRehberSorgu writes no ORDER BY for brands.
    t.insert(TRehberListType::rbMarka,
        {u"Marka Rehberi"_s, u"VW_MARKA where 1=1"_s, u"MARKA"_s, {{u"MARKA"_s, u"MARKA"_s, 300}}, QString(),
            u"MARKA"_s, 700});
    return t;
}

} // namespace

const RehberTanim &rehberTanim(TRehberListType kind)
{
    static const QHash<TRehberListType, RehberTanim> tanimlar = makeTanimlar();
    // Every enumerator must have an entry in makeTanimlar, because the found element is
    // dereferenced without a check.
    return *tanimlar.find(kind);
}

RehberKisit RehberKisit::serverLines(const QStringList &lines)
{
    RehberKisit k;
    k.lines = lines;
    return k;
}

RehberKisit RehberKisit::ayniCari(const QString &ayniCari)
{
    RehberKisit k;
    // With AYNICARI <> '' an empty group value matches no account, rather than every account that
    // has no group.
    k.lines << u"AND AYNICARI <> '' AND AYNICARI =:RHB_AYNICARI"_s;
    k.params.set(u"RHB_AYNICARI"_s, ayniCari);
    return k;
}

RehberKisit RehberKisit::plasiyer(const QString &kullaniciKodu)
{
    RehberKisit k;
    // The user code is bound as RHB_PLASIYER, a name apart from the RHB_F<n> filter parameters.
    k.lines << u"and plasiyer_kodu=:RHB_PLASIYER"_s;
    k.params.set(u"RHB_PLASIYER"_s, kullaniciKodu);
    return k;
}

QString rehberFilterParam(int n)
{
    // n is 0-based: field 0 binds as RHB_F1 and field 2 as RHB_F3.
    return u"RHB_F"_s + QString::number(n + 1);
}

RehberSorgu buildRehberSorgu(const QStringList &fields, const QStringList &filterTexts, const QString &tableName,
    const RehberKisit &kisit, const QString &sortField)
{
    RehberSorgu q;
    QStringList lines;
    // Fields cari_kod and cari_isim with source "VW_CARI where 1=1" give "select
    // cari_kod,cari_isim from VW_CARI where 1=1".
    lines << u"select "_s + fields.join(u',') + u" from "_s + tableName;
    for (int i = 0; i < fields.size(); ++i) {
        // When filterTexts is shorter than fields, the missing texts count as empty and those
        // fields are not filtered.
        const QString text = i < filterTexts.size() ? filterTexts.at(i) : QString();
        if (text.isEmpty())
            continue;
        const QString param = rehberFilterParam(i);
        // The parameter number follows the field's position, not how many boxes are filled.
        // Filling only the third box binds RHB_F3. The column and the value both pass through the
        // same server function before LIKE.
        lines << u" and dbo.af_EngChange("_s + fields.at(i) + u",'') LIKE dbo.af_EngChange(:"_s + param + u",'')"_s;
        // Typed "abc" is bound as "%" + MapTurkishLetters("abc") + "%", so it matches anywhere in
        // the column.
        q.params.set(param, QString(u'%' + MapTurkishLetters(text) + u'%'));
    }
    if (!kisit.lines.isEmpty()) {
        // The restriction values are copied into the query's Params after the filter values.
        lines << kisit.lines.join(u'\n');
        for (int i = 0; i < kisit.params.size(); ++i)
            q.params.set(kisit.params.nameAt(i), kisit.params.valueAt(i));
    }
    if (!sortField.isEmpty())
        lines << u" ORDER BY "_s + sortField;
    q.sql = lines.join(u'\n');
    return q;
}
