/*
 * Shared fixture for the order tests. It starts a demo session with its own database file,
 * composes a main window whose first-show set-up is disabled, loads server settings, and logs in
 * as a dealer. Helpers switch the user between dealer and salesman, write basket lines straight
 * into the database, and replace the order-information dialog with a callback. The member
 * references point into the session, so the session must be declared before them. TearDown
 * destroys the window, then the database, then stops the session.
 */
#pragma once

#include "DemoSession.h"
#include "ModalWatcher.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/ServerSettings.h"
#include "app/TfrmListeMain.h"
#include "basket/ApprovalQueuePage.h"
#include "basket/BasketPage.h"
#include "basket/OrderPlacement.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

// The main window without its session set-up on first show.
class QuietMainWindow : public TfrmListeMain
{
public:
    // Left empty so that showing the window does not run the session set-up.
    void FormShow() override {}
};

// A demo server (made once per run, copied per test), a main window with the
// server settings loaded and the order pages installed, a dealer session.
class OrderTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Nothing else is built if the demo session fails to start.
        ASSERT_TRUE(session.start());
        w = std::make_unique<QuietMainWindow>();
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        // Known customer states: open accounts, no freight limit, no POS duty.
        db->execute(QStringLiteral("UPDATE tb_carisabit SET CARI_DURUMU = '', IS_KARGOLIMIT = 0, POS_ZORUNLU = 0"
                                   " WHERE CARI_KOD <> '120.01.040'"));
        compose();
        loadSettings();
        dealer(QStringLiteral("120.01.001"));
    }

    void TearDown() override
    {
        w.reset();
        db.reset();
        session.stop();
    }

    void loadSettings() { LoadServerSettings(*db, *w); }

    // The program's pages on the test's connection; the basket tab's note box.
    void compose()
    {
        ProgramOptions options;
        options.db = [this]() -> Db & { return *db; };
        program = &composeProgram(*w, options);
        note = program->basketPage->edtNot;
    }

    // Terminal user 1 ordering for itself: user code and customer code are the same, no salesman,
    // and the right to order is on.
    void dealer(const QString &code)
    {
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = 0;
        u.KullaniciKodu = code;
        u.CariKodu = code;
        u.Plasiyermi = QStringLiteral("H");
        u.PlasiyerKodu.clear();
        u.TerninalNo = 1;
        u.SiparisGecebilme = true;
    }

    // Salesman PLS01 ordering for the given customer.
    void salesman(const QString &customer)
    {
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = 1;
        u.KullaniciKodu = QStringLiteral("PLS01");
        u.CariKodu = customer;
        u.Plasiyermi = QStringLiteral("E");
        u.PlasiyerKodu = QStringLiteral("PLS01");
        u.TerninalNo = 1;
        u.SiparisGecebilme = true;
    }

    // The current user's basket: `ticked` ticked lines and `unticked` others.
    QStringList fillBasket(int ticked, int unticked = 0)
    {
        const TProgramUser &u = ProgramUser();
        db->execute(QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), u.CariKodu}});
        const RecordSet products =
            db->open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU LIMIT 10"));
        QStringList codes;
        // At most ten products are read, so ticked + unticked must stay within ten.
        for (int i = 0; i < ticked + unticked; ++i) {
            const QString code = products.text(i, 0);
            db->execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                       " terminal_no, kayit_id, sp_onay) VALUES (:C, :S, :M, :P, :K, 1, :ID, :T)"),
                {{QStringLiteral("C"), u.CariKodu}, {QStringLiteral("S"), code}, {QStringLiteral("M"), 2 + i},
                    {QStringLiteral("P"), u.Plasiyermi}, {QStringLiteral("K"), u.PlasiyerKodu},
                    {QStringLiteral("ID"), u.KullaniciKodu}, {QStringLiteral("T"), i < ticked ? 1 : 0}});
            if (i < ticked)
                codes << code;
        }
        return codes;
    }

    OrderPlacement &placement() { return program->placement(); }
    ApprovalQueuePage &queue() { return *program->approvalQueue; }
    double grandTotal() { return placement().total(); }
    // Value of the first column of the first row, as a 64-bit integer.
    qint64 count(const QString &sql, const Params &p = {}) { return db->open(sql, p).integer64(0, 0); }
    qint64 orders() { return count(QStringLiteral("SELECT COUNT(*) FROM tb_siparis")); }

    // Answers the order-information dialog with the given row of methods.
    void answerOrderInfo(int row = 1)
    {
        // Replaces the order-information step. It takes the shipping firm from the given row of
        // the customer's method list, sets balance tracking to "BVAR" and returns true so
        // placement goes on.
        placement().environment().askOrderInfo = [this, row](OrderInfo &info) {
            const RecordSet methods = db->open(QStringLiteral("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP"),
                {{QStringLiteral("CARIKOD"), ProgramUser().CariKodu}, {QStringLiteral("TIP"), false}});
            info.sevkFirma = methods.text(row, 0);
            info.sevkTipi = QStringLiteral("BVAR");
            return true;
        };
    }

    DemoSession session;
    // Initialised from `session`, which is declared above it.
    QTemporaryDir &dir = session.dir;
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<EmbeddedDb> db;
    QPlainTextEdit *note = nullptr;
    Program *program = nullptr;
};
