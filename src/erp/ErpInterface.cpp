/*
 * Builds the accepted field-name lists for document headers and lines, and checks names and
 * indices against them, throwing ErpError for anything unknown or out of range. ErpBaslik and
 * IFatKalem get their list when constructed, and ErpFieldSet::set refuses names outside it. quoted
 * turns text into an SQL string literal for the SQL runner.
 */
#include "erp/ErpInterface.h"

namespace Erp {

QString Baslik::acik(int n)
{
    if (n < 1 || n > 14)
        throw ErpError(QStringLiteral("Ek açıklama alanı 1 ile 14 arasında olmalı: %1").arg(n));
    return QStringLiteral("ACIK%1").arg(n);
}

QString Kalem::iskonto(int n)
{
    // Steps 1 and 2 map to STHAR_ fields and steps 3 to 6 to STRA_ fields, so iskonto(2) gives
    // STHAR_SATISK2 and iskonto(4) gives STRA_SATISK4.
    switch (n) {
    case 1:
        return QStringLiteral("STHAR_SATISK");
    case 2:
        return QStringLiteral("STHAR_SATISK2");
    case 3:
    case 4:
    case 5:
    case 6:
        return QStringLiteral("STRA_SATISK%1").arg(n);
    default:
        throw ErpError(QStringLiteral("İskonto alanı 1 ile 6 arasında olmalı: %1").arg(n));
    }
}

} // namespace Erp

void ErpFieldSet::set(const QString &name, const QVariant &value)
{
    // Keys are stored upper-cased, so set("tarih", v) matches TARIH in the list; get, has and
    // clear upper-case their names the same way.
    const QString key = name.toUpper();
    if (!m_names.contains(key))
        throw ErpError(QStringLiteral("Bilinmeyen alan: %1").arg(name));
    m_values.insert(key, value);
}

QVariant ErpFieldSet::get(const QString &name) const
{
    return m_values.value(name.toUpper());
}

namespace {

QStringList headerNames()
{
    using namespace Erp::Baslik;
    QStringList n {FATIRS_NO, CARI_KODU, PLA_KODU, PROJE_KODU, ACIKLAMA, TARIH, SIPARIS_TEST, FIILI_TARIH, ENTEGRE_TRH,
        DUZELTMETARIHI, KAYITTARIHI, ODEMETARIHI, KDV_DAHILMI, NAKLIYE_TUTAR};
    // Appends ACIK1 to ACIK14, making 28 accepted header names.
    for (int i = 1; i <= 14; ++i)
        n << acik(i);
    return n;
}

QStringList lineNames()
{
    using namespace Erp::Kalem;
    QStringList n {STOK_KODU, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_KDV, DEPO_KODU, STHAR_ODEGUN,
        VADE_TARIHI, STHAR_SIPNUM, STRA_SIPKONT, EKALAN, PROJE_KODU, STHAR_TESTAR, STHAR_DOVTIP, STHAR_DOVFIAT};
    for (int i = 1; i <= 6; ++i)
        n << iskonto(i);
    return n;
}

} // namespace

ErpBaslik::ErpBaslik() : ErpFieldSet(headerNames())
{}

const QString &ErpBaslik::tarihAlani(int index)
{
    using namespace Erp::Baslik;
    // Index 0 is the document date TARIH and 1 to 5 are the further dates, so index 5 gives
    // KAYITTARIHI.
    static const QString *const fields[] = {
        &TARIH, &SIPARIS_TEST, &FIILI_TARIH, &ENTEGRE_TRH, &DUZELTMETARIHI, &KAYITTARIHI};
    if (index < 0 || index > 5)
        throw ErpError(QStringLiteral("Tarih alanı 0 ile 5 arasında olmalı: %1").arg(index));
    return *fields[index];
}

void ErpBaslik::setTarih(int index, const QDateTime &v)
{
    set(tarihAlani(index), v);
}

// Each line starts with its stock code set, so has(STOK_KODU) is true from construction.
IFatKalem::IFatKalem(const QString &stokKodu) : ErpFieldSet(lineNames())
{
    set(Erp::Kalem::STOK_KODU, stokKodu);
}

QString Erp::quoted(const QString &value)
{
    QString v = value;
    v.remove(QChar(0));
    // Doubling quotes keeps the value inside the literal: it's becomes 'it''s'.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}
