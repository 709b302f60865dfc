/*
 * Fixture for search-page tests: a copied demo database, an `EmbeddedDb` on it, and a
 * `TfrmListeMain` whose search page uses that database. `ap_Liste` and `ap_ListeNew` are
 * re-registered with wrappers that log each call's name and a fixed set of parameters, then run
 * the built-in procedure. The order in SetUp matters: the registry is filled and wrapped before
 * the database is opened with it, and the user is set before the program is composed. The page is
 * built with recording basket-entry and catalogue-relation objects, and with a hook that counts
 * connection checks. Helpers switch the program user, fetch a product by position and read the
 * search log.
 */
#pragma once

#include "DemoSession.h"
#include "RecordingSeams.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "catalogue/SearchPage.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "server/EmbeddedDb.h"
#include "server/Procedures.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A demo database (300 products, made once per run) copied for each test, a
// main window with the search page installed, a dealer session of
// 120.01.001. ap_Liste / ap_ListeNew are wrapped to record their parameters.
class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        // The view settings are reset to their defaults so that one test's changes do not carry
        // into the next.
        sessionState().View = ServerViewSettings {};

        Procedures::registerBuiltinProcedures(registry);
        for (const QString &name : {QStringLiteral("ap_Liste"), QStringLiteral("ap_ListeNew")}) {
            // The built-in is looked up before re-registering and captured by value. The wrapper
            // therefore calls the original procedure, not itself.
            ProcFn real = registry.find(name);
            registry.registerProc(name, [this, real, name](ProcContext &ctx) {
                procCalls << name;
                // Cleared on each call, so `lastParams` holds only the parameters of the latest
                // call of either procedure.
                lastParams.clear();
                for (const char *p : {"METIN", "MARKA", "CARIKOD", "ANAGRUP", "ALTGRUP1", "ALTGRUP2", "ARACMARKA",
                         "ARACMODEL", "MUADIL", "TAMAMLAYICI", "STOKDURUM", "KMP", "YENI", "ISPLASIYER"})
                    lastParams.insert(QLatin1String(p), ctx.param(QString::fromLatin1(p)));
                return real(ctx);
            });
        }
        EmbeddedDb::Options o;
        o.procedures = &registry;
        // `db` keeps a pointer to `registry`. `registry` is declared before `db`, and TearDown
        // resets `db` explicitly.
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"), o);

        w = std::make_unique<TfrmListeMain>();
        dealer();
        Properties().DorvinHost = true;
        ProgramOptions options;
        // The page gets the fixture's `db`, so its searches go through the wrapped procedures and
        // the tests can read `procCalls`.
        options.db = [this]() -> Db & { return *db; };
        options.replace.basketEntry = &entry;
        options.replace.relations = &relations;
        page = composeProgram(*w, options).searchPage;
        ASSERT_NE(page, nullptr);
        page->hooks.connectionCheck = [this] { ++connectionChecks; };
        page->LoadFilterLists();
        page->ApplyPanelLayout();
        w->ShowPage(w->tabArama);
    }
    void TearDown() override
    {
        // The window is destroyed first, then the database, then the session.
        w.reset();
        db.reset();
        session.stop();
    }

    void dealer()
    {
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = 0;
        u.KullaniciKodu = QString::fromLatin1(DemoData::Users::Dealer);
        u.CariKodu = u.KullaniciKodu;
        u.Plasiyermi = QStringLiteral("H");
        u.PlasiyerKodu.clear();
        u.TerninalNo = 1;
        u.Aramayapsin = true;
    }
    void salesman()
    {
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = 1;
        u.KullaniciKodu = QString::fromLatin1(DemoData::Users::Salesman);
        u.PlasiyerKodu = u.KullaniciKodu;
        u.Plasiyermi = QStringLiteral("E");
        u.CariKodu = QString::fromLatin1(DemoData::Users::Dealer);
        u.TerninalNo = 1;
    }

    // The n-th product by code.
    QString product(int n, QString *name = nullptr)
    {
        const RecordSet rs = db->open(QStringLiteral("SELECT STOK_KODU, STOK_ADI FROM TB_STOKSABIT ORDER BY STOK_KODU"
                                                     " LIMIT 1 OFFSET :N"),
            {{QStringLiteral("N"), n}});
        if (name)
            *name = rs.text(0, 1);
        return rs.text(0, 0);
    }
    RecordSet lastLog() { return db->open(QStringLiteral("SELECT * FROM TB_ARAMA ORDER BY INCKEYNO DESC LIMIT 1")); }
    int logCount() { return db->open(QStringLiteral("SELECT COUNT(*) FROM TB_ARAMA")).integer(0, 0); }
    DataGrid *grid() const { return page->grdArama; }
    // Runs a quick search for text.
    void search(const QString &text)
    {
        page->edtHizliArama->setText(text);
        page->actBulExecute();
    }

    DemoSession session {{.maxPictures = 20}};
    QTemporaryDir &dir = session.dir;
    ProcedureRegistry registry;
    QStringList procCalls;
    QHash<QString, QVariant> lastParams;
    RecordingBasketEntry entry;
    RecordingCatalogueRelations relations;
    // `added` is an alias of `entry.codes`, the codes the recording basket entry received.
    QStringList &added = entry.codes;
    int connectionChecks = 0;
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<EmbeddedDb> db;
    SearchPage *page = nullptr;
};
