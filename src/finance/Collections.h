#pragma once

#include "db/RecordSet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Db;

// What a salesman collects on a visit, checked before it is written.
struct CollectionEntry
{
    QString cariKod;
    QString kind; // one of collectionKinds()
    QDate due;
    double amount = 0;
    QString note;
    QString kaydeden; // the salesman code of the user
};

QStringList collectionKinds();
// Only cheques and bonds carry their own due date.
bool kindHasOwnDueDate(const QString &kind);
// Empty when the entry may be written, else the message for the user.
QString checkCollection(const CollectionEntry &e);
// Writes the entry dated today, all or nothing; throws on a failed check.
void saveCollection(Db &db, const CollectionEntry &e, const QDate &today);

// The amount-weighted average due date of the rows (TL_MIKTAR, TL_VADE):
// today + the weighted days, rounded half to even; none when the amounts add
// up to zero.
std::optional<QDate> averageDueDate(const RecordSet &rows, const QDate &today);
