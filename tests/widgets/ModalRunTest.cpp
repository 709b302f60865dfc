/*
 * Checks where the prompter's modal windows appear and where keyboard focus goes once they close.
 * MainWithEdits shows an active main window whose second edit box holds focus. sideWindow gives a
 * dialog owned by the main window but placed away from its centre. The first test compares window
 * centres to show that a message or question is centred over the window that asked for it. The
 * second runs a message, a question, a system error box and nested dialogs, and after each one
 * expects the main window to be active again with focus back on its second edit box.
 */
#include "ModalDriver.h"
#include "widgets/ModalDialogs.h"
#include "widgets/TfrmSorgu.h"
#include "widgets/TfrmUyari.h"
#include "widgets/WidgetPrompter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A main window with two edit boxes, the second one holding the keyboard.
struct MainWithEdits
{
    QMainWindow main;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;

    // The constructor waits until the main window is really active before giving focus to the
    // second box, so the focus checks later start from a known state.
    MainWithEdits()
    {
        auto *central = new QWidget(&main);
        auto *layout = new QVBoxLayout(central);
        first = new QLineEdit(central);
        second = new QLineEdit(central);
        layout->addWidget(first);
        layout->addWidget(second);
        main.setCentralWidget(central);
        main.setGeometry(10, 10, 760, 560);
        main.show();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        second->setFocus();
        QApplication::processEvents();
    }
};

// A window that sits apart from the main window (another top level).
std::unique_ptr<QDialog> sideWindow(QWidget *owner)
{
    // The dialog is a child of the owner yet held by unique_ptr; deleting it first removes it from
    // the owner's children.
    auto side = std::make_unique<QDialog>(owner);
    side->setGeometry(420, 300, 300, 200);
    auto *edit = new QLineEdit(side.get());
    // The edit box is found by this name inside the nested-dialog case.
    edit->setObjectName(QStringLiteral("edtSide"));
    return side;
}

QPoint centreOf(const QWidget *w)
{
    // The frame geometry includes the window decoration, so centres of windows with different
    // frames can still be compared.
    return w->frameGeometry().center();
}

void expectNear(QPoint a, QPoint b, const char *what)
{
    // Centres may differ by up to 4 pixels in total across x and y, allowing for rounding and
    // frame sizes.
    EXPECT_LE((a - b).manhattanLength(), 4) << what << ": " << a.x() << ',' << a.y() << " vs " << b.x() << ',' << b.y();
}

} // namespace

TEST(ModalRun, MessageAndQuestionAreCentredOnTheWindowThatAsked)
{
    MainWithEdits m;
    WidgetPrompter prompter;

    // Asked from the main window.
    QPoint seen;
    onNextModal([&](QWidget *w) {
        seen = centreOf(w);
        QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("btnTamam")), Qt::LeftButton);
    });
    prompter.showMessage(QStringLiteral("Kayıt tamamlandı."), MessageKind::Success);
    expectNear(seen, centreOf(&m.main), "message over the main window");

    // Asked from a modal dialog that lies away from the main window's centre:
    // the question belongs over that dialog.
    auto side = sideWindow(&m.main);
    QPoint sideCentre;
    // The side dialog's centre is read while it runs modally, so it reflects where runModal
    // actually placed it.
    onNextModal([&](QWidget *dlg) {
        sideCentre = centreOf(dlg);
        onNextModal([&](QWidget *question) {
            seen = centreOf(question);
            QTest::mouseClick(question->findChild<QAbstractButton *>(QStringLiteral("btnHayir")), Qt::LeftButton);
        });
        prompter.askConfirmation(QStringLiteral("Koliye tamamlamak istermisiniz.."));
        // Rejecting after the question returns ends the side dialog's modal run, letting runModal
        // below return.
        static_cast<QDialog *>(dlg)->reject();
    });
    side->setAttribute(Qt::WA_Moved); // it keeps its own place
    runModal(*side);
    expectNear(seen, sideCentre, "question over the dialog that asked it");
}

TEST(ModalRun, KeyboardReturnsToTheOpenerOnItsFocusedWidget)
{
    MainWithEdits m;
    WidgetPrompter prompter;

    struct Case
    {
        const char *what;
        std::function<void()> open;
    };
    // Each case opens and closes one kind of modal window; the loop below checks focus after each,
    // so the cases run in order on the same main window.
    const Case cases[] = {
        {"message",
            [&] {
                onNextModal([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
                prompter.showMessage(QStringLiteral("Aktarım tamamlandı."), MessageKind::Success);
            }},
        {"question",
            [&] {
                onNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
                prompter.askConfirmation(QStringLiteral("Eminmisiniz"));
            }},
        {"system error box",
            [&] {
                onNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
                // The system error box is closed by rejecting it, as with the question.
                prompter.systemError(QStringLiteral("Ini dosyadan okunamadı"), QStringLiteral("Hata"));
            }},
        {"nested dialogs",
            [&] {
                auto side = sideWindow(&m.main);
                onNextModal([&](QWidget *dlg) {
                    auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("edtSide"));
                    // Focus is moved onto the dialog's own edit box so the inner message has a
                    // focused widget to return to.
                    edit->setFocus();
                    onNextModal([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
                    prompter.showMessage(QStringLiteral("iç mesaj"), MessageKind::Attention);
                    // back on the dialog's own box first
                    QApplication::processEvents();
                    EXPECT_EQ(QApplication::activeWindow(), dlg);
                    EXPECT_EQ(QApplication::focusWidget(), edit);
                    static_cast<QDialog *>(dlg)->accept();
                });
                runModal(*side);
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        // Events are flushed again so the focus change after the last window closes has happened
        // before the checks.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &m.main);
        EXPECT_EQ(QApplication::focusWidget(), m.second);
    }
}
