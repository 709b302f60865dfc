// Sales support through the composed program after a real login: locking and
// unlocking a waiting order from the approval queue (the password as the
// other clients store it, an earlier digest, a colleague's lock meanwhile,
// the reason shown only on locked rows), and the transfer of an order with a
// long note into the ERP.

#include "ModalWatcher.h"
#include "ProgramHarness.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "basket/ApprovalQueuePage.h"
#include "basket/TFrmSiparisDetay.h"
#include "core/Ciphers.h"
#include "core/Session.h"
#include "ordertools/TfrmSiparisKilit.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"
#include "widgets/DataGrid.h"
#include "widgets/DataGridModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Users = DemoData::Users;
constexpr int kWait = 15000;

class SupportJourney : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ProgramHarness::start());
        look().execute(QStringLiteral("UPDATE tb_ayarlar SET MUHASEBEONAY = 'H'"));
        look().execute(QStringLiteral("UPDATE tb_carisabit SET CARI_DURUMU = '' WHERE CARI_KOD = :C"),
            {{QStringLiteral("C"), QString::fromLatin1(Users::Dealer)}});
    }
    void TearDown() override
    {
        m_look.reset();
        stop();
    }
    bool start()
    {
        w->resize(1600, 1000);
        const bool ok = loginShown(QLatin1String(Users::Support), 0, QStringLiteral("*"));
        driver.reset(); // the windows below are answered by the test itself
        if (!ok)
            return false;
        w->ShowPage(w->tabSatisDestek);
        w->pgcSatisDestek->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("tabSiparisOnay")));
        // locked orders listed too
        if (queue()->chkKilit->isChecked())
            QTest::mouseClick(queue()->chkKilit, Qt::LeftButton);
        return !queue()->chkKilit->isChecked();
    }
    EmbeddedDb &look()
    {
        if (!m_look)
            m_look = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("look"));
        return *m_look;
    }
    // A waiting order of the demo dealer with one line; its number.
    int waitingOrder(const QString &note)
    {
        const QString cari = QString::fromLatin1(Users::Dealer);
        const QString stok = look()
                                 .open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE LISTE_FIAT > 0"
                                                      " AND WEBDE_GOSTER = 1 ORDER BY STOK_KODU LIMIT 1 OFFSET 70"))
                                 .text(0, 0);
        look().execute(QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = :C"), {{QStringLiteral("C"), cari}});
        look().execute(QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu,"
                                      " terminal_no, kayit_id, sp_onay, sp_not) VALUES (:C, :S, 3, 'H', '', 1, :C, 1,"
                                      " '')"),
            {{QStringLiteral("C"), cari}, {QStringLiteral("S"), stok}});
        return look()
            .open(QStringLiteral("EXEC ap_SiparisKaydetDepo :CARIKOD,:PLASIYERMI,:PLASIYERKODU,:TERMINALNO,:TUMU,"
                                 ":SIPARISNOT,:SEVKTIPI,:SEVKFIRMA,:GONDERENID,:NAKLIYE,:SUBEKODU,:DEPOKODU"),
                {{QStringLiteral("CARIKOD"), cari}, {QStringLiteral("PLASIYERMI"), false},
                    {QStringLiteral("PLASIYERKODU"), QString()}, {QStringLiteral("TERMINALNO"), 1},
                    {QStringLiteral("TUMU"), true}, {QStringLiteral("SIPARISNOT"), note},
                    {QStringLiteral("SEVKTIPI"), QStringLiteral("N")}, {QStringLiteral("SEVKFIRMA"), QString()},
                    {QStringLiteral("GONDERENID"), cari}, {QStringLiteral("NAKLIYE"), false},
                    {QStringLiteral("SUBEKODU"), QStringLiteral("0")}, {QStringLiteral("DEPOKODU"), 0}})
            .integer(0, 0);
    }
    ApprovalQueuePage *queue() const { return program->approvalQueue; }
    // "Yenile", then a click on the order's row; the row.
    int clickOrder(int siparisNo)
    {
        QTest::mouseClick(queue()->btnSiparisOnayYenile, Qt::LeftButton);
        DataGrid *grid = queue()->grdSiparisOnay;
        const RecordSet &rs = grid->recordSet();
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.integer(r, rs.columnIndex(u"siparis_no")) == siparisNo) {
                const QModelIndex cell = grid->view()->model()->index(r, 1);
                grid->view()->scrollTo(cell);
                QTest::mouseClick(
                    grid->view()->viewport(), Qt::LeftButton, {}, grid->view()->visualRect(cell).center());
                return grid->currentRow() == r ? r : -1;
            }
        return -1;
    }
    QString lockHint(int row) const
    {
        DataGrid *grid = queue()->grdSiparisOnay;
        const QModelIndex cell = grid->model()->index(row, grid->columnIndex(u"grdSiparisOnaykilitli"_s));
        return grid->model()->data(cell, Qt::ToolTipRole).toString();
    }
    QString stored(int siparisNo, const char *column)
    {
        return look()
            .open(QStringLiteral("SELECT %1 FROM tb_siparis WHERE siparis_no = :N").arg(QLatin1String(column)),
                {{QStringLiteral("N"), siparisNo}})
            .text(0, 0);
    }
    // Presses "Kilitle / Aç" with `act` answering the lock window.
    void lockWindow(const std::function<void(TfrmSiparisKilit *)> &act)
    {
        bool seen = false;
        ModalWatcher watcher(
            [&](QWidget *modal) {
                if (auto *lock = qobject_cast<TfrmSiparisKilit *>(modal)) {
                    seen = true;
                    act(lock);
                    if (lock->isVisible())
                        lock->reject();
                }
            },
            true);
        QTest::mouseClick(queue()->btnKilitle, Qt::LeftButton);
        ASSERT_TRUE(seen);
    }
    static void type(TfrmSiparisKilit *lock, const QString &password)
    {
        lock->edtSifre->clear();
        QTest::keyClicks(lock->edtSifre, password);
        QTest::mouseClick(lock->btnTamam, Qt::LeftButton);
    }

    std::unique_ptr<EmbeddedDb> m_look;
};

} // namespace

TEST_F(SupportJourney, LockAndUnlockAsTheOtherClientsDo)
{
    const int no = waitingOrder(QStringLiteral("Kilit"));
    ASSERT_GT(no, 0);
    ASSERT_TRUE(start());
    TestPrompter &prompter = *session.prompter;

    // locked: the password is stored as typed, which is what the other
    // clients of the server store and compare; the reason is the row's hint
    int row = clickOrder(no);
    ASSERT_GE(row, 0);
    lockWindow([](TfrmSiparisKilit *lock) {
        EXPECT_EQ(lock->windowTitle(), QStringLiteral("Sipariş Kilitle"));
        QTest::keyClicks(lock->mmSebep, QStringLiteral("Stok sayimi"));
        type(lock, QStringLiteral("Kilit.42"));
    });
    EXPECT_EQ(stored(no, "kilitli"), QStringLiteral("E"));
    EXPECT_EQ(stored(no, "kilit_sifre"), QStringLiteral("Kilit.42"));
    row = clickOrder(no);
    EXPECT_EQ(lockHint(row), QStringLiteral("Stok sayimi"));

    // a lock stored as a digest by an earlier version: the digest itself
    // does not open it, its password does
    const QString digest = PasswordDigest(QStringLiteral("eski"));
    look().execute(QStringLiteral("UPDATE tb_siparis SET kilit_sifre = :S WHERE siparis_no = :N"),
        {{QStringLiteral("S"), digest}, {QStringLiteral("N"), no}});
    row = clickOrder(no);
    lockWindow([&](TfrmSiparisKilit *lock) {
        EXPECT_EQ(lock->windowTitle(), QStringLiteral("Sipariş Kilit Aç"));
        type(lock, digest);
        EXPECT_TRUE(lock->isVisible());
        EXPECT_EQ(prompter.messages().last(), QStringLiteral("Girdiğiniz şifre hatalı"));
        type(lock, QStringLiteral("eski"));
    });
    EXPECT_EQ(prompter.messages().last(), QStringLiteral("Sipariş Kilidi Açılmıştır.."));
    EXPECT_EQ(stored(no, "kilitli"), QStringLiteral("H"));
    // the reason stays on the server after the unlock, the open row shows none
    row = clickOrder(no);
    ASSERT_GE(row, 0);
    const RecordSet &rs = queue()->grdSiparisOnay->recordSet();
    EXPECT_EQ(rs.text(row, rs.columnIndex(u"KILIT_SEBEP")), QStringLiteral("Stok sayimi"));
    EXPECT_TRUE(lockHint(row).isEmpty());

    // a colleague locks the order while the window is open: nothing is
    // overwritten, the window says so and shows the lock as it is now
    lockWindow([&](TfrmSiparisKilit *lock) {
        look().execute(QStringLiteral("UPDATE tb_siparis SET kilitli = 'E', kilit_sifre = 'baska' WHERE siparis_no"
                                      " = :N"),
            {{QStringLiteral("N"), no}});
        type(lock, QStringLiteral("benim"));
        EXPECT_TRUE(lock->isVisible());
        EXPECT_TRUE(prompter.messages().last().contains(QStringLiteral("başka bir kullanıcı")))
            << prompter.messages().last().toStdString();
        EXPECT_EQ(lock->windowTitle(), QStringLiteral("Sipariş Kilit Aç"));
    });
    EXPECT_EQ(stored(no, "kilit_sifre"), QStringLiteral("baska"));
}

// A 250-character note: the other clients copy characters 1-100, 101-200 and
// 201-300 into the extra fields 8, 9 and 10, so field 10 holds the last 50
// characters (the note may be up to 280 long); a field 10 left empty, as a
// listed edge case has it, would lose them. Each line's quantity reaches both
// quantity fields of the ERP line.
TEST_F(SupportJourney, TransferredOrderKeepsTheWholeNoteAndBothQuantities)
{
    const QString note = QString(100, u'a') + QString(100, u'b') + QString(50, u'c');
    const int no = waitingOrder(note);
    ASSERT_GT(no, 0);
    ASSERT_TRUE(start());
    TestPrompter &prompter = *session.prompter;
    ASSERT_GE(clickOrder(no), 0);
    ModalWatcher watcher(
        [](QWidget *modal) {
            if (auto *detail = qobject_cast<TFrmSiparisDetay *>(modal)) {
                detail->chkBasim->setChecked(false);
                QTest::mouseClick(detail->btnTicari, Qt::LeftButton);
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            }
        },
        true);
    prompter.confirmAnswers = {true, false};
    QTest::mouseClick(queue()->btnSiparisAc, Qt::LeftButton);
    ASSERT_TRUE(prompter.messages().contains(QStringLiteral("Sipariş hatasız bir şekilde Netsis'e aktarıldı...")))
        << prompter.messages().join(u'|').toStdString();

    const QString erpNo = stored(no, "entegre_no");
    ASSERT_FALSE(erpNo.isEmpty());
    const RecordSet extra =
        look().open(QStringLiteral("SELECT ACIK8, ACIK9, ACIK10 FROM TBLFATUEK WHERE FATIRSNO = :F"),
            {{QStringLiteral("F"), erpNo}});
    ASSERT_EQ(extra.recordCount(), 1);
    EXPECT_EQ(extra.text(0, 0), QString(100, u'a'));
    EXPECT_EQ(extra.text(0, 1), QString(100, u'b'));
    EXPECT_EQ(extra.text(0, 2), QString(50, u'c'));
    const RecordSet lines =
        look().open(QStringLiteral("SELECT STHAR_GCMIK, STHAR_GCMIK2 FROM TBLSIPATRA WHERE FISNO = :F"),
            {{QStringLiteral("F"), erpNo}});
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_DOUBLE_EQ(lines.real(0, 0), 3);
    EXPECT_DOUBLE_EQ(lines.real(0, 1), 3);
}

// A colleague locks the order while its window is open: the transfer is
// refused and nothing reaches the ERP.
TEST_F(SupportJourney, AnOrderLockedMeanwhileIsNotTransferred)
{
    const int no = waitingOrder(QStringLiteral("kilit"));
    ASSERT_GT(no, 0);
    ASSERT_TRUE(start());
    TestPrompter &prompter = *session.prompter;
    ASSERT_GE(clickOrder(no), 0);
    ModalWatcher watcher(
        [this, no](QWidget *modal) {
            if (auto *detail = qobject_cast<TFrmSiparisDetay *>(modal)) {
                look().execute(QStringLiteral("UPDATE tb_siparis SET kilitli = 'E', kilit_sifre = 'x'"
                                              " WHERE siparis_no = :N"),
                    {{QStringLiteral("N"), no}});
                detail->chkBasim->setChecked(false);
                QTest::mouseClick(detail->btnTicari, Qt::LeftButton);
                if (detail->isVisible())
                    detail->reject();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            }
        },
        true);
    prompter.confirmAnswers = {true, false};
    QTest::mouseClick(queue()->btnSiparisAc, Qt::LeftButton);
    EXPECT_TRUE(prompter.messages().contains(QStringLiteral("Sipariş Kilitlenmiş işlem yapamazsınız...")))
        << prompter.messages().join(u'|').toStdString();
    EXPECT_TRUE(stored(no, "entegre_no").isEmpty());
    EXPECT_EQ(stored(no, "onaylanmis"), QStringLiteral("H"));
}
