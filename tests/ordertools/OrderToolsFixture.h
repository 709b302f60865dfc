/*
 * Runs the demo server copy, opens a test connection on it and adjusts the session's user and
 * properties before any test body runs. It then swaps in an ERP kernel factory, keeping the prior
 * one in `previous`, and seeds the two orders. Each kernel the code under test requests is built
 * over `erpDb` when that is set, or else over `db`. It also gets `failLine` and a PDF folder
 * inside the session directory. The helpers below read results back through `db`. `TearDown` puts
 * the saved factory back, drops the connection and stops the session.
 */
#pragma once

#include "DemoSession.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "erp/EmbeddedErp.h"
#include "erp/ErpSession.h"
#include "ordertools/OrderToolsSql.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <gtest/gtest.h>
#include <memory>

// A demo server copy, a sales-support session with an ERP login, the ERP on
// the test's connection, and two open ERP orders of three lines each for the
// demo dealer, written here so that every quantity is known.
class OrderToolsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        db = open();
        user = session.user.get();
        props = session.props.get();
        user->Plasiyermi = QStringLiteral("H");
        user->PlasiyerKodu = QStringLiteral("DESTEK");
        user->MerkantUser = QStringLiteral("NETSIS");
        user->MerkantPassword = QStringLiteral("1234");
        props->AktarimSirketi = QStringLiteral("NORSEL");
        props->SeriNo = QStringLiteral("A");
        props->SeriOtomatik = true;
        // The lambda captures `this` and reads `erpDb` and `failLine` only when a kernel is built,
        // so a test may change either after `SetUp` and the next kernel picks up the new value.
        previous = setErpKernelFactory([this]() -> std::unique_ptr<IKernel> {
            auto k = std::make_unique<EmbeddedErp>(erpDb ? *erpDb : *db);
            k->failOnLine(failLine);
            ErpPrintOptions o;
            o.outputDir = session.dir.filePath(QStringLiteral("pdf"));
            k->setPrintOptions(o);
            return k;
        });
        writeOrders();
    }

    void TearDown() override
    {
        // Restoring the saved factory keeps this fixture's kernel, which points into this fixture,
        // from being used after the fixture is gone.
        setErpKernelFactory(std::move(previous));
        // The test connection is released before the session it was opened on is stopped.
        db.reset();
        session.stop();
    }

    std::unique_ptr<EmbeddedDb> open()
    {
        auto d = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        d->setDefaultTimeout(30);
        return d;
    }

    // Orders "T00000000000001" and "T00000000000002"; quantities 4, 6, 10 at
    // 100, 200, 300 net; stock 0, 3 and 50 for each order's lines.
    void writeOrders()
    {
        // Needs at least six stock codes: order `o`, line `l` takes row `o * 3 + l`, so the first
        // order uses rows 0-2 and the second rows 3-5, and no code is shared between the orders.
        const RecordSet p = db->open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU LIMIT 6"));
        for (int o = 0; o < 2; ++o) {
            // The single digit `o + 1` gives exactly 15 characters, "T00000000000001" and
            // "T00000000000002"; this pattern only holds for up to nine orders.
            const QString no = QStringLiteral("T0000000000000%1").arg(o + 1);
            orders << no;
            // ACIKLAMA gets 7000 + o, the same number written as `siparis_no` into
            // `tb_siparis_temp` below, which links each ERP order to its temp lines.
            db->execute(QStringLiteral("INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI,"
                                       " ACIKLAMA) VALUES (0, '6', :N, :C, '2026-12-01 10:00:00', 2, :A)"),
                {{QStringLiteral("N"), no}, {QStringLiteral("C"), cari}, {QStringLiteral("A"), 7000 + o}});
            for (int l = 0; l < 3; ++l) {
                const QString stok = p.text(o * 3 + l, 0);
                stocks << stok;
                const double qty[] = {4, 6, 10}, stock[] = {0, 3, 50};
                // `:M` is bound to both STHAR_GCMIK and STHAR_GCMIK2, so both quantity fields
                // start equal.
                db->execute(QStringLiteral(
                                "INSERT INTO TBLSIPATRA (FISNO, STHAR_FTIRSIP, STOK_KODU, STRA_SIPKONT, SUBE_KODU,"
                                " STHAR_TARIH, STHAR_HTUR, STHAR_GCKOD, STHAR_GCMIK, STHAR_GCMIK2, STHAR_BF, STHAR_NF,"
                                " STHAR_SATISK, STHAR_ACIKLAMA, STHAR_CARIKOD) VALUES (:N, '6', :S, :K, 0,"
                                " '2026-12-01 10:00:00', 'H', 'C', :M, :M, :BF, :NF, 0.0001, :C, :C)"),
                    {{QStringLiteral("N"), no}, {QStringLiteral("S"), stok}, {QStringLiteral("K"), l + 1},
                        {QStringLiteral("M"), qty[l]}, {QStringLiteral("BF"), 150.0 * (l + 1)},
                        {QStringLiteral("NF"), 100.0 * (l + 1)}, {QStringLiteral("C"), cari}});
                // Deleting first leaves each stock code with a single depot 0 row holding the
                // known balance, whatever the demo data had.
                db->execute(
                    QStringLiteral("DELETE FROM TB_STOKDEPO WHERE STOK_KODU = :S"), {{QStringLiteral("S"), stok}});
                db->execute(QStringLiteral("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE) VALUES (:S, 0, :B)"),
                    {{QStringLiteral("S"), stok}, {QStringLiteral("B"), stock[l]}});
                db->execute(
                    QStringLiteral("INSERT INTO tb_siparis_temp (siparis_no, stok_kodu, miktar) VALUES (:A, :S, :M)"),
                    {{QStringLiteral("A"), 7000 + o}, {QStringLiteral("S"), stok}, {QStringLiteral("M"), qty[l]}});
            }
        }
    }

    // The customer's list of open lines, only the two test orders.
    RecordSet mergeList(Db &d)
    {
        // The same dealer code fills both customer bounds, and branch 0 matches the SUBE_KODU
        // written above.
        return d.open(SqlBirlestirmeCari,
            {{QStringLiteral("CKOD1"), cari}, {QStringLiteral("CKOD2"), cari}, {QStringLiteral("SUBE_KODU"), 0}});
    }
    // Returns the indexes, in record-set order, of the rows whose FISNO is one of the two seeded
    // orders; other open orders of the customer are skipped.
    QList<int> testRows(const RecordSet &rs)
    {
        QList<int> rows;
        for (int i = 0; i < rs.recordCount(); ++i)
            if (orders.contains(rs.text(i, rs.columnIndex(u"FISNO"))))
                rows << i;
        return rows;
    }
    // Takes the first column of the first row as a 64-bit integer, so `sql` should return one
    // value.
    qint64 count(const QString &sql, const Params &p = {}) { return db->open(sql, p).integer64(0, 0); }
    // Reads FIRMA_DOVTUT of the first TBLSIPATRA row with this stock code in an order whose number
    // starts with 'T'.
    double delivered(const QString &stok)
    {
        return db
            ->open(QStringLiteral("SELECT FIRMA_DOVTUT FROM TBLSIPATRA WHERE STOK_KODU = :S AND FISNO LIKE 'T%'"),
                {{QStringLiteral("S"), stok}})
            .real(0, 0);
    }
    // Yields 0 through IFNULL when series A of document type '3' has no numbering row yet.
    qint64 lastNoteNumber()
    {
        return count(QStringLiteral(
            "SELECT IFNULL(MAX(SON_NUMARA), 0) FROM TBLEVRAKSERI WHERE BELGE_TIPI = '3' AND SERI = 'A'"));
    }
    // Counts every type '3' header, not just those made by the test, so callers compare before and
    // after.
    qint64 notes() { return count(QStringLiteral("SELECT COUNT(*) FROM TBLFATUIRS WHERE FTIRSIP = '3'")); }

    // Sales-support user kind 2 with the demo support code, session objects created, and the app
    // state not reset.
    DemoSession session {{.resetAppState = false,
        .sessionObjects = true,
        .userKind = 2,
        .userCode = QString::fromLatin1(DemoData::Users::Support)}};
    std::unique_ptr<EmbeddedDb> db;
    // Not owned; when null, kernels run on `db`.
    EmbeddedDb *erpDb = nullptr; // the ERP's connection when not db
    TProgramUser *user = nullptr;
    TProperties *props = nullptr;
    // Refers to the session's own prompter pointer, so it follows the session if that pointer is
    // replaced.
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    ErpKernelFactory previous;
    // Passed to every new kernel's `failOnLine`; tests set it to make a chosen line fail.
    int failLine = 0;
    const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
    QStringList orders, stocks;
};
