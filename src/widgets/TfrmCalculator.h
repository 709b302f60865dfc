#pragma once

#include <QDialog>

class Calculator;

// "Hesap Makinası": the calculator control in an always-on-top window;
// Escape closes it.
class TfrmCalculator : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCalculator(QWidget *parent = nullptr);

    Calculator *calculator() const { return m_calc; }

private:
    Calculator *m_calc = nullptr;
};
