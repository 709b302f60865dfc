-- Embedded server schema, step 2: summary of every product for the catalogue
-- search.
--
-- TB_STOKOZET holds, per product (TB_STOKSABIT.STOK_ID):
--   BAKIYE0..2, ASGARI0..2, MALKABUL0..2, YOLDAKI0..2
--             balance, critical level, goods receipt and on-the-way quantities
--             of warehouses 0, 1 and 2 (TB_STOKDEPO);
--   BAKIYE, ASGARI, MALKABUL, YOLDAKI, GIRIS_MIK, CIKIS_MIK
--             the same summed over all warehouses, with the quantities in / out;
--   TEDARIKCI_MIKTAR  supplier stock (TB_TEDARIKCISTOK);
--   RESIM, TAMAMLAYICI, KAMPANYA
--             1 when the product has a picture (TBLEVRAK), is in a complementary
--             group (tb_tamamlayici_urundetay) or is named by a campaign
--             (TB_KAMPANYADETAY, running or not).
-- TB_MUADILOZET holds, per equivalence group (TB_STOKSABIT.MUADILID <> 0), its
-- number of members (UYE) and of members with a positive total balance (STOKLU).
-- A search reads these with one row-id look-up instead of several look-ups by
-- stock code per product. Triggers on those tables keep it current; they and
-- the first fill come with the step's indexes, so a bulk loader fills it once
-- after its rows are in.

CREATE TABLE TB_STOKOZET (
    STOK_ID          INTEGER PRIMARY KEY,
    BAKIYE0          REAL NOT NULL DEFAULT 0,
    ASGARI0          REAL NOT NULL DEFAULT 0,
    MALKABUL0        REAL NOT NULL DEFAULT 0,
    YOLDAKI0         REAL NOT NULL DEFAULT 0,
    BAKIYE1          REAL NOT NULL DEFAULT 0,
    ASGARI1          REAL NOT NULL DEFAULT 0,
    MALKABUL1        REAL NOT NULL DEFAULT 0,
    YOLDAKI1         REAL NOT NULL DEFAULT 0,
    BAKIYE2          REAL NOT NULL DEFAULT 0,
    ASGARI2          REAL NOT NULL DEFAULT 0,
    MALKABUL2        REAL NOT NULL DEFAULT 0,
    YOLDAKI2         REAL NOT NULL DEFAULT 0,
    BAKIYE           REAL NOT NULL DEFAULT 0,
    ASGARI           REAL NOT NULL DEFAULT 0,
    MALKABUL         REAL NOT NULL DEFAULT 0,
    YOLDAKI          REAL NOT NULL DEFAULT 0,
    GIRIS_MIK        REAL NOT NULL DEFAULT 0,
    CIKIS_MIK        REAL NOT NULL DEFAULT 0,
    TEDARIKCI_MIKTAR REAL NOT NULL DEFAULT 0,
    RESIM            INTEGER NOT NULL DEFAULT 0,
    TAMAMLAYICI      INTEGER NOT NULL DEFAULT 0,
    KAMPANYA         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE TB_MUADILOZET (
    MUADILID         INTEGER PRIMARY KEY,
    UYE              INTEGER NOT NULL DEFAULT 0,
    STOKLU           INTEGER NOT NULL DEFAULT 0
);
