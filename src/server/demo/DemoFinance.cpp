// The demo's payment pages on the loopback address (served by the program
// itself), and card payments that arrive while a sales manager works.

#include "server/demo/DemoGenerator.h"
#include "server/demo/DemoSql.h"

namespace Demo {

void Generator::finance()
{
    begin();
    exec(m_db,
        "UPDATE tb_ayarlar SET SANALPOS_WEB_ADRESYENI = 'http://127.0.0.1:47811/';"
        "UPDATE tb_snlps_DigerOdemeSistemleri SET ISAKTIF = 1, URL = 'http://127.0.0.1:47811/'"
        " WHERE SISTEM_ADI = 'VELMARDIS';"
        // receipts of the default dealer
        "INSERT INTO TB_SANALPOS (CARI_KOD, PLASIYER_KODU, ISLEMTARIHI, BANKAADI, TAKSITSAYISI,"
        " KARTUZERINDEKIISIM, KARTNO, ONAYKODU, IPADRES, TUTAR, KOMISYONLUTUTAR, IS3D, BILDIRILDI)"
        " SELECT CARI_KOD, IFNULL(PLASIYER_KODU, ''), datetime('now', 'localtime', '-40 days'), 'GARANTİ BBVA',"
        " 3, 'MEHMET ÖZKAN', '540667******1234', '482915', '85.105.12.40', 12500, 12875, 1, 1"
        " FROM tb_carisabit WHERE CARI_KOD = '120.01.001';"
        "INSERT INTO TB_SANALPOS (CARI_KOD, PLASIYER_KODU, ISLEMTARIHI, BANKAADI, TAKSITSAYISI,"
        " KARTUZERINDEKIISIM, KARTNO, ONAYKODU, IPADRES, TUTAR, KOMISYONLUTUTAR, IS3D, BILDIRILDI)"
        " SELECT CARI_KOD, IFNULL(PLASIYER_KODU, ''), datetime('now', 'localtime', '-3 days'), 'YAPI KREDİ',"
        " 1, 'MEHMET ÖZKAN', '450803******9876', '771204', '85.105.12.40', 4800.5, 4800.5, 1, 1"
        " FROM tb_carisabit WHERE CARI_KOD = '120.01.001';"
        // card payments that arrive during a sales manager's session, announced one per tick
        "INSERT INTO TB_SANALPOS (CARI_KOD, PLASIYER_KODU, ISLEMTARIHI, BANKAADI, TAKSITSAYISI,"
        " KARTUZERINDEKIISIM, KARTNO, ONAYKODU, IPADRES, TUTAR, KOMISYONLUTUTAR, IS3D, BILDIRILDI)"
        " SELECT CARI_KOD, IFNULL(PLASIYER_KODU, ''), datetime('now', 'localtime'), 'AKBANK', 1,"
        " 'KART SAHİBİ', '552879******4411', '300' || substr(CARI_KOD, -3), '88.230.7.19',"
        " 1000 + 250 * CAST(substr(CARI_KOD, -1) AS INTEGER), 1000 + 250 * CAST(substr(CARI_KOD, -1) AS INTEGER),"
        " 1, 0 FROM tb_carisabit WHERE CARI_KOD IN ('120.01.002', '120.01.003', '120.01.004');");
    commit();
}

} // namespace Demo
