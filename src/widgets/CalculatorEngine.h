#pragma once

#include <QString>

// Pocket-calculator logic with immediate execution (2 + 3 × 4 = 20), the way
// desk calculators work. Numbers are shown with the Turkish decimal comma.
class CalculatorEngine
{
public:
    enum class Op { None, Add, Sub, Mul, Div };

    void digit(int d);
    void decimalPoint();
    void setOperator(Op op);
    void equals();
    // With a pending + or −: that percentage of the first operand
    // (200 + 10 % → 220); otherwise the number divided by 100.
    void percent();
    void negate();
    void squareRoot();
    void reciprocal();
    void clear(); // C: everything
    void clearEntry(); // CE: the number being entered
    void backspace();

    void memoryClear();
    void memoryRecall();
    void memoryStore();
    void memoryAdd();
    bool hasMemory() const { return m_hasMemory; }

    // Puts a value in as if typed (paste).
    void setValue(double v);

    QString display() const;
    // The pending step, e.g. "12 +" (empty when none).
    QString pendingText() const;
    double value() const { return m_x; }
    bool hasError() const { return !m_error.isEmpty(); }
    Op pendingOperator() const { return m_op; }

    static QString format(double v);
    static constexpr int MaxDigits = 15;

private:
    bool apply(double a, Op op, double b, double &result);
    void fail(const QString &message);
    void startEntryIfNeeded();
    void resultReady(double v);

    double m_acc = 0; // first operand
    double m_x = 0; // number on display
    Op m_op = Op::None; // pending operator
    Op m_lastOp = Op::None; // for repeated "="
    double m_lastOperand = 0;
    QString m_entry; // text being typed
    bool m_typing = false;
    bool m_hasOperand = false; // a second operand was given since the operator
    double m_memory = 0;
    bool m_hasMemory = false;
    QString m_error;
};
