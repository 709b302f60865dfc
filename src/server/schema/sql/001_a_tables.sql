-- Embedded server schema, step 1: tables.
--
-- Conventions
--   * Every text column is COLLATE NOCASE_TR (case-insensitive with Turkish
--     letters, trailing blanks ignored); the collation is registered on every
--     connection before the schema is used.
--   * Date and date-time columns are declared DATETIME and hold TEXT
--     'YYYY-MM-DD HH:MM:SS' (local time); dates without time hold 00:00:00.
--   * Flags the client reads as "E"/"H" are TEXT; bit flags are INTEGER 0/1.
--   * Amounts and rates are REAL, percentages in per cent (20 = %20) unless a
--     column comment says otherwise.
--   * Some tables must NOT have certain columns because client statements join
--     them and name those columns unqualified; such rules are noted per table.
--
-- Stock locations: warehouse (DEPO_KODU) 0 is the central warehouse, 1..3 are
-- branch/outside warehouses (TB_DEPO). Search results map stok_bakiye /
-- stok_durum to warehouse 0, stok_bakiye1 / stok_durum1 to 1, stok_bakiye2 /
-- stok_durum2 to 2 and stok_bakiye3 to the total (see VW_STOKDEPO_DURUM for
-- the status rule).

------------------------------------------------------------------------------
-- Server settings: exactly one row (read with select *; every column counts).
------------------------------------------------------------------------------
CREATE TABLE tb_ayarlar (
    AYAR_ID                         INTEGER PRIMARY KEY CHECK (AYAR_ID = 1),
    teccat_adres                    TEXT COLLATE NOCASE_TR,
    ISKATALOG                       INTEGER NOT NULL DEFAULT 0,
    KATALOG_NAME                    TEXT COLLATE NOCASE_TR,
    VTSUNUCU_ADRES                  TEXT COLLATE NOCASE_TR,
    VTSUNUCU_USER                   TEXT COLLATE NOCASE_TR,
    VTSUNUCU_PASSWORD               TEXT COLLATE NOCASE_TR,  -- program's own base64 variant
    vtsunucu_dbase                  TEXT COLLATE NOCASE_TR,  -- ERP company (NetOpenX company, dbNetsis catalog)
    WEBADRESI                       TEXT COLLATE NOCASE_TR,
    SERINO                          TEXT COLLATE NOCASE_TR,  -- document series letter
    VERSIYON                        TEXT COLLATE NOCASE_TR,
    YAZIHIZI                        INTEGER NOT NULL DEFAULT 0,
    ISK1NAME                        TEXT COLLATE NOCASE_TR,
    ISK2NAME                        TEXT COLLATE NOCASE_TR,
    ISK3NAME                        TEXT COLLATE NOCASE_TR,
    ISK4NAME                        TEXT COLLATE NOCASE_TR,
    ISK5NAME                        TEXT COLLATE NOCASE_TR,
    ISK6NAME                        TEXT COLLATE NOCASE_TR,
    ISK7NAME                        TEXT COLLATE NOCASE_TR,
    KMPISKONTOSU                    TEXT COLLATE NOCASE_TR,
    CEPISKNAME                      TEXT COLLATE NOCASE_TR,
    DOVIZ_ISVISIBLE                 INTEGER NOT NULL DEFAULT 0,
    HDOKUM_ISPASSWORD               INTEGER NOT NULL DEFAULT 0,
    ISIRSALIYE                      INTEGER NOT NULL DEFAULT 0,
    FATURA_KILIT                    INTEGER NOT NULL DEFAULT 0,
    ISSEPETSORGU                    INTEGER NOT NULL DEFAULT 0,
    ISPRINTCHECK                    INTEGER NOT NULL DEFAULT 0,
    FATURA_MESAJ                    TEXT COLLATE NOCASE_TR,
    TUM_KILIT                       INTEGER NOT NULL DEFAULT 0,
    TUM_MESAJ                       TEXT COLLATE NOCASE_TR,
    PRG_BASLIK                      TEXT COLLATE NOCASE_TR,
    ISMINSIPARIS                    INTEGER NOT NULL DEFAULT 0,
    ISPLSCHANGE                     INTEGER NOT NULL DEFAULT 0,
    IS_SIPARISLIMIT                 INTEGER NOT NULL DEFAULT 0,
    IS_KARGOLIMIT                   INTEGER NOT NULL DEFAULT 0,
    SIPARIS_LIMITMESAJ              TEXT COLLATE NOCASE_TR,
    KARGO_LIMITMESAJ                TEXT COLLATE NOCASE_TR,
    SIPARIS_LIMITTUTAR              REAL NOT NULL DEFAULT 0,
    KARGO_LIMITTUTAR                REAL NOT NULL DEFAULT 0,
    YASLANDIRMA                     INTEGER NOT NULL DEFAULT 0,
    IRSALIYE_OZELDIZAYN             INTEGER NOT NULL DEFAULT 0,
    KDVDAHIL                        INTEGER NOT NULL DEFAULT 0,
    ISSIPARISBAKIYE                 INTEGER NOT NULL DEFAULT 0,
    WEBOEM                          INTEGER NOT NULL DEFAULT 0,
    BANNER_SURE                     INTEGER NOT NULL DEFAULT 5,
    BANNER_TEKRAR                   INTEGER NOT NULL DEFAULT 100,
    YAZI_TEKRAR                     INTEGER NOT NULL DEFAULT 3,
    VADE_UYARI                      INTEGER NOT NULL DEFAULT 0,
    VADE_ALTLIMIT                   REAL NOT NULL DEFAULT 0,
    VADE_GECMISGUN                  INTEGER NOT NULL DEFAULT 0,
    VADE_MESAJ                      TEXT COLLATE NOCASE_TR,
    ISBAKIYETAKIBI                  INTEGER NOT NULL DEFAULT 0,
    ISKALEMNOT                      INTEGER NOT NULL DEFAULT 0,
    COKLUCARI                       INTEGER NOT NULL DEFAULT 0,
    PROJE_KODU                      TEXT COLLATE NOCASE_TR,
    IS_PROJE                        INTEGER NOT NULL DEFAULT 0,
    AKTARIM_TIPI                    TEXT COLLATE NOCASE_TR,
    DEK_SERINO                      TEXT COLLATE NOCASE_TR,
    IS_AKTARIM                      INTEGER NOT NULL DEFAULT 0,
    MUADILVARYOK                    INTEGER NOT NULL DEFAULT 0,
    EKRAN_KARARTMA                  INTEGER NOT NULL DEFAULT 0,
    MUADIL_AYRIEKRAN                INTEGER NOT NULL DEFAULT 0,
    PRG_BILGI                       TEXT COLLATE NOCASE_TR,
    IS_COKLUSUBE                    INTEGER NOT NULL DEFAULT 0,
    PUAN_AKTIF                      INTEGER NOT NULL DEFAULT 0,
    PUAN_URUN                       INTEGER NOT NULL DEFAULT 0,
    MUADILCOKLUEKLEME               INTEGER NOT NULL DEFAULT 0,
    SIPARIS_DEGISIM                 INTEGER NOT NULL DEFAULT 0,
    SIPARIS_ISKONTODEGISTIREMESIN   INTEGER NOT NULL DEFAULT 0,
    SANALPOS_EXTERNAL               INTEGER NOT NULL DEFAULT 0,
    IADE_AKTIF                      INTEGER NOT NULL DEFAULT 0,
    CEKSENET_BUGUN_UYARI            INTEGER NOT NULL DEFAULT 0,
    IADEURL                         TEXT COLLATE NOCASE_TR,
    EBELGE_ADRES                    TEXT COLLATE NOCASE_TR,  -- e-document viewer site (optional column)
    FIRMA_ADRES                     TEXT COLLATE NOCASE_TR,  -- distributor's address on receipts (optional column)
    FIRMA_TEL                       TEXT COLLATE NOCASE_TR,  -- distributor's telephone on receipts (optional column)
    SEPET_HIZLICARI                 INTEGER NOT NULL DEFAULT 0,
    KATALOG_GORUNUM                 INTEGER NOT NULL DEFAULT 0,
    RENK1                           INTEGER,                 -- colour (0xRRGGBB) or NULL
    RENK2                           INTEGER,
    SANALPOS_ISACTIVE               INTEGER NOT NULL DEFAULT 0,
    SANALPOS_WEB_ADRESYENI          TEXT COLLATE NOCASE_TR,
    SERIOTOGELSIN                   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    MUHASEBEONAY                    TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    YASLANDIRMACIKSIN               TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    MUSTERIISIM                     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    YURUYENYAZI                     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    POS_IMAGE                       BLOB,                    -- PNG or NULL
    ALTBANNER                       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    FIYATSEKMESI                    TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    MUADILGELSIN                    TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    SIPARIS_UYARISI                 TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    USTBANNER                       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    SUBE_KODU                       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '0',  -- one digit
    DEPO_KODU                       INTEGER NOT NULL DEFAULT 0,
    SUBE_ADI                        TEXT COLLATE NOCASE_TR,
    PROGRAMMUSTERI_ISPASSIVE        INTEGER NOT NULL DEFAULT 0,
    PROGRAMPLASIYER_ISPASSIVE       INTEGER NOT NULL DEFAULT 0,
    PROGRAMPASSIVE_MESSAGE          TEXT COLLATE NOCASE_TR
);

-- Branches / shipping locations (several rows per SUBE_KODU possible).
CREATE TABLE TB_SUBELER (
    SUBE_KODU   TEXT COLLATE NOCASE_TR NOT NULL CHECK (length(SUBE_KODU) = 1),
    DEPO_KODU   INTEGER NOT NULL,
    SUBE_ADI    TEXT COLLATE NOCASE_TR NOT NULL,
    PRIMARY KEY (SUBE_KODU, DEPO_KODU)
);

-- Warehouses.
CREATE TABLE TB_DEPO (
    DEPO_KODU   INTEGER PRIMARY KEY,
    DEPO_ADI    TEXT COLLATE NOCASE_TR NOT NULL,
    SUBE_KODU   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '0',
    IL          TEXT COLLATE NOCASE_TR
);

-- Currency rates: 1 dollar, 2 euro.
CREATE TABLE TB_DOVIZ (
    DOVIZ_ID    INTEGER PRIMARY KEY,
    DOVIZ_ADI   TEXT COLLATE NOCASE_TR NOT NULL,   -- "USD", "EUR"
    ACIKLAMA    TEXT COLLATE NOCASE_TR,            -- "Amerikan Doları"
    DOVIZ_DEGER REAL NOT NULL DEFAULT 0,
    TARIH       DATETIME
);

-- Accounting years (ERP company database of each year).
CREATE TABLE TB_STOKTABLO (
    SIRKET      TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    YIL         INTEGER NOT NULL
);

------------------------------------------------------------------------------
-- Product catalogue
------------------------------------------------------------------------------

-- Supplier brands (the "Marka" of a product).
CREATE TABLE TB_MARKA (
    MARKA       TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    ACIKLAMA    TEXT COLLATE NOCASE_TR,
    ULKE        TEXT COLLATE NOCASE_TR,
    SIRA        INTEGER NOT NULL DEFAULT 0,
    AKTIF       INTEGER NOT NULL DEFAULT 1
);

-- Main product groups (ap_AnaKategori) and sub-groups (ap_AltKategori: codes
-- begin with the main group's code, e.g. "03" -> "03.02").
CREATE TABLE TB_STOKGRUP (
    GRUP_KODU   TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    GRUP_ADI    TEXT COLLATE NOCASE_TR NOT NULL,
    SIRA        INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE TB_STOKALTGRUP (
    ALTGRUP_KODU    TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    GRUP_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    ALTGRUP_ADI     TEXT COLLATE NOCASE_TR NOT NULL,
    SIRA            INTEGER NOT NULL DEFAULT 0
);

-- Vehicle makes and models; products link to models through TB_STOKARAC.
CREATE TABLE TB_ARACMARKA (
    ARAC_MARKA  TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    SIRA        INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE TB_ARACMODEL (
    MODEL_ID    INTEGER PRIMARY KEY,
    ARAC_MARKA  TEXT COLLATE NOCASE_TR NOT NULL,
    ARAC_MODEL  TEXT COLLATE NOCASE_TR NOT NULL,
    KASA        TEXT COLLATE NOCASE_TR,            -- body / generation, e.g. "III"
    MOTOR       TEXT COLLATE NOCASE_TR,            -- e.g. "1.5 DCI"
    YIL_BAS     INTEGER,
    YIL_BIT     INTEGER
);

-- Product master.
-- Must NOT have: miktar, netfiyat, siparis_no (joined with tb_siparisdetay),
-- tamamlayici_id (joined with tb_tamamlayici_urundetay).
-- Price/discount fields the search and basket procedures compute from:
--   LISTE_FIAT (list price, TL, without VAT), KDV_ORANI, DOV_FIAT + DOV_TIPI
--   (foreign-currency price, TB_DOVIZ id; 0 = TL), MARKA + GRUP_KODU (discount
--   conditions, TB_KOSULDETAY), ISK_KISIT (highest extra discount %),
--   BR1_PAYDA (minimum order quantity; order quantity is a multiple of it),
--   BR2_PAYDA (pieces per box).
-- Stock status: TEMIN_TIPI 'S' stocked item, 'A' price/stock on request
--   ("Arayınız", 3ARA), 'U' supplied only on order ("Sipariş İle", 4SU).
CREATE TABLE TB_STOKSABIT (
    STOK_ID         INTEGER PRIMARY KEY,           -- row id of the search index TB_STOKARAMA
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL UNIQUE,
    STOK_ADI        TEXT COLLATE NOCASE_TR NOT NULL,
    URETICI_KODU    TEXT COLLATE NOCASE_TR,        -- manufacturer ("orjinal") code
    MARKA           TEXT COLLATE NOCASE_TR,        -- supplier brand (TB_MARKA)
    GRUP_KODU       TEXT COLLATE NOCASE_TR,        -- main group (TB_STOKGRUP)
    KOD_1           TEXT COLLATE NOCASE_TR,        -- sub-group (TB_STOKALTGRUP)
    KOD_2           TEXT COLLATE NOCASE_TR,        -- quality line: "OES", "MUADIL", "ORJINAL"
    KOD_3           TEXT COLLATE NOCASE_TR,        -- country of origin code
    KOD_4           TEXT COLLATE NOCASE_TR,
    KOD_5           TEXT COLLATE NOCASE_TR,
    KULL1S          TEXT COLLATE NOCASE_TR,        -- shelf code (raf kodu)
    KULL2S          TEXT COLLATE NOCASE_TR,
    KULL3S          TEXT COLLATE NOCASE_TR,
    KULL4S          TEXT COLLATE NOCASE_TR,
    KULL5S          TEXT COLLATE NOCASE_TR,
    KULL6S          TEXT COLLATE NOCASE_TR,
    KULL7S          TEXT COLLATE NOCASE_TR,
    KULL8S          TEXT COLLATE NOCASE_TR,
    ACIKLAMA        TEXT COLLATE NOCASE_TR,        -- position, e.g. "ÖN SOL"
    ACIKLAMA1       TEXT COLLATE NOCASE_TR,        -- fitment text
    ACIKLAMA2       TEXT COLLATE NOCASE_TR,        -- technical note
    ARAC_MARKA      TEXT COLLATE NOCASE_TR,        -- display text of the fitted vehicle makes
    OLCU_BR1        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'ADET',
    BR1_PAYDA       INTEGER NOT NULL DEFAULT 1,
    BR2_PAYDA       INTEGER NOT NULL DEFAULT 1,
    LISTE_FIAT      REAL NOT NULL DEFAULT 0,
    KDV_ORANI       REAL NOT NULL DEFAULT 20,
    DOV_FIAT        REAL NOT NULL DEFAULT 0,
    DOV_TIPI        INTEGER NOT NULL DEFAULT 0,
    ALIS_FIAT1      REAL NOT NULL DEFAULT 0,       -- purchase price
    ALIS_FIAT2      REAL NOT NULL DEFAULT 0,
    SATIS_FIAT1     REAL NOT NULL DEFAULT 0,
    SATIS_FIAT2     REAL NOT NULL DEFAULT 0,
    ISK_KISIT       REAL NOT NULL DEFAULT 0,
    ASGARI_STOK     REAL NOT NULL DEFAULT 0,       -- critical level (all warehouses)
    AZAMI_STOK      REAL NOT NULL DEFAULT 0,
    MUADILID        INTEGER NOT NULL DEFAULT 0,    -- equivalence group, 0 none
    ONCEKI_KOD      TEXT COLLATE NOCASE_TR,
    TEMIN_TIPI      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'S',
    YENI_URUN       INTEGER NOT NULL DEFAULT 0,
    STOKPUAN        REAL NOT NULL DEFAULT 0,       -- loyalty points per unit
    RENK1           INTEGER NOT NULL DEFAULT 0,    -- highlight style 1
    RENK2           INTEGER NOT NULL DEFAULT 0,    -- highlight style 2
    STOK_NOTU       TEXT COLLATE NOCASE_TR,        -- short note (ap_GetStokBilgi hint)
    UYARI           TEXT COLLATE NOCASE_TR,        -- question asked before adding to the basket
    WEBDE_GOSTER    INTEGER NOT NULL DEFAULT 1,
    KAYIT_TARIHI    DATETIME,
    FIYAT_TARIHI    DATETIME                       -- last list-price change
);

-- OEM numbers of a product (ap_GetStokOEM).
CREATE TABLE TB_STOKOEM (
    STOK_KODU   TEXT COLLATE NOCASE_TR NOT NULL,
    OEM_NO      TEXT COLLATE NOCASE_TR NOT NULL,
    ARAC_MARKA  TEXT COLLATE NOCASE_TR,
    PRIMARY KEY (STOK_KODU, OEM_NO)
) WITHOUT ROWID;

-- Product <-> vehicle model.
CREATE TABLE TB_STOKARAC (
    STOK_KODU   TEXT COLLATE NOCASE_TR NOT NULL,
    MODEL_ID    INTEGER NOT NULL,
    PRIMARY KEY (STOK_KODU, MODEL_ID)
) WITHOUT ROWID;

-- Stock per product and warehouse. BAKIYE = GIRIS_MIK - CIKIS_MIK;
-- YOLDAKI_MIKTAR: ordered from the supplier, on the way; MALKABUL_MIKTAR:
-- arrived, in goods receipt; ASGARI_MIKTAR: critical level of the warehouse.
CREATE TABLE TB_STOKDEPO (
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    DEPO_KODU       INTEGER NOT NULL,
    GIRIS_MIK       REAL NOT NULL DEFAULT 0,
    CIKIS_MIK       REAL NOT NULL DEFAULT 0,
    BAKIYE          REAL NOT NULL DEFAULT 0,
    ASGARI_MIKTAR   REAL NOT NULL DEFAULT 0,
    YOLDAKI_MIKTAR  REAL NOT NULL DEFAULT 0,
    MALKABUL_MIKTAR REAL NOT NULL DEFAULT 0,
    SON_GIRIS       DATETIME,
    SON_CIKIS       DATETIME,
    PRIMARY KEY (STOK_KODU, DEPO_KODU)
) WITHOUT ROWID;

-- Supplier (factory) stock of a product: TSTOKDURUM = 1 when MIKTAR > 0.
CREATE TABLE TB_TEDARIKCISTOK (
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    MIKTAR          REAL NOT NULL DEFAULT 0,
    TESLIM_GUN      INTEGER NOT NULL DEFAULT 0,    -- delivery time in days
    ACIKLAMA        TEXT COLLATE NOCASE_TR,
    GUNCELLEME      DATETIME
) WITHOUT ROWID;

-- List-price history (ap_FiyatiDegisen).
CREATE TABLE TB_FIYATDEGISIM (
    INCKEYNO        INTEGER PRIMARY KEY,
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    TARIH           DATETIME NOT NULL,
    ESKI_FIAT       REAL NOT NULL,
    YENI_FIAT       REAL NOT NULL
);

-- Complementary groups and their members.
CREATE TABLE tb_tamamlayici_urun (
    tamamlayici_id  INTEGER PRIMARY KEY,
    aciklama        TEXT COLLATE NOCASE_TR NOT NULL
);

-- Must NOT have Stok_adi (joined with tb_stoksabit).
CREATE TABLE tb_tamamlayici_urundetay (
    inckeyno        INTEGER PRIMARY KEY,
    tamamlayici_id  INTEGER NOT NULL,
    stok_kodu       TEXT COLLATE NOCASE_TR NOT NULL,
    UNIQUE (tamamlayici_id, stok_kodu)
);

-- Web catalogues (ap_KatalogListesi).
CREATE TABLE TB_KATALOG (
    INCKEYNO        INTEGER PRIMARY KEY,
    katalogisim     TEXT COLLATE NOCASE_TR NOT NULL,
    katalogadres    TEXT COLLATE NOCASE_TR NOT NULL,
    SIRA            INTEGER NOT NULL DEFAULT 0
);

------------------------------------------------------------------------------
-- Prices and discount conditions
------------------------------------------------------------------------------

-- A customer's condition code (tb_carisabit.KOSUL_KODU) gives the general
-- discount steps ISK1..ISK3 (oran1..oran3 of the search result) and the
-- payment term.
CREATE TABLE TB_KOSUL (
    KOSUL_KODU      TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    ACIKLAMA        TEXT COLLATE NOCASE_TR,
    ISK1            REAL NOT NULL DEFAULT 0,
    ISK2            REAL NOT NULL DEFAULT 0,
    ISK3            REAL NOT NULL DEFAULT 0,
    VADE_GUN        INTEGER NOT NULL DEFAULT 0
);

-- Line discount steps per condition code: ISK4 (oran4), ISK6 (ORAN6) and
-- ISK7 (ORAN7). A row applies to a product when each of STOK_KODU, MARKA and
-- GRUP_KODU is empty or equal to the product's; the most specific row wins:
-- STOK_KODU, then MARKA and GRUP_KODU, then MARKA, then GRUP_KODU, then the
-- row with all three empty. BASLANGIC/BITIS NULL = unlimited.
CREATE TABLE TB_KOSULDETAY (
    INCKEYNO        INTEGER PRIMARY KEY,
    KOSUL_KODU      TEXT COLLATE NOCASE_TR NOT NULL,
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    MARKA           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    GRUP_KODU       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ISK4            REAL NOT NULL DEFAULT 0,
    ISK6            REAL NOT NULL DEFAULT 0,
    ISK7            REAL NOT NULL DEFAULT 0,
    BASLANGIC       DATETIME,
    BITIS           DATETIME
);

-- Campaigns. TIPI 1 = net price campaign (TB_KAMPANYADETAY.NET_FIAT replaces
-- the discounted price), 2 = percentage campaign (ISK_ORANI is the ORAN5
-- step). KOSUL_KODU '' = every customer. Active when BASLANGIC <= now <= BITIS.
CREATE TABLE TB_KAMPANYA (
    KAMPANYA_ID     INTEGER PRIMARY KEY,
    KAMPANYA_ADI    TEXT COLLATE NOCASE_TR NOT NULL,
    ACIKLAMA        TEXT COLLATE NOCASE_TR,        -- campaign note (KMP_ACIKLAMA icon)
    TIPI            INTEGER NOT NULL CHECK (TIPI IN (1, 2)),
    KOSUL_KODU      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    BASLANGIC       DATETIME NOT NULL,
    BITIS           DATETIME NOT NULL,
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE TB_KAMPANYADETAY (
    KAMPANYA_ID     INTEGER NOT NULL,
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    NET_FIAT        REAL NOT NULL DEFAULT 0,
    ISK_ORANI       REAL NOT NULL DEFAULT 0,
    MIN_MIKTAR      REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (KAMPANYA_ID, STOK_KODU)
) WITHOUT ROWID;

------------------------------------------------------------------------------
-- Customers, salesmen, users
------------------------------------------------------------------------------

CREATE TABLE TB_BOLGE (
    BOLGE_KODU      TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    BOLGE_ADI       TEXT COLLATE NOCASE_TR NOT NULL
);

-- Customer cards. sifre1..sifre12: upper-case hex MD5 of the password of
-- terminal 1..12 (Windows-1254 bytes); '' = no password set.
-- Must NOT have (read unqualified from the joined table): cari_kodu,
-- siparis_no, tarih, plasiyermi, muhasebe_onay, ISNAKLIYE, siparis_not,
-- brut_toplam, kdv, genel_toplam, genel_isk*, NAKLIYE_TUTAR, SUBE_KODU,
-- DEPO_KODU, CARICARPAN, vade, kayit_carikodu, SEVKTIPI, SEVKFIRMA
-- (tb_siparis), FATIRS_NO, CARI_KODU, TARIH (TBLFATUIRS), spid, session_id,
-- program_name, dbid (system views).
CREATE TABLE tb_carisabit (
    CARI_KOD            TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    CARI_ISIM           TEXT COLLATE NOCASE_TR NOT NULL,
    ADRES1              TEXT COLLATE NOCASE_TR,
    ADRES2              TEXT COLLATE NOCASE_TR,
    IL                  TEXT COLLATE NOCASE_TR,
    ILCE                TEXT COLLATE NOCASE_TR,
    TEL1                TEXT COLLATE NOCASE_TR,
    TEL2                TEXT COLLATE NOCASE_TR,
    CEPTEL              TEXT COLLATE NOCASE_TR,
    EMAIL               TEXT COLLATE NOCASE_TR,
    VERGI_DAIRESI       TEXT COLLATE NOCASE_TR,
    VERGI_NO            TEXT COLLATE NOCASE_TR,
    BOLGE_KODU          TEXT COLLATE NOCASE_TR,
    PLASIYER_KODU       TEXT COLLATE NOCASE_TR,
    KOSUL_KODU          TEXT COLLATE NOCASE_TR,
    ISKONTO             REAL NOT NULL DEFAULT 0,   -- customer's extra discount %
    VADE_GUNU           INTEGER NOT NULL DEFAULT 0,
    RISK_LIMITI         REAL NOT NULL DEFAULT 0,
    CARI_DURUMU         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',  -- "B" invoice lock, "C" all lock
    AYNICARI            TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',  -- group key of one firm's accounts
    IS_KARGOLIMIT       INTEGER NOT NULL DEFAULT 0,
    POS_ZORUNLU         INTEGER NOT NULL DEFAULT 0, -- must pay by virtual POS before ordering
    IADEYETKI           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    AKTIF               INTEGER NOT NULL DEFAULT 1,
    KAYIT_TARIHI        DATETIME,
    sifre1              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre2              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre3              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre4              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre5              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre6              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre7              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre8              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre9              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre10             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre11             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sifre12             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    kl_baslik           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'Sizin Fiyatınız',
    kl_carpan           REAL NOT NULL DEFAULT 1,
    kl_iskcarpan        REAL NOT NULL DEFAULT 1,
    kl_resim            INTEGER NOT NULL DEFAULT 1,
    kl_stok_kodu        INTEGER NOT NULL DEFAULT 1,
    kl_stok_adi         INTEGER NOT NULL DEFAULT 1,
    kl_marka            INTEGER NOT NULL DEFAULT 1,
    kl_arac             INTEGER NOT NULL DEFAULT 1,
    kl_TedarikciDurum   INTEGER NOT NULL DEFAULT 1,
    kl_birim            INTEGER NOT NULL DEFAULT 1,
    kl_min_siparisadet  INTEGER NOT NULL DEFAULT 1,
    kl_stok_durumu      INTEGER NOT NULL DEFAULT 1,
    kl_bakiye           INTEGER NOT NULL DEFAULT 1,
    kl_liste_fiyati     INTEGER NOT NULL DEFAULT 1,
    kl_ureticikodu      INTEGER NOT NULL DEFAULT 1,
    kl_stoknot          INTEGER NOT NULL DEFAULT 1,
    kl_isk1             INTEGER NOT NULL DEFAULT 1,
    kl_isk2             INTEGER NOT NULL DEFAULT 1,
    kl_isk3             INTEGER NOT NULL DEFAULT 1,
    kl_isk4             INTEGER NOT NULL DEFAULT 1,
    kl_isk5             INTEGER NOT NULL DEFAULT 1,
    kl_isk6             INTEGER NOT NULL DEFAULT 1,
    kl_isk7             INTEGER NOT NULL DEFAULT 1,
    kl_net_maliyet      INTEGER NOT NULL DEFAULT 1,
    kl_kdv_dahil_net_maliyet INTEGER NOT NULL DEFAULT 1,
    kl_sizin_fiyatiniz  INTEGER NOT NULL DEFAULT 1,
    kl_isk_fiat         INTEGER NOT NULL DEFAULT 1,
    kl_muadil           INTEGER NOT NULL DEFAULT 1,
    kl_tamamlayici      INTEGER NOT NULL DEFAULT 1,
    kl_kampanya_fiyati  INTEGER NOT NULL DEFAULT 1,
    kl_rafkodu          INTEGER NOT NULL DEFAULT 1,
    kl_kampanya         INTEGER NOT NULL DEFAULT 1,
    kl_dovizfiat        INTEGER NOT NULL DEFAULT 1,
    kl_doviztipi        INTEGER NOT NULL DEFAULT 1,
    KL_KOLIADEDI        INTEGER NOT NULL DEFAULT 1
);

-- Dealer permissions per terminal (ap_CariYetkiGetir); TERMINAL_NO 0 = the
-- default row of the customer, used when no row of the terminal exists.
CREATE TABLE TB_CARIYETKI (
    CARI_KOD            TEXT COLLATE NOCASE_TR NOT NULL,
    TERMINAL_NO         INTEGER NOT NULL DEFAULT 0,
    SIPARIS_GECME       INTEGER NOT NULL DEFAULT 1,
    ARAMA_YAPSIN        INTEGER NOT NULL DEFAULT 1,
    HAREKET_GORME       INTEGER NOT NULL DEFAULT 1,
    YASLANDIRMA_GORME   INTEGER NOT NULL DEFAULT 1,
    POS_KULLANIM        INTEGER NOT NULL DEFAULT 1,
    BEKLEMEVRAK_GORME   INTEGER NOT NULL DEFAULT 1,
    ENCOKSATAN_GORME    INTEGER NOT NULL DEFAULT 1,
    REPXPERT_GORME      INTEGER NOT NULL DEFAULT 1,
    RESIM_GOSTER        INTEGER NOT NULL DEFAULT 1,
    MUADIL_GOSTER       INTEGER NOT NULL DEFAULT 1,
    MIKTAR_GOSTERME     INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (CARI_KOD, TERMINAL_NO)
);

-- Terminals known to the server: machine binding and last login.
CREATE TABLE TB_TERMINAL (
    KULLANICI_KODU  TEXT COLLATE NOCASE_TR NOT NULL,   -- customer or salesman code
    TERMINAL_NO     INTEGER NOT NULL,
    HDDID           TEXT COLLATE NOCASE_TR,
    CPUID           TEXT COLLATE NOCASE_TR,
    PRODUCTID       TEXT COLLATE NOCASE_TR,
    AKTIF           INTEGER NOT NULL DEFAULT 1,
    ILK_GIRIS       DATETIME,
    SON_GIRIS       DATETIME,
    PRIMARY KEY (KULLANICI_KODU, TERMINAL_NO)
);

-- Salesmen and sales-support users. KULLANICI_TIPI 1 salesman, 2 sales
-- support; sifre is the upper-case hex MD5 of the password. TUM_CARILER 1 =
-- sees every customer (no restriction line), else only cards with
-- PLASIYER_KODU = this PLASIYER_KODU. NETSIS_SIFRE holds the ERP password in
-- the program's own base64 variant (returned as NETSISFIFRE).
CREATE TABLE tb_plasiyer (
    plasiyer_giris_kodu TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    PLASIYER_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    PLASIYER_ADI        TEXT COLLATE NOCASE_TR NOT NULL,
    sifre               TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    KULLANICI_TIPI      INTEGER NOT NULL DEFAULT 1 CHECK (KULLANICI_TIPI BETWEEN 1 AND 4),
    AKTIF               INTEGER NOT NULL DEFAULT 1,
    TUM_CARILER         INTEGER NOT NULL DEFAULT 0,
    NETSIS_KULLANICI    TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    NETSIS_SIFRE        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ISK_ISACTIVE        INTEGER NOT NULL DEFAULT 0,
    ISKKISIT_ISACTIVE   INTEGER NOT NULL DEFAULT 0,
    SIPARIS_MESSAGE     INTEGER NOT NULL DEFAULT 0,
    POS_MESSAGE         INTEGER NOT NULL DEFAULT 0,
    ISOZELFIYAT         INTEGER NOT NULL DEFAULT 0,
    IADEYETKI           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    PRIM_ORANI          REAL NOT NULL DEFAULT 0,    -- premium % of net sales
    CEPTEL              TEXT COLLATE NOCASE_TR,
    EMAIL               TEXT COLLATE NOCASE_TR,
    kl_baslik           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'Sizin Fiyatınız',
    kl_carpan           REAL NOT NULL DEFAULT 1,
    kl_iskcarpan        REAL NOT NULL DEFAULT 1,
    kl_resim            INTEGER NOT NULL DEFAULT 1,
    kl_stok_kodu        INTEGER NOT NULL DEFAULT 1,
    kl_stok_adi         INTEGER NOT NULL DEFAULT 1,
    kl_marka            INTEGER NOT NULL DEFAULT 1,
    kl_arac             INTEGER NOT NULL DEFAULT 1,
    kl_TedarikciDurum   INTEGER NOT NULL DEFAULT 1,
    kl_birim            INTEGER NOT NULL DEFAULT 1,
    kl_min_siparisadet  INTEGER NOT NULL DEFAULT 1,
    kl_stok_durumu      INTEGER NOT NULL DEFAULT 1,
    kl_bakiye           INTEGER NOT NULL DEFAULT 1,
    kl_liste_fiyati     INTEGER NOT NULL DEFAULT 1,
    kl_ureticikodu      INTEGER NOT NULL DEFAULT 1,
    kl_stoknot          INTEGER NOT NULL DEFAULT 1,
    kl_isk1             INTEGER NOT NULL DEFAULT 1,
    kl_isk2             INTEGER NOT NULL DEFAULT 1,
    kl_isk3             INTEGER NOT NULL DEFAULT 1,
    kl_isk4             INTEGER NOT NULL DEFAULT 1,
    kl_isk5             INTEGER NOT NULL DEFAULT 1,
    kl_isk6             INTEGER NOT NULL DEFAULT 1,
    kl_isk7             INTEGER NOT NULL DEFAULT 1,
    kl_net_maliyet      INTEGER NOT NULL DEFAULT 1,
    kl_kdv_dahil_net_maliyet INTEGER NOT NULL DEFAULT 1,
    kl_sizin_fiyatiniz  INTEGER NOT NULL DEFAULT 1,
    kl_isk_fiat         INTEGER NOT NULL DEFAULT 1,
    kl_muadil           INTEGER NOT NULL DEFAULT 1,
    kl_tamamlayici      INTEGER NOT NULL DEFAULT 1,
    kl_kampanya_fiyati  INTEGER NOT NULL DEFAULT 1,
    kl_rafkodu          INTEGER NOT NULL DEFAULT 1,
    kl_kampanya         INTEGER NOT NULL DEFAULT 1,
    kl_dovizfiat        INTEGER NOT NULL DEFAULT 1,
    kl_doviztipi        INTEGER NOT NULL DEFAULT 1,
    KL_KOLIADEDI        INTEGER NOT NULL DEFAULT 1
);

-- Representatives shown to a customer (by salesman code).
CREATE TABLE TB_PLSKAYIT (
    KOD         TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    ACIKLAMA    TEXT COLLATE NOCASE_TR,
    CEPTEL      TEXT COLLATE NOCASE_TR,
    EMAIL       TEXT COLLATE NOCASE_TR
);

-- Salesman notices (ap_PlasiyerBildirim); PLASIYER_KODU '' = every salesman.
CREATE TABLE TB_PLASIYERBILDIRIM (
    INCKEYNO        INTEGER PRIMARY KEY,
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    BASLIK          TEXT COLLATE NOCASE_TR NOT NULL,
    ACIKLAMA        TEXT COLLATE NOCASE_TR,
    BASLAMA_ZAMANI  DATETIME,
    BITIS_ZAMANI    DATETIME
);

-- Shipping methods offered in the order dialog (ap_CariSepetSevkTipiGetir).
CREATE TABLE TB_SEVKTIPI (
    SEVK_TIPI       TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    SEVK_ACIKLAMA   TEXT COLLATE NOCASE_TR NOT NULL,
    SIRA            INTEGER NOT NULL DEFAULT 0,
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

------------------------------------------------------------------------------
-- Basket, orders, watch list
------------------------------------------------------------------------------

CREATE TABLE tb_sepet (
    inckeyno        INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kodu       TEXT COLLATE NOCASE_TR NOT NULL,
    stok_kodu       TEXT COLLATE NOCASE_TR NOT NULL,
    miktar          REAL NOT NULL DEFAULT 0,
    plasiyermi      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    plasiyer_kodu   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    terminal_no     INTEGER NOT NULL DEFAULT 1,
    cep_isk         REAL NOT NULL DEFAULT 0,
    kayit_id        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    sp_not          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    OZELFIYAT       REAL NOT NULL DEFAULT 0,
    sp_onay         INTEGER NOT NULL DEFAULT 1,
    kayit_zamani    DATETIME NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Balance-operation requests. siparis_no is the ERP order number (FISNO).
-- Must NOT have STHAR_*, FIRMA_*, KKMALF, STOK_BAKIYE, STOK_ADI, MARKA.
CREATE TABLE tb_siparisbakiyeislem (
    inc_key_no          INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kod            TEXT COLLATE NOCASE_TR NOT NULL,
    islem_tarih         DATETIME,
    stok_kodu           TEXT COLLATE NOCASE_TR NOT NULL,
    siparis_no          TEXT COLLATE NOCASE_TR NOT NULL,
    kalan_miktar        REAL NOT NULL DEFAULT 0,
    islem               TEXT COLLATE NOCASE_TR NOT NULL,   -- "IPTAL", "SEVK"
    durum               TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'A',  -- "A" open, "K" closed
    ACIKLAMA            TEXT COLLATE NOCASE_TR,
    KAYITID             TEXT COLLATE NOCASE_TR,
    TERMINALNO          INTEGER,
    kapatan_kullanici   TEXT COLLATE NOCASE_TR,
    kapatma_tarihi      DATETIME
);

-- The program's orders. onaylanmis: "H" waiting, "E" transferred to the ERP,
-- "S" deleted, "X" transfer failed (HATAACK holds the reason).
-- Must NOT have cari_isim nor any other tb_carisabit column read unqualified.
CREATE TABLE tb_siparis (
    siparis_no          INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kodu           TEXT COLLATE NOCASE_TR NOT NULL,
    tarih               DATETIME NOT NULL,
    plasiyermi          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    plasiyer_kodu       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    terminal_no         INTEGER NOT NULL DEFAULT 1,
    gonderen_id         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    muhasebe_onay       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    kosul_kodu          TEXT COLLATE NOCASE_TR,
    ISNAKLIYE           INTEGER NOT NULL DEFAULT 0,
    siparis_not         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    brut_toplam         REAL NOT NULL DEFAULT 0,
    iskonto             REAL NOT NULL DEFAULT 0,
    kdv                 REAL NOT NULL DEFAULT 0,
    genel_toplam        REAL NOT NULL DEFAULT 0,
    CARICARPAN          REAL NOT NULL DEFAULT 1,
    SUBE_KODU           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '0',
    DEPO_KODU           INTEGER NOT NULL DEFAULT 0,
    NAKLIYE_TUTAR       REAL NOT NULL DEFAULT 0,
    vade                INTEGER NOT NULL DEFAULT 0,   -- payment term in days
    genel_isk1o         REAL NOT NULL DEFAULT 0,
    genel_isk2o         REAL NOT NULL DEFAULT 0,
    genel_isk3o         REAL NOT NULL DEFAULT 0,
    genel_isk1t         REAL NOT NULL DEFAULT 0,
    genel_isk2t         REAL NOT NULL DEFAULT 0,
    genel_isk3t         REAL NOT NULL DEFAULT 0,
    kayit_carikodu      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    SEVKTIPI            TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    SEVKFIRMA           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    kilitli             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H' CHECK (kilitli IN ('E', 'H')),
    kilit_sifre         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    kilit_aciklama      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    kilit_kullanici     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    onaylanmis          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    onaylayan           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    onay_tarih          DATETIME,
    siparis_yanit       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    aktaran             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    entegre             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    entegre_no          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    HATAACK             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT ''
);

-- Order lines. Discounts in per cent: isk1..isk3 general steps, isk4 line,
-- isk5 campaign, isk6 further step; cep_isk the salesman's extra discount.
-- Must NOT have alis_fiat1 (joined with tb_stoksabit).
CREATE TABLE tb_siparisdetay (
    inckeyno        INTEGER PRIMARY KEY AUTOINCREMENT,
    siparis_no      INTEGER NOT NULL,
    sira            INTEGER NOT NULL DEFAULT 0,
    cari_kodu       TEXT COLLATE NOCASE_TR NOT NULL,
    stok_kodu       TEXT COLLATE NOCASE_TR NOT NULL,
    miktar          REAL NOT NULL DEFAULT 0,
    brutfiyat       REAL NOT NULL DEFAULT 0,
    netfiyat        REAL NOT NULL DEFAULT 0,
    isk1            REAL NOT NULL DEFAULT 0,
    isk2            REAL NOT NULL DEFAULT 0,
    isk3            REAL NOT NULL DEFAULT 0,
    isk4            REAL NOT NULL DEFAULT 0,
    isk5            REAL NOT NULL DEFAULT 0,
    isk6            REAL NOT NULL DEFAULT 0,
    cep_isk         REAL NOT NULL DEFAULT 0,
    OZELFIYAT       REAL NOT NULL DEFAULT 0,
    kdv_orani       REAL NOT NULL DEFAULT 20,
    sp_not          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    stok_durum      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    DEPO_KODU       INTEGER NOT NULL DEFAULT 0,
    kayit_id        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    gonderen_id     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT ''
);

-- Waiting copy of order lines (the client only deletes).
CREATE TABLE tb_siparis_temp (
    inckeyno        INTEGER PRIMARY KEY AUTOINCREMENT,
    siparis_no      INTEGER NOT NULL,
    stok_kodu       TEXT COLLATE NOCASE_TR NOT NULL,
    miktar          REAL NOT NULL DEFAULT 0
);

-- Watch list. Must NOT have stok_adi, stok_durum, MARKA, URETICI_KODU.
CREATE TABLE tb_stoktakiplistesi (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    MIKTAR          REAL NOT NULL DEFAULT 0,
    onay            INTEGER NOT NULL DEFAULT 0,
    KAYIT_ZAMANI    DATETIME NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Robot word list: correct word and its wrong spellings.
CREATE TABLE tb_robot (
    inckeyno        INTEGER PRIMARY KEY AUTOINCREMENT,
    d_kelime        TEXT COLLATE NOCASE_TR NOT NULL,
    y_kelime        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT ''
);

-- Search log.
CREATE TABLE TB_ARAMA (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    KULLID          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    TERMINALNO      INTEGER NOT NULL DEFAULT 0,
    KISIT1          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    SONUC           INTEGER NOT NULL DEFAULT 0,
    AKTIFSURE       REAL NOT NULL DEFAULT 0,
    ZAMANI          DATETIME NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Payment requests for the virtual POS (ap_OdemeIstekKaydet).
CREATE TABLE TB_ODEMEISTEK (
    ODEMENO         INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL,
    PLASIYERMI      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    TERMINAL_NO     INTEGER NOT NULL DEFAULT 1,
    TUMU            INTEGER NOT NULL DEFAULT 0,
    SIPARIS_NOT     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    SEVKTIPI        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    SEVKFIRMA       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    GONDEREN_ID     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    NAKLIYE         INTEGER NOT NULL DEFAULT 0,
    SUBE_KODU       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    DEPO_KODU       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    TUTAR           REAL NOT NULL DEFAULT 0,
    DURUM           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'B',  -- "B" waiting, "O" paid, "I" cancelled
    SIPARIS_NO      INTEGER,                       -- order made after payment
    KAYIT_ZAMANI    DATETIME NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Card payments made on the virtual POS. BILDIRILDI 1 = announced to sales
-- support (ap_PosMessage).
CREATE TABLE TB_SANALPOS (
    ISLEMNO             INTEGER PRIMARY KEY AUTOINCREMENT,
    ODEMENO             INTEGER,
    CARI_KOD            TEXT COLLATE NOCASE_TR NOT NULL,
    PLASIYER_KODU       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ISLEMTARIHI         DATETIME NOT NULL,
    BANKAADI            TEXT COLLATE NOCASE_TR,
    TAKSITSAYISI        INTEGER NOT NULL DEFAULT 1,
    KARTUZERINDEKIISIM  TEXT COLLATE NOCASE_TR,
    KARTNO              TEXT COLLATE NOCASE_TR,   -- masked: first 6 and last 4 digits
    ONAYKODU            TEXT COLLATE NOCASE_TR,
    IPADRES             TEXT COLLATE NOCASE_TR,
    TUTAR               REAL NOT NULL DEFAULT 0,
    KOMISYONLUTUTAR     REAL NOT NULL DEFAULT 0,
    IS3D                INTEGER NOT NULL DEFAULT 1,
    BILDIRILDI          INTEGER NOT NULL DEFAULT 0
);

-- Return requests (ap_IadeIstekKaydet); read by the returns web page.
CREATE TABLE TB_IADEISTEK (
    IADENO          INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL,
    ROLE            TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    KULLID          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    KULLISIM        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    PLASIYERMI      INTEGER NOT NULL DEFAULT 0,
    DURUM           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'A',
    KAYIT_ZAMANI    DATETIME NOT NULL DEFAULT (datetime('now', 'localtime'))
);

------------------------------------------------------------------------------
-- Collections, visits, finance
------------------------------------------------------------------------------

CREATE TABLE TB_TAHSILATLISTESI (
    TL_INCKEYNO         INTEGER PRIMARY KEY AUTOINCREMENT,
    TL_CARIKOD          TEXT COLLATE NOCASE_TR NOT NULL,
    TL_TARIH            DATETIME NOT NULL,
    TL_TAHSILATSEKLI    TEXT COLLATE NOCASE_TR NOT NULL,  -- "Nakit", "Çek", "Senet", "Havale", "K.Kartı", "Taksitli K.Kartı", "Virman"
    TL_VADE             DATETIME,
    TL_MIKTAR           REAL NOT NULL DEFAULT 0,
    TL_NOT              TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    TL_KAYDEDEN         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT ''
);

-- Customer visits: one per customer and day.
CREATE TABLE TB_ZIYARET (
    ZIYARET_ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    cari_kod        TEXT COLLATE NOCASE_TR NOT NULL,
    tarih           DATETIME NOT NULL,
    giristarih      DATETIME,
    cikistarih      DATETIME,
    notlar          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    UNIQUE (cari_kod, tarih)
);

-- Further payment systems (second POS page).
CREATE TABLE tb_snlps_DigerOdemeSistemleri (
    INCKEYNO        INTEGER PRIMARY KEY,
    ISAKTIF         INTEGER NOT NULL DEFAULT 0,
    SISTEM_ADI      TEXT COLLATE NOCASE_TR NOT NULL,
    URL             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT ''
);

-- Cheques and bonds received from customers (ap_CekSenet, ap_CekSenet_BuGun).
-- DURUM "P" in the portfolio, "C" endorsed, "T" collected, "K" returned unpaid.
CREATE TABLE TB_CEKSENET (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL,
    EVRAK_TIPI      TEXT COLLATE NOCASE_TR NOT NULL,  -- "ÇEK", "SENET"
    EVRAKNO         TEXT COLLATE NOCASE_TR NOT NULL,
    SERINO          TEXT COLLATE NOCASE_TR,
    VADETARIH       DATETIME NOT NULL,
    ASIL_BORCLU     TEXT COLLATE NOCASE_TR,
    TUTAR           REAL NOT NULL DEFAULT 0,
    EVRAK_BILGI     TEXT COLLATE NOCASE_TR,           -- bank and branch
    CIRO_TARIH      DATETIME,
    CIRO_ISIM       TEXT COLLATE NOCASE_TR,
    DURUM           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'P',
    GIRIS_TARIHI    DATETIME
);

-- Distributor's bank accounts.
CREATE TABLE TB_BANKA (
    INCKEYNO        INTEGER PRIMARY KEY,
    banka_adi       TEXT COLLATE NOCASE_TR NOT NULL,
    subesi          TEXT COLLATE NOCASE_TR,
    hesap_no        TEXT COLLATE NOCASE_TR,
    iban_no         TEXT COLLATE NOCASE_TR,
    aciklama        TEXT COLLATE NOCASE_TR,
    SIRA            INTEGER NOT NULL DEFAULT 0
);

-- Loyalty points earned per document.
CREATE TABLE TB_PUAN (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL,
    TARIH           DATETIME NOT NULL,
    BELGE_NO        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ACIKLAMA        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    PUAN            REAL NOT NULL DEFAULT 0
);

-- Electronic documents (e-Fatura, e-Arşiv, e-İrsaliye) of ERP documents.
CREATE TABLE TB_EBELGE (
    BELGE_NO        TEXT COLLATE NOCASE_TR NOT NULL,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL,
    TIP             TEXT COLLATE NOCASE_TR NOT NULL,  -- "EFATURA", "EARSIV", "EIRSALIYE"
    UUID            TEXT COLLATE NOCASE_TR NOT NULL,
    TARIH           DATETIME,
    PRIMARY KEY (BELGE_NO, CARI_KOD)
);

------------------------------------------------------------------------------
-- Messages, banners, requests
------------------------------------------------------------------------------

-- Banners (KONUM "L"/"R") and footer pictures. ISLINK "A" = search ARAMATEXT
-- (or MARKA), "W" = open LINK.
CREATE TABLE TB_BANNER (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    KONUM           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'L',
    RESIM           BLOB,
    ARAMATEXT       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    MARKA           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    LINK            TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ISLINK          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'A',
    BASLAMA_ZAMANI  DATETIME NOT NULL,
    BITIS_ZAMANI    DATETIME NOT NULL
);

CREATE TABLE TB_FOOTER (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    RESIM           BLOB,
    ARAMATEXT       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    MARKA           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    LINK            TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ISLINK          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'A',
    BASLAMA_ZAMANI  DATETIME NOT NULL,
    BITIS_ZAMANI    DATETIME NOT NULL
);

-- Scrolling texts; HEDEF "T" everyone, "B" dealers, "P" salesmen; CARI_KOD /
-- PLASIYER_KODU '' = all of the group.
CREATE TABLE TB_YURUYENYAZI (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    yazi            TEXT COLLATE NOCASE_TR NOT NULL,
    sure            INTEGER NOT NULL DEFAULT 20,
    HEDEF           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'T',
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    BASLAMA_ZAMANI  DATETIME NOT NULL,
    BITIS_ZAMANI    DATETIME NOT NULL
);

-- Server messages (ap_GetMessage, ap_GetMessage2). TIP "M" text, "R" picture
-- (PNG in RESIM); YERI "A" at login, "P" periodic, "2" second periodic;
-- HEDEF/CARI_KOD/PLASIYER_KODU as in TB_YURUYENYAZI; TEKRAR_GUN: a periodic
-- message is shown again to the same terminal after that many days (0 once).
CREATE TABLE TB_REKLAM (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    TIP             TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'M',
    YERI            TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'A',
    BASLIK          TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ACIKLAMA        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    RESIM           BLOB,
    HEDEF           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'T',
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    TEKRAR_GUN      INTEGER NOT NULL DEFAULT 0,
    BASLAMA_ZAMANI  DATETIME NOT NULL,
    BITIS_ZAMANI    DATETIME NOT NULL,
    AKTIF           INTEGER NOT NULL DEFAULT 1
);

-- Message acknowledgements.
CREATE TABLE tb_reklamdetay (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    reklam_id       INTEGER NOT NULL,
    terminal_no     INTEGER NOT NULL DEFAULT 0,
    musteri_id      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    GOSTERIM_ZAMANI DATETIME NOT NULL DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE TB_ISTEKSIKAYET (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    KAYITID         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    MESSAGE         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    DURUM           TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'A',
    KAYIT_ZAMANI    DATETIME NOT NULL DEFAULT (datetime('now', 'localtime'))
);

-- Connected clients as the presence service reports them (ap_OnlineMusteri).
CREATE TABLE TB_ONLINE (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL,
    COMPANY         TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    UIP             TEXT COLLATE NOCASE_TR,
    UTERM           INTEGER,
    UVERSIYON       TEXT COLLATE NOCASE_TR,
    UTIME           DATETIME,
    SORGU_SAYISI    INTEGER NOT NULL DEFAULT 0,
    AKTIF_SURE      REAL NOT NULL DEFAULT 0
);

------------------------------------------------------------------------------
-- Stand-ins for the SQL Server system views used by the "Online" filter
-- (master.sys.dm_exec_connections, master.sys.sysprocesses, database names).
-- Must NOT have CARI_KOD.
------------------------------------------------------------------------------
CREATE TABLE sys_dm_exec_connections (
    session_id          INTEGER PRIMARY KEY,
    connect_time        DATETIME,
    client_net_address  TEXT COLLATE NOCASE_TR
);

CREATE TABLE sys_sysprocesses (
    spid            INTEGER PRIMARY KEY,
    program_name    TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',  -- "<code>.t<terminal>.v<version>"
    dbid            INTEGER NOT NULL DEFAULT 0,
    hostname        TEXT COLLATE NOCASE_TR,
    login_time      DATETIME,
    last_batch      DATETIME
);

CREATE TABLE sys_databases (
    database_id     INTEGER PRIMARY KEY,
    name            TEXT COLLATE NOCASE_TR NOT NULL
);

------------------------------------------------------------------------------
-- ERP (Netsis) tables
------------------------------------------------------------------------------

-- ERP companies and users for the ERP login (company, user, password digest:
-- upper-case hex MD5).
CREATE TABLE TBLSIRKET (
    SIRKET          TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    SIRKET_ADI      TEXT COLLATE NOCASE_TR NOT NULL,
    YIL             INTEGER
);

CREATE TABLE TBLNETSISKULLANICI (
    SIRKET          TEXT COLLATE NOCASE_TR NOT NULL,
    KULLANICI_ADI   TEXT COLLATE NOCASE_TR NOT NULL,
    SIFRE           TEXT COLLATE NOCASE_TR NOT NULL,
    AD_SOYAD        TEXT COLLATE NOCASE_TR,
    AKTIF           INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (SIRKET, KULLANICI_ADI)
);

-- Document numbering per branch, document kind (FTIRSIP: "1" sales invoice,
-- "2" purchase invoice, "3" sales delivery note, "4" purchase delivery note,
-- "6" customer order, "7" supplier order) and series. A number is the series
-- followed by SON_NUMARA, zero-padded to 15 characters ("A00000000001234").
CREATE TABLE TBLEVRAKSERI (
    SUBE_KODU       INTEGER NOT NULL DEFAULT 0,
    BELGE_TIPI      TEXT COLLATE NOCASE_TR NOT NULL,
    SERI            TEXT COLLATE NOCASE_TR NOT NULL,
    SON_NUMARA      INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (SUBE_KODU, BELGE_TIPI, SERI)
);

-- Branch document parameters; C_YEDEK16 'E' = condition pricing.
CREATE TABLE TBLSFATUPRM (
    SUBE_KODU       INTEGER NOT NULL PRIMARY KEY,
    C_YEDEK16       TEXT COLLATE NOCASE_TR,
    KDV_DAHIL       TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    SERI            TEXT COLLATE NOCASE_TR
);

-- ERP customer master.
CREATE TABLE TBLCASABIT (
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    CARI_ISIM       TEXT COLLATE NOCASE_TR NOT NULL,
    CARI_ADRES      TEXT COLLATE NOCASE_TR,
    CARI_IL         TEXT COLLATE NOCASE_TR,
    CARI_ILCE       TEXT COLLATE NOCASE_TR,
    CARI_TEL        TEXT COLLATE NOCASE_TR,
    EMAIL           TEXT COLLATE NOCASE_TR,
    VERGI_DAIRESI   TEXT COLLATE NOCASE_TR,
    VERGI_NUMARASI  TEXT COLLATE NOCASE_TR,
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR,
    GRUP_KODU       TEXT COLLATE NOCASE_TR,
    RAPOR_KODU1     TEXT COLLATE NOCASE_TR,       -- region
    KOSULKODU       TEXT COLLATE NOCASE_TR,
    CARI_TIP        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'A'  -- "A" customer, "S" supplier
);

-- ERP customer account movements. HAREKET_TURU: "A" opening, "B" sales
-- invoice, "C" returns invoice, "D" cash, "E" cheque, "F" bond, "G" bank
-- transfer, "H" credit card, "I" offset (virman).
CREATE TABLE tblcahar (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    CARI_KOD        TEXT COLLATE NOCASE_TR NOT NULL,
    TARIH           DATETIME NOT NULL,
    VADE_TARIHI     DATETIME,
    BELGE_NO        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    ACIKLAMA        TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    HAREKET_TURU    TEXT COLLATE NOCASE_TR NOT NULL,
    BORC            REAL NOT NULL DEFAULT 0,
    ALACAK          REAL NOT NULL DEFAULT 0,
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    SUBE_KODU       INTEGER NOT NULL DEFAULT 0,
    KARGO_FIRMA     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT '',
    KARGO_TAKIPNO   TEXT COLLATE NOCASE_TR NOT NULL DEFAULT ''
);

-- ERP order headers (FTIRSIP "6" customer order, "7" supplier order).
-- Must NOT have STHAR_*, FIRMA_*, KKMALF, STOK_BAKIYE, STOK_ADI, MARKA, DURUM,
-- ISLEM. ACIKLAMA holds the program's order number (tb_siparis.siparis_no).
CREATE TABLE TBLSIPAMAS (
    SUBE_KODU       INTEGER NOT NULL DEFAULT 0,
    FTIRSIP         TEXT COLLATE NOCASE_TR NOT NULL,
    FATIRS_NO       TEXT COLLATE NOCASE_TR NOT NULL,
    CARI_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    TARIH           DATETIME NOT NULL,
    TIPI            INTEGER NOT NULL DEFAULT 2,
    KOD1            TEXT COLLATE NOCASE_TR,
    KOD2            TEXT COLLATE NOCASE_TR,
    ACIKLAMA        TEXT COLLATE NOCASE_TR,
    UPDATE_KODU     TEXT COLLATE NOCASE_TR,
    PLA_KODU        TEXT COLLATE NOCASE_TR,
    PROJE_KODU      TEXT COLLATE NOCASE_TR,
    KOSULKODU       TEXT COLLATE NOCASE_TR,
    KDV_DAHILMI     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    BRUTTUTAR       REAL NOT NULL DEFAULT 0,
    SAT_ISKT        REAL NOT NULL DEFAULT 0,
    GEN_ISK1T       REAL NOT NULL DEFAULT 0,
    GEN_ISK2T       REAL NOT NULL DEFAULT 0,
    GEN_ISK3T       REAL NOT NULL DEFAULT 0,
    KDV             REAL NOT NULL DEFAULT 0,
    GENELTOPLAM     REAL NOT NULL DEFAULT 0,
    FATKALEM_ADEDI  INTEGER NOT NULL DEFAULT 0,
    ODEMEGUNU       INTEGER NOT NULL DEFAULT 0,
    ODEMETARIHI     DATETIME,
    SIPARIS_TEST    DATETIME,                      -- requested delivery date
    KAYITYAPANKUL   TEXT COLLATE NOCASE_TR,
    KAYITTARIHI     DATETIME,
    PRIMARY KEY (FTIRSIP, FATIRS_NO)
);

-- ERP order lines. STHAR_SATISK is the first discount as a fraction scaled
-- by 1/100000 (STHAR_SATISK * 100000 = per cent); STHAR_SATISK2 and
-- STRA_SATISK3..6 are per cent. STHAR_ACIKLAMA and STHAR_CARIKOD hold the
-- customer code; FIRMA_DOVTUT is the delivered quantity; STHAR_HTUR "H"
-- open, "K" closed; STHAR_GCKOD "C" customer order, "G" supplier order.
-- Must NOT have SIPDURUM, STHAR_SATISK1, TIPI, KOD2, ACIKLAMA, STOK_ADI,
-- TESLIMMIK, KESILECEKMIK, KALANMIK, BAKIYE, FATIRS_NO, CARI_KODU, NETTUTAR,
-- INC_KEY_NO, STOK_BAKIYE, MARKA, DURUM, ISLEM.
CREATE TABLE TBLSIPATRA (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    FISNO           TEXT COLLATE NOCASE_TR NOT NULL,
    STHAR_FTIRSIP   TEXT COLLATE NOCASE_TR NOT NULL,
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    STRA_SIPKONT    INTEGER NOT NULL DEFAULT 0,    -- line number
    SUBE_KODU       INTEGER NOT NULL DEFAULT 0,
    DEPO_KODU       INTEGER NOT NULL DEFAULT 0,
    STHAR_TARIH     DATETIME NOT NULL,
    STHAR_TESTAR    DATETIME,
    STHAR_HTUR      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    STHAR_GCKOD     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'C',
    STHAR_GCMIK     REAL NOT NULL DEFAULT 0,
    STHAR_GCMIK2    REAL NOT NULL DEFAULT 0,
    FIRMA_DOVTUT    REAL NOT NULL DEFAULT 0,
    STHAR_MALFISK   REAL NOT NULL DEFAULT 0,
    FIRMA_DOVMAL    REAL NOT NULL DEFAULT 0,
    KKMALF          REAL NOT NULL DEFAULT 0,
    L_YEDEK9        INTEGER NOT NULL DEFAULT 0,
    C_YEDEK6        TEXT COLLATE NOCASE_TR,
    STHAR_BF        REAL NOT NULL DEFAULT 0,
    STHAR_NF        REAL NOT NULL DEFAULT 0,
    STHAR_KDV       REAL NOT NULL DEFAULT 20,
    STHAR_SATISK    REAL NOT NULL DEFAULT 0,
    STHAR_SATISK2   REAL NOT NULL DEFAULT 0,
    STRA_SATISK3    REAL NOT NULL DEFAULT 0,
    STRA_SATISK4    REAL NOT NULL DEFAULT 0,
    STRA_SATISK5    REAL NOT NULL DEFAULT 0,
    STRA_SATISK6    REAL NOT NULL DEFAULT 0,
    STHAR_DOVTIP    INTEGER NOT NULL DEFAULT 0,
    STHAR_DOVFIAT   REAL NOT NULL DEFAULT 0,
    STHAR_ACIKLAMA  TEXT COLLATE NOCASE_TR,
    STHAR_CARIKOD   TEXT COLLATE NOCASE_TR,
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR,
    KOSULKODU       TEXT COLLATE NOCASE_TR,
    EKALAN1         TEXT COLLATE NOCASE_TR,
    VADE_TARIHI     DATETIME,
    STHAR_ODEGUN    INTEGER NOT NULL DEFAULT 0,
    OLCUBR          INTEGER NOT NULL DEFAULT 1,
    PROJE_KODU      TEXT COLLATE NOCASE_TR,
    YEDEK17         DATETIME                       -- closing time
);

-- ERP stock movements. STHAR_FTIRSIP "1" sales invoice, "2" purchase
-- invoice, "3" sales delivery note, "4" purchase delivery note; STHAR_GCKOD
-- "G" in, "C" out; STHAR_BGTIP "F" invoice, "I" delivery note; STHAR_SIPNUM
-- the ERP order number the line was shipped from. STHAR_SATISK as in
-- TBLSIPATRA. Must NOT have STOK_ADI, URETICI_KODU.
CREATE TABLE TBLSTHAR (
    INCKEYNO        INTEGER PRIMARY KEY AUTOINCREMENT,
    STOK_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    FISNO           TEXT COLLATE NOCASE_TR NOT NULL,
    SIRA            INTEGER NOT NULL DEFAULT 0,
    STHAR_TARIH     DATETIME NOT NULL,
    STHAR_FTIRSIP   TEXT COLLATE NOCASE_TR NOT NULL,
    STHAR_GCKOD     TEXT COLLATE NOCASE_TR NOT NULL,
    STHAR_BGTIP     TEXT COLLATE NOCASE_TR NOT NULL,
    STHAR_HTUR      TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    STHAR_GCMIK     REAL NOT NULL DEFAULT 0,
    STHAR_GCMIK2    REAL NOT NULL DEFAULT 0,
    STHAR_BF        REAL NOT NULL DEFAULT 0,
    STHAR_NF        REAL NOT NULL DEFAULT 0,
    STHAR_KDV       REAL NOT NULL DEFAULT 20,
    STHAR_SATISK    REAL NOT NULL DEFAULT 0,
    STHAR_SATISK2   REAL NOT NULL DEFAULT 0,
    STRA_SATISK3    REAL NOT NULL DEFAULT 0,
    STRA_SATISK4    REAL NOT NULL DEFAULT 0,
    STRA_SATISK5    REAL NOT NULL DEFAULT 0,
    STRA_SATISK6    REAL NOT NULL DEFAULT 0,
    STHAR_MALFISK   REAL NOT NULL DEFAULT 0,
    STHAR_DOVTIP    INTEGER NOT NULL DEFAULT 0,
    STHAR_DOVFIAT   REAL NOT NULL DEFAULT 0,
    STHAR_ODEGUN    INTEGER NOT NULL DEFAULT 0,
    STHAR_ACIKLAMA  TEXT COLLATE NOCASE_TR,
    STHAR_CARIKOD   TEXT COLLATE NOCASE_TR,
    SUBE_KODU       INTEGER NOT NULL DEFAULT 0,
    DEPO_KODU       INTEGER NOT NULL DEFAULT 0,
    STHAR_SIPNUM    TEXT COLLATE NOCASE_TR,
    STHAR_SIP_TURU  TEXT COLLATE NOCASE_TR,
    STRA_SIPKONT    INTEGER NOT NULL DEFAULT 0,
    EKALAN          TEXT COLLATE NOCASE_TR,
    PLASIYER_KODU   TEXT COLLATE NOCASE_TR,
    IRSALIYE_NO     TEXT COLLATE NOCASE_TR,
    IRSALIYE_TARIH  DATETIME,
    S_YEDEK2        TEXT COLLATE NOCASE_TR         -- distributor code
);

-- ERP invoices and delivery notes (FTIRSIP "1".."4"). TIPI: 1 closed,
-- 2 open (on account), 3 retail, 4 returns, 5 scrap returns.
-- Must NOT have CARI_KOD, CARI_ISIM, ADRES1, IL, ILCE, EBELGEMI, ARATOPLAM.
CREATE TABLE TBLFATUIRS (
    SUBE_KODU       INTEGER NOT NULL DEFAULT 0,
    FTIRSIP         TEXT COLLATE NOCASE_TR NOT NULL,
    FATIRS_NO       TEXT COLLATE NOCASE_TR NOT NULL,
    CARI_KODU       TEXT COLLATE NOCASE_TR NOT NULL,
    TARIH           DATETIME NOT NULL,
    TIPI            INTEGER NOT NULL DEFAULT 2,
    KDV_DAHILMI     TEXT COLLATE NOCASE_TR NOT NULL DEFAULT 'H',
    KOD1            TEXT COLLATE NOCASE_TR,
    KOD2            TEXT COLLATE NOCASE_TR,
    ACIKLAMA        TEXT COLLATE NOCASE_TR,
    KOSULKODU       TEXT COLLATE NOCASE_TR,
    PLA_KODU        TEXT COLLATE NOCASE_TR,
    FATKALEM_ADEDI  INTEGER NOT NULL DEFAULT 0,
    BRUTTUTAR       REAL NOT NULL DEFAULT 0,
    SAT_ISKT        REAL NOT NULL DEFAULT 0,
    GEN_ISK1T       REAL NOT NULL DEFAULT 0,
    GEN_ISK2T       REAL NOT NULL DEFAULT 0,
    GEN_ISK3T       REAL NOT NULL DEFAULT 0,
    GEN_ISK1O       REAL NOT NULL DEFAULT 0,
    GEN_ISK2O       REAL NOT NULL DEFAULT 0,
    GEN_ISK3O       REAL NOT NULL DEFAULT 0,
    FAT_ALTM1       REAL NOT NULL DEFAULT 0,
    FAT_ALTM2       REAL NOT NULL DEFAULT 0,
    KDV             REAL NOT NULL DEFAULT 0,
    GENELTOPLAM     REAL NOT NULL DEFAULT 0,
    ODEMEGUNU       INTEGER NOT NULL DEFAULT 0,
    ODEMETARIHI     DATETIME,
    SIPARIS_NO      TEXT COLLATE NOCASE_TR,        -- ERP order shipped
    KAYITTARIHI     DATETIME,
    PRIMARY KEY (FTIRSIP, FATIRS_NO, CARI_KODU)
);

-- Extra fields of ERP documents (FKOD: document kind, "6" order).
CREATE TABLE TBLFATUEK (
    SUBE_KODU   INTEGER NOT NULL DEFAULT 0,
    FKOD        TEXT COLLATE NOCASE_TR NOT NULL,
    FATIRSNO    TEXT COLLATE NOCASE_TR NOT NULL,
    CKOD        TEXT COLLATE NOCASE_TR NOT NULL,
    ACIK1       TEXT COLLATE NOCASE_TR,
    ACIK2       TEXT COLLATE NOCASE_TR,
    ACIK3       TEXT COLLATE NOCASE_TR,
    ACIK4       TEXT COLLATE NOCASE_TR,
    ACIK5       TEXT COLLATE NOCASE_TR,
    ACIK6       TEXT COLLATE NOCASE_TR,
    ACIK7       TEXT COLLATE NOCASE_TR,
    ACIK8       TEXT COLLATE NOCASE_TR,
    ACIK9       TEXT COLLATE NOCASE_TR,
    ACIK10      TEXT COLLATE NOCASE_TR,
    ACIK11      TEXT COLLATE NOCASE_TR,
    ACIK12      TEXT COLLATE NOCASE_TR,
    ACIK13      TEXT COLLATE NOCASE_TR,
    ACIK14      TEXT COLLATE NOCASE_TR,
    ACIK15      TEXT COLLATE NOCASE_TR,
    ACIK16      TEXT COLLATE NOCASE_TR,
    PRIMARY KEY (SUBE_KODU, FKOD, FATIRSNO, CKOD)
);

-- Product information memos.
CREATE TABLE TBLSTOKBIL (
    STOK_KODU   TEXT COLLATE NOCASE_TR NOT NULL PRIMARY KEY,
    BILGI       TEXT COLLATE NOCASE_TR
);

-- Document store: product pictures (KOD = stock code; the last three
-- characters of DOSYAADI give the type: "PNG", "JPG", "BMP", "GIF").
CREATE TABLE TBLEVRAK (
    INCKEYNO    INTEGER PRIMARY KEY AUTOINCREMENT,
    KOD         TEXT COLLATE NOCASE_TR NOT NULL,
    DOSYAADI    TEXT COLLATE NOCASE_TR NOT NULL,
    BILGI       BLOB,
    SIRA        INTEGER NOT NULL DEFAULT 0,
    KAYITTARIHI DATETIME
);
