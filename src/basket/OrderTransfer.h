#pragma once

#include "db/RecordSet.h"

#include <QDate>
#include <QString>
#include <functional>

class Db;

// "Netsis'e Aktar": a waiting order of the program becomes an ERP customer
// order. The ERP document and the order's new state are written in one
// transaction of the company connection; any failure leaves no document and
// the order waiting.
class OrderTransfer
{
public:
    // What the window hands over (its header and line queries and boxes).
    struct Girdi
    {
        RecordSet baslik; // order header, one row
        RecordSet kalemler; // "EXEC ap_SiparisDetayKalem"
        QString belgeNo; // ERP number box; in and out
        QString seriNo; // series box
        QDate tarih; // document date box
        QString cevap; // reply to the customer
        QString secilenPlasiyer; // chosen salesman (used when the salesman may be changed)
        bool basim = false; // print after the transfer
        bool onizleme = false; // also show the printed document
    };

    enum class Sonuc {
        Aktarildi, // saved, committed, reported
        ZatenAktarilmis, // the order no longer waits (message shown)
        Kilitli, // locked by someone since the window opened (message shown)
        Durduruldu, // no ERP kernel (the session frame reported it)
    };

    explicit OrderTransfer(Db &db) : m_db(db) {}

    // Steps after the user confirmed. Raises "Netsis Uyari Mesajı: ..." when
    // the document cannot be filled or saved, "Numara Alınamadı. Hata
    // mesaji: ..." when no number can be drawn, "Sipariş Basılamadı. Hata
    // mesaji: ..." when the saved number cannot be read for printing. On a
    // failure girdi.belgeNo holds the number the document's header held.
    Sonuc aktar(Girdi &girdi);

    // The ERP's stock code of a line: the code cut before its first "_K".
    static QString erpStokKodu(const QString &stokKodu);
    // Extra fields 8, 9, 10: characters 1-100, 101-200, 201-300 of the note.
    static QString notParcasi(const QString &siparisNot, int alan);

    // The ERP number saved by the last successful transfer.
    const QString &kaydedilenNo() const { return m_kaydedilen; }
    // PDF written by the print after the transfer (empty when none).
    const QString &basimDosyasi() const { return m_pdf; }

private:
    Db &m_db;
    QString m_kaydedilen;
    QString m_pdf;
};
