#pragma once

#include <QString>
#include <QStringList>

// The session user: who is logged in, the customer account the session acts
// for, and the rights and flags the login returned. One instance lives from
// the main window's creation to its close (ProgramUser()).
class TProgramUser
{
public:
    TProgramUser();
    ~TProgramUser();
    TProgramUser(const TProgramUser &) = delete;
    TProgramUser &operator=(const TProgramUser &) = delete;

    // 0 dealer; salesman sessions: 1 salesman, 2 sales support, 3 and 4 users
    // whose password lives in the customer table.
    int KullaniciTipi = 0;
    QString KullaniciKodu;
    QString CariKodu;
    QString PlasiyerKodu;
    // "E" in a salesman session, "H" in a dealer session.
    QString Plasiyermi;
    QString CariPlasiyerKodu;
    // "B" locked for invoice operations, "C" locked for all operations.
    QString Durumu;
    int TerninalNo = 0;
    QString KosulKodu;
    bool CepIsk = false;
    bool CepIskKisit = false;
    bool SiparisGecebilme = false;
    bool Aramayapsin = true;
    bool KargoLimitAktif = false;
    bool SiparisMessage = false;
    bool PosMessage = false;
    QStringList CariStokKisit;
    QStringList PlasiyerCariKisit;
    QString MerkantUser;
    QString MerkantPassword;
    QString Cariisim;
    QString CariAdres;
    QString CariIl;
    QString CariIlce;
    QString CariTel;
    QString AyniCari;
    double FYedek = 0;
    QString SYedek;
    bool bYedek = false;
    bool IsOzelFiyat = false;
    QString IadeYetki;

    bool IsSalesman() const { return Plasiyermi == u"E"; }
    bool IsSalesSupport() const { return KullaniciTipi == 2; }
};
