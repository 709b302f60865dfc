#pragma once

#include "basket/TfrmSiparisEkle.h"

#include <QString>
#include <functional>

class Db;
class QWidget;

struct SiparisEkleOptions
{
    SiparisEkleView view;
    // Shows the dialog; unset: runModal. Tests drive the dialog through it.
    std::function<int(TfrmSiparisEkle &)> run;
    QWidget *parent = nullptr;
};

// Entry point of every "put into the basket": reads the stock's figures into
// the selected stock, asks its warning question and (setting SiparisUyarisi)
// the already-ordered question, then opens the add-to-basket dialog; a stock
// with a list price of 0 is refused. sGonderimYeri: "liste" from a product
// list, "sepet" from the basket. True when the dialog wrote the basket.
bool SiparisEkle(
    Db &db, const QString &sStokkodu, const QString &sGonderimYeri, const SiparisEkleOptions &options = {});
