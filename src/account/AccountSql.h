#pragma once

#include "db/SqlStatement.h"

// Statements of the customer account pages.

BAYI_SQL_T(SqlOncekiSeneCariHareket, "EXEC ap_OncekiSeneCariHareket :CARIKOD", 90)
BAYI_SQL_T(SqlOncekiSeneCariToplam, "EXEC ap_OncekiSeneCariToplam :CARIKOD", 90)
BAYI_SQL(SqlCekSenet, "EXEC ap_CekSenet :CARIKOD")
BAYI_SQL(SqlBankaBilgileri, "EXEC ap_BankaBilgileri")
BAYI_SQL(SqlPuan, "EXEC ap_Puan :CARIKOD")
BAYI_SQL_T(SqlBolgeYaslandirmaListesi, "EXEC ap_BolgeYaslandirmaListesi :PLASIYERKODU", 90)
BAYI_SQL(SqlVadeKontrolSistemi, "EXEC ap_VadeKontrolSistemi :CARIKOD,:VADE")

// The dealer's account password, one column per terminal.
BAYI_SQL(SqlNetsisSifre,
    "SELECT sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,sifre11,sifre12 from\n"
    " tb_carisabit WHERE tb_carisabit.cari_kod=:cari_kod")

// The customer's representative.
BAYI_SQL(SqlTemsilci, "SELECT * FROM TB_PLSKAYIT WHERE KOD=:KOD")

// The quick customer panel; filters and the salesman's restriction lines follow.
BAYI_SQL(SqlSolPanel,
    "SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME "
    "from VW_CARIBAKIYE WHERE 1=1")
