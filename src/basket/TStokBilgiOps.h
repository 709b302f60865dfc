#pragma once

#include <QString>

class Db;
class TProgramUser;
class TStokBilgi;

// Basket operations of the selected stock and the basket line writes.

// Reads the product's figures (ap_StokBilgiGetir) into s for s.StokKodu and
// the customer. Without a row the previous values are kept.
void BilgiGetir(Db &db, TStokBilgi &s, const QString &cariKodu);

// Looks up the customer's basket line of s.StokKodu. None: Yeni true and the
// line values cleared. One: Yeni false and the line values copied; from a
// product list ("liste") the user is told who added how many.
void SepetKotrol(Db &db, TStokBilgi &s, const QString &cariKodu);

// Quantity of s.StokKodu still open in the customer's earlier orders (0 when
// the server returns no row).
double SiparisKontrol(Db &db, const TStokBilgi &s, const QString &sCariKod);

// kayit_id of a line written in this session: the salesman code in a salesman
// session, else the customer code.
QString BasketKayitId(const TProgramUser &user);

// One basket line as the dialogs write it; the writer columns come from the session.
struct SepetSatiri
{
    QString stokKodu;
    double miktar = 0;
    double cepIsk = 0;
    QString spNot;
    double ozelFiyat = 0;
};

// Inserts a line for user.CariKodu.
void SepetInsert(Db &db, const TProgramUser &user, const SepetSatiri &line);
// Updates line inckeyno; the session becomes the line's writer.
void SepetUpdate(Db &db, const TProgramUser &user, int inckeyno, const SepetSatiri &line);

// Box rule: ask to round up to whole boxes when the box holds at least two,
// the quantity is not one box, not a whole number of boxes and at least half a box.
bool KoliSorusuGerekli(double miktar, int koliAdedi);
// The quantity rounded up to whole boxes.
double KoliyeTamamla(double miktar, int koliAdedi);
// The quantity is a multiple of the minimum order quantity. A minimum of 0 or
// less sets no rule.
bool MinimumKatiMi(double miktar, double minSiparis);

// "Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)" on an order-balance row:
// records the cancellation of the balance and puts it into the basket.
// listHasRows: the order-balance list is open and not empty. True when added.
bool SiparisBakiyeSepeteEkle(Db &db, const TProgramUser &user, const QString &stokKodu, const QString &fisNo,
    double kalanMiktar, bool listHasRows);
