#pragma once

#include "db/SqlStatement.h"

// Statements of the session set-up and the version poll.

BAYI_SQL(SqlAyniCariSayisi, "select count(*) from VW_CARI where AYNICARI <> '' AND AYNICARI =:AYNIKOD")
BAYI_SQL(
    SqlProgramAktif, "SELECT PROGRAMMUSTERI_ISPASSIVE,PROGRAMPLASIYER_ISPASSIVE,PROGRAMPASSIVE_MESSAGE FROM TB_AYARLAR")
BAYI_SQL(SqlDovizDeger, "SELECT DOVIZ_DEGER FROM TB_DOVIZ WHERE DOVIZ_ID = :DOVIZ_ID")
BAYI_SQL(SqlVersiyon, "select VERSIYON from tb_ayarlar")
