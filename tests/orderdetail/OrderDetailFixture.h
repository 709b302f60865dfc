/*
 * A fixture that runs every order-window test against a fresh demo session and an embedded
 * database opened as "test". The session's user and properties are set to a sales-support user
 * with an ERP login and automatic series A. SetUp installs an ERP kernel factory whose lambda
 * reads db, failLine and dir only when a kernel is built. So a test can set failLine after SetUp,
 * and the next transfer then fails on that line. The helpers put orders in place through the
 * server procedure, open the window the way the queue does, and read single values. TearDown puts
 * the previous factory back before the database goes away.
 */
#pragma once

#include "RecordingSeams.h"

#include "DemoSession.h"
#include "basket/SiparisDetaySql.h"
#include "basket/TFrmSiparisDetay.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "erp/EmbeddedErp.h"
#include "erp/ErpSession.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A demo server (made once per run, copied per test), the session objects of
// a sales-support user with an ERP login, and the ERP kernel on the test
// database (failing on line `failLine` when set).
class OrderDetailTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // If the demo session cannot start, ASSERT stops SetUp, and the test body is skipped.
        ASSERT_TRUE(session.start());
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        db->setDefaultTimeout(30);
        props = session.props.get();
        user = session.user.get();

        // These settings are the baseline. Single tests switch flags such as MuhasebeOnay or
        // SiparisDegisim afterwards, before opening a window.
        user->Plasiyermi = QStringLiteral("H");
        user->MerkantUser = QStringLiteral("NETSIS");
        user->MerkantPassword = QStringLiteral("1234");
        props->AktarimSirketi = QStringLiteral("NORSEL");
        props->SeriNo = QStringLiteral("A");
        props->SeriOtomatik = true;
        props->SiparisDegisim = true;

        // The factory keeps the previous factory, so TearDown can restore it. Each kernel gets the
        // current failLine and writes PDFs into dir/pdf.
        previousFactory = setErpKernelFactory([this]() -> std::unique_ptr<IKernel> {
            auto k = std::make_unique<EmbeddedErp>(*db);
            k->failOnLine(failLine);
            ErpPrintOptions o;
            o.outputDir = dir.filePath(QStringLiteral("pdf"));
            k->setPrintOptions(o);
            return k;
        });
    }

    void TearDown() override
    {
        // The factory is restored before db.reset(), since the installed lambda refers to *db. The
        // session stops last.
        setErpKernelFactory(std::move(previousFactory));
        db.reset();
        session.stop();
    }

    // A waiting order of the dealer made by the server from `lines` ticked
    // basket rows (quantities 2, 3, 4 ...).
    int placeOrder(
        int lines, const QString &note = QStringLiteral("Acil gönderilsin."), bool nakliye = true, int skip = 0)
    {
        const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
        // The dealer's basket is emptied first, so the order holds only the rows inserted here.
        db->execute(QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), cari}});
        // Only products with a positive list price and purchase price are used, ordered by code.
        // skip offsets the window, so two orders can use different products; if fewer products
        // exist, fewer lines are made.
        const RecordSet products =
            db->open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE LISTE_FIAT > 0 AND ALIS_FIAT1 > 0"
                                    " ORDER BY STOK_KODU LIMIT :N OFFSET :O"),
                {{QStringLiteral("N"), lines}, {QStringLiteral("O"), skip}});
        // Row i gets quantity 2 + i and note "not i+1". With 3 lines that gives quantities 2, 3, 4
        // and notes "not 1" to "not 3".
        for (int i = 0; i < products.recordCount(); ++i)
            db->execute(
                QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                               " terminal_no, kayit_id, sp_onay, sp_not) VALUES (:C, :S, :M, 'H', '', 1, :C, 1, :N)"),
                {{QStringLiteral("C"), cari}, {QStringLiteral("S"), products.text(i, 0)}, {QStringLiteral("M"), 2 + i},
                    {QStringLiteral("N"), QStringLiteral("not %1").arg(i + 1)}});
        return sendBasket(note, nakliye);
    }

    // The dealer's whole ticked basket sent as an order (branch 0, warehouse 0).
    int sendBasket(const QString &note = QString(), bool nakliye = false)
    {
        const QString cari = QString::fromLatin1(DemoData::Users::Dealer);
        const RecordSet rs =
            db->open(QStringLiteral(
                         "EXEC ap_SiparisKaydetDepo :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU,:SIPARISNOT,\n"
                         ":SEVKTIPI,:SEVKFIRMA,:GONDERENID,:NAKLIYE,:SUBEKODU,:DEPOKODU"),
                {{QStringLiteral("CARIKOD"), cari}, {QStringLiteral("PLASIYERMI"), false},
                    {QStringLiteral("PLASIYERKODU"), QString()}, {QStringLiteral("TERMINALNO"), 1},
                    {QStringLiteral("TUMU"), true}, {QStringLiteral("SIPARISNOT"), note},
                    {QStringLiteral("SEVKTIPI"), QStringLiteral("N")},
                    {QStringLiteral("SEVKFIRMA"), QStringLiteral("ARAS KARGO")}, {QStringLiteral("GONDERENID"), cari},
                    {QStringLiteral("NAKLIYE"), nakliye}, {QStringLiteral("SUBEKODU"), QStringLiteral("0")},
                    {QStringLiteral("DEPOKODU"), 0}});
        // The first cell of the procedure's result is the new order number.
        return rs.integer(0, 0);
    }

    // The window for an order, shown the way the queue shows it (not modal).
    std::unique_ptr<TFrmSiparisDetay> openWindow(int siparisNo)
    {
        // The window gets the test database and the recording seams. FormShow loads the order the
        // way the queue does, without a modal run.
        auto w = std::make_unique<TFrmSiparisDetay>(*db, seams);
        w->SiparisNo = siparisNo;
        w->basimOnizleme = false;
        w->FormShow();
        return w;
    }

    // scalar, real and count all read the cell at row 0, column 0 of their query.
    QString scalar(const QString &sql, const Params &p = {}) { return db->open(sql, p).text(0, 0); }
    double real(const QString &sql, const Params &p = {}) { return db->open(sql, p).real(0, 0); }
    qint64 count(const QString &sql, const Params &p = {}) { return db->open(sql, p).integer64(0, 0); }
    QString orderField(int no, const QString &field)
    {
        return scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM tb_siparis WHERE siparis_no = :N"),
            {{QStringLiteral("N"), no}});
    }
    qint64 lastOrderNumber()
    {
        // This counter is for branch 0, document type '6' and series A. A transfer that succeeds
        // moves it up by one, and a failed one must leave it as it was.
        return count(QStringLiteral("SELECT SON_NUMARA FROM TBLEVRAKSERI WHERE SUBE_KODU = 0 AND BELGE_TIPI = '6'"
                                    " AND SERI = 'A'"));
    }
    bool waiting(int no)
    {
        // Runs the waiting-order procedure with a null KILIT and searches its siparis_no column
        // one row after another.
        const RecordSet q =
            db->open(QStringLiteral("EXEC ap_BekleyenSiparis :KILIT"), {{QStringLiteral("KILIT"), QVariant()}});
        for (int i = 0; i < q.recordCount(); ++i)
            if (q.integer(i, q.col(u"siparis_no")) == no)
                return true;
        return false;
    }

    // The session is declared first, so it exists before dir and prompter are bound to its members
    // below.
    DemoSession session {{.resetAppState = false,
        .sessionObjects = true,
        .userKind = 2,
        .userCode = QString::fromLatin1(DemoData::Users::Support)}};
    QTemporaryDir &dir = session.dir;
    std::unique_ptr<EmbeddedDb> db;
    TProperties *props = nullptr;
    TProgramUser *user = nullptr;
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    ErpKernelFactory previousFactory;
    // 0 lets every line through; a positive value makes the kernel fail on that line.
    int failLine = 0;
    // What the window reaches elsewhere: the aging report, the order merging.
    RecordingCustomerAccount customers;
    RecordingOrderTools orderTools;
    // seams points at the two recorders declared just above, so they must stay declared before it.
    ProgramSeams seams {.orderTools = &orderTools, .customers = &customers};
};
