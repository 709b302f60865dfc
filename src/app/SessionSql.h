#pragma once

#include "db/SqlStatement.h"

// Statements of the session user and the server settings.

BAYI_SQL(SqlMusteriYukle, "select * from VW_CARI where cari_kod=:cari_kod")
BAYI_SQL(SqlAyarlar, "select * from tb_ayarlar")
BAYI_SQL(SqlSubeler, "SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_SUBELER")
BAYI_SQL(SqlAyarlarSube, "SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_AYARLAR")
