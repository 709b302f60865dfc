/*
 * Runs a pocket calculator that executes each step at once. m_x is the shown number and m_acc the
 * first operand; setOperator folds a pending step into m_acc immediately, so 2 + 3 × 4 gives 5 × 4
 * = 20. While m_typing is set, the display shows the typed text m_entry, which keeps a comma and
 * is parsed into m_x after each edit; resultReady ends typing. Every failed calculation goes
 * through fail(), which stores a message that hasError() checks. Most operations then do nothing,
 * until C, CE, Backspace, a digit, a comma, MR or a paste clears the state.
 */
#include "widgets/CalculatorEngine.h"

#include <QLocale>
#include <cmath>

namespace {

const QLocale &turkish()
{
    // Built once. Group separators are off, so 1234567 shows as "1234567".
    static const QLocale l = [] {
        QLocale t(QLocale::Turkish, QLocale::Turkey);
        t.setNumberOptions(QLocale::OmitGroupSeparator);
        return t;
    }();
    return l;
}

double parseEntry(const QString &entry)
{
    QString s = entry;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

int digitCount(const QString &entry)
{
    int n = 0;
    // Only digits count, so the sign and the comma do not use up the MaxDigits limit.
    for (QChar c : entry)
        if (c.isDigit())
            ++n;
    return n;
}

} // namespace

QString CalculatorEngine::format(double v)
{
    if (v == 0)
        return QStringLiteral("0"); // also turns -0 into 0
    // 'g' with MaxDigits (15) significant digits, so 1/3 shows as "0,333333333333333". Very large
    // or very small values switch to exponent form.
    QString s = turkish().toString(v, 'g', MaxDigits);
    return s;
}

void CalculatorEngine::fail(const QString &message)
{
    // Operator, operands and typing state are all reset, so input after the error starts clean;
    // memory is kept.
    m_error = message;
    m_acc = 0;
    m_x = 0;
    m_op = Op::None;
    m_lastOp = Op::None;
    m_typing = false;
    m_hasOperand = false;
}

bool CalculatorEngine::apply(double a, Op op, double b, double &result)
{
    switch (op) {
    case Op::Add:
        result = a + b;
        break;
    case Op::Sub:
        result = a - b;
        break;
    case Op::Mul:
        result = a * b;
        break;
    case Op::Div:
        // Division by zero fails before dividing. Other overflows, such as 1e308 × 10, are caught
        // by the isfinite check below.
        if (b == 0) {
            fail(QStringLiteral("Sıfıra bölünemez"));
            return false;
        }
        result = a / b;
        break;
    case Op::None:
        // With no operator the second operand passes through unchanged.
        result = b;
        break;
    }
    if (!std::isfinite(result)) {
        fail(QStringLiteral("Taşma"));
        return false;
    }
    return true;
}

void CalculatorEngine::resultReady(double v)
{
    m_x = v;
    m_typing = false;
}

void CalculatorEngine::startEntryIfNeeded()
{
    if (hasError())
        clear();
    if (!m_typing) {
        m_entry = QStringLiteral("0");
        m_typing = true;
    }
    m_hasOperand = true;
}

void CalculatorEngine::digit(int d)
{
    if (d < 0 || d > 9)
        return;
    startEntryIfNeeded();
    // A lone "0" or "-0" is replaced rather than extended, so 0 then 5 gives "5", not "05". Digits
    // beyond MaxDigits are dropped.
    if (m_entry == QLatin1String("0"))
        m_entry = QString::number(d);
    else if (m_entry == QLatin1String("-0"))
        m_entry = QStringLiteral("-") + QString::number(d);
    else if (digitCount(m_entry) < MaxDigits)
        m_entry += QString::number(d);
    m_x = parseEntry(m_entry);
}

void CalculatorEngine::decimalPoint()
{
    startEntryIfNeeded();
    if (!m_entry.contains(QLatin1Char(',')))
        m_entry += QLatin1Char(',');
}

void CalculatorEngine::setOperator(Op op)
{
    if (hasError() || op == Op::None)
        return;
    // With an operator pending and a second operand given, the pending step runs first: 2 + 3 and
    // then × computes 5 and keeps it as m_acc. Pressing another operator without a new operand
    // only swaps the operator, so 2 + × becomes 2 ×.
    if (m_op != Op::None && m_hasOperand) {
        double r = 0;
        if (!apply(m_acc, m_op, m_x, r))
            return;
        m_acc = r;
        resultReady(r);
    } else if (m_op == Op::None) {
        m_acc = m_x;
    }
    m_op = op;
    // Starting a new operation ends any chain of repeated "=".
    m_lastOp = Op::None;
    m_typing = false;
    m_hasOperand = false;
}

void CalculatorEngine::equals()
{
    if (hasError())
        return;
    if (m_op != Op::None) {
        // Without a second operand the first one is reused, so 5 × = gives 25.
        const double operand = m_hasOperand ? m_x : m_acc;
        double r = 0;
        if (!apply(m_acc, m_op, operand, r))
            return;
        // The operator and operand are kept so that later "=" presses repeat them: 2 + 3 = gives
        // 5, and a second "=" gives 8.
        m_lastOp = m_op;
        m_lastOperand = operand;
        m_op = Op::None;
        m_acc = r;
        resultReady(r);
    } else if (m_lastOp != Op::None) {
        // "=" again repeats the last operation on the result.
        double r = 0;
        if (!apply(m_x, m_lastOp, m_lastOperand, r))
            return;
        m_acc = r;
        resultReady(r);
    } else {
        resultReady(m_x);
    }
    m_hasOperand = false;
}

void CalculatorEngine::percent()
{
    if (hasError())
        return;
    // With + or −, 200 + 10 % sets m_x to 200 × 10 / 100 = 20, and "=" then gives 220. With × or ÷
    // or no operator, 50 % becomes 0,5.
    if (m_op == Op::Add || m_op == Op::Sub)
        m_x = m_acc * m_x / 100.0;
    else
        m_x = m_x / 100.0;
    m_typing = false;
    m_hasOperand = true;
}

void CalculatorEngine::negate()
{
    if (hasError())
        return;
    // While typing, the sign is toggled in the text so editing can go on; "-0" stays an entry that
    // digit() fills in.
    if (m_typing) {
        if (m_entry.startsWith(QLatin1Char('-')))
            m_entry.remove(0, 1);
        else
            m_entry.prepend(QLatin1Char('-'));
        m_x = parseEntry(m_entry);
        return;
    }
    m_x = -m_x;
    // Negating a result after an operator counts as giving the second operand; with no operator it
    // only changes the shown number.
    if (m_op != Op::None)
        m_hasOperand = true;
}

void CalculatorEngine::squareRoot()
{
    if (hasError())
        return;
    if (m_x < 0) {
        fail(QStringLiteral("Geçersiz giriş"));
        return;
    }
    resultReady(std::sqrt(m_x));
    // After an operator, the root becomes the second operand; with no operator it is only the
    // shown result.
    m_hasOperand = m_op != Op::None;
}

void CalculatorEngine::reciprocal()
{
    if (hasError())
        return;
    if (m_x == 0) {
        fail(QStringLiteral("Sıfıra bölünemez"));
        return;
    }
    resultReady(1.0 / m_x);
    m_hasOperand = m_op != Op::None;
}

void CalculatorEngine::clear()
{
    m_acc = 0;
    m_x = 0;
    m_op = Op::None;
    m_lastOp = Op::None;
    m_lastOperand = 0;
    m_entry.clear();
    m_typing = false;
    m_hasOperand = false;
    m_error.clear();
}

void CalculatorEngine::clearEntry()
{
    if (hasError()) {
        clear();
        return;
    }
    m_x = 0;
    m_typing = false;
    // CE after an operator leaves 0 as the second operand, so 5 × CE = gives 0 rather than 25.
    m_hasOperand = m_op != Op::None;
}

void CalculatorEngine::backspace()
{
    if (hasError()) {
        clear();
        return;
    }
    if (!m_typing)
        return;
    m_entry.chop(1);
    // Removing the last digit, or leaving only the sign, falls back to "0".
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
    m_x = parseEntry(m_entry);
}

void CalculatorEngine::memoryClear()
{
    m_memory = 0;
    m_hasMemory = false;
}

void CalculatorEngine::memoryRecall()
{
    if (hasError())
        clear();
    resultReady(m_memory);
    m_hasOperand = true;
}

void CalculatorEngine::memoryStore()
{
    if (hasError())
        return;
    m_memory = m_x;
    // The M marker shows only when memory is non-zero: M+ of 5 and then M+ of −5 hides it again.
    m_hasMemory = m_memory != 0;
    m_typing = false;
}

void CalculatorEngine::memoryAdd()
{
    if (hasError())
        return;
    m_memory += m_x;
    m_hasMemory = m_memory != 0;
    m_typing = false;
}

void CalculatorEngine::setValue(double v)
{
    if (hasError())
        clear();
    // NaN or infinity is ignored, but an earlier error has already been cleared by then.
    if (!std::isfinite(v))
        return;
    resultReady(v);
    m_hasOperand = true;
}

QString CalculatorEngine::display() const
{
    if (hasError())
        return m_error;
    if (m_typing)
        return m_entry;
    return format(m_x);
}

QString CalculatorEngine::pendingText() const
{
    if (hasError() || m_op == Op::None)
        return {};
    // The array is indexed by the enum's integer value, so its order must follow None, Add, Sub,
    // Mul, Div.
    static const QString symbols[] = {
        QString(), QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("×"), QStringLiteral("÷")};
    return format(m_acc) + QLatin1Char(' ') + symbols[int(m_op)];
}
