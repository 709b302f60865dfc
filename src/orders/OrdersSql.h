#pragma once

#include "db/SqlStatement.h"

// Statements of the order follow-up: order lists, balances, balance
// operations, the equivalents' order dialog and the watch list. Every value is
// bound as a parameter.
namespace OrdersSql {

BAYI_SQL(SqlSiparis, "EXEC ap_Siparis :CARIKOD,:ONAY")
BAYI_SQL(SqlSiparisDetay, "EXEC ap_SiparisDetay :CARIKOD,:ONAY")
BAYI_SQL(SqlMSiparisBak, "EXEC ap_MSiparisBak :CARKODS,:ILKTARIH,:SONTARIH")
BAYI_SQL(SqlPlsSiparisBakiye, "EXEC ap_PlsSiparisBakiye :PLASIYERKODU,:SUBEKODU")
BAYI_SQL(SqlSevkeHazirStok, "EXEC ap_SevkeHazirStok")
BAYI_SQL(SqlSevkEdilemeyenStok, "EXEC ap_SevkEdilemeyenStok")
BAYI_SQL(SqlSiparisToSepet, "EXEC ap_SiparisToSepet :SIPNO,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:KAYITID")

// Balance operations.
BAYI_SQL(SqlSiparisBakiyeIslemleri, "EXEC ap_SiparisBakiyeIslemleri")
BAYI_SQL(SqlBakiyeIslemInsert,
    "INSERT INTO tb_siparisbakiyeislem\n"
    "(cari_kod,islem_tarih,stok_kodu,siparis_no,kalan_miktar,islem,durum,ACIKLAMA,KAYITID,TERMINALNO)\n"
    "VALUES\n"
    "(:cari_kod,:islem_tarih,:stok_kodu,:siparis_no,:kalan_miktar,:islem,:durum,:ACIKLAMA,:KAYITID,:TERMINALNO)")
BAYI_SQL(SqlBakiyeIslemKapat,
    "UPDATE tb_siparisbakiyeislem\n"
    "   SET durum ='K'\n"
    "      ,kapatan_kullanici = :kapatan_kullanici\n"
    "      ,kapatma_tarihi    = GETDATE()\n"
    " WHERE inc_key_no=:inc_key_no")
BAYI_SQL(SqlStokMusteriSiparis, "EXEC ap_StokMusteriSiparis :STOKKODU,:SUBEKODU")

// The equivalents' order dialog and the watch list write the basket with its
// own insert and update.
BAYI_SQL(SqlMuadilStok, "EXEC ap_MuadilStok :CARIKOD,:MUADILID,:ISPLASIYER")
BAYI_SQL(SqlSepetSatiri,
    "SELECT inckeyno,miktar,kayit_id,cep_isk,sp_not,OZELFIYAT from tb_sepet where stok_kodu=:stok_kodu\n"
    "and cari_kodu=:cari_kodu")
BAYI_SQL(SqlSepetSatirEkle,
    "insert into tb_sepet\n"
    "(cari_kodu,stok_kodu,miktar,plasiyermi,plasiyer_kodu,terminal_no,cep_isk,kayit_id,sp_not,OZELFIYAT)\n"
    "values\n"
    "(:cari_kodu,:stok_kodu,:miktar,:plasiyermi,:plasiyer_kodu,:terminal_no,:cep_isk,:kayit_id,:sp_not,:OZELFIYAT)")
BAYI_SQL(SqlSepetSatirGuncelle,
    "update tb_sepet set\n"
    "miktar=:miktar,cep_isk=:cep_isk,plasiyermi=:plasiyermi,plasiyer_kodu=:plasiyer_kodu,terminal_no=:terminal_no,"
    "kayit_id=:kayit_id,sp_not =:sp_not,OZELFIYAT =:OZELFIYAT\n"
    "where inckeyno =:inckeyno")

// Watch list.
BAYI_SQL(SqlTakipListesi, "EXEC ap_TakipListesi :CARIKOD")
BAYI_SQL(SqlTakipListesiTum, "EXEC ap_TakipListesiTum :PLASIYERKODU")
BAYI_SQL(SqlTakipVarMi, "SELECT STOK_KODU FROM TB_STOKTAKIPLISTESI WHERE CARI_KODU=:CARIKODU AND STOK_KODU=:STOKKODU")
BAYI_SQL(SqlTakipEkle,
    "INSERT INTO tb_stoktakiplistesi\n"
    "(CARI_KODU,STOK_KODU,MIKTAR)\n"
    "VALUES\n"
    "(:CARI_KODU,:STOK_KODU,:MIKTAR)")
BAYI_SQL(SqlTakipSil, "DELETE FROM tb_stoktakiplistesi where INCKEYNO=:KEY")
BAYI_SQL(SqlTakipKontrol,
    "select inckeyno,vw_liste.stok_kodu,stok_adi,miktar,stok_durum,onay,MARKA,URETICI_KODU from "
    "tb_stoktakiplistesi,vw_liste where tb_stoktakiplistesi.stok_kodu=vw_liste.stok_kodu \n"
    "  and cari_kodu=:cari_kodu and stok_durum  IN ('1VAR','2KRT')")
// A tick of the arrived-items list, written back as the user changes it.
BAYI_SQL(SqlTakipOnay, "update tb_stoktakiplistesi set onay=:onay where INCKEYNO=:KEY")

} // namespace OrdersSql
