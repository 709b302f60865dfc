#pragma once

#include "db/Params.h"

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of lookup the program opens.
enum class TRehberListType {
    rbCari,
    rbStok,
    rbPlsAcikSepet,
    rbTumAcikSepet,
    rbMusteriAcikSepet,
    rbMusteriSiparis,
    rbTamamlayici,
    rbMusteri,
    rbMarka,
};

// Every kind, in declaration order.
const QList<TRehberListType> &allRehberKinds();

// One filter field of a lookup: filter box, grid column.
struct RehberAlan
{
    // How the grid shows the column's cells.
    enum class Gorunum { Genel, Tutar, Tarih, TarihSaat };

    QString field;
    QString caption;
    int width = 0;
    Gorunum gorunum = Gorunum::Genel;
};

// The configuration of one lookup kind.
struct RehberTanim
{
    QString caption; // window caption
    QString tableName; // the source: a view name followed by "where 1=1"
    QString returnField; // column handed back
    QList<RehberAlan> fields; // in order
    QString sortField; // ORDER BY expression; empty: none
    QString focusControlName; // filter box focused when the window opens; empty: none
    int width = 0; // window width; 0: the default
};

const RehberTanim &rehberTanim(TRehberListType kind);

// Restriction lines appended to a lookup's query, with the values of the
// parameters they use.
//
// The lines are SQL text and are appended as they are: they must come from
// the program or from the server (the salesman's customer restriction of the
// login row), never from what a user types. Values that belong to the session
// (a customer group, a user code) are bound as parameters, not written into
// the text.
struct RehberKisit
{
    QStringList lines;
    Params params;

    bool isEmpty() const { return lines.isEmpty(); }

    // Restriction lines as the server sent them (the login row's customer
    // restriction of a salesman).
    static RehberKisit serverLines(const QStringList &lines);
    // The accounts of the dealer's group: "AND AYNICARI <> '' AND AYNICARI =" + value.
    static RehberKisit ayniCari(const QString &ayniCari);
    // The baskets of one salesman: "and plasiyer_kodu=" + value.
    static RehberKisit plasiyer(const QString &kullaniciKodu);
};

// A lookup query and its parameter values.
struct RehberSorgu
{
    QString sql;
    Params params;
};

// Builds the query of a lookup:
//   select <fields> from <tableName>
//    and dbo.af_EngChange(<field>,'') LIKE dbo.af_EngChange(:RHB_F<n>,'')   one per filled box
//   <restriction lines>
//    ORDER BY <sortField>
// Each filter value is the typed text with the Turkish letters mapped for the
// ERP tables, wrapped in "%", and bound as a parameter: typed text never
// becomes SQL text. Field names and the source come from the kind table.
// filterTexts runs parallel to fields; restriction lines are joined with line
// breaks so that two lines never run into one another.
RehberSorgu buildRehberSorgu(const QStringList &fields, const QStringList &filterTexts, const QString &tableName,
    const RehberKisit &kisit, const QString &sortField);

// The parameter name of the n-th filter field (0-based).
QString rehberFilterParam(int n);
