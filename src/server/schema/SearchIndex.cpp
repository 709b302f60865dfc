/*
 * Keeps the TB_STOKARAMA search table in step with the products: each product row of TB_STOKSABIT
 * gets an index row keyed by its STOK_ID. That row holds a blank-separated list of folded codes
 * (stock code, maker code and OEM numbers from TB_STOKOEM) and the folded name. update re-indexes
 * one product by deleting and re-inserting its row. rebuild empties the table and refills it
 * inside a transaction, unless the caller already holds one. Any SQLite failure throws DbError
 * through fail.
 */
#include "server/schema/SearchIndex.h"

#include "db/DbError.h"

#include <QSet>

#include <sqlite3.h>

namespace SearchIndex {
namespace {

// Maps ASCII a-z to A-Z by subtracting 32 and leaves other ASCII unchanged. The Turkish letters
// listed collapse to a plain capital in either case, so 'i', 'ı' and 'İ' all give 'I'. Anything
// else gets Qt's upper-casing of the single UTF-16 unit.
inline char16_t fold(char16_t c)
{
    if (c < 0x80) {
        if (c >= u'a' && c <= u'z')
            return char16_t(c - 32);
        return c;
    }
    switch (c) {
    case u'ç':
    case u'Ç':
        return u'C';
    case u'ğ':
    case u'Ğ':
        return u'G';
    case u'ı':
    case u'İ':
        return u'I';
    case u'ö':
    case u'Ö':
        return u'O';
    case u'ş':
    case u'Ş':
        return u'S';
    case u'ü':
    case u'Ü':
        return u'U';
    default:
        return QChar(c).toUpper().unicode();
    }
}

[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw DbError(QStringLiteral("Arama dizini güncellenemedi (%1): %2")
                      .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

// Owns one prepared statement and finalizes it on destruction; copying is deleted so it is
// finalized once. A failed prepare throws from the constructor.
class Stmt
{
public:
    Stmt(sqlite3 *db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(db, "prepare");
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    void bindText(int i, const QString &s)
    {
        const QByteArray u = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is destroyed
        // when this returns.
        sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail(m_db, "step");
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

QString columnText(sqlite3_stmt *st, int i)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// The row for id is deleted first so the insert with the same rowid does not collide with an
// existing index row; for a product not yet indexed the delete changes nothing.
void write(Stmt &del, Stmt &ins, qint64 id, const QString &codes, const QString &name)
{
    sqlite3_bind_int64(del.get(), 1, id);
    del.run();
    sqlite3_bind_int64(ins.get(), 1, id);
    ins.bindText(2, codes);
    ins.bindText(3, name);
    ins.run();
}

} // namespace

QString normalizeText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // blank records that white space was skipped after some output. It is written only when
    // another character follows, so leading and trailing space vanish: "  çay   kaşığı " gives
    // "CAY KASIGI".
    bool blank = false;
    for (const QChar ch : text) {
        if (ch.isSpace()) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank) {
            out.append(u' ');
            blank = false;
        }
        out.append(QChar(fold(ch.unicode())));
    }
    return out;
}

QString normalizeCode(QStringView code)
{
    QString out;
    out.reserve(code.size());
    for (const QChar ch : code) {
        if (ch.isLetterOrNumber())
            out.append(QChar(fold(ch.unicode())));
    }
    return out;
}

QString codesColumn(const QString &stokKodu, const QString &ureticiKodu, const QStringList &oemNumbers)
{
    QStringList parts;
    QSet<QString> seen;
    // Codes that normalise to empty are skipped, and a code equal to an earlier one after
    // normalising is kept once, in first-seen order. Stock "ab-1", maker "AB1" and OEM "x 2" give
    // "AB1 X2".
    auto add = [&](const QString &raw) {
        const QString c = normalizeCode(raw);
        if (!c.isEmpty() && !seen.contains(c)) {
            seen.insert(c);
            parts.append(c);
        }
    };
    add(stokKodu);
    add(ureticiKodu);
    for (const QString &oem : oemNumbers)
        add(oem);
    return parts.join(u' ');
}

void update(sqlite3 *db, const QString &stokKodu)
{
    Stmt product(db, "SELECT STOK_ID, STOK_KODU, URETICI_KODU, STOK_ADI FROM TB_STOKSABIT WHERE STOK_KODU = ?");
    product.bindText(1, stokKodu);
    const int rc = sqlite3_step(product.get());
    if (rc == SQLITE_DONE)
        return; // unknown code: a deleted product's row no longer joins TB_STOKSABIT
    if (rc != SQLITE_ROW)
        fail(db, "read");
    const qint64 id = sqlite3_column_int64(product.get(), 0);
    const QString code = columnText(product.get(), 1);
    const QString maker = columnText(product.get(), 2);
    const QString name = columnText(product.get(), 3);

    Stmt oem(db, "SELECT OEM_NO FROM TB_STOKOEM WHERE STOK_KODU = ?");
    oem.bindText(1, code);
    QStringList oems;
    while (sqlite3_step(oem.get()) == SQLITE_ROW)
        oems.append(columnText(oem.get(), 0));

    Stmt del(db, "DELETE FROM TB_STOKARAMA WHERE rowid = ?");
    Stmt ins(db, "INSERT INTO TB_STOKARAMA (rowid, KODLAR, ADI) VALUES (?, ?, ?)");
    write(del, ins, id, codesColumn(code, maker, oems), normalizeText(name));
}

void rebuild(sqlite3 *db)
{
    // Inside a caller's transaction this function neither begins, commits nor rolls back.
    // Otherwise BEGIN IMMEDIATE takes the write lock first, so the clear and the refill commit
    // together.
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    if (ownTransaction && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, "begin");
    try {
        if (sqlite3_exec(db, "DELETE FROM TB_STOKARAMA", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(db, "clear");
        // The subquery joins each product's OEM numbers with tabs into one column, avoiding a
        // query per product. A product without OEM numbers gets NULL, which becomes an empty list
        // below.
        Stmt products(db,
            "SELECT S.STOK_ID, S.STOK_KODU, S.URETICI_KODU, S.STOK_ADI,"
            " (SELECT group_concat(O.OEM_NO, char(9)) FROM TB_STOKOEM O WHERE O.STOK_KODU = S.STOK_KODU)"
            " FROM TB_STOKSABIT S");
        Stmt ins(db, "INSERT INTO TB_STOKARAMA (rowid, KODLAR, ADI) VALUES (?, ?, ?)");
        int rc;
        while ((rc = sqlite3_step(products.get())) == SQLITE_ROW) {
            const QStringList oems = columnText(products.get(), 4).split(u'\t', Qt::SkipEmptyParts);
            sqlite3_bind_int64(ins.get(), 1, sqlite3_column_int64(products.get(), 0));
            ins.bindText(2, codesColumn(columnText(products.get(), 1), columnText(products.get(), 2), oems));
            ins.bindText(3, normalizeText(columnText(products.get(), 3)));
            ins.run();
        }
        if (rc != SQLITE_DONE)
            fail(db, "read");
        if (ownTransaction && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(db, "commit");
    } catch (...) {
        // When this function began the transaction, ROLLBACK also undoes the clear, so a failed
        // rebuild leaves the previous index in place; the exception is rethrown either way.
        if (ownTransaction)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace SearchIndex
