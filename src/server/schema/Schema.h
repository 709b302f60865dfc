#pragma once

#include "db/DbError.h"

#include <QString>
#include <vector>

struct sqlite3;

// The embedded server's tables and views. The schema lives as numbered SQL
// resources (src/server/schema/sql/NNN_x_name.sql): every file whose name
// starts with the same number belongs to that version's step and the files of
// a step run in name order. Files ending in "_indexes.sql" hold what depends
// on the rows: secondary indexes, derived tables' fill and their triggers (a
// bulk loader runs them after inserting its rows).
//
// A database of this program carries its version twice: PRAGMA user_version
// and the one row of tb_schema_info (with the program marker). A new database
// runs every step; an older one runs the steps above its version; each run is
// one transaction.
// The database file was refused: missing, empty, foreign, corrupt or made by a
// newer version. Not a connection failure: opening it again gives the same.
class DatabaseFileError : public DbError
{
public:
    using DbError::DbError;
};

namespace Schema {

// Program marker of tb_schema_info.PROGRAM.
inline constexpr char ProgramMarker[] = "bayisiparis";

struct Script
{
    QString name; // resource file name, e.g. "001_a_tables.sql"
    QString sql;
    bool indexesOnly = false;
};

struct Step
{
    int version = 0;
    std::vector<Script> scripts;
};

// The steps of this build, read from the resources.
const std::vector<Step> &steps();
int currentVersion();

// Makes `db` an up-to-date database of this program: creates the schema on an
// empty database when allowCreate (otherwise refuses it), upgrades an older
// one, and refuses a foreign, newer, corrupt or non-database file with a
// DatabaseFileError (the file is then left untouched). Sets WAL mode and a busy
// timeout. The NOCASE_TR collation must be registered on `db` beforehand.
void ensure(sqlite3 *db, bool allowCreate = true);
// The same with an explicit step list (the version is that of the last step).
void ensureSteps(sqlite3 *db, const std::vector<Step> &steps, bool allowCreate = true);

// For a bulk loader writing a new, empty database: createForBulkLoad makes
// the tables, views and search index without the secondary indexes;
// finishBulkLoad adds the indexes and records the version. Each runs in its
// own transaction.
void createForBulkLoad(sqlite3 *db);
void finishBulkLoad(sqlite3 *db);

// The database file name of `db` for messages (":memory:" when none).
QString fileNameOf(sqlite3 *db);

// True when the NOCASE_TR collation is registered on `db`.
bool hasCollation(sqlite3 *db);

} // namespace Schema
