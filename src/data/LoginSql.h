#pragma once

#include "db/SqlStatement.h"

// Statements of the login and the dealer permissions.

BAYI_SQL(SqlLoginKontrol,
    "EXEC ap_LoginKontrol :GIRISKODU,:PASS,:TERMINALNO,:ISPLASIYER,:ISKONTROL,:HDDID,:CPUID,:PRODUCTID")
BAYI_SQL(SqlCariYetkiGetir, "EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO")
