/*
 * Turns one search's filter values into what the search and its log need: a check that any filter
 * is set, the parameter list of the search procedure, a readable summary, the message for an empty
 * result and the row written to TB_ARAMA. All of them are pure functions of SearchCriteria and the
 * user, except WriteSearchLog, which executes SqlAramaLog on the given Db. The search page calls
 * HasCriterion first and writes the log only after the rows are in.
 */
#include "catalogue/SearchLog.h"

#include "catalogue/SearchSql.h"
#include "core/TProgramUser.h"
#include "db/Db.h"

bool HasCriterion(const SearchCriteria &c)
{
    // Any non-empty text filter is enough, including the hidden equivalence and complementary code
    // boxes.
    for (const QString *s : {&c.metin, &c.ana, &c.alt1, &c.alt2, &c.marka, &c.aracModel, &c.altGrup1, &c.anaGrup,
             &c.aracMarka, &c.muadil, &c.tamamlayici}) {
        if (!s->isEmpty())
            return true;
    }
    // A selected status item counts even when it is the empty first item (index 0), so choosing it
    // alone passes the check.
    return c.durumIndex >= 0 || c.kmp || c.yeni;
}

Params SearchParams(const SearchCriteria &c, const TProgramUser &user)
{
    // STOKDURUM is empty when no status item is selected; CARIKOD and ISPLASIYER come from the
    // user rather than from the filters.
    return Params {{QStringLiteral("METIN"), c.metin}, {QStringLiteral("MARKA"), c.marka},
        {QStringLiteral("CARIKOD"), user.CariKodu}, {QStringLiteral("ANAGRUP"), c.anaGrup},
        {QStringLiteral("ALTGRUP1"), c.altGrup1}, {QStringLiteral("ALTGRUP2"), c.altGrup2},
        {QStringLiteral("ARACMARKA"), c.aracMarka}, {QStringLiteral("ARACMODEL"), c.aracModel},
        {QStringLiteral("MUADIL"), c.muadil}, {QStringLiteral("TAMAMLAYICI"), c.tamamlayici},
        {QStringLiteral("STOKDURUM"), c.durumIndex >= 0 ? c.durumDeger : QString()}, {QStringLiteral("KMP"), c.kmp},
        {QStringLiteral("YENI"), c.yeni}, {QStringLiteral("ISPLASIYER"), user.IsSalesman()}};
}

QString SearchSummary(const SearchCriteria &c)
{
    QString s;
    auto item = [&s](const QString &label, const QString &value) {
        if (!value.isEmpty())
            s += label + QStringLiteral("->{") + value + QStringLiteral("} ");
    };
    item(QStringLiteral("[Hızlı Arama]"), c.metin);
    item(QStringLiteral("[Araç Marka]"), c.aracMarka);
    item(QStringLiteral("[Araç Model]"), c.aracModel);
    // Index 0 is the empty first item and is left out of the summary, as is "no selection" (-1).
    if (c.durumIndex > 0)
        item(QStringLiteral("[Stok Durumu]"), c.durumAciklama);
    item(QStringLiteral("[Tedarikçi]"), c.marka);
    item(QStringLiteral("[Ana Ürün Grubu]"), c.ana);
    item(QStringLiteral("[Alt Ürün Grubu 1]"), c.alt1);
    item(QStringLiteral("[Alt Ürün Grubu 2]"), c.alt2);
    if (c.kmp)
        s += QStringLiteral("[Kampanya]->{x} ");
    if (c.yeni)
        s += QStringLiteral("[Yeni]->{x} ");
    item(QStringLiteral("[Muadil]"), c.muadil);
    // anaGrup and altGrup1 hold the manufacturer-code and group-code boxes, so they are logged
    // under those labels.
    item(QStringLiteral("[Orjinal Kodu]"), c.anaGrup);
    item(QStringLiteral("[Grup Kodu]"), c.altGrup1);
    return s;
}

QString NoRowMessage(const SearchCriteria &c)
{
    QString m;
    // Assignment rather than append, because this starts the message.
    if (!c.marka.isEmpty())
        m = c.marka + QStringLiteral(" Markalı ");
    if (c.kmp)
        m += QStringLiteral(" Kampanyalı ");
    if (c.yeni)
        m += QStringLiteral(" Yeni ");
    if (!c.metin.isEmpty())
        m += u' ' + c.metin + QStringLiteral(" aramalı ");
    // With marka "X" and the campaign box ticked, the result is "X Markalı  Kampanyalı  ürün
    // bulunamadı.. ". With none of these four filters set, the result stays empty and no message
    // is shown.
    if (!m.isEmpty())
        m += QStringLiteral(" ürün bulunamadı.. ");
    return m;
}

void WriteSearchLog(Db &db, const TProgramUser &user, const QString &summary, int rowCount, int activeMinutes)
{
    // KULLID is the salesman code for salesmen and the customer code for everyone else; the active
    // minutes are passed as a double.
    db.execute(SqlAramaLog,
        {{QStringLiteral("KULLID"), user.IsSalesman() ? user.PlasiyerKodu : user.CariKodu},
            {QStringLiteral("TERMINALNO"), user.TerninalNo}, {QStringLiteral("KISIT1"), summary},
            {QStringLiteral("SONUC"), rowCount}, {QStringLiteral("AKTIFSURE"), double(activeMinutes)}});
}
