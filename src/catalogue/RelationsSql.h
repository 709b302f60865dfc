#pragma once

#include "db/SqlStatement.h"

// Statements of the equivalents and complementary screens, the stock
// movements and the ready-made product lists.

BAYI_SQL(SqlHizliStok, "EXEC ap_HizliStok :METIN,:MARKA,:MUADILID")
BAYI_SQL(SqlMuadilMarka, "EXEC ap_Marka")
BAYI_SQL(SqlYeniMuadilId, "SELECT MAX(MUADILID) + 1 FROM TB_STOKSABIT")
BAYI_SQL(SqlMuadilYap, "UPDATE TB_STOKSABIT SET MUADILID=:MUID WHERE STOK_KODU =:KOD")
BAYI_SQL(SqlMuadilCikar, "UPDATE TB_STOKSABIT SET MUADILID=0 WHERE STOK_KODU =:KOD")

BAYI_SQL(SqlTamamlayiciGruplar, "SELECT * FROM tb_tamamlayici_urun ORDER BY aciklama")
BAYI_SQL(SqlTamamlayiciUyeler, "SELECT *  FROM tb_tamamlayici_urundetay where tamamlayici_id=:tamamlayici_id")
BAYI_SQL(SqlTamamlayiciUyeAdlari,
    "SELECT  tamamlayici_id,tb_tamamlayici_urundetay.stok_kodu,Stok_adi  FROM tb_tamamlayici_urundetay,tb_stoksabit "
    "where  tb_tamamlayici_urundetay.stok_kodu=tb_stoksabit.stok_kodu and tamamlayici_id=:tamamlayici_id")
BAYI_SQL(SqlTamamlayiciUyeKontrol, "select stok_kodu from tb_stoksabit where stok_kodu=:stok_kodu")
BAYI_SQL(SqlTamamlayiciStokGruplari, "select * from vw_tamamlayici_grupstok where stok_kodu=:stok_kodu")
BAYI_SQL(SqlTamamlayiciGrupKodlari, "select stok_kodu from tb_tamamlayici_urundetay where tamamlayici_id=:id")
// Posting the rows of the complementary screen.
BAYI_SQL(SqlTamamlayiciGrupEkle, "INSERT INTO tb_tamamlayici_urun (aciklama) VALUES (:aciklama)")
BAYI_SQL(SqlTamamlayiciGrupSonId, "SELECT MAX(tamamlayici_id) FROM tb_tamamlayici_urun")
BAYI_SQL(SqlTamamlayiciGrupGuncelle,
    "UPDATE tb_tamamlayici_urun SET aciklama=:aciklama WHERE tamamlayici_id=:tamamlayici_id")
BAYI_SQL(SqlTamamlayiciGrupSil, "DELETE FROM tb_tamamlayici_urun WHERE tamamlayici_id=:tamamlayici_id")
BAYI_SQL(SqlTamamlayiciGrupUyeleriSil, "DELETE FROM tb_tamamlayici_urundetay WHERE tamamlayici_id=:tamamlayici_id")
BAYI_SQL(SqlTamamlayiciUyeEkle,
    "INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id,stok_kodu) VALUES (:tamamlayici_id,:stok_kodu)")
BAYI_SQL(SqlTamamlayiciUyeSil,
    "DELETE FROM tb_tamamlayici_urundetay WHERE tamamlayici_id=:tamamlayici_id AND stok_kodu=:stok_kodu")

// Stock movements.
BAYI_SQL(SqlStokTablo, "SELECT SIRKET,YIL FROM TB_STOKTABLO ORDER BY YIL DESC")
BAYI_SQL(SqlOncekiKod, "SELECT ONCEKI_KOD FROM TB_STOKSABIT WHERE STOK_KODU = :STKODU")
BAYI_SQL(SqlAyniCari, "SELECT CARI_KOD FROM VW_CARI WHERE AYNICARI <> '' AND AYNICARI =:AYNICARI")
BAYI_SQL(SqlGetStokHareket, "EXEC ap_GetStokHareket :STOKKODU,:SUBEKODU,:YIL,:PLASIYERKODU")
BAYI_SQL(SqlGetCariStokHareket, "EXEC ap_GetCariStokHareket :STOKKODU,:CARIKOD,:YIL,:PLASIYERKODU")

// Ready-made product lists.
BAYI_SQL(SqlBugunGiren, "EXEC ap_BUGUNGIREN :CARIKOD,:ILK,:SON")
BAYI_SQL(SqlCokSatan, "EXEC ap_CokSatan :CARIKOD")
BAYI_SQL(SqlHareketsizStok, "EXEC ap_HareketsizStok :CARIKOD,:DAY")
BAYI_SQL(SqlFiyatiDegisen, "EXEC ap_FiyatiDegisen :CARIKOD,:DAY")
BAYI_SQL_T(SqlKritikStok, "EXEC ap_KritikStok", 90)
BAYI_SQL(SqlKatalogListesi, "EXEC ap_KatalogListesi")
BAYI_SQL(SqlTedarikciListesi, "SELECT MARKA FROM VW_LISTE where ISNULL(MARKA,'')<>'' GROUP BY MARKA order by MARKA")
