#pragma once

#include "db/SqlStatement.h"

// Statements of the order-detail window and the transfer into the ERP.

// Order header (one row).
BAYI_SQL(SqlSiparisDetayBaslik,
    "select CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,"
    "siparis_no,cari_kodu,cari_isim,tarih,plasiyermi,tb_siparis.plasiyer_kodu,muhasebe_onay,tb_siparis.kosul_kodu,"
    "ISNAKLIYE,\n"
    "tb_carisabit.plasiyer_kodu as kart_plasiyer_kodu,siparis_not,brut_toplam,tb_siparis.iskonto,CARICARPAN,"
    "SUBE_KODU,DEPO_KODU,NAKLIYE_TUTAR,\n"
    "(tb_siparis.iskonto-genel_isk1t-genel_isk2t-genel_isk3t) as satir_isk,(brut_toplam-tb_siparis.iskonto) as "
    "aratoplam,\n"
    "kdv,genel_toplam,vade,genel_isk1t,genel_isk2t,genel_isk3t,genel_isk1o,genel_isk2o\n"
    ",genel_isk3o,kayit_carikodu,SEVKTIPI,SEVKFIRMA from tb_siparis,tb_carisabit where siparis_no=:siparis_no\n"
    "and tb_siparis.cari_kodu=tb_carisabit.cari_kod")

// The header's totals written back (tb_siparis columns only).
BAYI_SQL(SqlSiparisDetayBaslikYaz,
    "update tb_siparis set brut_toplam=:brut_toplam,kdv=:kdv,genel_toplam=:genel_toplam,iskonto=:iskonto,\n"
    "genel_isk1t=:genel_isk1t,genel_isk2t=:genel_isk2t,genel_isk3t=:genel_isk3t\n"
    "where siparis_no=:siparis_no")

// Lines of the order.
BAYI_SQL(SqlSiparisDetayKalem, "EXEC ap_SiparisDetayKalem :siparis_no")

// Salesmen to choose from when the salesman may be changed.
BAYI_SQL(SqlGetPlasiyer, "EXEC ap_GetPlasiyer")

// Finance box: debit and credit of the customer's ERP account.
BAYI_SQL(SqlSiparisDetayFinans,
    "SELECT case when sum(borc)>0 then sum(borc) else 0 end TBORC \n"
    ",case when sum(alacak)>0 then sum(alacak) else 0 end TALACAK \n"
    " from tblcahar where cari_kod=:cari_kod")

// Margin grade: net and purchase totals of the order.
BAYI_SQL(SqlSiparisDetayPuan,
    "select sum(netfiyat*miktar) nettoplam,sum(alis_fiat1*miktar) as alistoplam from tb_siparisdetay,tb_stoksabit "
    "where siparis_no=:siparis_no\n"
    "and tb_siparisdetay.stok_kodu=tb_stoksabit.stok_kodu")

// Totals recalculation: the line values the sums are made of.
BAYI_SQL(SqlSiparisDetayToplam,
    "select brutfiyat,miktar,kdv_orani,isk1,isk2,isk3,isk4,isk5,isk6\n"
    " from tb_siparisdetay\n"
    "WHERE cari_kodu=:cari_kodu and siparis_no=:siparis_no")

// Line editor.
BAYI_SQL(SqlSiparisDetayKalemGuncelle,
    "update  tb_siparisdetay set\n"
    "miktar=:miktar,\n"
    "ISK1 =:ISK1,\n"
    "ISK2 =:ISK2,\n"
    "ISK3 =:ISK3,\n"
    "ISK4 =:ISK4,\n"
    "ISK5 =:ISK5,\n"
    "ISK6 =:ISK6\n"
    "where\n"
    "inckeyno =:inckeyno")

BAYI_SQL(SqlSiparisDetayKalemSil, "DELETE FROM tb_siparisdetay where inckeyno=:inckeyno")

BAYI_SQL(
    SqlSiparisMuhasebeOnay, "update tb_siparis set muhasebe_onay='E',onaylayan=:onaylayan where siparis_no=:siparis_no")

BAYI_SQL(SqlSiparisSil,
    "update tb_siparis set onaylanmis='S',ONAYLAYAN =:ONAYLAYAN,ONAY_TARIH =GETDATE() where siparis_no=:siparis_no")

// Is the order still waiting?
BAYI_SQL(SqlSiparisBekliyor, "select siparis_no from tb_siparis where onaylanmis='H' and siparis_no=:siparis_no")

// Claims a waiting order for its transfer, inside the transfer's transaction:
// touches the row only while it still waits and nobody has locked it, and
// locks it until the end, so that of two staff members transferring at once
// only one gets the row, and an order locked after its window opened stays.
BAYI_SQL(SqlSiparisAktarimSahiplen,
    "update tb_siparis set onaylanmis='H' where siparis_no=:siparis_no and onaylanmis='H'"
    " and isnull(kilitli,'H')='H'")

// The order after its transfer into the ERP (qrySiparisUpdate).
BAYI_SQL(SqlSiparisAktarildi,
    "UPDATE \n"
    "tb_siparis \n"
    "SET \n"
    "siparis_yanit = :siparis_yanit,\n"
    "onaylanmis = :onaylanmis,\n"
    "onay_tarih = GETDATE(),\n"
    "aktaran = :aktaran,\n"
    "entegre = :entegre,\n"
    "entegre_no = :entegre_no\n"
    "WHERE \n"
    "siparis_no = :siparis_no")

// Lock state of an order before its window opens.
BAYI_SQL(SqlSiparisKilit, "select kilitli from tb_siparis where siparis_no=:siparis_no")
