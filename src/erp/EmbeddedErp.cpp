/*
 * Implements the ERP interfaces directly on the application's own database connection. yeniSirket
 * checks the company, the user's password digest and the active flag, then hands out a company
 * session. The other factories accept only such a session and refuse to act on a closed one. A
 * document collects header fields and lines, can price lines from the customer's condition, and on
 * save validates, totals and inserts header, lines and extra fields in one transaction before
 * moving the series counter. nextNumber hands out numbers from the same counters, database errors
 * surface as ErpError through guarded, and the printer reloads a saved document and writes it as a
 * PDF.
 */
#include "erp/EmbeddedErp.h"

#include "core/Ciphers.h"
#include "core/DisplayFormat.h"
#include "db/Db.h"
#include "erp/DocumentPrint.h"
#include "erp/ErpSession.h"
#include "server/procedures/Pricing.h"

#include <cmath>
#include <vector>

namespace {

using namespace Erp;

QString S(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// FTIRSIP of a document kind: "6" customer order, "3" sales delivery note.
QString ftirsipOf(int tip)
{
    // ftirsipOf runs in EmbeddedBelge's initializer list, so a document of any other kind fails at
    // construction.
    switch (tip) {
    case MusteriSiparisi:
        return QStringLiteral("6");
    case Irsaliye:
        return QStringLiteral("3");
    default:
        throw ErpError(S(u"Desteklenmeyen belge tipi: %1").arg(tip));
    }
}

// Runs f and turns a database error into the ERP's error.
template <typename F> auto guarded(F &&f) -> decltype(f())
{
    // Only DbError is translated; an ErpError thrown inside f passes through unchanged. The return
    // type follows f, so both value-returning and void lambdas can be wrapped.
    try {
        return f();
    } catch (const DbError &e) {
        throw ErpError(e.message());
    }
}

// Holds the company, user and branch a session was opened with. close only marks the session, and
// every checked operation of the objects built on it calls checkOpen and fails from then on.
class EmbeddedSirket : public ISirket
{
public:
    EmbeddedSirket(QString sirket, QString kullanici, int sube)
        : m_sirket(std::move(sirket))
        , m_kullanici(std::move(kullanici))
        , m_sube(sube)
    {}
    QString sirketAdi() const override { return m_sirket; }
    int subeKodu() const override { return m_sube; }
    QString kullanici() const override { return m_kullanici; }
    void close() override { m_closed = true; }
    void checkOpen() const
    {
        if (m_closed)
            throw ErpError(S(u"Şirket oturumu kapatılmış."));
    }

private:
    QString m_sirket;
    QString m_kullanici;
    int m_sube = 0;
    bool m_closed = false;
};

// Factories accept only sessions created by this kernel and still open; a foreign ISirket
// implementation is refused.
EmbeddedSirket &asEmbedded(ISirket &s)
{
    auto *e = dynamic_cast<EmbeddedSirket *>(&s);
    if (!e)
        throw ErpError(S(u"Şirket oturumu bu çekirdeğe ait değil."));
    e->checkOpen();
    return *e;
}

// ------------------------------------------------------------------ document

class EmbeddedBelge : public IBelge
{
public:
    EmbeddedBelge(Db &db, EmbeddedSirket &sirket, int tip, int failOnLine)
        : m_db(db)
        , m_sirket(sirket)
        , m_tip(tip)
        , m_ftirsip(ftirsipOf(tip))
        , m_failOnLine(failOnLine)
    {}

    int tip() const override { return m_tip; }
    // Only a flag is recorded here; the argument is ignored.
    void prepare(int) override { m_prepared = true; }
    QString nextNumber(const QString &seri) override;
    ErpBaslik &header() override { return m_header; }
    void enableConditionPricing() override;
    void applyConditionPricing() override;
    void setManualPricing(bool on) override { m_manual = on; }
    IFatKalem &newLine(const QString &stokKodu) override;
    int lineCount() const override { return int(m_lines.size()); }
    IFatKalem &lineAt(int position) override;
    IFatKalem &conditionLineAt(int position) override;
    void save() override;

private:
    // priced marks a line whose condition pricing already ran, so later calls never overwrite what
    // was filled the first time.
    struct Line
    {
        std::unique_ptr<IFatKalem> kalem;
        bool priced = false;
    };

    QString documentTable() const
    {
        return m_tip == MusteriSiparisi ? QStringLiteral("TBLSIPAMAS") : QStringLiteral("TBLFATUIRS");
    }
    bool numberUsed(const QString &no);
    QString defaultSeries();
    void priceByCondition(Line &l);
    void completeLine(Line &l);
    double netOf(const IFatKalem &k) const;
    void validate();
    void writeOrder();
    void writeDeliveryNote();
    void writeExtraFields();
    void moveSeriesCounter(const QString &no);
    void failHook(int lineNo) const;
    QDateTime docDate() const;

    Db &m_db;
    EmbeddedSirket &m_sirket;
    int m_tip;
    QString m_ftirsip;
    int m_failOnLine;
    ErpBaslik m_header;
    std::vector<Line> m_lines;
    bool m_prepared = false;
    bool m_condition = false;
    bool m_manual = false;
    bool m_saved = false;
    QString m_kosulKodu;
    int m_kosulVadeGun = 0;

    // computed at save
    struct Totals
    {
        double brut = 0, net = 0, kdv = 0, genel = 0;
    } m_totals;
};

// Counts saved headers of this kind with the number. It is used while generating numbers, to skip
// taken ones, and at validation, to refuse duplicates.
bool EmbeddedBelge::numberUsed(const QString &no)
{
    const RecordSet rs = m_db.open(QStringLiteral("SELECT COUNT(*) FROM ") + documentTable()
            + QStringLiteral(" WHERE FTIRSIP = :FTIRSIP AND FATIRS_NO = :NO"),
        {{QStringLiteral("FTIRSIP"), m_ftirsip}, {QStringLiteral("NO"), no}});
    return rs.integer(0, 0) > 0;
}

// Reads the branch's series and upper-cases it; no row or a blank value gives "A".
QString EmbeddedBelge::defaultSeries()
{
    const RecordSet rs = m_db.open(QStringLiteral("SELECT SERI FROM TBLSFATUPRM WHERE SUBE_KODU = :S"),
        {{QStringLiteral("S"), m_sirket.subeKodu()}});
    const QString s = rs.isEmpty() ? QString() : rs.text(0, 0).trimmed().toUpper();
    return s.isEmpty() ? QStringLiteral("A") : s;
}

// The series must be one to three letters; an empty series means the branch default. Example:
// series "AB" with stored counter 41 tries 42, zero-padded to the remaining width, and skips any
// number a saved document already uses.
QString EmbeddedBelge::nextNumber(const QString &seriIn)
{
    m_sirket.checkOpen();
    return guarded([&] {
        QString seri = seriIn.trimmed().toUpper();
        if (seri.isEmpty())
            seri = defaultSeries();
        bool letters = seri.size() <= 3;
        for (QChar c : seri)
            letters = letters && c.isLetter();
        if (!letters)
            throw ErpError(S(u"Geçersiz seri: %1").arg(seriIn));

        // The counter read, the possible insert and the update are committed together only at the
        // end of this lambda.
        Transaction tx(m_db);
        const Params key {{QStringLiteral("S"), m_sirket.subeKodu()}, {QStringLiteral("T"), m_ftirsip},
            {QStringLiteral("SERI"), seri}};
        const QString select = QStringLiteral(
            "SELECT SON_NUMARA FROM TBLEVRAKSERI WHERE SUBE_KODU = :S AND BELGE_TIPI = :T AND SERI = :SERI");
        int sube = m_sirket.subeKodu();
        RecordSet rs = m_db.open(select, key);
        // sube follows the row actually read, so the update below changes the head office counter
        // when that is the one in use.
        if (rs.isEmpty() && sube != 0) {
            // branches without their own counter share the head office's
            sube = 0;
            rs = m_db.open(select, Params(key).set(QStringLiteral("S"), 0));
        }
        qint64 last = 0;
        // With no counter at all, a new row starting at 0 is created. Because of the fallback
        // above, that row always belongs to head office 0.
        if (rs.isEmpty()) {
            m_db.execute(QStringLiteral("INSERT INTO TBLEVRAKSERI (SUBE_KODU, BELGE_TIPI, SERI, SON_NUMARA)"
                                        " VALUES (:S, :T, :SERI, 0)"),
                Params(key).set(QStringLiteral("S"), sube));
        } else {
            last = rs.integer64(0, 0);
        }
        const int width = BelgeNoUzunluk - int(seri.size());
        // limit is 10 to the power of the width, so a width of 3 gives 1000, and passing 999
        // throws instead of producing a number longer than allowed.
        const qint64 limit = qint64(std::pow(10.0, width));
        QString no;
        qint64 n = last;
        // Numbers taken by manually numbered documents are skipped. With counter 41 and number 42
        // already saved, the result is 43, and 43 is stored.
        do {
            ++n;
            if (n >= limit)
                throw ErpError(S(u"%1 serisinin numaraları tükendi.").arg(seri));
            no = seri + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
        } while (numberUsed(no));
        m_db.execute(QStringLiteral("UPDATE TBLEVRAKSERI SET SON_NUMARA = :N"
                                    " WHERE SUBE_KODU = :S AND BELGE_TIPI = :T AND SERI = :SERI"),
            Params(key).set(QStringLiteral("S"), sube).set(QStringLiteral("N"), n));
        tx.commit();
        return no;
    });
}

// The customer code must already be set on the header. The condition code is read from
// tb_carisabit first, then from TBLCASABIT when blank. Term days come from TB_KOSUL and stay 0
// without a code or row.
void EmbeddedBelge::enableConditionPricing()
{
    m_sirket.checkOpen();
    const QString cari = m_header.cariKod();
    if (cari.isEmpty())
        throw ErpError(S(u"Koşullu fiyat için önce cari kodu verilmeli."));
    guarded([&] {
        RecordSet rs = m_db.open(
            QStringLiteral("SELECT KOSUL_KODU FROM tb_carisabit WHERE CARI_KOD = :C"), {{QStringLiteral("C"), cari}});
        m_kosulKodu = rs.isEmpty() ? QString() : rs.text(0, 0).trimmed();
        if (m_kosulKodu.isEmpty()) {
            rs = m_db.open(
                QStringLiteral("SELECT KOSULKODU FROM TBLCASABIT WHERE CARI_KOD = :C"), {{QStringLiteral("C"), cari}});
            m_kosulKodu = rs.isEmpty() ? QString() : rs.text(0, 0).trimmed();
        }
        m_kosulVadeGun = 0;
        if (!m_kosulKodu.isEmpty()) {
            rs = m_db.open(QStringLiteral("SELECT VADE_GUN FROM TB_KOSUL WHERE KOSUL_KODU = :K"),
                {{QStringLiteral("K"), m_kosulKodu}});
            m_kosulVadeGun = rs.isEmpty() ? 0 : rs.integer(0, 0);
        }
    });
    // Set only after all lookups succeeded, so a database error leaves condition pricing off.
    m_condition = true;
}

// Prices every line present now; lines already priced, or all lines under manual pricing, are left
// as they are by priceByCondition.
void EmbeddedBelge::applyConditionPricing()
{
    if (!m_condition)
        enableConditionPricing();
    for (Line &l : m_lines)
        priceByCondition(l);
}

// Refused after save, and for a blank or unknown stock code. The code is stored trimmed. The
// returned reference stays valid as lines are added, because each line object lives on the heap
// behind its unique_ptr.
IFatKalem &EmbeddedBelge::newLine(const QString &stokKodu)
{
    m_sirket.checkOpen();
    if (m_saved)
        throw ErpError(S(u"Belge kaydedilmiş; kalem eklenemez."));
    const QString code = stokKodu.trimmed();
    const bool known = guarded([&] {
        return !code.isEmpty()
            && !m_db.open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE STOK_KODU = :S"),
                        {{QStringLiteral("S"), code}})
                    .isEmpty();
    });
    if (!known)
        throw ErpError(S(u"Stok kartı bulunamadı: %1").arg(stokKodu));
    m_lines.push_back(Line {std::make_unique<IFatKalem>(code), false});
    return *m_lines.back().kalem;
}

// Positions are zero-based.
IFatKalem &EmbeddedBelge::lineAt(int position)
{
    if (position < 0 || position >= int(m_lines.size()))
        throw ErpError(S(u"Kalem bulunamadı: %1").arg(position));
    return *m_lines[size_t(position)].kalem;
}

// Prices just this line on demand; condition pricing must have been enabled first.
IFatKalem &EmbeddedBelge::conditionLineAt(int position)
{
    IFatKalem &k = lineAt(position);
    if (!m_condition)
        throw ErpError(S(u"Koşullu fiyat hesabı açılmadı."));
    priceByCondition(m_lines[size_t(position)]);
    return k;
}

// Falls back to today at midnight when the header has no valid date, so due dates and the stored
// date always have a value.
QDateTime EmbeddedBelge::docDate() const
{
    const QDateTime d = m_header.date(Baslik::TARIH);
    return d.isValid() ? d : QDateTime(QDate::currentDate(), QTime(0, 0));
}

// Every field the caller already set wins; only missing ones are filled. Steps 1 to 5 take the
// rates directly, and step 6 compounds the sixth and seventh rates: 10 and 5 give 100 × (1 - 0.9 ×
// 0.95) = 14.5.
void EmbeddedBelge::priceByCondition(Line &l)
{
    if (l.priced || m_manual)
        return;
    IFatKalem &k = *l.kalem;
    const Pricing::Price p = guarded([&] { return Pricing::priceFor(m_db, m_header.cariKod(), k.stokKodu()); });
    double steps[6] = {p.oran[0], p.oran[1], p.oran[2], p.oran[3], p.oran[4],
        100.0 * (1.0 - (1.0 - p.oran[5] / 100.0) * (1.0 - p.oran[6] / 100.0))};
    // A campaign of kind 1 becomes a single first step equal to the cut from list price to net
    // cost: list 200 and net 150 give 25. A list price of 0 gives no discount instead of dividing
    // by zero.
    if (p.kampanya == 1) {
        // a net-price campaign: the whole difference as the first step
        for (double &s : steps)
            s = 0;
        steps[0] = p.listeFiat > 0 ? 100.0 * (1.0 - p.netMaliyet / p.listeFiat) : 0;
    }
    if (!k.has(Kalem::STHAR_BF))
        k.setBrutFiyat(p.listeFiat);
    for (int i = 1; i <= 6; ++i)
        if (!k.has(Kalem::iskonto(i)))
            k.setIskonto(i, steps[i - 1]);
    if (!k.has(Kalem::STHAR_KDV))
        k.setKdvOrani(p.kdvOrani);
    // Term days and a due date counted from the document date are set only for a positive term.
    if (m_kosulVadeGun > 0) {
        if (!k.has(Kalem::STHAR_ODEGUN))
            k.setOdemeGunu(m_kosulVadeGun);
        if (!k.has(Kalem::VADE_TARIHI))
            k.setVadeTarihi(docDate().addDays(m_kosulVadeGun));
    }
    // Marked even when the caller had set every field, so repeated calls never price the line
    // again.
    l.priced = true;
}

// Fills what the caller left open from the stock card.
void EmbeddedBelge::completeLine(Line &l)
{
    // Condition pricing runs first; the stock card then fills only the VAT rate and, unless
    // pricing is manual, the gross price. Under manual pricing the gross price is never taken from
    // the card.
    IFatKalem &k = *l.kalem;
    if (m_condition)
        priceByCondition(l);
    if (k.has(Kalem::STHAR_KDV) && (m_manual || k.has(Kalem::STHAR_BF)))
        return;
    const RecordSet rs =
        m_db.open(QStringLiteral("SELECT LISTE_FIAT, KDV_ORANI FROM TB_STOKSABIT WHERE STOK_KODU = :S"),
            {{QStringLiteral("S"), k.stokKodu()}});
    if (rs.isEmpty())
        throw ErpError(S(u"Stok kartı bulunamadı: %1").arg(k.stokKodu()));
    if (!k.has(Kalem::STHAR_KDV))
        k.setKdvOrani(rs.real(0, 1));
    if (!m_manual && !k.has(Kalem::STHAR_BF))
        k.setBrutFiyat(rs.real(0, 0));
}

// Manual pricing keeps the caller's net price; otherwise the ERP computes it
// from the gross price and the six discount steps.
double EmbeddedBelge::netOf(const IFatKalem &k) const
{
    // Otherwise the steps compound: gross 100 with 10 and 5 gives 100 × 0.9 × 0.95 = 85.5, then
    // Pricing::money rounds it.
    if (m_manual && k.has(Kalem::STHAR_NF))
        return k.netFiyat();
    double net = k.brutFiyat();
    for (int i = 1; i <= 6; ++i)
        net *= 1.0 - k.iskonto(i) / 100.0;
    return Pricing::money(net);
}

// Throws when writing the given one-based line number, inside save's transaction and after the
// earlier lines were written, so the failure path of a half-written document can be exercised; 0
// or less disables it.
void EmbeddedBelge::failHook(int lineNo) const
{
    if (m_failOnLine > 0 && lineNo == m_failOnLine)
        throw ErpError(S(u"Kalem %1 yazılamadı (deneme hatası).").arg(lineNo));
}

// Checks run in this order: number, length, customer, customer card, lines, duplicate number. Then
// each line is completed and priced, so validation also writes into the lines and is not
// read-only.
void EmbeddedBelge::validate()
{
    const QString no = m_header.belgeNo().trimmed();
    if (no.isEmpty())
        throw ErpError(S(u"Belge numarası verilmedi."));
    if (no.size() > BelgeNoUzunluk)
        throw ErpError(S(u"Belge numarası 15 karakterden uzun olamaz: %1").arg(no));
    const QString cari = m_header.cariKod().trimmed();
    if (cari.isEmpty())
        throw ErpError(S(u"Cari kodu verilmedi."));
    if (m_db.open(QStringLiteral("SELECT CARI_KOD FROM TBLCASABIT WHERE CARI_KOD = :C"), {{QStringLiteral("C"), cari}})
            .isEmpty())
        throw ErpError(S(u"Cari kartı bulunamadı: %1").arg(cari));
    if (m_lines.empty())
        throw ErpError(S(u"Belgede kalem yok."));
    if (numberUsed(no))
        throw ErpError(S(u"%1 numaralı belge daha önce kaydedilmiş.").arg(no));

    // Totals are reset, so a save retried after a failure does not add the lines twice.
    m_totals = {};
    const bool kdvDahil = m_header.get(Baslik::KDV_DAHILMI).toBool();
    double iskontolu = 0, kdv = 0;
    for (Line &l : m_lines) {
        completeLine(l);
        IFatKalem &k = *l.kalem;
        if (!(k.miktar() > 0))
            throw ErpError(S(u"Kalem miktarı sıfırdan büyük olmalı: %1").arg(k.stokKodu()));
        k.setNetFiyat(netOf(k));
        const double tutar = Pricing::money(k.miktar() * k.netFiyat());
        m_totals.brut += k.miktar() * k.brutFiyat();
        iskontolu += tutar;
        // With VAT included the VAT is taken out of the amount: 118 at rate 18 gives 118 × 18 /
        // 118 = 18. Without it, VAT is added on top: 100 at rate 18 gives 18.
        kdv += kdvDahil ? tutar * k.kdvOrani() / (100.0 + k.kdvOrani()) : tutar * k.kdvOrani() / 100.0;
    }
    m_totals.brut = Pricing::money(m_totals.brut);
    m_totals.net = Pricing::money(iskontolu);
    m_totals.kdv = Pricing::money(kdv);
    // With VAT included the net already holds the VAT. The header freight is added in both cases;
    // gross is the unrounded sum of quantity times gross price, rounded once.
    m_totals.genel = Pricing::money(
        (kdvDahil ? m_totals.net : m_totals.net + m_totals.kdv) + m_header.number(Baslik::NAKLIYE_TUTAR));
}

QVariant dateOr(const ErpFieldSet &f, const QString &name, const QDateTime &fallback)
{
    const QDateTime d = f.date(name);
    return d.isValid() ? d : fallback;
}

// Empty text is stored as NULL rather than as an empty string.
QVariant textOrNull(const ErpFieldSet &f, const QString &name)
{
    const QString t = f.text(name);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Payment days are the largest of the lines, and the payment date falls back to the document date
// plus those days. The discount total is gross minus net. FIRMA_DOVTUT starts at 0 on each line;
// writeDeliveryNote later raises it by each quantity shipped.
void EmbeddedBelge::writeOrder()
{
    const ErpBaslik &h = m_header;
    const QDateTime tarih = docDate();
    int odemeGunu = 0;
    QDateTime odemeTarihi = h.date(Baslik::ODEMETARIHI);
    for (const Line &l : m_lines)
        odemeGunu = std::max(odemeGunu, l.kalem->odemeGunu());
    if (!odemeTarihi.isValid() && odemeGunu > 0)
        odemeTarihi = tarih.addDays(odemeGunu);
    m_db.execute(
        QStringLiteral(
            "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KOD1, ACIKLAMA, PLA_KODU,"
            " PROJE_KODU, KOSULKODU, KDV_DAHILMI, BRUTTUTAR, SAT_ISKT, KDV, GENELTOPLAM, FATKALEM_ADEDI, ODEMEGUNU,"
            " ODEMETARIHI, SIPARIS_TEST, KAYITYAPANKUL, KAYITTARIHI) VALUES (:SUBE, '6', :NO, :CARI, :TARIH, 2, NULL,"
            " :ACIKLAMA, :PLA, :PROJE, :KOSUL, :KDVD, :BRUT, :ISK, :KDV, :GENEL, :ADET, :ODEGUN, :ODETAR, :TEST,"
            " :KUL, :KAYIT)"),
        {{QStringLiteral("SUBE"), m_sirket.subeKodu()}, {QStringLiteral("NO"), h.belgeNo().trimmed()},
            {QStringLiteral("CARI"), h.cariKod().trimmed()}, {QStringLiteral("TARIH"), tarih},
            {QStringLiteral("ACIKLAMA"), textOrNull(h, Baslik::ACIKLAMA)},
            {QStringLiteral("PLA"), textOrNull(h, Baslik::PLA_KODU)},
            {QStringLiteral("PROJE"), textOrNull(h, Baslik::PROJE_KODU)},
            {QStringLiteral("KOSUL"), m_condition && !m_kosulKodu.isEmpty() ? QVariant(m_kosulKodu) : QVariant()},
            {QStringLiteral("KDVD"), h.get(Baslik::KDV_DAHILMI).toBool() ? QStringLiteral("E") : QStringLiteral("H")},
            {QStringLiteral("BRUT"), m_totals.brut},
            {QStringLiteral("ISK"), Pricing::money(m_totals.brut - m_totals.net)},
            {QStringLiteral("KDV"), m_totals.kdv}, {QStringLiteral("GENEL"), m_totals.genel},
            {QStringLiteral("ADET"), int(m_lines.size())}, {QStringLiteral("ODEGUN"), odemeGunu},
            {QStringLiteral("ODETAR"), odemeTarihi.isValid() ? QVariant(odemeTarihi) : QVariant()},
            {QStringLiteral("TEST"), dateOr(h, Baslik::SIPARIS_TEST, tarih)},
            {QStringLiteral("KUL"), m_sirket.kullanici()},
            {QStringLiteral("KAYIT"), dateOr(h, Baslik::KAYITTARIHI, QDateTime::currentDateTime())}});

    const QString sql = QStringLiteral(
        "INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STRA_SIPKONT, SUBE_KODU, DEPO_KODU, STHAR_TARIH,"
        " STHAR_TESTAR, STHAR_HTUR, STHAR_GCKOD, STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT, STHAR_BF, STHAR_NF,"
        " STHAR_KDV, STHAR_SATISK, STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, STRA_SATISK6,"
        " STHAR_DOVTIP, STHAR_DOVFIAT, STHAR_ACIKLAMA, STHAR_CARIKOD, PLASIYER_KODU, KOSULKODU, EKALAN1, VADE_TARIHI,"
        " STHAR_ODEGUN, PROJE_KODU) VALUES (:NO, '6', :STOK, :SIRA, :SUBE, :DEPO, :TARIH, :TESTAR, 'H', 'C', :MIK,"
        " :MIK2, 0, :BF, :NF, :KDV, :I1, :I2, :I3, :I4, :I5, :I6, :DOVTIP, :DOVFIAT, :CARI, :CARI, :PLA, :KOSUL,"
        " :NOT, :VADE, :ODEGUN, :PROJE)");
    // The line delivery date defaults to the header's SIPARIS_TEST, else the document date, unless
    // the line gives its own.
    const QVariant testar = dateOr(h, Baslik::SIPARIS_TEST, tarih);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        failHook(int(i) + 1);
        const IFatKalem &k = *m_lines[i].kalem;
        Params p {{QStringLiteral("NO"), h.belgeNo().trimmed()}, {QStringLiteral("STOK"), k.stokKodu()},
            {QStringLiteral("SIRA"), int(i) + 1}, {QStringLiteral("SUBE"), m_sirket.subeKodu()},
            {QStringLiteral("DEPO"), k.integer(Kalem::DEPO_KODU)}, {QStringLiteral("TARIH"), tarih},
            {QStringLiteral("TESTAR"), k.has(Kalem::STHAR_TESTAR) ? k.get(Kalem::STHAR_TESTAR) : testar},
            {QStringLiteral("MIK"), k.miktar()},
            // the second unit's quantity as the caller wrote it; none given, none kept
            {QStringLiteral("MIK2"), k.number(Kalem::STHAR_GCMIK2)}, {QStringLiteral("BF"), k.brutFiyat()},
            {QStringLiteral("NF"), k.netFiyat()}, {QStringLiteral("KDV"), k.kdvOrani()},
            {QStringLiteral("DOVTIP"), k.integer(Kalem::STHAR_DOVTIP)},
            {QStringLiteral("DOVFIAT"), k.number(Kalem::STHAR_DOVFIAT)},
            {QStringLiteral("CARI"), h.cariKod().trimmed()}, {QStringLiteral("PLA"), textOrNull(h, Baslik::PLA_KODU)},
            {QStringLiteral("KOSUL"), m_condition && !m_kosulKodu.isEmpty() ? QVariant(m_kosulKodu) : QVariant()},
            {QStringLiteral("NOT"), textOrNull(k, Kalem::EKALAN)},
            {QStringLiteral("VADE"), k.vadeTarihi().isValid() ? QVariant(k.vadeTarihi()) : QVariant()},
            {QStringLiteral("ODEGUN"), k.odemeGunu()},
            {QStringLiteral("PROJE"),
                k.has(Kalem::PROJE_KODU) ? textOrNull(k, Kalem::PROJE_KODU) : textOrNull(h, Baslik::PROJE_KODU)}};
        // The first discount is stored divided by Iskonto1Carpan; ErpDocumentPrint::load
        // multiplies it back.
        p.set(QStringLiteral("I1"), k.iskonto(1) / Iskonto1Carpan);
        for (int d = 2; d <= 6; ++d)
            p.set(QStringLiteral("I%1").arg(d), k.iskonto(d));
        m_db.execute(sql, p);
    }
}

// validate guarantees at least one line, so front() is defined. The header keeps only the first
// line's order number, while each line carries its own. Freight goes to FAT_ALTM1, the column the
// print loader reads as freight.
void EmbeddedBelge::writeDeliveryNote()
{
    const ErpBaslik &h = m_header;
    const QDateTime tarih = docDate();
    const QString no = h.belgeNo().trimmed();
    const QString cari = h.cariKod().trimmed();
    int odemeGunu = 0;
    for (const Line &l : m_lines)
        odemeGunu = std::max(odemeGunu, l.kalem->odemeGunu());
    QDateTime odemeTarihi = h.date(Baslik::ODEMETARIHI);
    if (!odemeTarihi.isValid() && odemeGunu > 0)
        odemeTarihi = tarih.addDays(odemeGunu);
    const double nakliye = h.number(Baslik::NAKLIYE_TUTAR);
    const QString siparisNo = m_lines.front().kalem->text(Kalem::STHAR_SIPNUM);
    m_db.execute(
        QStringLiteral(
            "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI, ACIKLAMA,"
            " KOSULKODU, PLA_KODU, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, FAT_ALTM1, KDV, GENELTOPLAM, ODEMEGUNU,"
            " ODEMETARIHI, SIPARIS_NO, KAYITTARIHI) VALUES (:SUBE, '3', :NO, :CARI, :TARIH, 2, :KDVD, :ACIKLAMA,"
            " :KOSUL, :PLA, :ADET, :BRUT, :ISK, :NAKLIYE, :KDV, :GENEL, :ODEGUN, :ODETAR, :SIP, :KAYIT)"),
        {{QStringLiteral("SUBE"), m_sirket.subeKodu()}, {QStringLiteral("NO"), no}, {QStringLiteral("CARI"), cari},
            {QStringLiteral("TARIH"), tarih},
            {QStringLiteral("KDVD"), h.get(Baslik::KDV_DAHILMI).toBool() ? QStringLiteral("E") : QStringLiteral("H")},
            {QStringLiteral("ACIKLAMA"), textOrNull(h, Baslik::ACIKLAMA)},
            {QStringLiteral("KOSUL"), m_condition && !m_kosulKodu.isEmpty() ? QVariant(m_kosulKodu) : QVariant()},
            {QStringLiteral("PLA"), textOrNull(h, Baslik::PLA_KODU)}, {QStringLiteral("ADET"), int(m_lines.size())},
            {QStringLiteral("BRUT"), m_totals.brut},
            {QStringLiteral("ISK"), Pricing::money(m_totals.brut - m_totals.net)}, {QStringLiteral("NAKLIYE"), nakliye},
            {QStringLiteral("KDV"), m_totals.kdv}, {QStringLiteral("GENEL"), m_totals.genel},
            {QStringLiteral("ODEGUN"), odemeGunu},
            {QStringLiteral("ODETAR"), odemeTarihi.isValid() ? QVariant(odemeTarihi) : QVariant()},
            {QStringLiteral("SIP"), siparisNo.isEmpty() ? QVariant() : QVariant(siparisNo)},
            {QStringLiteral("KAYIT"), dateOr(h, Baslik::KAYITTARIHI, QDateTime::currentDateTime())}});

    // The quantity fills both quantity columns, and the note's own number and date fill
    // IRSALIYE_NO and IRSALIYE_TARIH.
    const QString sql = QStringLiteral(
        "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
        " STHAR_HTUR, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_SATISK, STHAR_SATISK2,"
        " STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, STRA_SATISK6, STHAR_DOVTIP, STHAR_DOVFIAT, STHAR_ODEGUN,"
        " STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, DEPO_KODU, STHAR_SIPNUM, STRA_SIPKONT, EKALAN, PLASIYER_KODU,"
        " IRSALIYE_NO, IRSALIYE_TARIH) VALUES (:STOK, :NO, :SIRA, :TARIH, '3', 'C', 'I', 'H', :MIK, :MIK, :BF, :NF,"
        " :KDV, :I1, :I2, :I3, :I4, :I5, :I6, :DOVTIP, :DOVFIAT, :ODEGUN, :CARI, :CARI, :SUBE, :DEPO, :SIP,"
        " :KONT, :NOT, :PLA, :NO, :TARIH)");
    // Example: ordered 10, already delivered 7. Shipping 3 passes (10 - 7 >= 2.9999) and raises
    // the delivered quantity to 10, while shipping 4 changes no row and raises the error below.
    const QString delivered = QStringLiteral(
        "UPDATE TBLSIPATRA SET FIRMA_DOVTUT = FIRMA_DOVTUT + :MIK WHERE FISNO = :SIP AND STHAR_FTIRSIP = '6'"
        " AND STRA_SIPKONT = :KONT AND STOK_KODU = :STOK AND STHAR_ACIKLAMA = :CARI AND STHAR_HTUR = 'H'"
        " AND STHAR_GCMIK - FIRMA_DOVTUT >= :MIK - 0.0001");
    for (size_t i = 0; i < m_lines.size(); ++i) {
        failHook(int(i) + 1);
        const IFatKalem &k = *m_lines[i].kalem;
        const QString sip = k.text(Kalem::STHAR_SIPNUM).trimmed();
        Params p {{QStringLiteral("STOK"), k.stokKodu()}, {QStringLiteral("NO"), no},
            {QStringLiteral("SIRA"), int(i) + 1}, {QStringLiteral("TARIH"), tarih}, {QStringLiteral("MIK"), k.miktar()},
            {QStringLiteral("BF"), k.brutFiyat()}, {QStringLiteral("NF"), k.netFiyat()},
            {QStringLiteral("KDV"), k.kdvOrani()}, {QStringLiteral("DOVTIP"), k.integer(Kalem::STHAR_DOVTIP)},
            {QStringLiteral("DOVFIAT"), k.number(Kalem::STHAR_DOVFIAT)}, {QStringLiteral("ODEGUN"), k.odemeGunu()},
            {QStringLiteral("CARI"), cari}, {QStringLiteral("SUBE"), m_sirket.subeKodu()},
            {QStringLiteral("DEPO"), k.integer(Kalem::DEPO_KODU)},
            {QStringLiteral("SIP"), sip.isEmpty() ? QVariant() : QVariant(sip)},
            {QStringLiteral("KONT"), k.integer(Kalem::STRA_SIPKONT)},
            {QStringLiteral("NOT"), textOrNull(k, Kalem::EKALAN)},
            {QStringLiteral("PLA"), textOrNull(h, Baslik::PLA_KODU)}};
        p.set(QStringLiteral("I1"), k.iskonto(1) / Iskonto1Carpan);
        for (int d = 2; d <= 6; ++d)
            p.set(QStringLiteral("I%1").arg(d), k.iskonto(d));
        m_db.execute(sql, p);
        // the order line records what was shipped against it
        // and never more than is still open: a line shipped or closed by a
        // colleague in the meantime refuses the whole note
        if (!sip.isEmpty()
            && m_db.execute(delivered,
                   {{QStringLiteral("MIK"), k.miktar()}, {QStringLiteral("SIP"), sip},
                       {QStringLiteral("KONT"), k.integer(Kalem::STRA_SIPKONT)}, {QStringLiteral("STOK"), k.stokKodu()},
                       {QStringLiteral("CARI"), cari}})
                == 0)
            throw ErpError(S(u"%1 numaralı siparişin %2. kalemi (%3) bu arada başka bir irsaliyeyle teslim "
                             u"edilmiş ya da kapatılmış; irsaliye kaydedilmedi.")
                               .arg(sip)
                               .arg(k.integer(Kalem::STRA_SIPKONT))
                               .arg(k.stokKodu()));
    }
}

// Nothing is written unless at least one of ACIK1 to ACIK14 is set. Then all 14 are written in one
// row keyed by branch, kind, number and customer, with unset ones as NULL.
void EmbeddedBelge::writeExtraFields()
{
    bool any = false;
    for (int i = 1; i <= 14; ++i)
        any = any || m_header.has(Baslik::acik(i));
    if (!any)
        return;
    QString cols, vals;
    Params p {{QStringLiteral("SUBE"), m_sirket.subeKodu()}, {QStringLiteral("FKOD"), m_ftirsip},
        {QStringLiteral("NO"), m_header.belgeNo().trimmed()}, {QStringLiteral("CARI"), m_header.cariKod().trimmed()}};
    for (int i = 1; i <= 14; ++i) {
        cols += QStringLiteral(", ACIK%1").arg(i);
        vals += QStringLiteral(", :A%1").arg(i);
        p.set(QStringLiteral("A%1").arg(i), textOrNull(m_header, Baslik::acik(i)));
    }
    m_db.execute(QStringLiteral("INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD") + cols
            + QStringLiteral(") VALUES (:SUBE, :FKOD, :NO, :CARI") + vals + QStringLiteral(")"),
        p);
}

// A number of a known series moves that series' counter up to it, so that
// the next automatic number does not run into it.
void EmbeddedBelge::moveSeriesCounter(const QString &no)
{
    // Only a full-length number made of a letter prefix followed by digits counts. For example
    // "AB" followed by digits qualifies, while an all-digit or short number leaves the counters
    // alone.
    qsizetype split = 0;
    while (split < no.size() && no[split].isLetter())
        ++split;
    if (split == 0 || split == no.size() || no.size() != BelgeNoUzunluk)
        return;
    bool ok = false;
    const qint64 n = no.mid(split).toLongLong(&ok);
    if (!ok)
        return;
    // Both the branch row and head office row 0 are raised, never lowered, because of SON_NUMARA <
    // :N. A series with no counter row gets none created here.
    m_db.execute(QStringLiteral("UPDATE TBLEVRAKSERI SET SON_NUMARA = :N WHERE BELGE_TIPI = :T AND SERI = :SERI"
                                " AND SUBE_KODU IN (:S, 0) AND SON_NUMARA < :N"),
        {{QStringLiteral("N"), n}, {QStringLiteral("T"), m_ftirsip}, {QStringLiteral("SERI"), no.left(split).toUpper()},
            {QStringLiteral("S"), m_sirket.subeKodu()}});
}

void EmbeddedBelge::save()
{
    m_sirket.checkOpen();
    if (m_saved)
        throw ErpError(S(u"Belge zaten kaydedildi."));
    // Validation, line writes, extra fields and counter move share one transaction, so a throw
    // anywhere, including failHook, leaves no part of the document committed.
    guarded([&] {
        Transaction tx(m_db);
        validate();
        if (m_tip == MusteriSiparisi)
            writeOrder();
        else
            writeDeliveryNote();
        writeExtraFields();
        moveSeriesCounter(m_header.belgeNo().trimmed());
        tx.commit();
    });
    // Set only after the commit, so a failed save can be retried; after success both save and
    // newLine are refused.
    m_saved = true;
}

// ------------------------------------------------------------------ runner

class EmbeddedSqlRunner : public ISqlRunner
{
public:
    // Runs caller SQL after MapErpTableNames. openQuery replaces the previous result, moves to the
    // first record and returns the record count; field gives an empty string past the end and
    // throws for an unknown column.
    EmbeddedSqlRunner(Db &db, EmbeddedSirket &sirket) : m_db(db), m_sirket(sirket) {}

    int openQuery(const QString &sql) override
    {
        m_sirket.checkOpen();
        m_rs = guarded([&] { return m_db.open(MapErpTableNames(sql)); });
        m_rs.first();
        return m_rs.recordCount();
    }
    QString field(const QString &name) const override
    {
        if (m_rs.eof())
            return {};
        if (!m_rs.hasColumn(name))
            throw ErpError(S(u"Alan bulunamadı: %1").arg(name));
        return m_rs.asString(name);
    }
    bool eof() const override { return m_rs.eof(); }
    void next() override { m_rs.next(); }
    void execute(const QString &sql) override
    {
        m_sirket.checkOpen();
        guarded([&] { m_db.execute(MapErpTableNames(sql)); });
    }

private:
    Db &m_db;
    EmbeddedSirket &m_sirket;
    RecordSet m_rs;
};

// ------------------------------------------------------------------ printer

class EmbeddedPrinter : public IPrinter
{
public:
    // Options are copied from the kernel when the printer is created, so later kernel changes do
    // not reach it.
    EmbeddedPrinter(Db &db, EmbeddedSirket &sirket, ErpPrintOptions options)
        : m_db(db)
        , m_sirket(sirket)
        , m_options(std::move(options))
    {}

    // The PDF is always written; the preview, when enabled, opens after it. An options title
    // overrides the loaded company name, and the written path is returned.
    QString print(int tip, const QString &cariKodu, const QString &belgeNo) override
    {
        m_sirket.checkOpen();
        ErpPrintDocument doc = guarded([&] { return ErpDocumentPrint::load(m_db, tip, cariKodu, belgeNo); });
        if (!m_options.firmaUnvan.isEmpty())
            doc.firmaUnvan = m_options.firmaUnvan;
        const QString file = ErpDocumentPrint::pdfFileName(m_options.outputDir, doc);
        ErpDocumentPrint::writePdf(doc, file);
        if (m_options.preview)
            ErpDocumentPrint::preview(doc);
        return file;
    }

private:
    Db &m_db;
    EmbeddedSirket &m_sirket;
    ErpPrintOptions m_options;
};

} // namespace

// ------------------------------------------------------------------ kernel

EmbeddedErp::EmbeddedErp(Db &db) : m_db(db)
{}

EmbeddedErp::~EmbeddedErp() = default;

// release only sets a flag checked by the factories; sessions, documents, runners and printers
// created earlier keep working.
void EmbeddedErp::checkAlive() const
{
    if (m_released)
        throw ErpError(S(u"ERP çekirdeği serbest bırakılmış."));
}

// Only database type 0 is accepted, and the two unnamed text arguments are ignored. A company that
// does not exist, an unknown user, a wrong password and an inactive user each throw. Unknown user
// and wrong password share one message, and the stored digest is compared without regard to case.
std::unique_ptr<ISirket> EmbeddedErp::yeniSirket(int vtTipi, const QString &sirket, const QString &, const QString &,
    const QString &kullanici, const QString &sifre, int subeKodu)
{
    checkAlive();
    if (vtTipi != 0)
        throw ErpError(S(u"Desteklenmeyen veritabanı tipi: %1").arg(vtTipi));
    return guarded([&]() -> std::unique_ptr<ISirket> {
        if (sirket.trimmed().isEmpty()
            || m_db.open(QStringLiteral("SELECT SIRKET FROM TBLSIRKET WHERE SIRKET = :S"),
                       {{QStringLiteral("S"), sirket.trimmed()}})
                   .isEmpty())
            throw ErpError(S(u"Şirket bulunamadı: %1").arg(sirket));
        const RecordSet u = m_db.open(QStringLiteral("SELECT SIFRE, AKTIF FROM TBLNETSISKULLANICI"
                                                     " WHERE SIRKET = :S AND KULLANICI_ADI = :K"),
            // ERP user names are upper-case identifiers: "netsis" is NETSIS,
            // also where the collation tells ı/I from i/İ
            {{QStringLiteral("S"), sirket.trimmed()}, {QStringLiteral("K"), kullanici.toUpper()}});
        if (u.isEmpty() || u.text(0, 0).compare(PasswordDigest(sifre), Qt::CaseInsensitive) != 0)
            throw ErpError(S(u"Kullanıcı adı veya şifre hatalı."));
        if (u.integer(0, 1) == 0)
            throw ErpError(S(u"Kullanıcı pasif durumda: %1").arg(kullanici));
        // The session keeps the company trimmed and upper-cased and the user upper-cased; these
        // are the values written to KAYITYAPANKUL.
        return std::make_unique<EmbeddedSirket>(sirket.trimmed().toUpper(), kullanici.toUpper(), subeKodu);
    });
}

std::unique_ptr<IBelge> EmbeddedErp::yeniBelge(ISirket &sirket, int tip)
{
    checkAlive();
    // The failure line used by failHook is copied when the document is created.
    return std::make_unique<EmbeddedBelge>(m_db, asEmbedded(sirket), tip, m_failOnLine);
}

std::unique_ptr<ISqlRunner> EmbeddedErp::yeniSqlRunner(ISirket &sirket)
{
    checkAlive();
    return std::make_unique<EmbeddedSqlRunner>(m_db, asEmbedded(sirket));
}

std::unique_ptr<IPrinter> EmbeddedErp::yeniPrinter(ISirket &sirket)
{
    checkAlive();
    return std::make_unique<EmbeddedPrinter>(m_db, asEmbedded(sirket), m_print);
}

void EmbeddedErp::release()
{
    m_released = true;
}
