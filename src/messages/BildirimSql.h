#pragma once

#include "db/SqlStatement.h"

// Statements of the server messages.

BAYI_SQL(SqlGetMessage, "EXEC ap_GetMessage :PLAKODU,:CARIKOD,:TERMINALNO,:YERI")
BAYI_SQL(SqlGetMessage2, "EXEC ap_GetMessage2 :PLAKODU,:CARIKOD,:TERMINALNO")
BAYI_SQL(SqlReklamDetayEkle,
    "insert into tb_reklamdetay(reklam_id,terminal_no,musteri_id) values(:reklam_id,:terminal_no,:musteri_id)")
BAYI_SQL(SqlReklamDetayGuncelle,
    "UPDATE TB_REKLAMDETAY SET GOSTERIM_ZAMANI = GETDATE() WHERE REKLAM_ID=:REKLAM_ID AND "
    "TERMINAL_NO=:TERMINAL_NO AND MUSTERI_ID=:MUSTERI_ID")
