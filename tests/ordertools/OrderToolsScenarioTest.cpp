// A sales-support user through the real windows: transfers two orders of one
// customer into the ERP, merges their lines into one delivery note with the
// control sheet, closes the line left without stock by its brand, and locks
// and unlocks a waiting order.

#include "DemoSession.h"
#include "ModalWatcher.h"
#include "app/AppState.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "basket/ApprovalQueuePage.h"
#include "basket/TFrmSiparisDetay.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "data/TDataListeModul.h"
#include "dialogs/TBaseRehberForm.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "messages/TfrmBildirim.h"
#include "ordertools/OrderToolsPages.h"
#include "ordertools/TfrmSiparisBirlestirme.h"
#include "ordertools/TfrmSiparisKapatma.h"
#include "ordertools/TfrmSiparisKilit.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace Users = DemoData::Users;
// Milliseconds each `QTest::qWaitFor` below waits before giving up.
constexpr int kWait = 15000;

// Answers the modal windows: the login, the start-up notification, and every
// other window through `other` (unset: cancelled). Acts from a timer of its
// own: a window opened by the action runs a nested loop in which the watcher
// must keep looking.
class Driver : public ModalWatcher
{
public:
    // Set and replaced by the test between steps; only consulted for windows the fixed cases below
    // do not match.
    std::function<void(QWidget *)> other;

    Driver() : ModalWatcher([this](QWidget *modal) { act(modal); }, true) {}

private:
    // The cases are tried in order: the login, the notification, the first lookup only, then
    // `other`. Any other QDialog is rejected only while `other` is unset, so once it is set,
    // `other` decides for every remaining window.
    void act(QWidget *modal)
    {
        if (auto *login = qobject_cast<TfrmGirisEkrani *>(modal)) {
            login->edtKullaniciKodu->setText(QString::fromLatin1(Users::Support));
            login->edtKullaniciSifre->setText(QString::fromLatin1(Users::Password));
            login->btnEvet->click();
        } else if (auto *message = qobject_cast<TfrmBildirim *>(modal)) {
            message->accept();
        } else if (auto *lookup = qobject_cast<TBaseRehberForm *>(modal); lookup && !m_customerChosen) {
            // the customer the staff member acts for after login
            m_customerChosen = true;
            // Search first so the lookup grid has rows, then make its first row current and
            // confirm it.
            lookup->btnBulClick();
            lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(0, 0));
            lookup->btnEvetClick();
        } else if (other) {
            other(modal);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            // A modal that is not a QDialog is left untouched when no `other` is set.
            dialog->reject();
        }
    }

    // Set on the first lookup, so later lookup windows reach `other` instead of being answered
    // here.
    bool m_customerChosen = false;
};

// Clears the selection, then selects the full row for each record the predicate accepts; this
// assumes the view's row `r` is record `r` of the grid's record set.
void selectRows(DataGrid *grid, const std::function<bool(const RecordSet &, int)> &which)
{
    const RecordSet &rs = grid->recordSet();
    grid->view()->clearSelection();
    for (int r = 0; r < rs.recordCount(); ++r)
        if (which(rs, r))
            grid->view()->selectionModel()->select(
                grid->view()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

TEST(OrderToolsScenario, TransferMergeCloseAndLock)
{
    // The ini file, password store and data module are all needed by the full login below.
    DemoSession session {{.ini = true, .passwordStore = true, .dataModule = true}};
    ASSERT_TRUE(session.start());
    TestPrompter &prompter = *session.prompter;
    const QString cari = QString::fromLatin1(Users::Dealer);
    QStringList stocks;
    QList<int> webOrders;
    {
        // This connection lives only inside the block, so it is closed before the program logs in.
        EmbeddedDb server(session.dbFile(), QStringLiteral("test"));
        // No WHERE clause: the settings apply to every row of `tb_ayarlar`.
        server.execute(
            QStringLiteral("UPDATE tb_ayarlar SET ISIRSALIYE = 1, IRSALIYE_OZELDIZAYN = 1, MUHASEBEONAY = 'H'"));
        server.execute(QStringLiteral("UPDATE tb_carisabit SET CARI_DURUMU = '' WHERE CARI_KOD = :C"),
            {{QStringLiteral("C"), cari}});
        // Four stock codes with a list price; the first order gets codes 0 and 1, the second gets
        // codes 2 and 3.
        const RecordSet p = server.open(QStringLiteral(
            "SELECT STOK_KODU FROM TB_STOKSABIT WHERE LISTE_FIAT > 0 ORDER BY STOK_KODU LIMIT 4 OFFSET 60"));
        for (int i = 0; i < 4; ++i) {
            stocks << p.text(i, 0);
            // the last line has no stock: it stays open after the note
            server.execute(
                QStringLiteral("DELETE FROM TB_STOKDEPO WHERE STOK_KODU = :S"), {{QStringLiteral("S"), stocks[i]}});
            // Codes 0-2 get a balance of 100 and code 3 gets 0, which is what leaves the second
            // order's last line undelivered.
            server.execute(QStringLiteral("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE) VALUES (:S, 0, :B)"),
                {{QStringLiteral("S"), stocks[i]}, {QStringLiteral("B"), i == 3 ? 0 : 100}});
        }
        // two waiting orders of two lines each, quantities 2 and 3
        for (int o = 0; o < 2; ++o) {
            // The basket is cleared before each order, so each stored order holds exactly its two
            // lines, with quantities 2 + l, that is 2 and 3.
            server.execute(QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), cari}});
            for (int l = 0; l < 2; ++l)
                server.execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi,"
                                              " plasiyer_kodu, terminal_no, kayit_id, sp_onay, sp_not) VALUES"
                                              " (:C, :S, :M, 'H', '', 1, :C, 1, '')"),
                    {{QStringLiteral("C"), cari}, {QStringLiteral("S"), stocks[o * 2 + l]},
                        {QStringLiteral("M"), 2 + l}});
            const RecordSet rs = server.open(
                QStringLiteral("EXEC ap_SiparisKaydetDepo :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU,"
                               ":SIPARISNOT,:SEVKTIPI,:SEVKFIRMA,:GONDERENID,:NAKLIYE,:SUBEKODU,:DEPOKODU"),
                {{QStringLiteral("CARIKOD"), cari}, {QStringLiteral("PLASIYERMI"), false},
                    {QStringLiteral("PLASIYERKODU"), QString()}, {QStringLiteral("TERMINALNO"), 1},
                    {QStringLiteral("TUMU"), true}, {QStringLiteral("SIPARISNOT"), QStringLiteral("Senaryo")},
                    {QStringLiteral("SEVKTIPI"), QStringLiteral("N")}, {QStringLiteral("SEVKFIRMA"), QString()},
                    {QStringLiteral("GONDERENID"), cari}, {QStringLiteral("NAKLIYE"), false},
                    {QStringLiteral("SUBEKODU"), QStringLiteral("0")}, {QStringLiteral("DEPOKODU"), 0}});
            // The procedure's first result cell is taken as the new order's number.
            webOrders << rs.integer(0, 0);
        }
    }
    ASSERT_GT(webOrders[1], webOrders[0]);

    // ---------------------------------------------------------------- login
    TDataListeModul &dm = TDataListeModul::instance();
    dm.setInstallValue(QStringLiteral("Musteri"), QString::fromLatin1(Users::Support));
    dm.setInstallValue(QStringLiteral("TerminalNo"), QStringLiteral("1"));
    dm.setInstallValue(QStringLiteral("MP"), QStringLiteral("0"));
    // The driver exists before the window is shown, so it is already watching when the login
    // opens.
    auto driver = std::make_unique<Driver>();
    auto w = std::make_unique<TfrmListeMain>();
    Program &program = composeProgram(*w);
    w->show();
    // On a timeout the message lists the windows the driver saw, which shows where the login
    // stalled.
    ASSERT_TRUE(QTest::qWaitFor([] { return appState().SessionActive; }, kWait))
        << driver->seen.join(u',').toStdString();
    ApprovalQueuePage *queue = program.approvalQueue;
    ASSERT_TRUE(queue);

    QString pdf;
    driver->other = [&](QWidget *modal) {
        if (auto *detail = qobject_cast<TFrmSiparisDetay *>(modal)) {
            // No printing from the order detail; only the merge below prints, which is where `pdf`
            // comes from.
            detail->chkBasim->setChecked(false);
            detail->btnTicari->click();
        } else if (auto *merge = qobject_cast<TfrmSiparisBirlestirme *>(modal)) {
            // the lines of the two transferred orders, whatever else the customer has open
            selectRows(merge->grdStokView, [&](const RecordSet &rs, int r) {
                // The merge rows carry the web order number in ACIKLAMA, so parsing it picks out
                // only the two orders made above.
                const int a = rs.text(r, rs.columnIndex(u"ACIKLAMA")).toInt();
                return a == webOrders[0] || a == webOrders[1];
            });
            merge->chkBasim->setChecked(true);
            merge->btnIrsaliyeClick();
            // Read before `reject`, while the merge window still holds the path of the printed
            // note.
            pdf = merge->lastPdf;
            merge->reject();
        } else if (auto *close = qobject_cast<TfrmMarkaSiparisKapatma *>(modal)) {
            // Loads the lines before selecting; only the row of stock code 3 is chosen and then
            // confirmed.
            close->btnStokGetirClick();
            selectRows(close->grdStokView,
                [&](const RecordSet &rs, int r) { return rs.text(r, rs.columnIndex(u"STOK_KODU")) == stocks[3]; });
            close->btnEvetClick();
            close->reject();
        } else if (auto *lock = qobject_cast<TfrmSiparisKilit *>(modal)) {
            // The same password is typed on every lock window, so the second request below opens
            // the lock made by the first.
            lock->edtSifre->setText(QStringLiteral("Kilit.42"));
            lock->btnTamamClick();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject(); // the print preview
        }
    };

    // ---------------------------------------------------------------- two transfers, one note
    prompter.confirmAnswers = {true, false};
    emit queue->openOrderRequested(webOrders[0]);
    prompter.confirmAnswers = {true, true, true};
    emit queue->openOrderRequested(webOrders[1]);
    EXPECT_TRUE(prompter.messages().contains(QStringLiteral("Sipariş hatasız bir şekilde irsaliyeye çevrildi...")))
        << prompter.messages().join(u'|').toStdString();
    ASSERT_FALSE(pdf.isEmpty());
    // A file over 1000 bytes counts as a real printed note rather than an empty one.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // When BAYI_KEEP_PDF names a path, any file there is removed first because QFile::copy does
    // not overwrite, and the note is copied there.
    if (const QString keep = qEnvironmentVariable("BAYI_KEEP_PDF"); !keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }

    // ---------------------------------------------------------------- the line without stock, by brand
    EmbeddedDb server(session.dbFile(), QStringLiteral("check"));
    const QString brand =
        server
            .open(QStringLiteral("SELECT MARKA FROM VW_LISTE WHERE STOK_KODU = :S"), {{QStringLiteral("S"), stocks[3]}})
            .text(0, 0);
    ASSERT_FALSE(brand.isEmpty());
    auto *islemler = w->findChild<IslemlerPage *>();
    ASSERT_TRUE(islemler);
    // The previous handler is copied out, so the new one can fill in the brand and then delegate
    // without calling itself.
    auto brandDriver = driver->other;
    driver->other = [&](QWidget *modal) {
        if (auto *close = qobject_cast<TfrmMarkaSiparisKapatma *>(modal))
            close->edtMarka->setText(brand);
        brandDriver(modal);
    };
    prompter.confirmAnswers = {true};
    islemler->btnMarkaSiparisKapatma->click();
    EXPECT_TRUE(prompter.messages().contains(QStringLiteral("Siparişler Kapatıldı")));

    // ---------------------------------------------------------------- lock and unlock a waiting order
    const int waiting = int(server
                                .open(QStringLiteral("SELECT MAX(siparis_no) FROM tb_siparis WHERE onaylanmis = 'H'"
                                                     " AND kilitli = 'H'"))
                                .integer(0, 0));
    // The latest order that is neither approved nor locked; the first request locks it with the
    // driver's password and the second unlocks it with the same one.
    emit queue->lockRequested(waiting);
    auto lockState = [&] {
        return server
            .open(QStringLiteral("SELECT kilitli FROM tb_siparis WHERE siparis_no = :N"),
                {{QStringLiteral("N"), waiting}})
            .text(0, 0);
    };
    EXPECT_EQ(lockState(), QStringLiteral("E"));
    emit queue->lockRequested(waiting);
    EXPECT_EQ(lockState(), QStringLiteral("H"));

    // ---------------------------------------------------------------- the ERP tables
    QStringList erp;
    // The ERP order numbers the two transfers wrote back; both are used as FISNO below.
    for (int o : webOrders)
        erp << server
                   .open(QStringLiteral("SELECT entegre_no FROM tb_siparis WHERE siparis_no = :N"),
                       {{QStringLiteral("N"), o}})
                   .text(0, 0);
    ASSERT_EQ(erp.size(), 2);
    const RecordSet lines = server.open(
        QStringLiteral("SELECT STOK_KODU, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_HTUR FROM TBLSIPATRA WHERE FISNO IN (:A, :B)"
                       " ORDER BY FISNO, STRA_SIPKONT"),
        {{QStringLiteral("A"), erp[0]}, {QStringLiteral("B"), erp[1]}});
    // The check expects the ERP lines, ordered by order number and line number, to follow the
    // `stocks` order, with four lines in all.
    ASSERT_EQ(lines.recordCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines.text(i, 0), stocks[i]);
        EXPECT_DOUBLE_EQ(lines.real(i, 2), i == 3 ? 0 : lines.real(i, 1)) << i;
        EXPECT_EQ(lines.text(i, 3), i == 3 ? QStringLiteral("K") : QStringLiteral("H")) << i;
    }
    const RecordSet note =
        server.open(QStringLiteral("SELECT FATIRS_NO FROM TBLFATUIRS WHERE FTIRSIP = '3' AND CARI_KODU = :C"
                                   " AND SIPARIS_NO IN (:A, :B)"),
            {{QStringLiteral("C"), cari}, {QStringLiteral("A"), erp[0]}, {QStringLiteral("B"), erp[1]}});
    // Both transfers are expected to end in exactly one type '3' document for the customer.
    ASSERT_EQ(note.recordCount(), 1);
    const RecordSet noteLines = server.open(
        QStringLiteral(
            "SELECT STOK_KODU, STHAR_GCMIK, STHAR_SIPNUM FROM TBLSTHAR WHERE FISNO = :N AND STHAR_FTIRSIP = '3'"
            " ORDER BY SIRA"),
        {{QStringLiteral("N"), note.text(0, 0)}});
    // Only the three stocked lines are expected on the note; the codes are sorted before
    // comparing, so the note's line order does not matter.
    ASSERT_EQ(noteLines.recordCount(), 3);
    QStringList delivered;
    for (int i = 0; i < 3; ++i)
        delivered << noteLines.text(i, 0);
    delivered.sort();
    EXPECT_EQ(delivered, (QStringList {stocks[0], stocks[1], stocks[2]}));

    // Two more yes answers for the prompts raised while the main window closes.
    prompter.confirmAnswers = {true, true};
    w->close();
    // A null ProgramUser is taken as the sign that the window's close has finished.
    EXPECT_TRUE(QTest::qWaitFor([] { return appState().ProgramUser == nullptr; }, kWait));
    // The driver is stopped before the window is destroyed, then the global app state is reset so
    // later tests start clean, and the session stops last.
    driver.reset();
    w.reset();
    appState() = AppState {};
    session.stop();
}
