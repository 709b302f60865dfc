/*
 * Puts the Calculator control in a fixed-size, always-on-top dialog with a calculator icon and
 * 6-pixel margins.
 */
#include "widgets/TfrmCalculator.h"

#include "widgets/Calculator.h"
#include "widgets/Icons.h"

#include <QVBoxLayout>

TfrmCalculator::TfrmCalculator(QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("Hesap Makinası"));
    setWindowIcon(bayiIcon(QStringLiteral("calculator")));

    m_calc = new Calculator(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(m_calc);
    root->setSizeConstraint(QLayout::SetFixedSize);
    // Focus goes to the control when the dialog is built, so keystrokes reach it as soon as the
    // dialog appears.
    m_calc->setFocus();
}
