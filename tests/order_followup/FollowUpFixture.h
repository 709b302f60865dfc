/*
 * Sets up order follow-up tests: each test gets a copied demo database with its order, basket and
 * ERP order tables emptied. The main window has the program composed on an EmbeddedDb over that
 * copy, with order tools and basket entry replaced by recorders. The logged-in user starts as
 * dealer kDealer and can be switched to a salesman. Helpers fill stock, ERP order lines and
 * program orders through the same connection, count rows and answer the next modal window from a
 * polling timer. TearDown drops the window before the database, then stops the session.
 */
#pragma once

#include "DemoSession.h"
#include "RecordingSeams.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "orders/OrderPages.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A demo database (made once per run, copied per test), the main window with
// the program composed on the test's connection, and a dealer session of
// 120.01.001. Order tools and the add-to-basket dialog are recorded.
class FollowUpTest : public ::testing::Test
{
protected:
    // The dealer code used by dealer(), by salesman() as CariKodu, and by order() when no code is
    // given.
    static constexpr char kDealer[] = "120.01.001";

    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        w = std::make_unique<TfrmListeMain>();
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        // Detail and helper tables are emptied before tb_siparis, so every test starts with no
        // orders and an empty basket.
        for (const char *t :
            {"tb_sepet", "tb_stoktakiplistesi", "tb_siparisbakiyeislem", "TBLSIPATRA", "tb_siparisdetay", "tb_siparis"})
            db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        dealer();
        appState().SessionActive = true;
        ProgramOptions options;
        // The composed program reaches the database through this lambda, so it always uses the
        // test's connection.
        options.db = [this]() -> Db & { return *db; };
        options.replace.orderTools = &tools;
        options.replace.basketEntry = &entry;
        // composeProgram returns a reference, and the test keeps only its address.
        program = &composeProgram(*w, options);
        pages = program->orderPages;
        ASSERT_NE(pages, nullptr);
    }
    void TearDown() override
    {
        // The window is destroyed while the database still exists, since the program composed on
        // it uses that connection.
        w.reset();
        db.reset();
        session.stop();
    }

    void dealer(const QString &cari = QString::fromLatin1(kDealer))
    {
        // Changes the program's global user, so later calls in the same test see the new user.
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = 0;
        u.KullaniciKodu = cari;
        u.CariKodu = cari;
        u.Plasiyermi = QStringLiteral("H");
        u.PlasiyerKodu.clear();
        u.CariPlasiyerKodu.clear();
        u.TerninalNo = 1;
    }
    void salesman(const QString &cariPlasiyer = QStringLiteral("PLS01"))
    {
        TProgramUser &u = ProgramUser();
        // A salesman acts for CariPlasiyerKodu, while CariKodu stays the fixture's dealer.
        u.KullaniciTipi = 1;
        u.KullaniciKodu = QStringLiteral("PLS01");
        u.PlasiyerKodu = QStringLiteral("PLS01");
        u.CariPlasiyerKodu = cariPlasiyer;
        u.Plasiyermi = QStringLiteral("E");
        u.CariKodu = QString::fromLatin1(kDealer);
        u.TerninalNo = 1;
    }

    // The n-th sellable product (by code); its total stock set to `stock`.
    QString product(int n, double stock = -1)
    {
        // n counts from zero in code order among listed products with a positive price. A missing
        // row yields whatever text(0, 0) gives for an empty result.
        const QString code =
            db->open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE LISTE_FIAT > 0 AND WEBDE_GOSTER = 1"
                                    " ORDER BY STOK_KODU LIMIT 1 OFFSET :N"),
                  {{QStringLiteral("N"), n}})
                .text(0, 0);
        // A negative stock leaves the stock as it is. Otherwise every depot is zeroed, then depot
        // 0 is set to stock, or inserted when it has no row. For example, product(2, 5) zeroes the
        // third code everywhere and gives depot 0 a balance of 5.
        if (stock >= 0) {
            db->execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE = 0, ASGARI_MIKTAR = 0 WHERE STOK_KODU = :S"),
                {{QStringLiteral("S"), code}});
            db->execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE = :B, YOLDAKI_MIKTAR = 0, MALKABUL_MIKTAR = 0"
                                       " WHERE STOK_KODU = :S AND DEPO_KODU = 0"),
                {{QStringLiteral("S"), code}, {QStringLiteral("B"), stock}});
            db->execute(QStringLiteral("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE) SELECT :S, 0, :B"
                                       " WHERE NOT EXISTS (SELECT 1 FROM TB_STOKDEPO WHERE STOK_KODU = :S"
                                       " AND DEPO_KODU = 0)"),
                {{QStringLiteral("S"), code}, {QStringLiteral("B"), stock}});
        }
        return code;
    }

    // One line of an ERP order (customer order "C" unless given), open unless closed.
    void erpLine(const QString &fisNo, const QString &cari, const QString &stok, double ordered, double delivered,
        const QDate &date = QDate::currentDate(), const QString &htur = QStringLiteral("H"),
        const QString &gckod = QStringLiteral("C"), double netPrice = 10)
    {
        // The ':C' parameter fills both STHAR_ACIKLAMA and STHAR_CARIKOD. The date keeps only the
        // day, written with a midnight time.
        db->execute(QStringLiteral("INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STHAR_TARIH, STHAR_HTUR,"
                                   " STHAR_GCKOD, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_NF, STHAR_ACIKLAMA, STHAR_CARIKOD)"
                                   " VALUES (:F, '6', :S, :T, :H, :G, :M, :D, :NF, :C, :C)"),
            {{QStringLiteral("F"), fisNo}, {QStringLiteral("S"), stok},
                {QStringLiteral("T"), date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))},
                {QStringLiteral("H"), htur}, {QStringLiteral("G"), gckod}, {QStringLiteral("M"), ordered},
                {QStringLiteral("D"), delivered}, {QStringLiteral("NF"), netPrice}, {QStringLiteral("C"), cari}});
    }

    // An order of the program in state `onay` with lines (stock, quantity); its number.
    int order(const QString &onay, const QList<std::pair<QString, double>> &lines,
        const QString &cari = QString::fromLatin1(kDealer))
    {
        // The header total and date are fixed values. siparis_yanit is filled only when onay is
        // "E".
        db->execute(QStringLiteral("INSERT INTO tb_siparis (cari_kodu, tarih, onaylanmis, genel_toplam, siparis_yanit)"
                                   " VALUES (:C, :T, :O, 100, :Y)"),
            {{QStringLiteral("C"), cari}, {QStringLiteral("T"), QStringLiteral("2026-01-02 10:00:00")},
                {QStringLiteral("O"), onay},
                {QStringLiteral("Y"), onay == u"E" ? QStringLiteral("Onaylandı") : QString()}});
        // The largest order number is taken as the row just inserted.
        const int no = db->open(QStringLiteral("SELECT MAX(siparis_no) FROM tb_siparis")).integer(0, 0);
        int sira = 0;
        // Line numbers (sira) start at 1 in the given order, and every line has the same price and
        // VAT rate.
        for (const auto &[stok, qty] : lines)
            db->execute(QStringLiteral("INSERT INTO tb_siparisdetay (siparis_no, sira, cari_kodu, stok_kodu, miktar,"
                                       " netfiyat, kdv_orani) VALUES (:N, :R, :C, :S, :M, 12.5, 20)"),
                {{QStringLiteral("N"), no}, {QStringLiteral("R"), ++sira}, {QStringLiteral("C"), cari},
                    {QStringLiteral("S"), stok}, {QStringLiteral("M"), qty}});
        return no;
    }

    // Returns the first column of the first row as a 64-bit integer, which suits COUNT queries.
    qint64 count(const QString &sql, const Params &p = {}) { return db->open(sql, p).integer64(0, 0); }

    // Runs `answer` on the next modal window (polled while the caller's modal loop runs).
    void onModal(std::function<void(QWidget *)> answer)
    {
        // The timer is owned by the window and checks every 10 ms. It must be set up before the
        // call that opens the modal loop.
        auto *timer = new QTimer(w.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                // Stopping and scheduling deletion before calling answer makes the answer run only
                // once, even if answer opens another modal window.
                timer->stop();
                timer->deleteLater();
                answer(m);
            }
        });
        timer->start();
    }

    DemoSession session;
    // A reference to the session's prompter, so tests read the same recorder the session
    // installed.
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<EmbeddedDb> db;
    RecordingOrderTools tools;
    RecordingBasketEntry entry;
    Program *program = nullptr;
    OrderPages *pages = nullptr;
};
