#pragma once

#include "db/SqlStatement.h"

// Statements of the basket: adding, changing, ticking, deleting and moving lines.
// Every value is bound as a parameter.
namespace BasketSql {

// Shared insert of a basket line (also used by the watch list and the equivalents' order dialog).
BAYI_SQL(SqlSepetInsert,
    "insert into tb_sepet\n"
    "(cari_kodu,stok_kodu,miktar,plasiyermi,plasiyer_kodu,terminal_no,cep_isk,kayit_id,sp_not,OZELFIYAT)\n"
    "values\n"
    "(:cari_kodu,:stok_kodu,:miktar,:plasiyermi,:plasiyer_kodu,:terminal_no,:cep_isk,:kayit_id,:sp_not,:OZELFIYAT)")

BAYI_SQL(SqlSepetUpdate,
    "update tb_sepet set\n"
    "miktar=:miktar,cep_isk=:cep_isk,plasiyermi=:plasiyermi,plasiyer_kodu=:plasiyer_kodu,terminal_no=:terminal_no,"
    "kayit_id=:kayit_id,sp_not =:sp_not,OZELFIYAT =:OZELFIYAT\n"
    "where inckeyno =:inckeyno")

// The customer's line of a stock (one per customer and stock).
BAYI_SQL(SqlSepetKotrol,
    "SELECT inckeyno,miktar,cep_isk,kayit_id,sp_not,OZELFIYAT from tb_sepet where stok_kodu=:stok_kodu\n"
    "and cari_kodu=:cari_kodu")

BAYI_SQL(SqlBekleyenSiparisMiktar, "EXEC ap_BekleyenSiparisMiktar :STOKKODU,:CARIKODU")

BAYI_SQL(SqlStokBilgiGetir, "EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD")

// Cancellation record of an order balance put into the basket.
BAYI_SQL(SqlSiparisBakiyeIslemInsert,
    "INSERT INTO tb_siparisbakiyeislem\n"
    "(cari_kod,islem_tarih,stok_kodu,siparis_no,kalan_miktar,islem,durum,ACIKLAMA,KAYITID,TERMINALNO)\n"
    "VALUES\n"
    "(:cari_kod,:islem_tarih,:stok_kodu,:siparis_no,:kalan_miktar,:islem,:durum,:ACIKLAMA,:KAYITID,:TERMINALNO)")

// The tick of one line, posted from the basket grid.
BAYI_SQL(SqlSepetOnayPost, "update tb_sepet set sp_onay=:sp_onay where inckeyno=:inckeyno")

// Tick / untick all: whole basket of the customer, or the user's own part.
BAYI_SQL(SqlSepetOnayTumu, "update tb_sepet set sp_onay=:onay where cari_kodu=:cari_kodu")
BAYI_SQL(SqlSepetOnayKullanici,
    "update tb_sepet set sp_onay=:onay where cari_kodu=:cari_kodu\n"
    "and plasiyermi=:plasiyermi and plasiyer_kodu=:plasiyer_kodu and terminal_no=:terminal_no")

BAYI_SQL(SqlSepetDelete, "EXEC ap_SepetDelete :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU")
BAYI_SQL(SqlSepetDeleteID, "EXEC ap_SepetDeleteID :KEY")

// Target customer of a move.
BAYI_SQL(SqlHedefCari, "SELECT CARI_KOD,CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD=:CARIKOD")
BAYI_SQL(SqlHedefCariPlasiyer,
    "SELECT CARI_KOD,CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD=:CARIKOD\n"
    "AND PLASIYER_KODU =:PLASIYERKODU")

BAYI_SQL(SqlSepetCariDegisim, "EXEC ap_SepetCariDegisim :EskiCariKod,:YeniCariKod,:PLASIYERKODU,:TumSepet")

} // namespace BasketSql

// The basket procedure object and its command time-out.
inline constexpr char kApSepet[] = "ap_Sepet";
inline constexpr int kApSepetTimeout = 90;
