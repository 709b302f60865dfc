#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Lexical helpers shared by the backends: find the colon-named parameters of a
// statement outside string literals, quoted identifiers and comments.
namespace SqlText {

struct NamedParam
{
    qsizetype pos; // index of the ':'
    qsizetype len; // including the ':'
    QString name; // without the ':'
};

std::vector<NamedParam> namedParams(const QString &sql);

// The statement with every :NAME replaced by '?', and the names in order.
QString toPositional(const QString &sql, QStringList *names);

// A text literal for SQL: quoted, inner quotes doubled. For the few places
// where a value cannot be bound.
QString quoted(const QString &value);

} // namespace SqlText
