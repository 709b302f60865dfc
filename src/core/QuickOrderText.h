#pragma once

// Reading a pasted or imported order list: one item a line, a code and a
// quantity separated by a tab, a semicolon, a comma or blanks, in either
// order when one of them is clearly a number.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One item of the list. Lines with the same code are merged into the first:
// their quantities added, their line numbers kept.
struct QuickOrderItem
{
    int line = 0; // 1-based line of the text
    QString code; // as typed, trimmed
    double quantity = 0;
    bool quantityGiven = true; // false: the line held only a code, 1 was taken
    QList<int> mergedLines; // later lines with the same code
};

// A line that could not be read, with the reason shown to the user.
struct QuickOrderProblem
{
    int line = 0;
    QString text; // the line as it stood
    QString reason;
};

struct QuickOrderList
{
    QList<QuickOrderItem> items;
    QList<QuickOrderProblem> problems;
    int headerLine = 0; // the skipped header row, 0 when there was none
    // A message for the whole text (too many lines, not a text); no items then.
    QString refused;
};

// Most lines a list may have.
constexpr int kQuickOrderMaxLines = 2000;

// A quantity as users type it: "3", "1.250" (thousands), "2,5" or "1.250,5"
// (Turkish decimal comma), "2.5"; surrounding blanks ignored. False for
// anything else.
bool ParseQuickOrderNumber(const QString &text, double *value);

// The key lines are merged by: Turkish upper case, blanks and the usual
// punctuation of part numbers removed.
QString QuickOrderCodeKey(const QString &code);

QuickOrderList ParseQuickOrder(const QString &text);

// A file's bytes as text: UTF-8 (with or without its mark), UTF-16 with its
// mark, or else the Turkish Windows code page. Empty with *error set when the
// bytes are not a text (a binary file).
QString QuickOrderFileText(const QByteArray &bytes, QString *error);

// Rows of cells (a spreadsheet's first sheet) as the text ParseQuickOrder reads.
QString QuickOrderRowsText(const QList<QStringList> &rows);
