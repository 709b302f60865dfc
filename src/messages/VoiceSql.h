#pragma once

#include "db/SqlStatement.h"

// Statements of the banners, footer, scrolling text, notices and requests.

BAYI_SQL(SqlBannerCount,
    "SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() "
    "AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) AND KONUM =:KONUM")
BAYI_SQL(SqlBannerPage, "EXEC ap_GetBannerTr :KONUM,:IPOS")
BAYI_SQL(SqlFooterCount,
    "SELECT Count(*) FROM TB_FOOTER WHERE BASLAMA_ZAMANI <=GETDATE() "
    "AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))")
BAYI_SQL(SqlFooterPage, "EXEC ap_GetFooterTr :IPOS")
BAYI_SQL(SqlYuruyenYazi, "EXEC ap_GetYuruyenYazi :PLAKODU,:CARIKOD")
BAYI_SQL(SqlPlasiyerBildirim, "EXEC ap_PlasiyerBildirim")
BAYI_SQL(SqlIstekSikayetEkle,
    "INSERT INTO TB_ISTEKSIKAYET(CARI_KOD,KAYITID,MESSAGE) VALUES(:CARIKOD,:KAYITID,:MESSAGE)")
