/*
 * Gives each test a fresh in-memory catalogue with known prices, stock, discount conditions,
 * campaigns, customers, ledger rows and basket rows, then rebuilds the search index over them.
 * Tests derive from the fixture and query through db. Ledger dates are computed from the current
 * year, so year-based lists always find rows in the current and previous years. The statements run
 * in array order, and the index is rebuilt only once all rows exist.
 */
#pragma once

#include "server/EmbeddedDb.h"
#include "server/schema/SearchIndex.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// gtest calls this overload to print QString values in failure messages as quoted text instead of
// raw bytes.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A small catalogue with known prices, stock, campaigns and purchases.
//   customer C1 (condition K1: 10 + 5 + 0; line rows: default 1, brand BOSCH 3,
//   BOSCH+01 4/6:2, group 04 6, stock BSH-0986494 8/7:1, an expired SACHS row)
//   customer C0 without a condition code
class CatalogueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new in-memory database per test keeps one test's inserts from reaching another.
        db = EmbeddedDb::inMemory(QStringLiteral("test"));
        // With year Y, BSH-0986494 and BSH-1234 get ledger rows in Y and BSH-2000 gets one in Y-1.
        // QString::arg fills the lowest-numbered marker first, so both %1 markers take Y and %2
        // takes Y-1.
        const int year = QDate::currentDate().year();
        // The UPDATE of BSH-0986494's currency price must follow the TB_STOKSABIT insert, because
        // it edits that row. 'VAL-O''NEIL' stores a code containing one single quote. MNN-GIZLI
        // has WEBDE_GOSTER 0. MUADILID 7 joins BSH-0986494 and BSH-2000, and MUADILID 8 joins
        // MNN-W712 and SCH-3000. BSH-0986494 also holds 3 units in warehouse 2, and BSH-1234 has 4
        // units in goods acceptance in warehouse 1.
        const QString sql[] = {
            QStringLiteral(
                "INSERT INTO TB_MARKA (MARKA, SIRA) VALUES ('BOSCH', 2), ('MANN', 1), ('SACHS', 3), ('VALEO', 4)"),
            QStringLiteral(
                "INSERT INTO TB_STOKGRUP (GRUP_KODU, GRUP_ADI, SIRA) VALUES ('01', 'FREN', 1), ('04', 'FİLTRE', 2)"),
            QStringLiteral(
                "INSERT INTO TB_STOKALTGRUP (ALTGRUP_KODU, GRUP_KODU, ALTGRUP_ADI, SIRA) VALUES"
                " ('01.02', '01', 'BALATA', 2), ('01.01', '01', 'DİSK', 1), ('04.01', '04', 'YAĞ FİLTRESİ', 1)"),
            QStringLiteral("INSERT INTO TB_ARACMARKA (ARAC_MARKA, SIRA) VALUES ('VOLKSWAGEN', 1), ('FIAT', 2)"),
            QStringLiteral(
                "INSERT INTO TB_ARACMODEL (MODEL_ID, ARAC_MARKA, ARAC_MODEL) VALUES (1, 'VOLKSWAGEN', 'GOLF'),"
                " (2, 'VOLKSWAGEN', 'PASSAT'), (3, 'FIAT', 'DOBLO'), (4, 'VOLKSWAGEN', 'GOLF')"),
            QStringLiteral(
                "INSERT INTO TB_STOKSABIT (STOK_ID, STOK_KODU, STOK_ADI, URETICI_KODU, MARKA, GRUP_KODU, KOD_1,"
                " LISTE_FIAT, KDV_ORANI, TEMIN_TIPI, YENI_URUN, MUADILID, WEBDE_GOSTER, STOK_NOTU, KULL1S,"
                " BR1_PAYDA, BR2_PAYDA, ISK_KISIT, UYARI, RENK1) VALUES"
                " (1, 'BSH-0986494', 'FREN BALATASI ÖN', '0 986 494 012', 'BOSCH', '01', '01.02', 100, 20, 'S', 0, 7, 1, 'Takım halinde satılır', 'A-01', 2, 10, 5, 'Emin misiniz?', 1),"
                " (2, 'BSH-2000', 'FREN DİSKİ', 'BD2000', 'BOSCH', '01', '01.01', 200, 20, 'S', 0, 7, 1, NULL, NULL, 1, 1, 0, NULL, 0),"
                " (3, 'BSH-1234', 'BUJİ', 'FR7DC', 'BOSCH', '03', '03.01', 20, 20, 'S', 0, 0, 1, NULL, NULL, 1, 1, 0, NULL, 0),"
                " (4, 'BSH-ŞÇ1', 'ŞARJ DİNAMOSU', 'AL123', 'BOSCH', '06', '06.01', 300, 20, 'A', 0, 0, 1, NULL, NULL, 1, 1, 0, NULL, 0),"
                " (5, 'MNN-W712', 'YAĞ FİLTRESİ', 'W 712/75', 'MANN', '04', '04.01', 50, 20, 'S', 0, 8, 1, NULL, NULL, 1, 1, 0, NULL, 0),"
                " (6, 'SCH-3000', 'DEBRİYAJ SETİ ŞANZIMAN', '3000 951 001', 'SACHS', '02', '02.01', 1000, 10, 'U', 1, 8, 1, NULL, NULL, 1, 1, 0, NULL, 0),"
                " (7, 'VAL-O''NEIL', 'SİLECEK SÜPÜRGESİ', 'VF600', 'VALEO', '05', '05.01', 80, 20, 'S', 0, 0, 1, NULL, NULL, 1, 1, 0, NULL, 0),"
                " (8, 'MNN-GIZLI', 'GİZLİ FİLTRE', 'HID1', 'MANN', '04', '04.01', 10, 20, 'S', 0, 0, 0, NULL, NULL, 1, 1, 0, NULL, 0)"),
            QStringLiteral("INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO) VALUES ('BSH-0986494', '1K0698151'),"
                           " ('BSH-0986494', '1K0698151A'), ('BSH-ŞÇ1', 'OEM-Ş1')"),
            QStringLiteral(
                "INSERT INTO TB_STOKARAC (STOK_KODU, MODEL_ID) VALUES ('BSH-0986494', 1), ('BSH-0986494', 4),"
                " ('BSH-2000', 2), ('MNN-W712', 3)"),
            // warehouse 0: P1 above the critical level, BSH-2000 too; VAL below it; MNN on the way
            QStringLiteral("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, GIRIS_MIK, CIKIS_MIK, BAKIYE, ASGARI_MIKTAR,"
                           " YOLDAKI_MIKTAR, MALKABUL_MIKTAR) VALUES"
                           " ('BSH-0986494', 0, 15, 5, 10, 2, 0, 0), ('BSH-0986494', 2, 3, 0, 3, 0, 0, 0),"
                           " ('BSH-2000', 0, 10, 0, 10, 2, 0, 0), ('VAL-O''NEIL', 0, 1, 0, 1, 5, 0, 0),"
                           " ('MNN-W712', 0, 0, 0, 0, 0, 5, 0), ('BSH-1234', 1, 0, 0, 0, 0, 0, 4)"),
            QStringLiteral("INSERT INTO TB_TEDARIKCISTOK (STOK_KODU, MIKTAR, TESLIM_GUN, ACIKLAMA) VALUES"
                           " ('BSH-0986494', 40, 3, 'Almanya deposu'), ('MNN-W712', 0, 0, NULL)"),
            QStringLiteral("INSERT INTO TBLEVRAK (KOD, DOSYAADI, BILGI) VALUES ('BSH-0986494', 'P1.JPG', x'FFD8FF01')"),
            QStringLiteral("INSERT INTO tb_tamamlayici_urun (tamamlayici_id, aciklama) VALUES (1, 'FREN SETİ')"),
            QStringLiteral(
                "INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) VALUES (1, 'BSH-0986494'), (1, 'BSH-2000')"),
            QStringLiteral("INSERT INTO TB_DOVIZ (DOVIZ_ID, DOVIZ_ADI) VALUES (2, 'EUR')"),
            QStringLiteral("UPDATE TB_STOKSABIT SET DOV_FIAT = 4.5, DOV_TIPI = 2 WHERE STOK_KODU = 'BSH-0986494'"),
            QStringLiteral(
                "INSERT INTO TB_KOSUL (KOSUL_KODU, ISK1, ISK2, ISK3) VALUES ('K1', 10, 5, 0), ('K2', 20, 0, 0)"),
            QStringLiteral(
                "INSERT INTO TB_KOSULDETAY (KOSUL_KODU, STOK_KODU, MARKA, GRUP_KODU, ISK4, ISK6, ISK7, BASLANGIC, BITIS) VALUES"
                " ('K1', '', '', '', 1, 0, 0, NULL, NULL),"
                " ('K1', '', 'BOSCH', '', 3, 0, 0, NULL, NULL),"
                " ('K1', '', 'BOSCH', '01', 4, 2, 0, NULL, NULL),"
                " ('K1', '', '', '04', 6, 0, 0, NULL, NULL),"
                " ('K1', 'BSH-0986494', '', '', 8, 0, 1, NULL, NULL),"
                " ('K1', '', 'SACHS', '', 50, 0, 0, '2000-01-01 00:00:00', '2001-01-01 00:00:00'),"
                " ('K2', '', '', '', 30, 0, 0, NULL, NULL)"),
            QStringLiteral(
                "INSERT INTO TB_KAMPANYA (KAMPANYA_ID, KAMPANYA_ADI, ACIKLAMA, TIPI, KOSUL_KODU, BASLANGIC, BITIS) VALUES"
                " (1, 'NET', 'Buji net fiyat', 1, '', '2000-01-01 00:00:00', '2999-12-31 23:59:59'),"
                " (2, 'YUZDE', NULL, 2, '', '2000-01-01 00:00:00', '2999-12-31 23:59:59'),"
                " (3, 'K2 OZEL', 'K2', 2, 'K2', '2000-01-01 00:00:00', '2999-12-31 23:59:59'),"
                " (4, 'BITTI', 'eski', 2, '', '2000-01-01 00:00:00', '2001-01-01 00:00:00')"),
            QStringLiteral(
                "INSERT INTO TB_KAMPANYADETAY (KAMPANYA_ID, STOK_KODU, NET_FIAT, ISK_ORANI) VALUES"
                " (1, 'BSH-1234', 15, 0), (2, 'BSH-1234', 0, 50), (2, 'BSH-ŞÇ1', 0, 10), (3, 'SCH-3000', 0, 25),"
                " (4, 'MNN-W712', 0, 40), (3, 'BSH-ŞÇ1', 0, 30)"),
            QStringLiteral(
                "INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, KOSUL_KODU, kl_carpan) VALUES"
                " ('C1', 'BİRİNCİ OTO', 'K1', 1.5), ('C0', 'KOŞULSUZ', NULL, 1), ('C2', 'İKİNCİ OTO', 'K2', 1)"),
            QStringLiteral(
                "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA)"
                " VALUES ('BSH-0986494', 'F1', '%1-01-02 00:00:00', '1', 'C', 'F', 'C1'),"
                " ('BSH-2000', 'F0', '%2-06-02 00:00:00', '1', 'C', 'F', 'C1'),"
                " ('BSH-1234', 'F9', '%1-01-02 00:00:00', '1', 'C', 'F', 'C0')")
                .arg(year)
                .arg(year - 1),
            QStringLiteral(
                "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar) VALUES ('C1', 'BSH-0986494', 2), ('C1', 'MNN-W712', 1)"),
        };
        // Every statement runs in array order on the same connection.
        for (const QString &s : sql)
            db->execute(s);
        // The rebuild comes last, so the index covers every inserted product, OEM number and
        // vehicle link before a test searches.
        SearchIndex::rebuild(db->handle());
    }

    // Each test reads and writes the catalogue through this connection.
    std::unique_ptr<EmbeddedDb> db;
};
