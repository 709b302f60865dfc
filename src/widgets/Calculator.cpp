/*
 * Puts a keypad of tool buttons, a display line, a pending-step label and a memory marker in front
 * of a CalculatorEngine. Each button click and each handled key goes through run(), which calls
 * the engine and then refresh(). refresh copies the engine's display text, pending step and memory
 * flag into the widgets and emits displayChanged. The buttons and the display never take focus, so
 * typed keys always reach this frame's keyPressEvent. A "role" property set on the buttons picks
 * their colours from the style sheet.
 */
#include "widgets/Calculator.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

using Op = CalculatorEngine::Op;

Calculator::Calculator(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Calculator"));
    // StrongFocus lets the frame get keyboard focus by Tab or by click; the children use NoFocus
    // so they cannot take it away.
    setFocusPolicy(Qt::StrongFocus);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    edtDisplay = new QLineEdit(this);
    edtDisplay->setObjectName(QStringLiteral("edtDisplay"));
    edtDisplay->setReadOnly(true);
    edtDisplay->setFocusPolicy(Qt::NoFocus);
    edtDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = edtDisplay->font();
    // The display font is 1.6 times the default size, for example 9 points become 14.4.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    edtDisplay->setFont(big);
    edtDisplay->setMinimumHeight(34);

    lblIslem = new QLabel(this);
    lblIslem->setObjectName(QStringLiteral("lblIslem"));
    lblIslem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblIslem->setStyleSheet(QStringLiteral("color: #5b6b7c;"));
    // The label is fixed to one line of text so the layout does not jump when the label becomes
    // empty.
    lblIslem->setFixedHeight(lblIslem->fontMetrics().height() + 2);

    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->setFixedWidth(22);
    lblMemory->setAlignment(Qt::AlignCenter);
    lblMemory->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *grid = new QGridLayout;
    grid->setSpacing(4);

    // Every key spans one row; colSpan lets Back and C cover two columns.
    auto place = [grid](
                     QToolButton *b, int row, int col, int colSpan = 1) { grid->addWidget(b, row, col, 1, colSpan); };
    auto digitKey = [this](int d) {
        // The object names "btn0" to "btn9" follow the same pattern as the names of the other
        // keys.
        const QByteArray name = "btn" + QByteArray::number(d);
        return addKey(name.constData(), QString::number(d), [this, d] { m_engine.digit(d); });
    };

    // Row 0: memory indicator, Back, CE, C
    grid->addWidget(lblMemory, 0, 0);
    // In row 0 the memory label takes column 0, Back covers columns 1–2, CE takes column 3 and C
    // covers columns 4–5, filling the grid's six columns.
    place(addKey("btnBack", QStringLiteral("←"), [this] { m_engine.backspace(); }), 0, 1, 2);
    place(addKey("btnClearEntry", QStringLiteral("CE"), [this] { m_engine.clearEntry(); }), 0, 3);
    place(addKey("btnClear", QStringLiteral("C"), [this] { m_engine.clear(); }), 0, 4, 2);

    place(addKey("btnMC", QStringLiteral("MC"), [this] { m_engine.memoryClear(); }), 1, 0);
    place(digitKey(7), 1, 1);
    place(digitKey(8), 1, 2);
    place(digitKey(9), 1, 3);
    place(addKey("btnDiv", QStringLiteral("÷"), [this] { m_engine.setOperator(Op::Div); }), 1, 4);
    place(addKey("btnSqrt", QStringLiteral("√"), [this] { m_engine.squareRoot(); }), 1, 5);

    place(addKey("btnMR", QStringLiteral("MR"), [this] { m_engine.memoryRecall(); }), 2, 0);
    place(digitKey(4), 2, 1);
    place(digitKey(5), 2, 2);
    place(digitKey(6), 2, 3);
    place(addKey("btnMul", QStringLiteral("×"), [this] { m_engine.setOperator(Op::Mul); }), 2, 4);
    place(addKey("btnPercent", QStringLiteral("%"), [this] { m_engine.percent(); }), 2, 5);

    place(addKey("btnMS", QStringLiteral("MS"), [this] { m_engine.memoryStore(); }), 3, 0);
    place(digitKey(1), 3, 1);
    place(digitKey(2), 3, 2);
    place(digitKey(3), 3, 3);
    place(addKey("btnSub", QStringLiteral("−"), [this] { m_engine.setOperator(Op::Sub); }), 3, 4);
    place(addKey("btnReciprocal", QStringLiteral("1/x"), [this] { m_engine.reciprocal(); }), 3, 5);

    place(addKey("btnMPlus", QStringLiteral("M+"), [this] { m_engine.memoryAdd(); }), 4, 0);
    place(digitKey(0), 4, 1);
    place(addKey("btnNegate", QStringLiteral("±"), [this] { m_engine.negate(); }), 4, 2);
    place(addKey("btnComma", QStringLiteral(","), [this] { m_engine.decimalPoint(); }), 4, 3);
    place(addKey("btnAdd", QStringLiteral("+"), [this] { m_engine.setOperator(Op::Add); }), 4, 4);
    place(addKey("btnEquals", QStringLiteral("="), [this] { m_engine.equals(); }), 4, 5);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(4);
    root->addWidget(lblIslem);
    root->addWidget(edtDisplay);
    root->addSpacing(4);
    root->addLayout(grid);

    setStyleSheet(QStringLiteral(
        "QToolButton { min-width: 38px; min-height: 28px; border: 1px solid #9aa6b2; border-radius: 3px;"
        "  background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #e3e8ee); }"
        "QToolButton:hover { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #cfe3f7); }"
        "QToolButton:pressed { background: #b9d3ee; }"
        "QToolButton[role=\"op\"] { color: #a8251d; font-weight: bold; }"
        "QToolButton[role=\"mem\"] { color: #1d5296; }"
        "QToolButton[role=\"clear\"] { color: #a8251d; }"));
    // findChild finds the buttons by the object names given in addKey, so these lists must use
    // exactly those names.
    for (const char *n : {"btnDiv", "btnMul", "btnSub", "btnAdd", "btnEquals"})
        findChild<QToolButton *>(QLatin1String(n))->setProperty("role", QStringLiteral("op"));
    for (const char *n : {"btnMC", "btnMR", "btnMS", "btnMPlus"})
        findChild<QToolButton *>(QLatin1String(n))->setProperty("role", QStringLiteral("mem"));
    for (const char *n : {"btnBack", "btnClearEntry", "btnClear"})
        findChild<QToolButton *>(QLatin1String(n))->setProperty("role", QStringLiteral("clear"));

    // Fills the display before the first paint, showing the engine's starting value.
    refresh();
}

QToolButton *Calculator::addKey(const char *name, const QString &caption, std::function<void()> action)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    // Buttons never take focus, so the frame keeps it after a click and typed keys keep working.
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The action is moved into the lambda, so each button holds its own callable for its whole
    // life.
    connect(b, &QToolButton::clicked, this, [this, action = std::move(action)] { run(action); });
    return b;
}

void Calculator::run(const std::function<void()> &action)
{
    // Every change goes through here, so the widgets never show an engine state older than the
    // last action.
    action();
    refresh();
}

void Calculator::refresh()
{
    const QString text = m_engine.display();
    edtDisplay->setText(text);
    lblIslem->setText(m_engine.pendingText());
    lblMemory->setText(m_engine.hasMemory() ? QStringLiteral("M") : QString());
    emit displayChanged(text);
}

QString Calculator::displayText() const
{
    // The widget's text, which matches the engine's display() as of the last refresh.
    return edtDisplay->text();
}

void Calculator::paste()
{
    QString t = QApplication::clipboard()->text().trimmed();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    bool ok = false;
    double v = tr.toDouble(t, &ok);
    if (!ok) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        v = t.toDouble(&ok);
    }
    if (ok)
        m_engine.setValue(v);
}

void Calculator::keyPressEvent(QKeyEvent *e)
{
    // Copy puts the engine's display text on the clipboard, including an error message when one
    // shows; nothing changes, so it bypasses run().
    if (e->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(m_engine.display());
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        run([this] { paste(); });
        return;
    }
    const int key = e->key();
    // Digits pressed with Ctrl or Alt are left to the base handling, so shortcuts that use those
    // combinations still work.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // d is the key code minus Key_0, so Key_7 gives 7; Qt's codes for 0–9 are consecutive.
        run([this, d = key - Qt::Key_0] { m_engine.digit(d); });
        return;
    }
    switch (key) {
    case Qt::Key_Plus:
        run([this] { m_engine.setOperator(Op::Add); });
        return;
    case Qt::Key_Minus:
        run([this] { m_engine.setOperator(Op::Sub); });
        return;
    case Qt::Key_Asterisk:
        run([this] { m_engine.setOperator(Op::Mul); });
        return;
    case Qt::Key_Slash:
        run([this] { m_engine.setOperator(Op::Div); });
        return;
    case Qt::Key_Equal:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        run([this] { m_engine.equals(); });
        return;
    case Qt::Key_Comma:
    case Qt::Key_Period:
        run([this] { m_engine.decimalPoint(); });
        return;
    case Qt::Key_Percent:
        run([this] { m_engine.percent(); });
        return;
    case Qt::Key_Backspace:
        run([this] { m_engine.backspace(); });
        return;
    case Qt::Key_Delete:
        run([this] { m_engine.clearEntry(); });
        return;
    case Qt::Key_F9:
        run([this] { m_engine.negate(); });
        return;
    case Qt::Key_At:
        run([this] { m_engine.squareRoot(); });
        return;
    case Qt::Key_R:
        run([this] { m_engine.reciprocal(); });
        return;
    default:
        break;
    }
    // Keys by character, for layouts where the key code differs (e.g. ×, ÷ from
    // the numeric pad of some keyboards).
    const QString t = e->text();
    // Reached only when the key code matched none of the cases above.
    if (t == QLatin1String("×")) {
        run([this] { m_engine.setOperator(Op::Mul); });
        return;
    }
    if (t == QLatin1String("÷")) {
        run([this] { m_engine.setOperator(Op::Div); });
        return;
    }
    QFrame::keyPressEvent(e); // Escape and the rest go to the window
}
