/*
 * Drives the Calculator widget and its TfrmCalculator dialog through simulated keys and mouse
 * clicks and checks the text shown. The type helper turns a short key script into key presses. The
 * tests cover immediate-execution arithmetic with a comma decimal display, the pending-step label,
 * error states for division by zero and invalid input, the memory buttons, and the dialog's title,
 * stay-on-top flag and Escape handling. Each case uses a new Calculator, so no state carries over
 * between cases.
 */
#include "widgets/Calculator.h"
#include "widgets/TfrmCalculator.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types keys into the control: digits and + - * / = , . % as characters,
// 'b' Backspace, 'n' F9 (±), 'c' Delete (CE), 'E' Enter.
void type(Calculator &calc, const QString &keys)
{
    for (QChar ch : keys) {
        switch (ch.unicode()) {
        case 'b':
            QTest::keyClick(&calc, Qt::Key_Backspace);
            break;
        case 'n':
            QTest::keyClick(&calc, Qt::Key_F9);
            break;
        case 'c':
            QTest::keyClick(&calc, Qt::Key_Delete);
            break;
        case 'E':
            QTest::keyClick(&calc, Qt::Key_Return);
            break;
        default:
            // Any other character is sent as itself, so digits, operators and both decimal keys go
            // through Qt's character key path.
            QTest::keyClick(&calc, ch.toLatin1());
            break;
        }
    }
}

} // namespace

TEST(Calculator, KeyboardArithmetic)
{
    struct Case
    {
        const char *keys;
        const char *display;
    };
    const Case cases[] = {
        {"12+3=", "15"},
        {"2+3*4=", "20"}, // immediate execution
        {"1,5*2=", "3"}, // decimal comma
        {"1.25+1E", "2,25"}, // point key also gives the comma, Enter gives the result
        {"0,1+0,2=", "0,3"},
        {"10/4=", "2,5"},
        {"1/3=", "0,333333333333333"},
        {"200+10%=", "220"},
        {"200*10%=", "20"},
        {"5+=", "10"}, // missing operand: the first one again
        {"2+3==", "8"}, // "=" again repeats the last step
        {"5n+2=", "-3"}, // ± while typing
        {"123b", "12"},
        {"1,b", "1"},
        {"9+8c3=", "12"}, // CE drops only the number being typed
        {"0,", "0,"},
        {"3-7=", "-4"},
    };
    for (const auto &c : cases) {
        Calculator calc;
        type(calc, QString::fromUtf8(c.keys));
        EXPECT_EQ(calc.displayText(), QString::fromUtf8(c.display)) << c.keys;
    }
}

TEST(Calculator, PendingStepShownAboveTheDisplay)
{
    Calculator calc;
    auto *pending = calc.findChild<QLabel *>(QStringLiteral("lblIslem"));
    // The pending-step label is found by object name, so renaming it in the widget breaks this
    // test.
    ASSERT_NE(pending, nullptr);
    type(calc, QStringLiteral("12,5+"));
    EXPECT_EQ(pending->text(), QStringLiteral("12,5 +"));
    type(calc, QStringLiteral("3*"));
    // Chained operators fold the running result first: 12,5 plus 3 shows as 15,5 with the new
    // multiply sign, and "2=" then gives 31.
    EXPECT_EQ(pending->text(), QStringLiteral("15,5 ×"));
    type(calc, QStringLiteral("2="));
    EXPECT_EQ(pending->text(), QString());
    EXPECT_EQ(calc.displayText(), QStringLiteral("31"));
}

TEST(Calculator, DivisionByZeroShowsErrorAndRecovers)
{
    Calculator calc;
    type(calc, QStringLiteral("7/0="));
    EXPECT_EQ(calc.displayText(), QStringLiteral("Sıfıra bölünemez"));
    EXPECT_TRUE(calc.engine().hasError());
    type(calc, QStringLiteral("+=")); // operators are ignored while the error shows
    EXPECT_EQ(calc.displayText(), QStringLiteral("Sıfıra bölünemez"));
    // A digit clears the error and starts a new entry, so the following sum works as normal.
    type(calc, QStringLiteral("4+4=")); // a digit starts afresh
    EXPECT_EQ(calc.displayText(), QStringLiteral("8"));

    // After typing 0 and pressing ± the value is still zero, so 1/x must report the division
    // error.
    type(calc, QStringLiteral("0n")); // 1/x of zero through the button
    QTest::mouseClick(calc.findChild<QWidget *>(QStringLiteral("btnReciprocal")), Qt::LeftButton);
    EXPECT_EQ(calc.displayText(), QStringLiteral("Sıfıra bölünemez"));
    QTest::mouseClick(calc.findChild<QWidget *>(QStringLiteral("btnClear")), Qt::LeftButton);
    EXPECT_EQ(calc.displayText(), QStringLiteral("0"));
}

TEST(Calculator, ButtonsAndMemory)
{
    Calculator calc;
    auto click = [&](const char *name) {
        auto *b = calc.findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    for (const char *n : {"btn9", "btnMul", "btn9", "btnEquals"})
        click(n);
    EXPECT_EQ(calc.displayText(), QStringLiteral("81"));
    // Memory store keeps 81; after the square root gives 9, M+ makes memory 90, and MR brings 90
    // back after Clear.
    click("btnMS");
    click("btnSqrt");
    EXPECT_EQ(calc.displayText(), QStringLiteral("9"));
    click("btnMPlus");
    click("btnClear");
    click("btnMR");
    EXPECT_EQ(calc.displayText(), QStringLiteral("90"));
    // The square root of -90 yields the invalid-input message instead of a number.
    click("btnNegate");
    click("btnSqrt");
    EXPECT_EQ(calc.displayText(), QStringLiteral("Geçersiz giriş"));
}

TEST(Calculator, WindowCaptionAndEscapeCloses)
{
    TfrmCalculator dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Hesap Makinası"));
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dlg.show();
    // Enter stays inside the calculator to give the result; only Escape closes the dialog.
    type(*dlg.calculator(), QStringLiteral("2+2E")); // Enter computes, it does not close
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.calculator()->displayText(), QStringLiteral("4"));
    QTest::keyClick(dlg.calculator(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}
