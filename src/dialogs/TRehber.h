#pragma once

#include "dialogs/RehberSql.h"

#include <QString>

class Db;
class QWidget;
class TBaseRehberForm;

// Opens the lookups of the program.
//
//   TRehber rehber(db);
//   const QString kod = rehber.RehberCreate(TRehberListType::rbCari,
//                                           RehberKisit::serverLines(user.PlasiyerCariKisit));
//   if (!kod.isEmpty()) ...
class TRehber
{
public:
    // db: the company database connection; parent: owner of the dialog (null:
    // the current host window).
    explicit TRehber(Db &db, QWidget *parent = nullptr);

    // Creates the lookup of the kind, appends the restriction lines, shows it
    // modally and returns the chosen row's value of the kind's return column;
    // empty when nothing was chosen. The dialog is freed also when an
    // exception passes.
    QString RehberCreate(TRehberListType xRehber, const RehberKisit &sListKisit = {});

    // Sets caption, source, return column, filter fields, sort, focused box
    // and width of the kind on a lookup window.
    static void Configure(TBaseRehberForm &form, TRehberListType kind);

private:
    Db &m_db;
    QWidget *m_parent;
};
