#pragma once

#include "db/SqlStatement.h"

// Statements of the catalogue search page.

BAYI_SQL(SqlMarka, "EXEC ap_Marka")
BAYI_SQL(SqlAracMarka, "EXEC ap_AracMarka")
BAYI_SQL(SqlAracModel, "EXEC ap_AracModel :MARKA")
BAYI_SQL(SqlAnaKategori, "EXEC ap_AnaKategori")
BAYI_SQL(SqlAltKategori, "EXEC ap_AltKategori :KOD")
BAYI_SQL(SqlAltKategori2, "EXEC ap_AltKategori2")

// The search in list view and in catalogue view.
BAYI_SQL_T(SqlListe,
    "EXEC ap_Liste :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,:ARACMODEL,:MUADIL,"
    ":TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER",
    120)
BAYI_SQL_T(SqlListeNew,
    "EXEC ap_ListeNew :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,:ARACMODEL,:MUADIL,"
    ":TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER",
    120)

BAYI_SQL(SqlAramaLog,
    "INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE)\n"
    "VALUES(:KULLID,:TERMINALNO,:KISIT1,:SONUC,:AKTIFSURE)")

// Per-user column settings of the result grid.
#define BAYI_GRID_VALUES_COLUMNS                                                                                       \
    "SELECT kl_baslik,kl_carpan,kl_iskcarpan,kl_resim,kl_stok_kodu,kl_stok_adi,kl_marka,kl_arac,kl_TedarikciDurum,"    \
    "kl_birim,kl_min_siparisadet,kl_stok_durumu,kl_bakiye,kl_liste_fiyati,kl_ureticikodu,kl_stoknot,kl_isk1,kl_isk2,"  \
    "kl_isk3,kl_isk4,kl_isk5,kl_isk6,kl_isk7,kl_net_maliyet,kl_kdv_dahil_net_maliyet,kl_sizin_fiyatiniz,kl_isk_fiat,"  \
    "kl_muadil,kl_tamamlayici,kl_kampanya_fiyati,kl_rafkodu,kl_kampanya,kl_dovizfiat,kl_doviztipi,KL_KOLIADEDI "
BAYI_SQL(SqlGridValuesCari, BAYI_GRID_VALUES_COLUMNS "from tb_carisabit where cari_kod=:KOD")
BAYI_SQL(SqlGridValuesPlasiyer, BAYI_GRID_VALUES_COLUMNS "from tb_plasiyer where plasiyer_giris_kodu=:KOD")
#undef BAYI_GRID_VALUES_COLUMNS

// Column layout dialog.
BAYI_SQL(SqlKolonAyarCari, "select * from tb_carisabit where cari_kod=:kodu")
BAYI_SQL(SqlKolonAyarPlasiyer, "select * from tb_plasiyer where plasiyer_giris_kodu=:kodu")
#define BAYI_KOLON_AYAR_SET                                                                                            \
    "SET kl_baslik = :kl_baslik, kl_carpan = :kl_carpan, kl_iskcarpan = :kl_iskcarpan, kl_resim = :kl_resim, "         \
    "kl_stok_kodu = :kl_stok_kodu, kl_stok_adi = :kl_stok_adi, kl_marka = :kl_marka, kl_arac = :kl_arac, "             \
    "kl_birim = :kl_birim, kl_min_siparisadet = :kl_min_siparisadet, kl_stok_durumu = :kl_stok_durumu, "               \
    "kl_bakiye = :kl_bakiye, kl_liste_fiyati = :kl_liste_fiyati, kl_kampanya_fiyati = :kl_kampanya_fiyati, "           \
    "kl_isk1 = :kl_isk1, kl_isk2 = :kl_isk2, kl_isk3 = :kl_isk3, kl_isk4 = :kl_isk4, kl_isk5 = :kl_isk5, "             \
    "kl_isk6 = :kl_isk6, kl_isk7 = :kl_isk7, kl_ureticikodu = :kl_ureticikodu, kl_net_maliyet = :kl_net_maliyet, "     \
    "kl_kdv_dahil_net_maliyet = :kl_kdv_dahil_net_maliyet, kl_sizin_fiyatiniz = :kl_sizin_fiyatiniz, "                 \
    "kl_isk_fiat = :kl_isk_fiat, kl_muadil = :kl_muadil, kl_tamamlayici = :kl_tamamlayici, kl_rafkodu = :kl_rafkodu, " \
    "kl_kampanya = :kl_kampanya, kl_dovizfiat = :kl_dovizfiat, kl_doviztipi = :kl_doviztipi, "                         \
    "kl_stoknot = :kl_stoknot, KL_KOLIADEDI = :KL_KOLIADEDI"
BAYI_SQL(SqlKolonAyarKaydetCari, "UPDATE tb_carisabit\n" BAYI_KOLON_AYAR_SET " WHERE cari_kod=:kod")
BAYI_SQL(SqlKolonAyarKaydetPlasiyer, "UPDATE tb_plasiyer\n" BAYI_KOLON_AYAR_SET " WHERE plasiyer_giris_kodu=:kod")
#undef BAYI_KOLON_AYAR_SET

// Product detail and hints.
BAYI_SQL(SqlStokBil, "select BILGI from TBLSTOKBIL WHERE STOK_KODU=:STOKKODU")
BAYI_SQL(SqlStokOEM, "exec ap_GetStokOEM :STOKKODU")
BAYI_SQL(SqlStokNotHint, "EXEC ap_GetStokBilgi :STOKKODU")
BAYI_SQL(SqlFabrikaStokHint, "EXEC ap_TedarikciStokAciklama :STOKKODU,:PLASIYERMI")
BAYI_SQL(SqlGelenSiparisHint,
    "SELECT MAX(STHAR_TARIH),SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)\n"
    "AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='G') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> "
    "FIRMA_DOVMAL))\n"
    "AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> "
    "FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))\n"
    "AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU\n"
    "GROUP BY STOK_KODU")
BAYI_SQL(SqlMusteriSiparisHint,
    "SELECT SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)\n"
    "AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='C') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> "
    "FIRMA_DOVMAL))\n"
    "AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> "
    "FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))\n"
    "AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU\n"
    "GROUP BY STOK_KODU")

// Pictures of a product.
BAYI_SQL(SqlStokResim, "SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD")
