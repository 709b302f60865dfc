/*
 * Gives each basket test a running demo session, a main window and its own database connection.
 * SetUp starts the session, builds the window, opens the session's database file, empties tb_sepet
 * and logs in as the dealer. TearDown undoes these in reverse order. The helpers read and write
 * TB_STOKSABIT and tb_sepet through `db`, bypassing the page, so tests can arrange rows and then
 * check what the page wrote. ProgramUser() is global state that `dealer()` and `salesman()`
 * overwrite in place.
 */
#pragma once

#include "DemoSession.h"
#include "app/AppState.h"
#include "app/TfrmListeMain.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A demo database (made once per run, 300 products) copied for each test with
// an empty basket, a main window with its session objects and a dealer session
// of 120.01.001 on terminal 1.
class BasketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs
        // without a started session.
        ASSERT_TRUE(session.start());
        w = std::make_unique<TfrmListeMain>();
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        // The demo data may hold basket lines, so every test starts from an empty basket.
        db->execute(QStringLiteral("DELETE FROM tb_sepet"));
        // Runs on every SetUp, so a salesman login set by an earlier test never carries over
        // through the shared ProgramUser().
        dealer();
    }
    void TearDown() override
    {
        // The window and the connection are released before the session stops.
        w.reset();
        db.reset();
        session.stop();
    }

    static constexpr char kDealer[] = "120.01.001";

    // Clears both salesman codes and the pocket-discount flags, so the dealer login keeps nothing
    // from a salesman login.
    void dealer(const QString &cari = QString::fromLatin1(kDealer), int terminal = 1)
    {
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = 0;
        u.KullaniciKodu = cari;
        u.CariKodu = cari;
        u.Cariisim = QStringLiteral("DEMO BAYİ");
        u.Plasiyermi = QStringLiteral("H");
        u.PlasiyerKodu.clear();
        u.CariPlasiyerKodu.clear();
        u.TerninalNo = terminal;
        u.CepIsk = false;
        u.CepIskKisit = false;
    }
    // Keeps CariKodu on the dealer, so a salesman test still works on the dealer's basket lines.
    // Cariisim and CariPlasiyerKodu keep their earlier values. Tests pass 1 or 2 as `tipi`.
    void salesman(int tipi = 1)
    {
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = tipi;
        u.KullaniciKodu = QStringLiteral("PLS01");
        u.PlasiyerKodu = QStringLiteral("PLS01");
        u.Plasiyermi = QStringLiteral("E");
        u.CariKodu = QString::fromLatin1(kDealer);
        u.TerninalNo = 1;
        u.CepIsk = true;
        u.CepIskKisit = true;
    }

    // The n-th product code (by code), with a positive list price.
    QString product(int n)
    {
        // Ordering by code keeps product(n) stable within a test, so calling it again later
        // returns the same code. For example, product(0) is the first priced code.
        const RecordSet rs = db->open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE LISTE_FIAT > 0"
                                                     " ORDER BY STOK_KODU LIMIT 1 OFFSET :N"),
            {{QStringLiteral("N"), n}});
        return rs.text(0, 0);
    }
    // Sets the basket-relevant fields of a product.
    void setProduct(const QString &code, int minSiparis, int koli, int kisit = 0, const QString &uyari = {},
        std::optional<double> liste = std::nullopt)
    {
        // BR1_PAYDA takes the minimum order and BR2_PAYDA the case size.
        db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET BR1_PAYDA=:MIN, BR2_PAYDA=:KOLI, ISK_KISIT=:K, UYARI=:U"
                                   " WHERE STOK_KODU=:S"),
            {{QStringLiteral("MIN"), minSiparis}, {QStringLiteral("KOLI"), koli}, {QStringLiteral("K"), kisit},
                {QStringLiteral("U"), uyari}, {QStringLiteral("S"), code}});
        // The list price changes only when one is given, so by default the demo price stays.
        if (liste)
            db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET LISTE_FIAT=:L WHERE STOK_KODU=:S"),
                {{QStringLiteral("L"), *liste}, {QStringLiteral("S"), code}});
    }
    // Basket rows of a customer and stock.
    RecordSet line(const QString &stok, const QString &cari = QString::fromLatin1(kDealer))
    {
        return db->open(QStringLiteral("SELECT * FROM tb_sepet WHERE stok_kodu=:S AND cari_kodu=:C"),
            {{QStringLiteral("S"), stok}, {QStringLiteral("C"), cari}});
    }
    int basketRows(const QString &cari = QString::fromLatin1(kDealer))
    {
        return db
            ->open(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu=:C"), {{QStringLiteral("C"), cari}})
            .integer(0, 0);
    }
    // A basket line written directly (another user's or terminal's line).
    int addLine(const QString &stok, double miktar, const QString &plsMi = QStringLiteral("H"), const QString &pls = {},
        int terminal = 1, int onay = 1, const QString &cari = QString::fromLatin1(kDealer))
    {
        // kayit_id is the salesman code when one is given, otherwise the customer code. cep_isk
        // and OZELFIYAT are always 0 here.
        db->execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                   " terminal_no, cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay) VALUES"
                                   " (:C, :S, :M, :PM, :P, :T, 0, :K, '', 0, :O)"),
            {{QStringLiteral("C"), cari}, {QStringLiteral("S"), stok}, {QStringLiteral("M"), miktar},
                {QStringLiteral("PM"), plsMi}, {QStringLiteral("P"), pls}, {QStringLiteral("T"), terminal},
                {QStringLiteral("K"), pls.isEmpty() ? cari : pls}, {QStringLiteral("O"), onay}});
        // Takes the highest key as the new line's key, so it assumes keys grow with each insert.
        return db->open(QStringLiteral("SELECT MAX(inckeyno) FROM tb_sepet")).integer(0, 0);
    }

    DemoSession session {{.maxPictures = 10}};
    // These aliases let tests use the session's temporary directory and prompter directly.
    QTemporaryDir &dir = session.dir;
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<EmbeddedDb> db;
};
