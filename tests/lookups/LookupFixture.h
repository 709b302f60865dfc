/*
 * A gtest fixture that opens a fresh embedded database in a temporary directory and seeds it with
 * customers, balances, stocks, basket lines, order and invoice headers, brands and complementary
 * groups for lookup tests. onNextModal lets a test act on a dialog that blocks in exec(). It is
 * scheduled before that exec() call and fires from inside the modal's own event loop.
 */
#pragma once

#include "server/EmbeddedDb.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// An embedded server database with a few customers, stocks, baskets, orders,
// brands and complementary groups behind the lookup views.
class LookupDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Aborts the test if no temporary directory could be made, since the database file lives
        // there.
        ASSERT_TRUE(m_dir.isValid());
        db = EmbeddedDb::openOrCreate(m_dir.filePath(QStringLiteral("server.db")), QStringLiteral("test"));
        seed();
    }

    void exec(const QString &sql, const Params &p = {}) { db->execute(sql, p); }

    void seed()
    {
        // One statement with named parameters, reused by addCari for each customer row.
        const QString cari = QStringLiteral(
            "INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, IL, ILCE, TEL1, PLASIYER_KODU, KOSUL_KODU, AYNICARI) "
            "VALUES (:K, :I, :IL, :ILCE, :TEL, :PLS, :KOSUL, :AYNI)");
        auto addCari = [&](const char16_t *k, const char16_t *i, const char16_t *il, const char16_t *ilce,
                           const char16_t *pls, const char16_t *ayni) {
            exec(cari,
                {{QStringLiteral("K"), QString::fromUtf16(k)}, {QStringLiteral("I"), QString::fromUtf16(i)},
                    {QStringLiteral("IL"), QString::fromUtf16(il)}, {QStringLiteral("ILCE"), QString::fromUtf16(ilce)},
                    {QStringLiteral("TEL"), QStringLiteral("0212 555 00 00")},
                    {QStringLiteral("PLS"), QString::fromUtf16(pls)}, {QStringLiteral("KOSUL"), QStringLiteral("K1")},
                    {QStringLiteral("AYNI"), QString::fromUtf16(ayni)}});
        };
        // Customers 001 and 002 share AYNICARI G1, 003 has an empty one and 004 is alone in G2.
        // They are split between salesmen P01 and P02, and 002's name contains a quote.
        addCari(u"120.01.001", u"ŞAHİN OTO YEDEK PARÇA", u"İSTANBUL", u"ŞİŞLİ", u"P01", u"G1");
        addCari(u"120.01.002", u"O'NEIL MOTOR", u"ANKARA", u"ÇANKAYA", u"P02", u"G1");
        addCari(u"120.01.003", u"IŞIK OTOMOTİV", u"İZMİR", u"BORNOVA", u"P01", u"");
        addCari(u"120.01.004", u"GÜNEŞ KARDEŞLER", u"BURSA", u"NİLÜFER", u"P02", u"G2");

        // Only 001 and 002 have account movements, so the other two customers have no balance
        // rows.
        exec(QStringLiteral("INSERT INTO tblcahar (CARI_KOD, TARIH, HAREKET_TURU, BORC, ALACAK) VALUES "
                            "('120.01.001', '2026-11-01', 'F', 15000.5, 2345.25), "
                            "('120.01.002', '2026-11-02', 'F', 0, 99.9)"));

        exec(QStringLiteral(
            "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, GRUP_KODU, KOD_1, KOD_2, LISTE_FIAT) VALUES "
            "('FR-100', 'FREN BALATASI ÖN', 'BOSCH', 'FREN', 'BALATA', 'OES', 250), "
            "('DB-200', 'DEBRİYAJ SETİ', 'VALEO', 'DEBRIYAJ', 'SET', 'MUADIL', 1000.5), "
            "('YG-300', 'YAĞ FİLTRESİ', 'MANN', 'FILTRE', 'YAG', 'OES', 80)"));

        exec(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, kayit_zamani) VALUES "
                            "('120.01.001', 'FR-100', 2, '2026-12-10 09:15:00'), "
                            "('120.01.001', 'DB-200', 1, '2026-12-11 14:30:00'), "
                            "('120.01.004', 'YG-300', 3, '2026-12-09 08:00:00')"));

        // FTIRSIP '6' gives two orders, for 001 and 002. The '1' row is a third header for 001
        // that lookups can be checked to tell apart.
        exec(QStringLiteral("INSERT INTO TBLSIPAMAS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH) VALUES "
                            "('6', 'S00000000000001', '120.01.001', '2026-12-01'), "
                            "('6', 'S00000000000002', '120.01.002', '2026-12-05'), "
                            "('1', 'F00000000000001', '120.01.001', '2026-12-06')"));

        // Two brands are active and ESKİ is inactive (AKTIF 0).
        exec(QStringLiteral("INSERT INTO TB_MARKA (MARKA, AKTIF) VALUES ('BOSCH', 1), ('ÞAMPÝYON', 1), ('ESKİ', 0)"));
        exec(QStringLiteral(
            "INSERT INTO tb_tamamlayici_urun (tamamlayici_id, aciklama) VALUES (1, 'FREN GRUBU'), (2, 'DEBRİYAJ SETİ')"));
    }

    std::unique_ptr<EmbeddedDb> db;

private:
    QTemporaryDir m_dir;
};

// Runs act on the next modal window that opens (polling the event loop), so a
// test can drive a dialog that blocks in exec().
inline void onNextModal(std::function<void(QWidget *)> act, int triesLeft = 300)
{
    // Polls every 10 ms on qApp. act runs once, on the first modal widget seen. The mutable lambda
    // lets act be moved into the next attempt.
    QTimer::singleShot(10, qApp, [act = std::move(act), triesLeft]() mutable {
        if (QWidget *w = QApplication::activeModalWidget()) {
            act(w);
            return;
        }
        // With the default 300 tries it keeps polling for at least about three seconds. After that
        // it stops silently without calling act.
        if (triesLeft > 0)
            onNextModal(std::move(act), triesLeft - 1);
    });
}
