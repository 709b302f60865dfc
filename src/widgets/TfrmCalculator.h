#pragma once

#include <QDialog>

class TCalculator;

// "Hesap Makinası": the calculator control in an always-on-top window;
// Escape closes it.
class TfrmCalculator : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCalculator(QWidget *parent = nullptr);

    TCalculator *calculator() const { return m_calc; }

private:
    TCalculator *m_calc = nullptr;
};
