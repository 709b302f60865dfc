#pragma once

#include <QByteArray>
#include "core/EBelgeUrl.h"

#include <QString>

// Settings object of the session: connection values, appearance and the
// distributor's server settings (copied in after login).
//
// Keys of Ayarlar.ini read here (the file lives in SettingsFolder()):
//
//   [Connect]
//   Host        server address, AES form (EncryptForSettings("host", ...)); read at every use
//   Host_Local  local-network server address, same form; used when LocalConnection is on
//   Port        SQL Server port, same form; absent: the built-in 2500
//   Veritabani  path of an embedded database file, plain text; relative paths
//               start at the settings folder; empty: connect to SQL Server
//
//   [Guvenlik]  optional; absent keys take the built-in values
//   UserName    SQL login, 3DES form (EncryptForSettings("stored", ...))
//   Password    SQL password, 3DES form
//   Database    database name, 3DES form
//   ProgramKey  program key, 16 symbols of the own base64 alphabet; the other
//               encrypted values must have been made with the same key
//   EmailPass   password of the error-report mail account, own base64 form
//               (EncryptForSettings("own", ...))
//
// Section [Giris] belongs to the login screen.

// Windows colour values ($BBGGRR). The system highlight colour is kept as the
// Windows system-colour constant and resolved by the widgets (ColorValue.h).
inline constexpr int clHighlight = int(0xFF00000Du);
// Stand-in for clHighlight where no palette is at hand ($BBGGRR).
inline constexpr int kDefaultHighlightBgr = 0x00D77800;
// 0x00RRGGBB of a $BBGGRR value; clHighlight gives kDefaultHighlightBgr's colour.
unsigned int BgrToRgb(int bgr);

class TProperties
{
public:
    // Built-in defaults, then the [Guvenlik] overrides of Ayarlar.ini.
    TProperties();

    const QString &UserName() const { return FUserName; }
    const QString &Password() const { return FPassword; }
    const QString &DataBase() const { return FDatabase; }
    const QString &ProgramKey() const { return FProgramKey; }
    const QString &POSKey() const { return FPOSKey; }
    const QString &EmailPass() const { return FEmailPass; }
    const QString &CompanyWeb() const { return FCompanyWeb; }
    const QString &CompanyBr() const { return FCompanyBr; }
    bool AracMarka() const { return FAracMarka; }
    bool GirisResmi() const { return FGirisResmi; }
    const QString &P_Skin() const { return FP_Skin; }
    int P_FormColor() const { return FP_FormColor; }
    int P_FormTextColor() const { return FP_FormTextColor; }
    int P_TopBarColorStart() const { return FP_TopBarColorStart; }
    int P_TopBarColorStop() const { return FP_TopBarColorStop; }
    int P_TopBarTextColor() const { return FP_TopBarTextColor; }
    int P_TopBarButtonColorStart() const { return FP_TopBarButtonColorStart; }
    int P_TopBarButtonColorStop() const { return FP_TopBarButtonColorStop; }
    int P_NameBarColorStart() const { return FP_NameBarColorStar; }
    int P_NameBarColorStop() const { return FP_NameBarColorStop; }
    int P_NameBarTextColor() const { return FP_NameBarTextColor; }
    int P_HeaderTextColor() const { return FP_HeaderTextColor; }
    int P_GridFirstColor() const { return FP_GridFirstColor; }
    int P_GridNextColor() const { return FP_GridNextColor; }
    int P_GridCostCoulmn() const { return FP_GridCostCoulmn; }
    int P_GridKmpColor() const { return FP_GridKmpColor; }
    int P_GridActiveColor() const { return FP_GridActiveColor; }
    int P_GridActiveTextColor() const { return FP_GridActiveTextColor; }
    int P_ComponentsFocusColor() const { return FP_ComponentsFocusColor; }
    int P_GroupColor() const { return FP_GroupColor; }

    // Read from Ayarlar.ini and decrypted at every call, never cached. A missing
    // or damaged entry raises BayiError naming the key
    // ("[Connect] Host: Invalid Base64 Character").
    QString HostName() const;
    // The presence service runs on the SQL Server's host.
    QString ServisHost() const;
    int Port() const;
    // Embedded database file ([Connect] Veritabani), absolute; empty when not set.
    QString EmbeddedDatabase() const;

    bool LocalConnection() const { return FLocalConnection; }
    // Selects Host_Local or Host and reads the address once, so that a missing
    // or damaged entry fails now.
    void SetLocalConnection(bool value);

    // Cipher key text of the stored values: DeriveKeyText(OwnBase64Decode(ProgramKey)).
    QString KeyText() const;
    // The [Guvenlik] credentials decrypted (DecryptStoredValue); a damaged one
    // raises BayiError naming the key ("[Guvenlik] Password: Invalid file format").
    QString DecryptedUserName() const;
    QString DecryptedPassword() const;
    QString DecryptedDatabase() const;

    // Server settings (tb_ayarlar), filled after login.
    QString IskKolon1;
    QString IskKolon2;
    QString IskKolon3;
    QString IskKolon4;
    QString IskKolon5;
    QString IskKolon6;
    QString IskKolon7;
    QString KmpIskontosu;
    int SubeKodu = 0;
    int DepoKodu = 0;
    bool SanalPos = false;
    QString SanalPosUrl;
    // POS_IMAGE: the picture of the POS announcement page, as stored.
    QByteArray PosResim;
    bool DovizVisible = false;
    bool MuadilGelsin = false;
    QString CepIsk;
    int EuroID = 2;
    int DolarID = 1;
    QString YonetimReg = QStringLiteral("\\Dorvin\\Norsel_YonetimModulu");
    QString YonetimKey = QStringLiteral("NORSEL");
    QString EkBilgi;
    int BannerHeight = 150;
    int BannerWidth = 345;
    int FooterHeight = 60;
    int FooterWidth = 1280;
    int StokDurum = 1;
    QString StokDurumCaption = QStringLiteral("STOK DURUMU");
    QString StokDurumCaption1;
    QString StokDurumCaption2;
    QString StokDurumCaption3;
    bool FaturaKilit = false;
    bool TumKilit = false;
    QString FaturaMesaj;
    QString TumMesaj;
    bool Vade_UyariSistemi = false;
    double Vade_AltLimit = 0;
    int Vade_GecmisGun = 0;
    QString Vade_Mesaj;
    bool DorvinHost = true;
    bool IsIrsaliye = false;
    bool IsSepetSorgu = false;
    bool IsPrintCheck = false;
    bool IsHesapPassword = false;
    bool EkrarKarartma = false;
    QString Company;
    QString FirmaUnvan = QStringLiteral("NORSEL OTOMOTİV SAN.TİC.LTD.ŞTİ.");
    // The distributor's address and telephone on receipts (server settings FIRMA_ADRES, FIRMA_TEL).
    QString FirmaAdres;
    QString FirmaTel;
    bool BakiyeTakibi = false;
    bool KalemNot = false;
    QString ProjeKodu;
    bool ProjeAktif = false;
    bool CokluCari = false;
    QString AktarimSirketi;
    QString AktarimTipi;
    QString DekSeriNo;
    bool AktarimAktif = false;
    bool MuadilVarYok = false;
    bool MuadilUygulama = false;
    bool Yaslandirma = false;
    bool MinSiparisGelsin = false;
    QString MesajBaslik = QStringLiteral("NORSEL");
    bool IsPlasiyerChange = false;
    bool SiparisLimitAktif = false;
    double SiparisLimitTutar = 0;
    QString SiparisLimitMesaj;
    bool KargoLimitAktif = false;
    double KargoLimitTutar = 0;
    QString KargoLimitMesaj;
    bool bWebMenu = false;
    QString vtHostName;
    QString vtUserName;
    QString vtPassword;
    bool IrsaliyeOzelBasim = false;
    bool IsCokluSube = false;
    bool PuanUygulamasi = false;
    bool PuanDeger = false;
    bool SanalPosYeni = false;
    QString SanalPOsUrl2;
    QString BankaMiCariMi;
    bool SiparisDegisim = false;
    bool SiparisIskontoDegistiremesin = false;
    bool MuadilCokluEkleme = false;
    bool PosExternal = false;
    QString MusteriID = QStringLiteral("19");
    // The electronic-document viewer site (server setting EBELGE_ADRES when set).
    QString EBelgeAdres = DefaultEBelgeSite();
    bool OzelYaslandirma = false;
    bool IadeAktif = false;
    QString IadeUrl;
    int WebBannerHeight = 0;
    int WebBannerWidth = 0;
    bool KdvDahil = false;
    QString websiteadresi;
    QString katalogAdresi;
    QString SeriNo;
    QString Versiyon;
    bool SeriOtomatik = false;
    bool MuhasebeOnay = false;
    bool SiparisUyarisi = false;
    int YaziHizi = 0;
    bool WebOem = false;
    bool WebB2B = false;
    int BannerSure = 0;
    int BannerLeftTekrar = 0;
    int BannerRightTekrar = 0;
    int FootherTekrar = 0;
    bool FooterIsActive = false;
    int YYaziTekrar = 0;
    bool SiparisBakiyeGorunsun = false;
    bool CekSenetBugunUyari = false;
    // Decrypted database name, set by the login.
    QString KDatabase;
    bool SepetRehber_HizliCari = false;

private:
    QString connectValue(const QString &key, const QString &defaultValue) const;

    QString FUserName;
    QString FPassword;
    QString FProgramKey;
    QString FPOSKey;
    QString FDatabase;
    QString FEmailPass;
    QString FCompanyWeb;
    QString FCompanyBr;
    bool FAracMarka = false;
    bool FGirisResmi = false;
    bool FLocalConnection = false;
    QString FP_Skin;
    int FP_FormColor = 0;
    int FP_TopBarColorStart = 0;
    int FP_TopBarColorStop = 0;
    int FP_NameBarColorStar = 0;
    int FP_NameBarColorStop = 0;
    int FP_HeaderTextColor = 0;
    int FP_GridFirstColor = 0;
    int FP_GridNextColor = 0;
    int FP_GridCostCoulmn = 0;
    int FP_GridKmpColor = 0;
    int FP_GridActiveColor = 0;
    int FP_GridActiveTextColor = 0;
    int FP_ComponentsFocusColor = 0;
    int FP_NameBarTextColor = 0;
    int FP_GroupColor = 0;
    int FP_TopBarButtonColorStart = 0;
    int FP_TopBarButtonColorStop = 0;
    int FP_FormTextColor = 0;
    int FP_TopBarTextColor = 0;
};

// Encrypted form of a value for Ayarlar.ini, for installers:
//   "host"   AES setting form (Host, Host_Local, Port)
//   "stored" 3DES form (UserName, Password, Database)
//   "own"    own base64 form (EmailPass, ProgramKey from raw text)
// Uses the program key in effect (built-in or [Guvenlik] ProgramKey).
// An unknown kind raises BayiError.
QString EncryptForSettings(const QString &kind, const QString &value);
QString EncryptForSettings(const QString &kind, const QString &value, const TProperties &properties);
