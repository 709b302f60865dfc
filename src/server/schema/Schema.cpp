/*
 * Brings a SQLite connection's database up to the schema version built from numbered SQL
 * resources, or refuses the file. A probe reads sqlite_schema, user_version and tb_schema_info
 * without writing, and sorts the file into empty, ours with a version, or foreign. ensureSteps
 * decides from that probe, then repeats it inside a BEGIN IMMEDIATE transaction before it runs the
 * missing steps and records the version, rolling back on any exception. The bulk-load pair splits
 * the same steps: createForBulkLoad runs the scripts without indexes on an empty file, and
 * finishBulkLoad, which must come after it, runs the index scripts and records the version.
 * Failures throw DbError, or DatabaseFileError for corruption and refused files.
 */
#include "server/schema/Schema.h"

#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <sqlite3.h>

#include <cstring>

// Resources of a static library are linked only when referenced.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace Schema {
namespace {

// Other connections' locks are waited on for up to five seconds before a statement fails as busy.
constexpr int BusyTimeoutMs = 5000;
const char ResourceDir[] = ":/server/schema/sql";

QString sqliteMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool isCorruption(int rc)
{
    // Extended result codes carry the primary code in their low byte, so any corruption variant is
    // caught.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void throwCorrupt(sqlite3 *db)
{
    throw DatabaseFileError(QStringLiteral("Veritabanı dosyası bozuk: %1").arg(fileNameOf(db)));
}

[[noreturn]] void throwForeign(sqlite3 *db)
{
    throw DatabaseFileError(QStringLiteral("Veritabanı dosyası bu programa ait değil: %1").arg(fileNameOf(db)));
}

[[noreturn]] void throwNewer(sqlite3 *db)
{
    throw DatabaseFileError(
        QStringLiteral("Veritabanı dosyası bu programın daha yeni bir sürümüyle oluşturulmuş: %1").arg(fileNameOf(db)));
}

[[noreturn]] void throwEmpty(sqlite3 *db)
{
    throw DatabaseFileError(QStringLiteral("Veritabanı dosyası boş: %1").arg(fileNameOf(db)));
}

// Corruption codes become DatabaseFileError; everything else becomes a DbError with SQLite's
// message.
[[noreturn]] void throwFailure(sqlite3 *db, int rc, const QString &what)
{
    if (isCorruption(rc))
        throwCorrupt(db);
    throw DbError(QStringLiteral("%1: %2 (%3)").arg(what, fileNameOf(db), sqliteMessage(db)));
}

// A prepared statement freed on scope exit.
class Stmt
{
public:
    // The prepare result is stored rather than thrown; callers must check prepareResult. After a
    // failure m_stmt stays null, and finalizing null is a no-op.
    Stmt(sqlite3 *db, const char *sql) : m_db(db) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    int prepareResult() const { return m_rc; }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc;
};

// Runs a query returning one integer; errors are reported through rc.
qint64 queryInt(sqlite3 *db, const char *sql, int &rc)
{
    // An empty result and a real zero both return 0 with rc SQLITE_OK; only rc tells errors apart.
    Stmt st(db, sql);
    rc = st.prepareResult();
    if (rc != SQLITE_OK)
        return 0;
    rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return sqlite3_column_int64(st.get(), 0);
    }
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    return 0;
}

void exec(sqlite3 *db, const QByteArray &sql, const QString &what)
{
    char *err = nullptr;
    // Runs every statement in sql in turn. SQLite's error text is copied and freed before any
    // throw.
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : sqliteMessage(db);
        sqlite3_free(err);
        if (isCorruption(rc))
            throwCorrupt(db);
        throw DbError(QStringLiteral("%1: %2").arg(what, msg));
    }
}

// Rolls back only when a transaction is open, and ignores the result so it can run inside catch
// blocks.
void rollbackQuietly(sqlite3 *db)
{
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

enum class State { Empty, Ours, Foreign };

// version is meaningful only when state is Ours.
struct Probe
{
    State state = State::Empty;
    int version = 0;
};

// Reads what the file holds without changing it.
Probe probe(sqlite3 *db)
{
    int rc = SQLITE_OK;
    const qint64 objects = queryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK)
        throwFailure(db, rc, QStringLiteral("Veritabanı dosyası okunamadı"));
    const qint64 userVersion = queryInt(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK)
        throwFailure(db, rc, QStringLiteral("Veritabanı dosyası okunamadı"));

    Probe p;
    // No objects and user_version 0 means empty; a nonzero user_version on a file with no objects
    // means foreign.
    if (objects == 0) {
        p.state = userVersion == 0 ? State::Empty : State::Foreign;
        return p;
    }
    const qint64 hasInfo =
        queryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'tb_schema_info'", rc);
    if (rc != SQLITE_OK)
        throwFailure(db, rc, QStringLiteral("Veritabanı dosyası okunamadı"));
    if (hasInfo == 0) {
        p.state = State::Foreign;
        return p;
    }

    Stmt st(db, "SELECT PROGRAM, SCHEMA_VERSION FROM tb_schema_info");
    if (st.prepareResult() != SQLITE_OK) {
        // A table of that name with other columns is not ours.
        if (isCorruption(st.prepareResult()))
            throwCorrupt(db);
        p.state = State::Foreign;
        return p;
    }
    rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            throwFailure(db, rc, QStringLiteral("Veritabanı dosyası okunamadı"));
        p.state = State::Foreign;
        return p;
    }
    const char *program = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0));
    // A missing or different program marker means foreign, not corrupt.
    if (!program || std::strcmp(program, ProgramMarker) != 0) {
        p.state = State::Foreign;
        return p;
    }
    const qint64 recorded = sqlite3_column_int64(st.get(), 1);
    // Both copies of the version must agree and be positive; for example, a row saying 3 with
    // user_version 2 is treated as corrupt.
    if (recorded != userVersion || recorded <= 0)
        throwCorrupt(db);
    p.state = State::Ours;
    p.version = int(recorded);
    return p;
}

void requireCollation(sqlite3 *db)
{
    if (!hasCollation(db))
        throw DbError(QStringLiteral("Veritabanı bağlantısında NOCASE_TR sıralaması tanımlı değil."));
}

// Created only for a new file. Until recordVersion adds its row, probe finds the table empty and
// reports the file as foreign.
void createInfoTable(sqlite3 *db)
{
    exec(db,
        "CREATE TABLE tb_schema_info ("
        " PROGRAM TEXT COLLATE NOCASE_TR NOT NULL,"
        " SCHEMA_VERSION INTEGER NOT NULL,"
        " OLUSTURMA DATETIME,"
        " GUNCELLEME DATETIME)",
        QStringLiteral("Veritabanı oluşturulamadı"));
}

// The UPDATE changes the existing row, and the INSERT adds one only when the table is empty, so
// the table keeps a single row. user_version is set in the same exec, so both copies change within
// the caller's transaction.
void recordVersion(sqlite3 *db, int version)
{
    const QByteArray v = QByteArray::number(version);
    exec(db,
        "UPDATE tb_schema_info SET SCHEMA_VERSION = " + v
            + ", GUNCELLEME = datetime('now', 'localtime');"
              "INSERT INTO tb_schema_info (PROGRAM, SCHEMA_VERSION, OLUSTURMA, GUNCELLEME) "
              "SELECT '"
            + QByteArray(ProgramMarker) + "', " + v
            + ", datetime('now', 'localtime'), datetime('now', 'localtime') "
              "WHERE NOT EXISTS (SELECT 1 FROM tb_schema_info);"
              "PRAGMA user_version = "
            + v + ";",
        QStringLiteral("Veritabanı sürümü yazılamadı"));
}

enum class Part { All, WithoutIndexes, IndexesOnly };

// Steps at or below fromVersion are skipped; for example, fromVersion 2 with steps 1, 2 and 3 runs
// only step 3. part then filters scripts by indexesOnly.
void runSteps(sqlite3 *db, const std::vector<Step> &steps, int fromVersion, Part part)
{
    for (const Step &step : steps) {
        if (step.version <= fromVersion)
            continue;
        for (const Script &script : step.scripts) {
            if (part == Part::WithoutIndexes && script.indexesOnly)
                continue;
            if (part == Part::IndexesOnly && !script.indexesOnly)
                continue;
            exec(db, script.sql.toUtf8(),
                QStringLiteral("Veritabanı şeması uygulanamadı (sürüm %1, %2)").arg(step.version).arg(script.name));
        }
    }
}

void setConnectionModes(sqlite3 *db)
{
    sqlite3_busy_timeout(db, BusyTimeoutMs);
}

void setWal(sqlite3 *db)
{
    // A read-only or in-memory database keeps its journal mode; that is fine.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
}

// Takes the write lock at once, so the second probe and the upgrade see no concurrent writer; the
// busy timeout governs the wait.
void beginImmediate(sqlite3 *db)
{
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwFailure(db, rc, QStringLiteral("Veritabanı kilitlenemedi"));
}

// A failed commit leaves the transaction open, so it is rolled back before throwing.
void commit(sqlite3 *db)
{
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        rollbackQuietly(db);
        throwFailure(db, rc, QStringLiteral("Veritabanı değişiklikleri kaydedilemedi"));
    }
}

int versionOf(const std::vector<Step> &steps)
{
    return steps.empty() ? 0 : steps.back().version;
}

// The prefix before the first underscore is the version, so "001_a_tables.sql" belongs to step 1.
// Names with a non-numeric or non-positive prefix, and files that cannot be opened, are skipped.
// The name-sorted listing keeps a step's scripts in name order, and QMap yields the steps in
// ascending version.
std::vector<Step> loadSteps()
{
    initSchemaResources();
    QMap<int, Step> byVersion;
    const QDir dir(QString::fromLatin1(ResourceDir));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const int sep = name.indexOf(u'_');
        bool ok = false;
        const int version = sep > 0 ? name.left(sep).toInt(&ok) : 0;
        if (!ok || version <= 0)
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Step &step = byVersion[version];
        step.version = version;
        step.scripts.push_back({name, QString::fromUtf8(f.readAll()), name.endsWith(QLatin1String("_indexes.sql"))});
    }
    std::vector<Step> result;
    for (const Step &s : std::as_const(byVersion))
        result.push_back(s);
    return result;
}

} // namespace

const std::vector<Step> &steps()
{
    // Loaded once on first use; C++ initializes a function-local static only once, even with
    // concurrent callers.
    static const std::vector<Step> s = loadSteps();
    return s;
}

int currentVersion()
{
    return versionOf(steps());
}

QString fileNameOf(sqlite3 *db)
{
    // SQLite gives null or an empty name for in-memory and temporary databases.
    const char *name = sqlite3_db_filename(db, "main");
    if (!name || !*name)
        return QStringLiteral(":memory:");
    return QDir::toNativeSeparators(QString::fromUtf8(name));
}

void ensure(sqlite3 *db, bool allowCreate)
{
    ensureSteps(db, steps(), allowCreate);
}

void ensureSteps(sqlite3 *db, const std::vector<Step> &stepList, bool allowCreate)
{
    const int target = versionOf(stepList);
    // The busy timeout is set before probing so even the first read waits for locks.
    setConnectionModes(db);

    Probe p = probe(db);
    if (p.state == State::Foreign)
        throwForeign(db);
    if (p.state == State::Ours && p.version > target)
        throwNewer(db);
    if (p.state == State::Empty && !allowCreate)
        throwEmpty(db);
    // An up-to-date file only gets WAL mode: no transaction and no collation check.
    if (p.state == State::Ours && p.version == target) {
        setWal(db);
        return;
    }

    // The scripts, like tb_schema_info itself, use NOCASE_TR, so the collation is checked before
    // anything is written.
    requireCollation(db);
    setWal(db);
    beginImmediate(db);
    try {
        // Another connection may have created or upgraded it meanwhile.
        p = probe(db);
        if (p.state == State::Foreign)
            throwForeign(db);
        // Nothing has been written yet, so rolling back only ends the empty transaction.
        if (p.state == State::Ours && p.version >= target) {
            rollbackQuietly(db);
            if (p.version > target)
                throwNewer(db);
            return;
        }
        if (p.state == State::Empty && !allowCreate)
            throwEmpty(db);
        if (p.state == State::Empty)
            createInfoTable(db);
        runSteps(db, stepList, p.state == State::Empty ? 0 : p.version, Part::All);
        recordVersion(db, target);
    } catch (...) {
        rollbackQuietly(db);
        throw;
    }
    commit(db);
}

// Refuses any non-empty file, including one of this program. Until finishBulkLoad records the
// version, ensure would refuse this file as foreign.
void createForBulkLoad(sqlite3 *db)
{
    requireCollation(db);
    setConnectionModes(db);
    const Probe p = probe(db);
    if (p.state != State::Empty)
        throw DbError(QStringLiteral("Veritabanı dosyası boş değil: %1").arg(fileNameOf(db)));
    beginImmediate(db);
    try {
        createInfoTable(db);
        runSteps(db, steps(), 0, Part::WithoutIndexes);
    } catch (...) {
        rollbackQuietly(db);
        throw;
    }
    commit(db);
}

// Does not probe first. It runs the index scripts of every step from version 0 and then records
// this build's version.
void finishBulkLoad(sqlite3 *db)
{
    beginImmediate(db);
    try {
        runSteps(db, steps(), 0, Part::IndexesOnly);
        recordVersion(db, currentVersion());
    } catch (...) {
        rollbackQuietly(db);
        throw;
    }
    commit(db);
}

// Preparing a statement that names the collation is enough to tell whether it exists. Only the "no
// such collation" message, whose 17 characters are compared, gives false.
bool hasCollation(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT 'a' = 'b' COLLATE NOCASE_TR", -1, &st, nullptr);
    sqlite3_finalize(st);
    if (rc == SQLITE_OK)
        return true;
    // Other failures (an unreadable file) say nothing about the collation.
    return std::strncmp(sqlite3_errmsg(db), "no such collation", 17) != 0;
}

} // namespace Schema
