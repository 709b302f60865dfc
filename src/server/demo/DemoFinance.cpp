// The demo's payment and electronic-document pages on the loopback address (served by the program
// itself), the default dealer's card receipts, and card payments that arrive
// while a sales manager works.

#include "server/demo/DemoData.h"
#include "server/demo/DemoGenerator.h"
#include "server/demo/DemoSql.h"

namespace Demo {

void Generator::finance()
{
    begin();
    exec(m_db,
        "UPDATE tb_ayarlar SET SANALPOS_WEB_ADRESYENI = 'http://127.0.0.1:47811/',"
        " EBELGE_ADRES = 'http://127.0.0.1:47813', FIRMA_ADRES = 'Ostim OSB 1234. Cad. No: 12 Yenimahalle / ANKARA',"
        " FIRMA_TEL = '0 312 385 00 00';"
        "UPDATE tb_snlps_DigerOdemeSistemleri SET ISAKTIF = 1, URL = 'http://127.0.0.1:47811/'"
        " WHERE SISTEM_ADI = 'VELMARDIS';");
    Insert card(m_db,
        "INSERT INTO TB_SANALPOS (CARI_KOD, PLASIYER_KODU, ISLEMTARIHI, BANKAADI, TAKSITSAYISI, KARTUZERINDEKIISIM,"
        " KARTNO, ONAYKODU, IPADRES, TUTAR, KOMISYONLUTUTAR, IS3D, BILDIRILDI)"
        " SELECT CARI_KOD, IFNULL(PLASIYER_KODU, ''), ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ? FROM tb_carisabit"
        " WHERE CARI_KOD = ?");
    const std::string dealer = DemoData::Users::Dealer;
    card.row(at(40, 10, 15), "GARANTİ BBVA", 3, "MEHMET ÖZKAN", "540667******1234", "482915", "85.105.12.40", 12500.0,
        12875.0, 1, dealer);
    card.row(at(3, 16, 40), "YAPI KREDİ", 1, "MEHMET ÖZKAN", "450803******9876", "771204", "85.105.12.40", 4800.5,
        4800.5, 1, dealer);
    // not yet announced: the sales manager's pop-up shows them one per tick
    const char *arriving[] = {"120.01.002", "120.01.003", "120.01.004"};
    for (int i = 0; i < 3; ++i)
        card.row(at(0, 8, 10 * i), "AKBANK", 1, "KART SAHİBİ", "552879******4411", std::to_string(300100 + i),
            "88.230.7.19", 1500.0 + 250 * i, 1500.0 + 250 * i, 0, std::string(arriving[i]));
    commit();
}

} // namespace Demo
