/*
 * Transfers one waiting order into the ERP as a customer order document. aktar first checks that
 * the order is still waiting, opens an ERP session for the header's branch, and claims the order
 * inside a database transaction. It opens that transaction only when none is active. It then fills
 * the document header and lines from the header row and the line record set, saves the document,
 * marks the order transferred, and commits. Afterwards it can print the document to a PDF. ERP
 * failures are rethrown as ErpError, and Row reads named cells, treating a missing column or row
 * as empty, 0 or false.
 */
#include "basket/OrderTransfer.h"

#include "basket/SiparisDetaySql.h"
#include "core/BayiError.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "erp/EmbeddedErp.h"
#include "erp/ErpInterface.h"
#include "erp/ErpSession.h"

#include <optional>

namespace {

// Cells of the header's only row by name; empty / 0 when absent.
struct Row
{
    // Holds a reference to the record set, so a Row must not outlive it.
    const RecordSet &rs;
    int row;
    QString text(QStringView name) const
    {
        const int c = rs.columnIndex(name);
        return c < 0 || row >= rs.recordCount() ? QString() : rs.text(row, c);
    }
    double real(QStringView name) const
    {
        const int c = rs.columnIndex(name);
        return c < 0 || row >= rs.recordCount() ? 0.0 : rs.real(row, c);
    }
    qint64 integer(QStringView name) const
    {
        const int c = rs.columnIndex(name);
        return c < 0 || row >= rs.recordCount() ? 0 : rs.integer64(row, c);
    }
    bool flag(QStringView name) const
    {
        const int c = rs.columnIndex(name);
        return c >= 0 && row < rs.recordCount() && rs.boolean(row, c);
    }
};

} // namespace

QString OrderTransfer::erpStokKodu(const QString &stokKodu)
{
    // Cuts at the first "_K": "ABC_K2" becomes "ABC"; a code without "_K" is returned unchanged.
    const qsizetype k = stokKodu.indexOf(QStringLiteral("_K"));
    return k < 0 ? stokKodu : stokKodu.left(k);
}

QString OrderTransfer::notParcasi(const QString &siparisNot, int alan)
{
    // Fields 8, 9 and 10 take characters 0-99, 100-199 and 200-299 of the note; a 250-character
    // note leaves field 10 with 50. Other field numbers get nothing.
    const int i = alan - 8;
    if (i < 0 || i > 2)
        return QString();
    return siparisNot.mid(i * 100, 100);
}

OrderTransfer::Sonuc OrderTransfer::aktar(Girdi &g)
{
    const Row h {g.baslik, 0};
    const qint64 siparisNo = h.integer(u"siparis_no");

    auto zatenAktarilmis = [] {
        ShowMessageDialog(QStringLiteral("Sipariş sisteme aktarılmış tekrar aktaramazsınız.."), MessageKind::Attention);
        return Sonuc::ZatenAktarilmis;
    };
    // the order's state on the server when the transfer starts
    if (m_db.open(SqlSiparisBekliyor, {{QStringLiteral("siparis_no"), siparisNo}}).isEmpty())
        return zatenAktarilmis();

    const TProperties &p = Properties();
    // A blank or non-numeric SUBE_KODU becomes branch 0.
    const int sube = h.text(u"SUBE_KODU").trimmed().toInt();
    ErpSession session(sube);
    if (session.stopped())
        return Sonuc::Durduruldu;

    std::unique_ptr<IBelge> doc;
    {
        std::optional<Transaction> tx;
        // Inside a caller's transaction nothing is committed here; the caller decides.
        if (!m_db.inTransaction())
            tx.emplace(m_db);

        // the state is checked again and changed inside the transaction: a
        // colleague may have transferred the order since the check above
        const qint64 sahiplenilen =
            m_db.execute(SqlSiparisAktarimSahiplen, {{QStringLiteral("siparis_no"), siparisNo}});
        // Only an affected-row count of 0 or above other than 1 means the claim failed; a negative
        // count goes on as claimed.
        if (sahiplenilen >= 0 && sahiplenilen != 1) {
            // still waiting but not claimed: someone locked it meanwhile
            const bool kilitli = !m_db.open(SqlSiparisBekliyor, {{QStringLiteral("siparis_no"), siparisNo}}).isEmpty();
            tx.reset(); // rolled back before the message waits for the user
            if (kilitli) {
                ShowMessageDialog(QStringLiteral("Sipariş Kilitlenmiş işlem yapamazsınız..."), MessageKind::Attention);
                return Sonuc::Kilitli;
            }
            return zatenAktarilmis();
        }

        // A number is drawn from the series only when none was given and automatic series is on;
        // failure aborts the transfer with the ERP's message.
        if (g.belgeNo.trimmed().isEmpty() && p.SeriOtomatik) {
            try {
                auto numara = session.kernel().yeniBelge(session.sirket(), Erp::MusteriSiparisi);
                g.belgeNo = numara->nextNumber(g.seriNo);
            } catch (const std::exception &e) {
                throw ErpError(QStringLiteral("Numara Alınamadı. Hata mesaji: %1").arg(exceptionMessage(e)));
            }
        }

        try {
            IKernel &kernel = session.kernel();
            ISirket &sirket = session.sirket();
            const bool kosulluSube = KosulluFiyatSube(kernel, sirket, sube);

            doc = kernel.yeniBelge(sirket, Erp::MusteriSiparisi);
            doc->prepare(0);
            ErpBaslik &b = doc->header();
            const QString cari = h.text(u"kayit_carikodu");
            b.setBelgeNo(g.belgeNo.trimmed());
            b.setCariKod(cari);
            // The given date, or today, at midnight goes into all five date fields of the header.
            const QDateTime tarih(g.tarih.isValid() ? g.tarih : QDate::currentDate(), QTime(0, 0));
            for (int i = 0; i < 5; ++i)
                b.setTarih(i, tarih);
            b.setKdvDahil(p.KdvDahil);

            // Condition pricing needs both a branch that supports it and the order's ISKOSUL flag;
            // otherwise prices are set by hand.
            const bool kosullu = kosulluSube && h.flag(u"ISKOSUL");
            if (kosullu) {
                doc->enableConditionPricing();
                doc->applyConditionPricing();
            } else {
                doc->setManualPricing(true);
            }

            b.setPlasiyerKodu(p.IsPlasiyerChange ? g.secilenPlasiyer : h.text(u"kart_plasiyer_kodu"));
            // The order number becomes the document's description, linking the ERP document back
            // to the order.
            b.setAciklama(QString::number(siparisNo));
            b.setEkAciklama(3, h.text(u"SEVKTIPI"));
            b.setEkAciklama(4, h.text(u"SEVKFIRMA"));
            const QString siparisNot = h.text(u"siparis_not");
            for (int alan = 8; alan <= 10; ++alan) {
                const QString parca = notParcasi(siparisNot, alan);
                if (!parca.isEmpty())
                    b.setEkAciklama(alan, parca);
            }
            // Field 11 names the sender: the salesman code for salesman orders ("E"), otherwise
            // the booked customer.
            b.setEkAciklama(11, h.text(u"plasiyermi") == u"E" ? h.text(u"plasiyer_kodu") : cari);
            if (h.flag(u"ISNAKLIYE")) {
                b.setEkAciklama(14, QStringLiteral("NAKLİYE YAZILACAK"));
                b.setNakliyeTutar(h.real(u"NAKLIYE_TUTAR"));
            }
            if (p.ProjeAktif)
                b.setProjeKodu(p.ProjeKodu);

            // A multiplier of 0 is treated as 1, leaving the currency price unchanged.
            double carpan = h.real(u"CARICARPAN");
            if (carpan == 0)
                carpan = 1;
            const RecordSet &k = g.kalemler;
            for (int i = 0; i < k.recordCount(); ++i) {
                const Row l {k, i};
                IFatKalem &yeni = doc->newLine(erpStokKodu(l.text(u"STOK_KODU")));
                yeni.setMiktar(l.real(u"MIKTAR"));
                // Line i of the document is taken to be the line just added, so lines must be
                // added in record order.
                IFatKalem &satir = kosullu ? doc->conditionLineAt(i) : doc->lineAt(i);
                yeni.setDepoKodu(int(l.integer(u"DEPO_KODU")));
                // the ERP's own values of the line: its quantity into both
                // quantity fields (the open-line rules read the second one
                // for lines kept in the second unit), and the currency price
                // after the customer's price multiplier
                const double miktar = satir.miktar();
                yeni.setMiktar(miktar);
                yeni.set(Erp::Kalem::STHAR_GCMIK2, miktar);
                yeni.set(Erp::Kalem::STHAR_DOVFIAT, satir.number(Erp::Kalem::STHAR_DOVFIAT) * carpan);
                yeni.setKdvOrani(l.real(u"KDV_ORANI"));
                // Columns isk1 to isk6 fill the six discount steps in order.
                for (int d = 1; d <= 6; ++d)
                    yeni.setIskonto(d, l.real(QStringLiteral("isk%1").arg(d)));
                yeni.setBrutFiyat(l.real(u"brutfiyat"));
                // Payment days and due date are copied only under condition pricing, the due date
                // only when it is valid.
                if (kosullu) {
                    yeni.setOdemeGunu(satir.odemeGunu());
                    if (satir.vadeTarihi().isValid())
                        yeni.setVadeTarihi(satir.vadeTarihi());
                }
                yeni.setAciklama(l.text(u"sp_not"));
                if (p.ProjeAktif)
                    yeni.setProjeKodu(p.ProjeKodu);
            }

            doc->save();
            // The order is marked approved and integrated with the ERP number before the commit,
            // so the claim and the mark are committed together.
            m_db.execute(SqlSiparisAktarildi,
                {{QStringLiteral("siparis_yanit"), g.cevap}, {QStringLiteral("onaylanmis"), QStringLiteral("E")},
                    {QStringLiteral("aktaran"), ProgramUser().KullaniciKodu},
                    {QStringLiteral("entegre"), QStringLiteral("E")}, {QStringLiteral("entegre_no"), b.belgeNo()},
                    {QStringLiteral("siparis_no"), siparisNo}});
            if (tx)
                tx->commit();
        } catch (const std::exception &e) {
            // On failure the number the document already holds is handed back in g.belgeNo, and
            // the uncommitted transaction is left behind.
            if (doc)
                g.belgeNo = doc->header().belgeNo();
            throw ErpError(QStringLiteral("Netsis Uyari Mesajı: %1").arg(exceptionMessage(e)));
        }
    }
    m_kaydedilen = doc->header().belgeNo();
    g.belgeNo = m_kaydedilen;
    ShowMessageDialog(QStringLiteral("Sipariş hatasız bir şekilde Netsis'e aktarıldı..."), MessageKind::Success);

    // Cleared first so that no earlier PDF remains when printing is off or fails.
    m_pdf.clear();
    if (g.basim) {
        QString no;
        try {
            no = doc->header().belgeNo().trimmed();
            // This error propagates even though the order has already been transferred and
            // committed.
            if (no.isEmpty())
                throw ErpError(QStringLiteral("Belge numarası okunamadı."));
        } catch (const std::exception &e) {
            throw ErpError(QStringLiteral("Sipariş Basılamadı. Hata mesaji: %1").arg(exceptionMessage(e)));
        }
        try {
            IKernel &kernel = session.kernel();
            // The preview choice applies only to the embedded ERP; other kernels print with their
            // own settings.
            if (auto *gomulu = dynamic_cast<EmbeddedErp *>(&kernel)) {
                ErpPrintOptions o = gomulu->printOptions();
                o.preview = g.onizleme;
                gomulu->setPrintOptions(o);
            }
            auto printer = kernel.yeniPrinter(session.sirket());
            // the document belongs to the account the order is booked to
            m_pdf = printer->print(Erp::MusteriSiparisi, h.text(u"kayit_carikodu"), no);
        } catch (const std::exception &e) {
            // Print errors are only shown; the transfer still reports success.
            ShowMessageDialog(QStringLiteral("Hata: ") + exceptionMessage(e), MessageKind::Attention);
        }
    }
    return Sonuc::Aktarildi;
}
