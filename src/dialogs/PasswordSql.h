/*
 * Declares the SQL for changing a password. One select reads a dealer account's twelve
 * per-terminal password columns, and twelve updates each write one of them. A select and update
 * pair reads and writes a salesman's password by login code. CariSifreKolonu and CariSifreYaz turn
 * a terminal number into the matching column name and update statement. Both look the number up in
 * fixed arrays and return null for any number outside 1..12.
 */
#pragma once

#include "db/SqlStatement.h"

// Statements of the password change. Every value is a bound parameter; the
// dealer's per-terminal column is chosen from the fixed list below by the
// terminal number, never built from text.

BAYI_SQL(SqlCariSifreOku,
    "select sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,sifre11,sifre12 "
    "from tb_carisabit where cari_kod=:cari_kod")

BAYI_SQL(SqlCariSifre1Yaz, "update tb_carisabit set sifre1=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre2Yaz, "update tb_carisabit set sifre2=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre3Yaz, "update tb_carisabit set sifre3=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre4Yaz, "update tb_carisabit set sifre4=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre5Yaz, "update tb_carisabit set sifre5=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre6Yaz, "update tb_carisabit set sifre6=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre7Yaz, "update tb_carisabit set sifre7=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre8Yaz, "update tb_carisabit set sifre8=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre9Yaz, "update tb_carisabit set sifre9=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre10Yaz, "update tb_carisabit set sifre10=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre11Yaz, "update tb_carisabit set sifre11=:sifre where cari_kod=:cari_kod")
BAYI_SQL(SqlCariSifre12Yaz, "update tb_carisabit set sifre12=:sifre where cari_kod=:cari_kod")

BAYI_SQL(SqlPlasiyerSifreOku, "select sifre from tb_plasiyer where plasiyer_giris_kodu=:kodu")
BAYI_SQL(SqlPlasiyerSifreYaz, "update tb_plasiyer set sifre=:sifre where plasiyer_giris_kodu=:kodu")

// Password column and update statement of a dealer terminal; null outside 1..12.
inline const char *CariSifreKolonu(int terminal)
{
    static const char *const names[] = {"sifre1", "sifre2", "sifre3", "sifre4", "sifre5", "sifre6", "sifre7", "sifre8",
        "sifre9", "sifre10", "sifre11", "sifre12"};
    // Terminal 3 gives names[2], "sifre3". Terminal 0 or 13 gives null, so callers must check the
    // result before using it.
    return terminal >= 1 && terminal <= 12 ? names[terminal - 1] : nullptr;
}

inline const SqlStatement *CariSifreYaz(int terminal)
{
    // Entry i must be the update of column sifre(i+1), in the same order as the names in
    // CariSifreKolonu. If the two arrays drift apart, a terminal's password is written into
    // another terminal's column.
    static const SqlStatement *const statements[] = {&SqlCariSifre1Yaz, &SqlCariSifre2Yaz, &SqlCariSifre3Yaz,
        &SqlCariSifre4Yaz, &SqlCariSifre5Yaz, &SqlCariSifre6Yaz, &SqlCariSifre7Yaz, &SqlCariSifre8Yaz,
        &SqlCariSifre9Yaz, &SqlCariSifre10Yaz, &SqlCariSifre11Yaz, &SqlCariSifre12Yaz};
    // The bounds test is the same as in CariSifreKolonu, so both functions accept and reject
    // exactly the same terminal numbers.
    return terminal >= 1 && terminal <= 12 ? statements[terminal - 1] : nullptr;
}
