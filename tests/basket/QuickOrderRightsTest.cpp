// The quick order asks what adding one item asks: a dealer barred from
// searching cannot look products up through it, and a product already on
// order waits for a tick when the open-order question is on.

#include "ModalWatcher.h"
#include "ProgramHarness.h"
#include "app/Program.h"
#include "app/TfrmListeMain.h"
#include "basket/BasketPage.h"
#include "basket/QuickOrderDialog.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "server/EmbeddedDb.h"
#include "server/demo/DemoData.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts the program harness and logs in as the demo dealer, so the quick order runs
// under that dealer's rights.
class QuickOrderRights : public ::testing::Test, protected ProgramHarness
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ProgramHarness::start());
        ASSERT_TRUE(login(QString::fromLatin1(DemoData::Users::Dealer), 1));
        driver.reset();
    }
};

// The search right is cleared before the click. The watcher presses Escape on any modal that
// opens, so the test cannot hang. It passes only if no QuickOrderDialog was seen and the
// prompter's last entry is the search refusal text.
TEST_F(QuickOrderRights, ADealerBarredFromSearchingGetsNoQuickOrder)
{
    ProgramUser().Aramayapsin = false;
    ModalWatcher watcher([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QTest::mouseClick(program->basketPage->btnHizliSiparis, Qt::LeftButton);
    EXPECT_FALSE(watcher.seen.contains(QStringLiteral("QuickOrderDialog")));
    ASSERT_FALSE(session.prompter->log.empty());
    EXPECT_EQ(session.prompter->log.back().text, QStringLiteral("Arama yapma yetkiniz bulunmamaktadır"));
}

// The open-order question is turned on before the product is chosen.
TEST_F(QuickOrderRights, AProductAlreadyOnOrderWaitsForATick)
{
    Properties().SiparisUyarisi = true;
    // a product with an open order balance for the dealer
    EmbeddedDb look(session.dbFile(), QStringLiteral("look"));
    // The watcher lambda captures `code` by reference, so it sees the value assigned after the
    // query, not the empty string it holds here.
    QString code;
    bool checked = false;
    // Modals other than QuickOrderDialog are escaped. The dialog gets the code with quantity 1, is
    // previewed, and must hold one row that is not accepted and carries the already-ordered
    // notice. It is then rejected.
    ModalWatcher watcher([&](QWidget *modal) {
        auto *dlg = dynamic_cast<QuickOrderDialog *>(modal);
        if (!dlg) {
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        dlg->edtListe->setPlainText(code + QStringLiteral(";1"));
        QTest::mouseClick(dlg->btnOnizle, Qt::LeftButton);
        ASSERT_EQ(dlg->rows().size(), 1);
        const QuickOrderRow &r = dlg->rows().first();
        EXPECT_FALSE(r.accepted);
        EXPECT_TRUE(r.notice.contains(QStringLiteral("Bu stok daha önce sipariş geçilmiş"))) << r.notice.toStdString();
        // A failed ASSERT inside the lambda only returns from the lambda. `checked` then stays
        // false, and the EXPECT after the click reports that the check never completed.
        checked = true;
        dlg->reject();
    });
    // This picks the first stock code on one of the dealer's orders whose `onaylanmis` is 'H' or
    // 'X'. It reads through a second connection to the session's database file.
    const RecordSet rs = look.open(QStringLiteral("SELECT TOP 1 D.stok_kodu FROM tb_siparisdetay D JOIN tb_siparis S"
                                                  " ON S.siparis_no = D.siparis_no WHERE S.cari_kodu = :C"
                                                  " AND S.onaylanmis IN ('H', 'X')"),
        {{QStringLiteral("C"), QString::fromLatin1(DemoData::Users::Dealer)}});
    ASSERT_FALSE(rs.isEmpty());
    code = rs.text(0, 0);
    QTest::mouseClick(program->basketPage->btnHizliSiparis, Qt::LeftButton);
    EXPECT_TRUE(checked);
}

} // namespace
