#pragma once

#include "db/RecordSet.h"

#include <QDate>
#include <QList>
#include <QString>

class Db;

// What the order tools do with open ERP order lines, apart from their windows.
namespace OpenOrderLines {

// The branch choice (cmbSubeKodu): every branch with several branches, else the settings' one.
QStringList subeKodlari(Db &db, bool cokluSube);

// Sum of "Kesilecek Miktar" over the rows whose value is greater than 0.
double kesilecekToplam(const RecordSet &rs, const QList<int> &rows);
// Sum of NETTUTAR over the rows.
double secimTutari(const RecordSet &rs, const QList<int> &rows);

// "İrsaliye Oluştur" after the user confirmed.
struct IrsaliyeGirdi
{
    RecordSet satirlar; // the merging list
    QList<int> secili; // selected rows of satirlar
    RecordSet cari; // the customer row (ISKOSUL, PLASIYER_KODU)
    RecordSet ek; // the ERP order's extra fields (may be empty)
    QString cariKodu;
    int subeKodu = 0;
    QString belgeNo; // number box; in and out
    QString seriNo;
    QDate tarih;
    bool bakiyeIslem = false; // lines of ship requests: mark them done
    QString kapatan; // the session's salesman code
};

enum class Sonuc {
    Kaydedildi,
    Durduruldu, // no ERP kernel (the session frame reported it)
};

// Writes the delivery note of the selected lines whose "Kesilecek Miktar" is
// greater than 0, removes their waiting copies and, for ship requests, marks
// the requests done, all in one transaction of the company connection.
// Raises "Netsis Uyari Mesajı: ..." (nothing written, the number box holds the
// header's number) or "Fatura Kaydedilemedi. Hata mesaji: ..." (no number).
Sonuc irsaliyeOlustur(Db &db, IrsaliyeGirdi &g);

// "Siparişleri Kapat" after the user confirmed: closes the selected ERP order
// lines (and marks their cancellation requests done when bakiyeIslem) in one
// transaction: all of them or none. Raises "Netsis Uyari Mesajı: ...".
Sonuc siparisleriKapat(
    Db &db, const RecordSet &rs, const QList<int> &rows, int subeKodu, bool bakiyeIslem, const QString &kapatan);

// The two ERP statements that close one line, with the values as quoted SQL text.
QStringList kapatmaKomutlari(
    const QString &fisNo, const QString &stokKodu, const QString &sipKont, const QString &cariKodu);

// "İşlemleri Kapat": every listed balance operation done, in list order, in
// one transaction. No ERP line is touched.
void bakiyeIslemleriKapat(Db &db, const QList<qint64> &incKeyNos, const QString &kapatan);

} // namespace OpenOrderLines

// Robot words: capital letters with "İĞŞıÇÖÜ" replaced by "IGSICOU".
QString RobotKelime(const QString &text);
