#pragma once

#include "db/SqlStatement.h"

// Statements of order placement and the approval queue.

// Must the customer pay by virtual POS before ordering? Column 0: yes/no, column 1: amount.
BAYI_SQL(SqlOdemeyeYonlendir, "EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI")

// The waiting order made from the ticked basket lines.
BAYI_SQL(SqlSiparisKaydetDepo,
    "EXEC ap_SiparisKaydetDepo :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU,:SIPARISNOT,\n"
    ":SEVKTIPI,:SEVKFIRMA,:GONDERENID,:NAKLIYE,:SUBEKODU,:DEPOKODU")

// Shipping methods of the customer (first row: "no choice").
BAYI_SQL(SqlCariSepetSevkTipiGetir, "EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP")

// The approval queue; KILIT "H" leaves locked orders out, NULL lists all.
BAYI_SQL(SqlBekleyenSiparis, "EXEC ap_BekleyenSiparis :KILIT")

// A failed transfer goes back to waiting.
BAYI_SQL(SqlSiparisTekrarDene, "UPDATE TB_SIPARIS  SET ONAYLANMIS = 'H' WHERE SIPARIS_NO=:SIPARIS_NO")

// Name of the payment-request procedure object.
inline constexpr char16_t kOdemeIstekKaydet[] = u"ap_OdemeIstekKaydet";
