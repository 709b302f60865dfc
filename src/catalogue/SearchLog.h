#pragma once

#include "db/Params.h"

#include <QString>

class Db;
class TProgramUser;

// Every filter value of one search, as the panel holds it.
struct SearchCriteria
{
    QString metin;
    QString marka;
    QString anaGrup; // manufacturer code box
    QString altGrup1; // group code box
    QString altGrup2; // value of the selected cmbAlt2 item
    QString aracMarka;
    QString aracModel;
    QString muadil;
    QString tamamlayici;
    int durumIndex = -1; // -1: no stock-status item selected
    QString durumDeger; // "S1".."S7", " " for the empty first item
    QString durumAciklama;
    QString ana; // texts of the three category boxes
    QString alt1;
    QString alt2;
    bool kmp = false;
    bool yeni = false;
};

// At least one criterion is set (vrtkontrol).
bool HasCriterion(const SearchCriteria &c);

// The fourteen parameters of ap_Liste / ap_ListeNew.
Params SearchParams(const SearchCriteria &c, const TProgramUser &user);

// The search summary written to the log (KISIT1).
QString SearchSummary(const SearchCriteria &c);

// The message for a search without rows; empty when none is shown.
QString NoRowMessage(const SearchCriteria &c);

// Appends the search to TB_ARAMA.
void WriteSearchLog(Db &db, const TProgramUser &user, const QString &summary, int rowCount, int activeMinutes);
