#pragma once

#include "core/BayiError.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

// The ERP's programming interface as the program uses it: a kernel opens a
// company session, creates documents (customer orders, delivery notes), SQL
// runners and printers. Every failure raises ErpError with the ERP's text.

class ErpError : public BayiError
{
public:
    explicit ErpError(const QString &message) : BayiError(message) {}
};

namespace Erp {

// Document kinds of new document, next number and print.
enum BelgeTipi : int {
    Irsaliye = 2, // sales delivery note
    MusteriSiparisi = 7, // customer order
};

// The ERP keeps a line's first discount step (STHAR_SATISK) as the rate
// divided by this factor; the other five steps as plain rates.
inline constexpr double Iskonto1Carpan = 100000.0;

// A value as a quoted SQL string literal for the SQL runner, which takes
// statement text only: single quotes doubled, NUL characters dropped.
QString quoted(const QString &value);

// Longest document number the ERP keeps.
inline constexpr int BelgeNoUzunluk = 15;

// Field names of the document header.
namespace Baslik {
inline const QString FATIRS_NO = QStringLiteral("FATIRS_NO"); // document number (text, 15)
inline const QString CARI_KODU = QStringLiteral("CARI_KODU"); // customer code
inline const QString PLA_KODU = QStringLiteral("PLA_KODU"); // salesman code
inline const QString PROJE_KODU = QStringLiteral("PROJE_KODU"); // project code
inline const QString ACIKLAMA = QStringLiteral("ACIKLAMA"); // reference text
inline const QString TARIH = QStringLiteral("TARIH"); // document date
inline const QString SIPARIS_TEST = QStringLiteral("SIPARIS_TEST"); // delivery date (date 2)
inline const QString FIILI_TARIH = QStringLiteral("FIILI_TARIH"); // actual date (date 3)
inline const QString ENTEGRE_TRH = QStringLiteral("ENTEGRE_TRH"); // integration date (date 4)
inline const QString DUZELTMETARIHI = QStringLiteral("DUZELTMETARIHI"); // edit date (date 5)
inline const QString KAYITTARIHI = QStringLiteral("KAYITTARIHI"); // record date (date 6; now when not set)
inline const QString ODEMETARIHI = QStringLiteral("ODEMETARIHI"); // payment date (from the payment days when not set)
inline const QString KDV_DAHILMI = QStringLiteral("KDV_DAHILMI"); // VAT included (bool)
inline const QString NAKLIYE_TUTAR = QStringLiteral("NAKLIYE_TUTAR"); // freight amount
// Extra text fields: "ACIK1" .. "ACIK14" (TBLFATUEK).
QString acik(int n);
} // namespace Baslik

// Field names of a document line.
namespace Kalem {
inline const QString STOK_KODU = QStringLiteral("STOK_KODU");
inline const QString STHAR_GCMIK = QStringLiteral("STHAR_GCMIK"); // quantity
inline const QString STHAR_GCMIK2 = QStringLiteral("STHAR_GCMIK2"); // quantity in the second unit
inline const QString STHAR_BF = QStringLiteral("STHAR_BF"); // gross price
inline const QString STHAR_NF = QStringLiteral("STHAR_NF"); // net price
inline const QString STHAR_KDV = QStringLiteral("STHAR_KDV"); // VAT rate
inline const QString DEPO_KODU = QStringLiteral("DEPO_KODU"); // warehouse (int)
inline const QString STHAR_ODEGUN = QStringLiteral("STHAR_ODEGUN"); // payment days (int)
inline const QString VADE_TARIHI = QStringLiteral("VADE_TARIHI"); // due date
inline const QString STHAR_SIPNUM = QStringLiteral("STHAR_SIPNUM"); // order document number
inline const QString STRA_SIPKONT = QStringLiteral("STRA_SIPKONT"); // order line control number
inline const QString EKALAN = QStringLiteral("EKALAN"); // line note
inline const QString PROJE_KODU = QStringLiteral("PROJE_KODU");
inline const QString STHAR_TESTAR = QStringLiteral("STHAR_TESTAR"); // delivery date
inline const QString STHAR_DOVTIP = QStringLiteral("STHAR_DOVTIP"); // currency kind (int)
inline const QString STHAR_DOVFIAT = QStringLiteral("STHAR_DOVFIAT"); // price in currency
// Discount rates 1..6 in per cent: STHAR_SATISK, STHAR_SATISK2, STRA_SATISK3 .. STRA_SATISK6.
QString iskonto(int n);
} // namespace Kalem

} // namespace Erp

// A set of named values with a fixed list of accepted names: a name the ERP
// does not know raises ErpError instead of being dropped silently.
class ErpFieldSet
{
public:
    explicit ErpFieldSet(QStringList names) : m_names(std::move(names)) {}
    virtual ~ErpFieldSet() = default;

    void set(const QString &name, const QVariant &value);
    // Null when never set.
    QVariant get(const QString &name) const;
    bool has(const QString &name) const { return m_values.contains(name.toUpper()); }
    void clear(const QString &name) { m_values.remove(name.toUpper()); }
    const QMap<QString, QVariant> &values() const { return m_values; }
    const QStringList &names() const { return m_names; }

    QString text(const QString &name) const { return get(name).toString(); }
    double number(const QString &name) const { return get(name).toDouble(); }
    int integer(const QString &name) const { return get(name).toInt(); }
    QDateTime date(const QString &name) const { return get(name).toDateTime(); }

private:
    QStringList m_names;
    QMap<QString, QVariant> m_values;
};

// Document header.
class ErpBaslik : public ErpFieldSet
{
public:
    ErpBaslik();

    QString belgeNo() const { return text(Erp::Baslik::FATIRS_NO); }
    void setBelgeNo(const QString &v) { set(Erp::Baslik::FATIRS_NO, v); }
    QString cariKod() const { return text(Erp::Baslik::CARI_KODU); }
    void setCariKod(const QString &v) { set(Erp::Baslik::CARI_KODU, v); }
    void setPlasiyerKodu(const QString &v) { set(Erp::Baslik::PLA_KODU, v); }
    void setProjeKodu(const QString &v) { set(Erp::Baslik::PROJE_KODU, v); }
    void setAciklama(const QString &v) { set(Erp::Baslik::ACIKLAMA, v); }
    // The document date (index 0) and the five further dates (1..5).
    void setTarih(int index, const QDateTime &v);
    static const QString &tarihAlani(int index);
    void setKdvDahil(bool v) { set(Erp::Baslik::KDV_DAHILMI, v); }
    void setNakliyeTutar(double v) { set(Erp::Baslik::NAKLIYE_TUTAR, v); }
    // n = 1..14
    void setEkAciklama(int n, const QString &v) { set(Erp::Baslik::acik(n), v); }
};

// Document line.
class IFatKalem : public ErpFieldSet
{
public:
    explicit IFatKalem(const QString &stokKodu);

    QString stokKodu() const { return text(Erp::Kalem::STOK_KODU); }
    double miktar() const { return number(Erp::Kalem::STHAR_GCMIK); }
    void setMiktar(double v) { set(Erp::Kalem::STHAR_GCMIK, v); }
    double brutFiyat() const { return number(Erp::Kalem::STHAR_BF); }
    void setBrutFiyat(double v) { set(Erp::Kalem::STHAR_BF, v); }
    double netFiyat() const { return number(Erp::Kalem::STHAR_NF); }
    void setNetFiyat(double v) { set(Erp::Kalem::STHAR_NF, v); }
    double kdvOrani() const { return number(Erp::Kalem::STHAR_KDV); }
    void setKdvOrani(double v) { set(Erp::Kalem::STHAR_KDV, v); }
    // n = 1..6
    double iskonto(int n) const { return number(Erp::Kalem::iskonto(n)); }
    void setIskonto(int n, double v) { set(Erp::Kalem::iskonto(n), v); }
    void setDepoKodu(int v) { set(Erp::Kalem::DEPO_KODU, v); }
    int odemeGunu() const { return integer(Erp::Kalem::STHAR_ODEGUN); }
    void setOdemeGunu(int v) { set(Erp::Kalem::STHAR_ODEGUN, v); }
    QDateTime vadeTarihi() const { return date(Erp::Kalem::VADE_TARIHI); }
    void setVadeTarihi(const QDateTime &v) { set(Erp::Kalem::VADE_TARIHI, v); }
    void setSiparisNo(const QString &v) { set(Erp::Kalem::STHAR_SIPNUM, v); }
    void setSiparisKontrolNo(int v) { set(Erp::Kalem::STRA_SIPKONT, v); }
    void setAciklama(const QString &v) { set(Erp::Kalem::EKALAN, v); }
    void setProjeKodu(const QString &v) { set(Erp::Kalem::PROJE_KODU, v); }
};

class ISirket
{
public:
    virtual ~ISirket() = default;
    virtual QString sirketAdi() const = 0;
    virtual int subeKodu() const = 0;
    virtual QString kullanici() const = 0;
    virtual void close() = 0;
};

// One document being built. Lines are kept in the order they were added;
// positions count from 0.
class IBelge
{
public:
    virtual ~IBelge() = default;
    virtual int tip() const = 0;
    // Called once right after the document was created (value 0).
    virtual void prepare(int value) = 0;
    // The next number of the series (one letter); reserved for this document.
    virtual QString nextNumber(const QString &seri) = 0;
    virtual ErpBaslik &header() = 0;
    // Condition pricing: the customer's condition code prices the lines
    // (list price, discount steps, net price, VAT, payment days and due date)
    // wherever the caller has not set a value.
    virtual void enableConditionPricing() = 0;
    virtual void applyConditionPricing() = 0;
    // Manual pricing: the caller's prices are kept as they are.
    virtual void setManualPricing(bool on) = 0;
    // Adds a line for the stock code; raises ErpError for a code the ERP does not know.
    virtual IFatKalem &newLine(const QString &stokKodu) = 0;
    virtual int lineCount() const = 0;
    virtual IFatKalem &lineAt(int position) = 0;
    // The line at position with condition prices applied.
    virtual IFatKalem &conditionLineAt(int position) = 0;
    // Writes the document; raises ErpError and writes nothing on failure.
    virtual void save() = 0;
};

class ISqlRunner
{
public:
    virtual ~ISqlRunner() = default;
    // Runs a query; answers the row count. The cursor is on the first row.
    virtual int openQuery(const QString &sql) = 0;
    // The value of the column in the current row as text ("" for NULL or no row).
    virtual QString field(const QString &name) const = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual void execute(const QString &sql) = 0;
};

class IPrinter
{
public:
    virtual ~IPrinter() = default;
    // Prints a saved document; answers the PDF file written (empty when only previewed).
    virtual QString print(int tip, const QString &cariKodu, const QString &belgeNo) = 0;
};

class IKernel
{
public:
    virtual ~IKernel() = default;
    // database kind 0, company database, "TEMELSET", "", user, password, branch
    virtual std::unique_ptr<ISirket> yeniSirket(int vtTipi, const QString &sirket, const QString &temelSet,
        const QString &sifreVt, const QString &kullanici, const QString &sifre, int subeKodu) = 0;
    virtual std::unique_ptr<IBelge> yeniBelge(ISirket &sirket, int tip) = 0;
    virtual std::unique_ptr<ISqlRunner> yeniSqlRunner(ISirket &sirket) = 0;
    virtual std::unique_ptr<IPrinter> yeniPrinter(ISirket &sirket) = 0;
    virtual void release() = 0;
};
