#include "server/demo/DemoData.h"

#include "db/DbError.h"
#include "server/Collation.h"
#include "server/demo/DemoGenerator.h"
#include "server/demo/DemoSql.h"
#include "server/schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace DemoData {
namespace {

// Inclusive bounds on options.products; generate rejects anything outside them before touching the
// disk.
constexpr int MinProducts = 50;
constexpr int MaxProducts = 5000000;

// Deletes the database file together with its rollback-journal and WAL sidecar files.
void removeDatabaseFiles(const QString &file)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

} // namespace

// The name is the absolute target path plus ".<pid>.tmp", for example "/data/demo.db" with pid
// 4242 gives "/data/demo.db.4242.tmp", so it sits in the target's folder.
QString temporaryFile(const QString &file)
{
    return QFileInfo(file).absoluteFilePath() + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
}

void checkTarget(const QString &file, bool overwrite)
{
    const QFileInfo target(file);
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    const QFileInfo dir(target.absolutePath());
    if (!dir.exists())
        throw DbError(QStringLiteral("Klasör bulunamadı: %1").arg(folder));
    if (!dir.isDir())
        throw DbError(QStringLiteral("Klasör değil: %1").arg(folder));
    if (target.isDir())
        throw DbError(QStringLiteral("Hedef bir klasör: %1").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    if (target.exists() && !overwrite)
        throw DbError(QStringLiteral("Dosya zaten var: %1").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
    // The database is built beside the target: try that before any work.
    const QString temp = temporaryFile(file);
    QFile probe(temp);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(QStringLiteral("Klasöre yazılamıyor: %1 (%2)").arg(folder, probe.errorString()));
    probe.close();
    probe.remove();
}

Summary generate(const QString &file, const DemoOptions &options, const Progress &progress)
{
    if (options.products < MinProducts || options.products > MaxProducts)
        throw DbError(QStringLiteral("Ürün sayısı %1 ile %2 arasında olmalıdır.").arg(MinProducts).arg(MaxProducts));
    checkTarget(file, options.overwrite);
    const QFileInfo target(file);

    const QString temp = temporaryFile(file);
    // Clears leftovers from an earlier failed run that got the same temporary name.
    removeDatabaseFiles(temp);

    sqlite3 *db = nullptr;
    Summary summary;
    try {
        const QByteArray path = temp.toUtf8();
        if (sqlite3_open_v2(
                path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            throw DbError(QStringLiteral("Demo veritabanı oluşturulamadı: %1 (%2)")
                              .arg(QDir::toNativeSeparators(temp), QString::fromUtf8(sqlite3_errmsg(db))));
        sqlite3_extended_result_codes(db, 1);
        Collation::registerOn(db);
        // A throw-away file while it is built: no journal, no syncing.
        Demo::exec(db,
            "PRAGMA page_size = 8192; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
            "PRAGMA locking_mode = EXCLUSIVE; PRAGMA temp_store = MEMORY; PRAGMA cache_size = -262144;");
        Schema::createForBulkLoad(db);
        Demo::Generator generator(db, options, progress);
        summary = generator.run();
        // Puts back the normal rollback journal before closing, so the finished file is not left
        // with journaling off.
        Demo::exec(db, "PRAGMA journal_mode = DELETE");
        const int rc = sqlite3_close(db);
        // Cleared before the check, so a failed close that throws is not closed a second time in
        // the catch block.
        db = nullptr;
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Demo veritabanı kapatılamadı: %1").arg(QDir::toNativeSeparators(temp)));
    } catch (...) {
        if (db)
            sqlite3_close_v2(db);
        removeDatabaseFiles(temp);
        throw;
    }

    // The old file's journal files must not meet the new database.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(target.absoluteFilePath() + QLatin1String(suffix));
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing; it is turned into a
    // DbError and the temporary file is removed.
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
        std::filesystem::path(target.absoluteFilePath().toStdU16String()), ec);
    if (ec) {
        removeDatabaseFiles(temp);
        throw DbError(
            QStringLiteral("Demo veritabanı yerine konamadı: %1 (%2)")
                .arg(QDir::toNativeSeparators(target.absoluteFilePath()), QString::fromStdString(ec.message())));
    }
    // Read from the renamed target, after the database has been closed.
    summary.fileSize = QFileInfo(target.absoluteFilePath()).size();
    return summary;
}

} // namespace DemoData
