/*
 * Sends an order from the basket tab's own button, not from the placement action. A fresh window
 * is composed and settings are loaded again. The basket holds two ticked lines and one unticked
 * line. The test checks that the page total agrees with the placement total, that the saved order
 * keeps the total and the note, and that only the unticked line and an empty note remain
 * afterwards.
 */
#include "OrderFixture.h"

#include "basket/BasketPage.h"

#include <QPushButton>

// The order sent from the real basket tab: its totals, note and reopen.
TEST_F(OrderTest, OrderFromTheBasketTab)
{
    // a window of its own
    w.reset();
    w = std::make_unique<QuietMainWindow>();
    compose();
    loadSettings();
    TProperties &p = Properties();
    p.SiparisLimitAktif = false;
    p.KargoLimitTutar = 0;
    p.IsCokluSube = false;
    dealer(QStringLiteral("120.01.001"));
    fillBasket(2, 1);

    BasketPage *page = program->basketPage;
    ASSERT_TRUE(page);
    w->ShowPage(w->tabSepet);
    // Reloads the page so it shows the three basket lines written directly to the database.
    page->reopen();
    ASSERT_EQ(page->rowCount(), 3);
    const double total = page->total(QStringLiteral("numGenelToplam"));
    ASSERT_GT(total, 0);
    // The page and the placement compute the total separately. They must agree to within half a
    // kuruş.
    EXPECT_NEAR(placement().total(), total, 0.005);
    page->edtNot->setPlainText(QStringLiteral("Sepetten"));
    answerOrderInfo();

    page->btnHemenGonder->click();

    EXPECT_EQ(prompter->messages(), QStringList {QStringLiteral("Sipariş Başarıyla Kaydedildi")});
    const RecordSet o =
        db->open(QStringLiteral("SELECT genel_toplam, siparis_not FROM tb_siparis ORDER BY siparis_no DESC LIMIT 1"));
    EXPECT_NEAR(o.real(0, 0), total, 0.005);
    EXPECT_EQ(o.text(0, 1), QStringLiteral("Sepetten"));
    // Only the unticked line stays in the basket after sending.
    EXPECT_EQ(page->rowCount(), 1);
    EXPECT_TRUE(page->edtNot->toPlainText().isEmpty());
}
