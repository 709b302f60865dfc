#pragma once

#include <QDialog>

// About window ("Dorvin Yazılım"): the maker's picture and "Tamam".
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);
};
