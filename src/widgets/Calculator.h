#pragma once

#include "widgets/CalculatorEngine.h"

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

// Calculator control: display, memory keys and the usual key pad; also works
// from the keyboard (digits, + - * /, Enter or =, comma or point, %, Backspace,
// Delete = CE, F9 = ±, @ = √, R = 1/x, Ctrl+C / Ctrl+V).
class Calculator : public QFrame
{
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    QString displayText() const;
    const CalculatorEngine &engine() const { return m_engine; }

signals:
    void displayChanged(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QToolButton *addKey(const char *name, const QString &caption, std::function<void()> action);
    void run(const std::function<void()> &action);
    void refresh();
    void paste();

    CalculatorEngine m_engine;
    QLineEdit *edtDisplay = nullptr;
    QLabel *lblMemory = nullptr;
    QLabel *lblIslem = nullptr;
};
