#pragma once

#include <QDialog>

class QTreeWidget;

// Key help ("Tuş Bilgisi"): the general shortcut list, and in a salesman
// session also the salesman list (the window is then wider).
class TfrmTusBilgi : public QDialog
{
    Q_OBJECT
public:
    static constexpr int NarrowWidth = 235;
    static constexpr int WideWidth = 541;

    explicit TfrmTusBilgi(bool salesmanSession, QWidget *parent = nullptr);

    // The (key, meaning) pairs of the two lists.
    static QList<QPair<QString, QString>> generalKeys();
    static QList<QPair<QString, QString>> salesmanKeys();

private:
    QTreeWidget *lstGenel = nullptr;
    QTreeWidget *lstPlasiyer = nullptr;
};
