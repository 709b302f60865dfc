// The road of an order through the real windows: a dealer logs in, searches,
// fills the basket, changes a line and sends the order; a sales-support user
// then sees it in the approval queue with its sound and desktop alert.

#include "DemoSession.h"
#include "ModalWatcher.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "basket/ApprovalQueuePage.h"
#include "basket/BasketPage.h"
#include "basket/TfrmSiparisBilgi.h"
#include "basket/TfrmSiparisEkle.h"
#include "catalogue/SearchPage.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "core/TStokBilgi.h"
#include "data/TDataListeModul.h"
#include "db/Db.h"
#include "dialogs/PasswordStore.h"
#include "dialogs/TBaseRehberForm.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "messages/TfrmBildirim.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"
#include "widgets/RecordSetModel.h"
#include "widgets/StockIcons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace Users = DemoData::Users;

constexpr int kWait = 10000; // ms; every wait ends as soon as its condition holds

void typeInto(QWidget *edit, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->clear();
    else
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Answers the modal windows as a user would, by their controls: the login
// dialog with the user's code and password, the start-up notification by a
// click, the customer lookup with its first row; every other window goes to
// `other` (unset: cancelled). Records the object names of what it saw.
class DialogDriver : public ModalWatcher
{
public:
    QString code;
    QString password;
    std::function<void(QWidget *)> other;

    DialogDriver() : ModalWatcher([this](QWidget *modal) { act(modal); }) {}

private:
    void act(QWidget *modal)
    {
        if (auto *login = qobject_cast<TfrmGirisEkrani *>(modal)) {
            typeInto(login->edtKullaniciKodu, code);
            typeInto(login->edtKullaniciSifre, password);
            QTest::mouseClick(login->btnEvet, Qt::LeftButton);
        } else if (auto *message = qobject_cast<TfrmBildirim *>(modal)) {
            message->accept();
        } else if (auto *lookup = qobject_cast<TBaseRehberForm *>(modal)) {
            lookup->btnBulClick();
            lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(0, 0));
            lookup->btnEvetClick();
        } else if (other) {
            other(modal);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    }
};

int entries(const TestPrompter &p, const char *what)
{
    int n = 0;
    for (const auto &e : p.log)
        n += e.what == QLatin1String(what);
    return n;
}

int rowOf(const RecordSet &rs, const char *field, const QVariant &value)
{
    const int c = rs.columnIndex(QString::fromLatin1(field));
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.value(r, c).toString() == value.toString())
            return r;
    return -1;
}

} // namespace

class OrderRoadTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(session.start()); }

    void TearDown() override
    {
        driver.reset();
        w.reset();
        session.stop();
    }

    QString dbFile() const { return session.dbFile(); }

    // The test's own look at the server, apart from the program's connection.
    EmbeddedDb &server()
    {
        if (!m_server)
            m_server = std::make_unique<EmbeddedDb>(dbFile(), QStringLiteral("test"));
        return *m_server;
    }

    // A main window as the program makes it: pages installed, then shown; the
    // session set-up runs on the first show with the driver answering the login.
    bool startSession(const QString &code, int terminal, int mp)
    {
        TDataListeModul &dm = TDataListeModul::instance();
        dm.setInstallValue(QStringLiteral("Musteri"), code);
        dm.setInstallValue(QStringLiteral("TerminalNo"), QString::number(terminal));
        dm.setInstallValue(QStringLiteral("MP"), QString::number(mp));
        driver = std::make_unique<DialogDriver>();
        driver->code = code;
        driver->password = QString::fromLatin1(Users::Password);
        w = std::make_unique<TfrmListeMain>();
        composeProgram(*w);
        w->show();
        return QTest::qWaitFor([] { return appState().SessionActive; }, kWait);
    }

    // Closes the main window as the user does (confirming the question).
    void closeWindow()
    {
        prompter->confirmAnswers = {true, true};
        w->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return appState().ProgramUser == nullptr; }, kWait));
        driver.reset();
        w.reset();
        // The program has ended; the next window is a fresh run.
        appState() = AppState {};
    }

    DemoSession session {{.ini = true, .passwordStore = true, .dataModule = true}};
    std::unique_ptr<TestPrompter> &prompter = session.prompter;
    std::unique_ptr<DialogDriver> driver;
    std::unique_ptr<TfrmListeMain> w;
    std::unique_ptr<EmbeddedDb> m_server;
};

TEST_F(OrderRoadTest, DealerOrdersAndSalesSupportIsAlerted)
{
    // ---------------------------------------------------------------- the catalogue
    // Two products sharing a part-number fragment (the code's number without
    // its last digit): minimum 2 and box 10 on the first, no rules on the second.
    const QString first =
        server()
            .open(QStringLiteral(
                "SELECT STOK_KODU FROM TB_STOKSABIT WHERE LISTE_FIAT > 0 ORDER BY STOK_KODU LIMIT 1 OFFSET 40"))
            .text(0, 0);
    ASSERT_FALSE(first.isEmpty());
    const QString fragment = first.mid(first.lastIndexOf(u'-') + 1).chopped(1);
    const QString second =
        server()
            .open(
                QStringLiteral(
                    "SELECT STOK_KODU FROM TB_STOKSABIT WHERE LISTE_FIAT > 0 AND STOK_KODU <> :S AND STOK_KODU LIKE :F"
                    " ORDER BY STOK_KODU LIMIT 1"),
                {{QStringLiteral("S"), first}, {QStringLiteral("F"), QString(u'%' + fragment + u'%')}})
            .text(0, 0);
    ASSERT_FALSE(second.isEmpty()) << fragment.toStdString();
    server().execute(
        QStringLiteral("UPDATE TB_STOKSABIT SET BR1_PAYDA = 2, BR2_PAYDA = 10, UYARI = '' WHERE STOK_KODU = :S"),
        {{QStringLiteral("S"), first}});
    server().execute(
        QStringLiteral("UPDATE TB_STOKSABIT SET BR1_PAYDA = 1, BR2_PAYDA = 1, UYARI = '' WHERE STOK_KODU = :S"),
        {{QStringLiteral("S"), second}});
    // An open account with no freight limit or payment duty, an empty basket.
    server().execute(QStringLiteral("UPDATE tb_carisabit SET CARI_DURUMU = '', IS_KARGOLIMIT = 0, POS_ZORUNLU = 0"
                                    " WHERE CARI_KOD = :C"),
        {{QStringLiteral("C"), QString::fromLatin1(Users::Dealer)}});
    server().execute(QStringLiteral("DELETE FROM tb_sepet"));
    const qint64 lastOrderBefore =
        server().open(QStringLiteral("SELECT COALESCE(MAX(siparis_no), 0) FROM tb_siparis")).integer64(0, 0);

    // ---------------------------------------------------------------- login
    ASSERT_TRUE(startSession(QString::fromLatin1(Users::Dealer), 1, 1)) << driver->seen.join(u',').toStdString();
    EXPECT_EQ(driver->seen.value(0), QStringLiteral("frmGirisEkrani"));
    EXPECT_EQ(ProgramUser().CariKodu, QString::fromLatin1(Users::Dealer));
    EXPECT_EQ(ProgramUser().KullaniciTipi, 0);
    EXPECT_EQ(ProgramUser().TerninalNo, 1);

    // ---------------------------------------------------------------- search
    SearchPage *search = programOf(*w)->searchPage;
    ASSERT_TRUE(search);
    w->ShowPage(w->tabArama);
    typeInto(search->edtHizliArama, fragment);
    w->actBul->trigger();
    DataGrid *grid = search->grdArama;
    ASSERT_GE(grid->rowCount(), 2);
    EXPECT_LE(grid->rowCount(), 30); // the fragment, not the whole catalogue
    const RecordSet &found = grid->recordSet();
    const int firstRow = rowOf(found, "stok_kodu", first);
    const int secondRow = rowOf(found, "stok_kodu", second);
    ASSERT_GE(firstRow, 0);
    ASSERT_GE(secondRow, 0);
    // The search is logged with its user and row count.
    const RecordSet log =
        server().open(QStringLiteral("SELECT KULLID, SONUC FROM TB_ARAMA ORDER BY INCKEYNO DESC LIMIT 1"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text(0, 0), QString::fromLatin1(Users::Dealer));
    EXPECT_EQ(log.integer(0, 1), grid->rowCount());
    // Every row shows the icon of its stock status and the status's hint.
    const int durumCol = grid->columnIndex(QStringLiteral("grdAramaViewStokDurumu"));
    ASSERT_GE(durumCol, 0);
    EXPECT_TRUE(grid->isColumnVisible(QStringLiteral("grdAramaViewStokDurumu")));
    const QAbstractItemModel *model = grid->view()->model();
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QModelIndex cell = model->index(r, durumCol);
        const int rec = cell.data(DataGridModel::RecordRowRole).toInt();
        const QString code = found.text(rec, found.columnIndex(u"stok_durum")).trimmed();
        SCOPED_TRACE(code.toStdString());
        EXPECT_FALSE(qvariant_cast<QIcon>(cell.data(Qt::DecorationRole)).isNull());
        const QString hint = cell.data(Qt::ToolTipRole).toString();
        EXPECT_FALSE(hint.isEmpty());
        if (code != u"3ARA") { // "3ARA" shows the legend's own caption
            EXPECT_EQ(hint, StockIcons::hint(code));
        }
    }

    // ---------------------------------------------------------------- add to basket
    // Enter on the first product: 5 is refused (minimum 2); 6 asks to complete
    // the box of 10, answered yes.
    QStringList refusal;
    bool refusedStayedOpen = false;
    driver->other = [&](QWidget *modal) {
        auto *dlg = qobject_cast<TfrmSiparisEkle *>(modal);
        if (!dlg) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        typeInto(dlg->edtMiktar, QStringLiteral("5"));
        QTest::mouseClick(dlg->btnTamam, Qt::LeftButton);
        refusal = prompter->messages();
        refusedStayedOpen = dlg->isVisible() && dlg->result() != QDialog::Accepted;
        prompter->confirmAnswers = {true};
        typeInto(dlg->edtMiktar, QStringLiteral("6"));
        QTest::mouseClick(dlg->btnTamam, Qt::LeftButton);
    };
    grid->view()->setFocus();
    grid->setCurrentRow(firstRow);
    prompter->clear();
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_TRUE(driver->seen.contains(QStringLiteral("frmSiparisEkle")));
    EXPECT_EQ(refusal, QStringList {QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda")});
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(prompter->questions(),
        QStringList {QStringLiteral("Ürünün Kolisi 10 %1 Koliye tamamlamak istermisiniz..").arg(StokBilgi().Birim)});
    const auto basketQty = [&](const QString &stok) {
        const RecordSet rs =
            server().open(QStringLiteral("SELECT miktar FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S"),
                {{QStringLiteral("C"), QString::fromLatin1(Users::Dealer)}, {QStringLiteral("S"), stok}});
        return rs.recordCount() == 1 ? rs.real(0, 0) : -rs.recordCount();
    };
    EXPECT_DOUBLE_EQ(basketQty(first), 10);

    // The second product: 3 pieces, no rule applies.
    driver->other = [&](QWidget *modal) {
        if (auto *dlg = qobject_cast<TfrmSiparisEkle *>(modal)) {
            typeInto(dlg->edtMiktar, QStringLiteral("3"));
            QTest::mouseClick(dlg->btnTamam, Qt::LeftButton);
        } else {
            static_cast<QDialog *>(modal)->reject();
        }
    };
    grid->setCurrentRow(secondRow);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(basketQty(second), 3);

    // ---------------------------------------------------------------- basket tab
    w->actSepet->trigger();
    BasketPage *basket = programOf(*w)->basketPage;
    ASSERT_TRUE(basket);
    DataGrid *lines = basket->GridSepet;
    ASSERT_EQ(lines->rowCount(), 2);
    const auto lineRow = [&](const QString &stok) { return rowOf(lines->recordSet(), "stok_kodu", stok); };

    // "Miktar Değiştir" on the first line: 20, whole boxes, no question.
    lines->setCurrentRow(lineRow(first));
    prompter->clear();
    driver->other = [&](QWidget *modal) {
        if (auto *dlg = qobject_cast<TfrmSiparisEkle *>(modal)) {
            typeInto(dlg->edtMiktar, QStringLiteral("20"));
            QTest::mouseClick(dlg->btnTamam, Qt::LeftButton);
        } else {
            static_cast<QDialog *>(modal)->reject();
        }
    };
    basket->MiktarDeitir1->trigger();
    EXPECT_TRUE(prompter->questions().isEmpty());
    EXPECT_DOUBLE_EQ(basketQty(first), 20); // changed, not added again
    ASSERT_EQ(lines->rowCount(), 2);

    // Ticks: the second line is unticked with Space on its tick cell; moving to
    // the other line posts it.
    int onayCol = -1;
    for (int c = 0; c < int(lines->columns().size()) && onayCol < 0; ++c)
        if (lines->columns()[size_t(c)].checkBox)
            onayCol = c;
    ASSERT_GE(onayCol, 0);
    lines->view()->setFocus();
    lines->view()->setCurrentIndex(lines->view()->model()->index(lineRow(second), onayCol));
    QTest::keyClick(lines->view(), Qt::Key_Space);
    lines->view()->setCurrentIndex(lines->view()->model()->index(lineRow(first), onayCol));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return server()
                       .open(QStringLiteral("SELECT sp_onay FROM tb_sepet WHERE stok_kodu = :S"),
                           {{QStringLiteral("S"), second}})
                       .integer(0, 0)
                == 0;
        },
        kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines->rowCount() == 2 && lineRow(first) >= 0; }, kWait));

    // The basket's own totals of the ticked line, as the server computes them.
    ProcParams sepet;
    sepet.addIn(QStringLiteral("@CARIKOD"), QString::fromLatin1(Users::Dealer), QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"), QMetaType::QString)
        .addIn(QStringLiteral("@PLASIYERKODU"), QString(), QMetaType::QString)
        .addIn(QStringLiteral("@TERMINALNO"), 1, QMetaType::Int)
        .addIn(QStringLiteral("@TUMU"), false, QMetaType::Bool)
        .addOut(QStringLiteral("@BRUTTUTAR"), QMetaType::Double)
        .addOut(QStringLiteral("@SATIRISK"), QMetaType::Double)
        .addOut(QStringLiteral("@TOPLAMISK"), QMetaType::Double)
        .addOut(QStringLiteral("@KDV"), QMetaType::Double);
    server().callProc(QStringLiteral("ap_Sepet"), sepet);
    const double brut = sepet.value(u"BRUTTUTAR").toDouble();
    const double iskonto = sepet.value(u"TOPLAMISK").toDouble();
    const double kdv = sepet.value(u"KDV").toDouble();
    const double genel = brut - iskonto + kdv;
    ASSERT_GT(genel, 0);
    EXPECT_NEAR(basket->total(QStringLiteral("numGenelToplam")), genel, 0.005);
    EXPECT_NEAR(basket->total(QStringLiteral("numBrutTutar")), brut, 0.005);

    // ---------------------------------------------------------------- send
    QString chosenMethod;
    driver->other = [&](QWidget *modal) {
        if (auto *dlg = qobject_cast<TfrmSiparisBilgi *>(modal)) {
            // "Tamam" without a method is refused; then the first real method.
            QTest::mouseClick(dlg->btnTamam, Qt::LeftButton);
            dlg->cmbSevkSekli->setCurrentIndex(1);
            chosenMethod = dlg->SevkSekli();
            QTest::mouseClick(dlg->btnTamam, Qt::LeftButton);
        } else {
            static_cast<QDialog *>(modal)->reject();
        }
    };
    prompter->clear();
    QTest::mouseClick(basket->btnHemenGonder, Qt::LeftButton);
    EXPECT_TRUE(driver->seen.contains(QStringLiteral("frmSiparisBilgi")));
    EXPECT_EQ(prompter->messages(),
        QStringList(
            {QStringLiteral("Lüften Sevk Şeklini seçiniz..."), QStringLiteral("Sipariş Başarıyla Kaydedildi")}));
    ASSERT_FALSE(chosenMethod.isEmpty());

    // One new waiting order with the ticked line and the basket's totals.
    const RecordSet order = server().open(
        QStringLiteral("SELECT * FROM tb_siparis WHERE siparis_no > :N"), {{QStringLiteral("N"), lastOrderBefore}});
    ASSERT_EQ(order.recordCount(), 1);
    const auto o = [&](const char *f) { return order.value(0, order.columnIndex(QString::fromLatin1(f))); };
    const qint64 orderNo = o("siparis_no").toLongLong();
    EXPECT_EQ(o("onaylanmis").toString(), u"H");
    EXPECT_EQ(o("cari_kodu").toString(), QString::fromLatin1(Users::Dealer));
    EXPECT_EQ(o("gonderen_id").toString(), QString::fromLatin1(Users::Dealer));
    EXPECT_EQ(o("plasiyermi").toString(), u"H");
    EXPECT_EQ(o("SEVKFIRMA").toString(), chosenMethod);
    EXPECT_NEAR(o("brut_toplam").toDouble(), brut, 0.005);
    EXPECT_NEAR(o("iskonto").toDouble(), iskonto, 0.005);
    EXPECT_NEAR(o("kdv").toDouble(), kdv, 0.005);
    EXPECT_NEAR(o("genel_toplam").toDouble(), genel, 0.005);
    const RecordSet detail =
        server().open(QStringLiteral("SELECT stok_kodu, miktar FROM tb_siparisdetay WHERE siparis_no = :N"),
            {{QStringLiteral("N"), orderNo}});
    ASSERT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.text(0, 0), first);
    EXPECT_DOUBLE_EQ(detail.real(0, 1), 20);
    // The ordered line left the basket; the unticked one stays, on screen too.
    EXPECT_DOUBLE_EQ(basketQty(first), 0);
    EXPECT_DOUBLE_EQ(basketQty(second), 3);
    EXPECT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(lineRow(second), 0);

    closeWindow();
    if (HasFatalFailure())
        return;

    // ---------------------------------------------------------------- sales support
    server().execute(QStringLiteral("UPDATE tb_plasiyer SET SIPARIS_MESSAGE = 1 WHERE plasiyer_giris_kodu = :K"),
        {{QStringLiteral("K"), QString::fromLatin1(Users::Support)}});
    prompter->clear();
    ASSERT_TRUE(startSession(QString::fromLatin1(Users::Support), 1, 0)) << driver->seen.join(u',').toStdString();
    EXPECT_EQ(ProgramUser().KullaniciTipi, 2);
    ASSERT_TRUE(ProgramUser().SiparisMessage);
    EXPECT_TRUE(w->tmrSiparisOnay->isActive());
    EXPECT_EQ(w->tmrSiparisOnay->interval(), 60000);

    // The user is on the search page, not on the queue: the tick announces.
    w->ShowPage(w->tabArama);
    ApprovalQueuePage *queue = programOf(*w)->approvalQueue;
    ASSERT_TRUE(queue);
    EXPECT_FALSE(queue->isVisible());
    prompter->clear();
    w->tmrSiparisOnay->start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entries(*prompter, "alert") > 0; }, kWait));
    w->tmrSiparisOnay->stop();
    EXPECT_EQ(entries(*prompter, "sound"), 1);
    const RecordSet &waiting = queue->grdSiparisOnay->recordSet();
    const int ourRow = rowOf(waiting, "siparis_no", orderNo);
    ASSERT_GE(ourRow, 0);
    EXPECT_EQ(waiting.text(ourRow, waiting.columnIndex(u"cari_kodu")), QString::fromLatin1(Users::Dealer));
    EXPECT_NEAR(waiting.real(ourRow, waiting.columnIndex(u"genel_toplam")), genel, 0.005);
    for (const auto &e : prompter->log) {
        if (e.what == u"alert") {
            EXPECT_TRUE(e.text.startsWith(QStringLiteral("Uyari (%1)").arg(waiting.recordCount())))
                << e.text.toStdString();
        }
    }
}
