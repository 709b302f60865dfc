/*
 * Works on open ERP order lines held in RecordSets: it sums the selected rows, writes a delivery
 * note through an ERP session, closes order lines with ERP statements and marks balance requests
 * done. Row values are read by column name through helpers that give empty text or zero for a
 * missing column. irsaliyeOlustur and siparisleriKapat open an ErpSession for the branch and
 * return Durduruldu when it is stopped. They join a transaction already open on db, or else open
 * their own and commit it only after every step has succeeded, and they rethrow std::exception
 * failures as ErpError with the original message.
 */
#include "ordertools/OpenOrderLines.h"

#include "core/BayiError.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "db/DbError.h"
#include "erp/ErpInterface.h"
#include "erp/ErpSession.h"
#include "ordertools/OrderToolsSql.h"

#include <QLocale>
#include <optional>

namespace {

// A cell by column name; empty / 0 when the column is absent.
QString text(const RecordSet &rs, int row, QStringView name)
{
    // columnIndex gives a negative index for a column the record set lacks.
    const int c = rs.columnIndex(name);
    return c < 0 ? QString() : rs.text(row, c);
}

double real(const RecordSet &rs, int row, QStringView name)
{
    const int c = rs.columnIndex(name);
    return c < 0 ? 0.0 : rs.real(row, c);
}

qint64 integer(const RecordSet &rs, int row, QStringView name)
{
    const int c = rs.columnIndex(name);
    return c < 0 ? 0 : rs.integer64(row, c);
}

} // namespace

namespace OpenOrderLines {

QStringList subeKodlari(Db &db, bool cokluSube)
{
    const RecordSet rs = db.open(cokluSube ? SqlSubelerCoklu : SqlSubelerTek);
    QStringList list;
    for (int i = 0; i < rs.recordCount(); ++i)
        list << rs.text(i, 0).trimmed();
    return list;
}

double kesilecekToplam(const RecordSet &rs, const QList<int> &rows)
{
    double sum = 0;
    // Only positive amounts count: rows with 5, -2 and 0 sum to 5.
    for (int r : rows)
        if (const double v = real(rs, r, u"KESILECEKMIK"); v > 0)
            sum += v;
    return sum;
}

double secimTutari(const RecordSet &rs, const QList<int> &rows)
{
    double sum = 0;
    // Unlike kesilecekToplam, negative and zero amounts are added as they are.
    for (int r : rows)
        sum += real(rs, r, u"NETTUTAR");
    return sum;
}

Sonuc irsaliyeOlustur(Db &db, IrsaliyeGirdi &g)
{
    const TProperties &p = Properties();
    ErpSession session(g.subeKodu);
    if (session.stopped())
        return Sonuc::Durduruldu;

    std::unique_ptr<IBelge> doc;
    std::optional<Transaction> tx;
    // When the caller already has a transaction open, tx stays empty, and committing or undoing is
    // left to the caller.
    if (!db.inTransaction())
        tx.emplace(db);

    // the number is drawn inside the transaction: a failed note gives it back
    if (g.belgeNo.trimmed().isEmpty() && p.SeriOtomatik) {
        // A number is drawn only when the box is empty and automatic series is on. A throwaway
        // note of the same kind hands out the next number of seriNo, and if that fails, belgeNo is
        // left unchanged.
        try {
            auto numara = session.kernel().yeniBelge(session.sirket(), Erp::Irsaliye);
            g.belgeNo = numara->nextNumber(g.seriNo);
        } catch (const std::exception &e) {
            throw ErpError(QStringLiteral("Fatura Kaydedilemedi. Hata mesaji: %1").arg(exceptionMessage(e)));
        }
    }

    try {
        IKernel &kernel = session.kernel();
        ISirket &sirket = session.sirket();
        const bool kosulluSube = KosulluFiyatSube(kernel, sirket, g.subeKodu);

        doc = kernel.yeniBelge(sirket, Erp::Irsaliye);
        doc->prepare(0);
        ErpBaslik &b = doc->header();
        b.setBelgeNo(g.belgeNo.trimmed());
        b.setCariKod(g.cariKodu);
        // The note date is taken at midnight, and an invalid date means today.
        const QDateTime tarih(g.tarih.isValid() ? g.tarih : QDate::currentDate(), QTime(0, 0));
        const QDateTime simdi = QDateTime::currentDateTime();
        // Date slots 0–2 get the note date, and slots 3–5 get the current time.
        for (int i = 0; i < 6; ++i)
            b.setTarih(i, i < 3 ? tarih : simdi);
        b.setKdvDahil(false);
        // Fields ACIK1 to ACIK14 are copied from the first row of ek. A column the row lacks gives
        // empty text.
        if (!g.ek.isEmpty())
            for (int n = 1; n <= 14; ++n)
                b.setEkAciklama(n, text(g.ek, 0, QStringLiteral("ACIK%1").arg(n)));

        // Condition pricing is used only when the branch supports it and the customer row has
        // ISKOSUL set. Otherwise prices are manual and the salesman comes from the customer row.
        const bool kosullu = kosulluSube && !g.cari.isEmpty() && g.cari.boolean(0, g.cari.columnIndex(u"ISKOSUL"));
        if (kosullu) {
            doc->enableConditionPricing();
            doc->applyConditionPricing();
        } else {
            doc->setManualPricing(true);
            b.setPlasiyerKodu(g.cari.isEmpty() ? QString() : text(g.cari, 0, u"PLASIYER_KODU"));
        }
        if (p.ProjeAktif)
            b.setProjeKodu(p.ProjeKodu);

        const RecordSet &rs = g.satirlar;
        for (int r : std::as_const(g.secili)) {
            const double miktar = real(rs, r, u"KESILECEKMIK");
            // A quantity of 0, a negative quantity or NaN fails the test, so no line is written
            // for that row.
            if (!(miktar > 0))
                continue;
            IFatKalem &k = doc->newLine(text(rs, r, u"STOK_KODU"));
            k.setMiktar(miktar);
            k.setBrutFiyat(real(rs, r, u"STHAR_BF"));
            k.setSiparisNo(text(rs, r, u"FISNO"));
            // The order number and control number tie the note line to its ERP order line.
            k.setSiparisKontrolNo(int(integer(rs, r, u"STRA_SIPKONT")));
            k.setIskonto(1, real(rs, r, u"STHAR_SATISK1"));
            k.setIskonto(2, real(rs, r, u"STHAR_SATISK2"));
            for (int d = 3; d <= 6; ++d)
                k.setIskonto(d, real(rs, r, QStringLiteral("STRA_SATISK%1").arg(d)));
            k.setNetFiyat(real(rs, r, u"STHAR_NF"));
            k.setDepoKodu(int(integer(rs, r, u"DEPO_KODU")));
            k.setAciklama(text(rs, r, u"EKALAN1"));
            // A due date is set only when the column exists and holds a value.
            const int vade = rs.columnIndex(u"VADE_TARIHI");
            if (vade >= 0 && !rs.isNull(r, vade))
                k.setVadeTarihi(rs.dateTime(r, vade));
            k.setOdemeGunu(int(integer(rs, r, u"STHAR_ODEGUN")));
            if (p.ProjeAktif)
                k.setProjeKodu(p.ProjeKodu);
        }

        // The note is saved before the cleanup loop, so waiting copies are removed and requests
        // closed only once the ERP has accepted the note.
        doc->save();

        // Uses the same quantity filter as the writing loop, so only rows that became note lines
        // are cleaned up.
        for (int r : std::as_const(g.secili)) {
            if (!(real(rs, r, u"KESILECEKMIK") > 0))
                continue;
            // the waiting copy belongs to other programs: its failure does not count
            try {
                // The order number is read from ACIKLAMA as a number, and text that is not a
                // number gives 0.
                db.execute(SqlSiparisTempSil,
                    {{QStringLiteral("siparis_no"), text(rs, r, u"ACIKLAMA").toLongLong()},
                        {QStringLiteral("stok_kodu"), text(rs, r, u"STOK_KODU")}});
            } catch (const DbError &) {}
            if (g.bakiyeIslem)
                db.execute(SqlBakiyeIslemKapat,
                    {{QStringLiteral("kapatan_kullanici"), g.kapatan},
                        {QStringLiteral("inc_key_no"), integer(rs, r, u"INC_KEY_NO")}});
        }
        if (tx)
            tx->commit();
    } catch (const std::exception &e) {
        // The function's own transaction ends without a commit. The number box gets the header's
        // number, so the user sees which number the note had.
        tx.reset();
        if (doc)
            g.belgeNo = doc->header().belgeNo();
        throw ErpError(QStringLiteral("Netsis Uyari Mesajı: %1").arg(exceptionMessage(e)));
    }
    // On success the number box holds the number the saved note carries.
    g.belgeNo = doc->header().belgeNo();
    return Sonuc::Kaydedildi;
}

QStringList kapatmaKomutlari(
    const QString &fisNo, const QString &stokKodu, const QString &sipKont, const QString &cariKodu)
{
    const QString fis = Erp::quoted(fisNo), stok = Erp::quoted(stokKodu), kont = Erp::quoted(sipKont);
    // Both statements match a line by order number, stock code and control number, with
    // STHAR_GCKOD 'C'. The first sets the line's STHAR_HTUR to 'K' with the time in YEDEK17 and
    // also matches the customer code in STHAR_ACIKLAMA. The second sets STHAR_SIP_TURU to 'K'.
    return {QStringLiteral("UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = %1 AND STOK_KODU = "
                           "%2 AND STRA_SIPKONT = %3AND STHAR_ACIKLAMA = %4 AND STHAR_GCKOD = 'C'")
                .arg(fis, stok, kont, Erp::quoted(cariKodu)),
        QStringLiteral("UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = %1 AND STOK_KODU = %2 AND "
                       "STRA_SIPKONT = %3AND STHAR_GCKOD = 'C'")
            .arg(fis, stok, kont)};
}

Sonuc siparisleriKapat(
    Db &db, const RecordSet &rs, const QList<int> &rows, int subeKodu, bool bakiyeIslem, const QString &kapatan)
{
    ErpSession session(subeKodu);
    if (session.stopped())
        return Sonuc::Durduruldu;
    try {
        std::optional<Transaction> tx;
        // tx is declared inside the try block, so on failure it is destroyed uncommitted before
        // the catch rethrows.
        if (!db.inTransaction())
            tx.emplace(db);
        auto runner = session.kernel().yeniSqlRunner(session.sirket());
        for (int r : rows) {
            // The customer code passed for each row is that row's STHAR_ACIKLAMA column.
            for (const QString &sql : kapatmaKomutlari(text(rs, r, u"FISNO"), text(rs, r, u"STOK_KODU"),
                     text(rs, r, u"STRA_SIPKONT"), text(rs, r, u"STHAR_ACIKLAMA")))
                runner->execute(sql);
            if (bakiyeIslem)
                db.execute(SqlBakiyeIslemKapat,
                    {{QStringLiteral("kapatan_kullanici"), kapatan},
                        {QStringLiteral("inc_key_no"), integer(rs, r, u"INC_KEY_NO")}});
        }
        if (tx)
            tx->commit();
    } catch (const std::exception &e) {
        throw ErpError(QStringLiteral("Netsis Uyari Mesajı: %1").arg(exceptionMessage(e)));
    }
    return Sonuc::Kaydedildi;
}

void bakiyeIslemleriKapat(Db &db, const QList<qint64> &incKeyNos, const QString &kapatan)
{
    // This always opens its own transaction. If any key fails, the exception leaves before the
    // commit, and an empty list commits nothing.
    Transaction tx(db);
    for (qint64 key : incKeyNos)
        db.execute(
            SqlBakiyeIslemKapat, {{QStringLiteral("kapatan_kullanici"), kapatan}, {QStringLiteral("inc_key_no"), key}});
    tx.commit();
}

} // namespace OpenOrderLines

QString RobotKelime(const QString &text)
{
    // Upper-casing with the Turkish locale turns "i" into "İ" and "ı" into "I" first. For example
    // "şişe" becomes "ŞİŞE" and then "SISE".
    QString s = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text);
    const QString from = QStringLiteral("İĞŞıÇÖÜ");
    const QString to = QStringLiteral("IGSICOU");
    for (qsizetype i = 0; i < from.size(); ++i)
        s.replace(from[i], to[i]);
    return s;
}
