#pragma once

#include <QString>

// The product a dialog is working on (the one being put into the basket).
// One instance lives for the whole run (StokBilgi()).
class TStokBilgi
{
public:
    TStokBilgi();
    ~TStokBilgi();
    TStokBilgi(const TStokBilgi &) = delete;
    TStokBilgi &operator=(const TStokBilgi &) = delete;

    QString StokKodu;
    QString StokAdi;
    double ListeFiat = 0; // list price
    double NetFiat = 0; // net cost
    double KdvliNetFiyat = 0; // net cost with VAT
    QString StokDurum; // stock state per warehouse column
    QString StokDurum1;
    QString StokDurum2;
    int FabrikaDurum = 0; // factory stock state
    int MinSiparis = 0; // minimum order quantity
    bool Yeni = false; // new product
    int Image = 0; // has a picture
    int KoliAdedi = 0; // pieces per box
    QString Birim;
    double SiparisMiktar = 0; // quantity being ordered
    double CepIsk = 0; // extra discount
    int IskontoKisit = 0; // discount restriction
    int KayitNumarasi = 0; // basket row number
    QString GonderimYeri; // shipping place
    QString SatirNot; // line note
    QString Uyari; // warning shown with the product
    double OzelFiyat = 0; // special price
};
