/*
 * Tests the message window TfrmUyari, the confirmation window TfrmSorgu, the WidgetPrompter that
 * opens them modally, and the ModalHooks counters around modal periods. Windows are driven with
 * QTest clicks and keys, and modal runs are handled through onNextModal, which hands the next
 * modal widget to a callback that must close it. Controls are found by object name, so the names
 * used here are part of what is tested. The ModalHooks test installs counting handlers and clears
 * them at the end.
 */
#include "ModalDriver.h"
#include "widgets/ModalDialogs.h"
#include "widgets/TfrmSorgu.h"
#include "widgets/TfrmUyari.h"
#include "widgets/WidgetPrompter.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QAbstractButton *button(QWidget *w, const char *name)
{
    auto *b = w->findChild<QAbstractButton *>(QLatin1String(name));
    // EXPECT rather than ASSERT is used because a fatal assertion cannot return a value; a missing
    // button comes back as null.
    EXPECT_NE(b, nullptr) << name;
    return b;
}

} // namespace

TEST(MessageWindow, ShowsExactlyOnePicturePerKind)
{
    struct Case
    {
        int kind;
        const char *visible; // nullptr: none
    };
    // Kinds 0, 1 and 2 each show their own picture; kind 3 and -1 fall outside that range and show
    // none.
    const Case cases[] = {{0, "imgOlumlu"}, {1, "imgDikkat"}, {2, "imgUyari"}, {3, nullptr}, {-1, nullptr}};
    for (const auto &c : cases) {
        TfrmUyari dlg;
        dlg.setMessage(QStringLiteral("Kayıt tamamlandı."), c.kind);
        for (const char *name : {"imgOlumlu", "imgDikkat", "imgUyari"}) {
            auto *pic = dlg.findChild<QLabel *>(QLatin1String(name));
            ASSERT_NE(pic, nullptr) << name;
            const bool expected = c.visible && qstrcmp(c.visible, name) == 0;
            // isHidden is used because the dialog is never shown, so isVisible would be false for
            // every picture.
            EXPECT_EQ(!pic->isHidden(), expected) << "kind " << c.kind << ' ' << name;
        }
        auto *lbl = dlg.findChild<QLabel *>(QStringLiteral("lblMesaj"));
        ASSERT_NE(lbl, nullptr);
        EXPECT_EQ(lbl->text(), QStringLiteral("Kayıt tamamlandı."));
        EXPECT_TRUE(lbl->wordWrap());
        EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST(MessageWindow, CopyButtonPutsTextOnClipboard)
{
    // The clipboard is preset to other text so a copy that does nothing cannot pass.
    QApplication::clipboard()->setText(QStringLiteral("eski"));
    TfrmUyari dlg;
    dlg.setMessage(QStringLiteral("Sepetinizde ürün bulunmaktadır."), 1);
    QTest::mouseClick(button(&dlg, "btnCopy"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Sepetinizde ürün bulunmaktadır."));
}

TEST(MessageWindow, PrompterShowsModalWindowUntilTamam)
{
    WidgetPrompter prompter;
    QString seen;
    // The starting value differs from every kind, so a callback that never ran cannot match the
    // expected 1.
    int seenKind = -5;
    bool tamamIsDefault = false;
    onNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TfrmUyari *>(w);
        ASSERT_NE(dlg, nullptr);
        seen = dlg->message();
        seenKind = dlg->kind();
        auto *tamam = qobject_cast<QPushButton *>(button(dlg, "btnTamam"));
        tamamIsDefault = tamam->isDefault() && tamam->text() == QStringLiteral("Tamam");
        QTest::mouseClick(tamam, Qt::LeftButton);
    });
    prompter.showMessage(QStringLiteral("Program zaten çalışıyor"), MessageKind::Attention);
    EXPECT_EQ(seen, QStringLiteral("Program zaten çalışıyor"));
    // The prompter passes MessageKind::Attention to the window as kind 1.
    EXPECT_EQ(seenKind, 1);
    EXPECT_TRUE(tamamIsDefault);
    // Once showMessage returns, no modal widget may remain open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ConfirmationWindow, TrueOnlyForEvet)
{
    struct Case
    {
        const char *how;
        bool expected;
    };
    // Only the Evet button counts as a yes; Hayır, Escape and closing the window all give false.
    const Case cases[] = {{"btnEvet", true}, {"btnHayir", false}, {"escape", false}, {"close", false}};
    for (const auto &c : cases) {
        // A new prompter for each case keeps one answer from leaking into the next.
        WidgetPrompter prompter;
        QString caption;
        onNextModal([&](QWidget *w) {
            auto *dlg = qobject_cast<TfrmSorgu *>(w);
            ASSERT_NE(dlg, nullptr);
            caption = dlg->windowTitle();
            if (qstrcmp(c.how, "escape") == 0)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else if (qstrcmp(c.how, "close") == 0)
                dlg->close();
            else
                QTest::mouseClick(button(dlg, c.how), Qt::LeftButton);
        });
        EXPECT_EQ(prompter.askConfirmation(QStringLiteral("Programdan çıkılacak eminmisiniz?.")), c.expected) << c.how;
        EXPECT_EQ(caption, QStringLiteral("Onay"));
    }
}

TEST(ConfirmationWindow, EnterAnswersYes)
{
    TfrmSorgu dlg;
    dlg.setMessage(QStringLiteral("Devam?"));
    auto *evet = qobject_cast<QPushButton *>(button(&dlg, "btnEvet"));
    auto *hayir = qobject_cast<QPushButton *>(button(&dlg, "btnHayir"));
    // Evet is the default button, which is why Return below accepts the dialog.
    EXPECT_TRUE(evet->isDefault());
    EXPECT_EQ(evet->text(), QStringLiteral("Evet"));
    EXPECT_EQ(hayir->text(), QStringLiteral("Hayır"));
    onNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
}

TEST(ModalHooks, OuterDialogOnlyAndAroundEveryPrompterWindow)
{
    int begins = 0;
    int ends = 0;
    ModalHooks::setHandlers([&] { ++begins; }, [&] { ++ends; });
    WidgetPrompter prompter;

    // A message opened from inside a question counts as one dimming period.
    onNextModal([&](QWidget *) {
        // The inner handler is registered before the inner message opens, so that message is
        // closed by clicking Tamam.
        onNextModal([](QWidget *inner) {
            QTest::mouseClick(inner->findChild<QAbstractButton *>(QStringLiteral("btnTamam")), Qt::LeftButton);
        });
        prompter.showMessage(QStringLiteral("iç mesaj"), MessageKind::Success);
        // After the inner message returns, the outer question is the active modal again, and
        // answering Hayır ends it.
        QTest::mouseClick(QApplication::activeModalWidget()->findChild<QAbstractButton *>(QStringLiteral("btnHayir")),
            Qt::LeftButton);
    });
    prompter.askConfirmation(QStringLiteral("dış soru"));
    // The nested message adds no second begin or end; the counters see one modal period around the
    // outer question.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ModalHooks::depth(), 0);
    // Clearing the handlers stops lambdas that capture this test's locals from being called by
    // later tests.
    ModalHooks::clearHandlers();
}
