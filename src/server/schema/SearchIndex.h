#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The quick-search index TB_STOKARAMA (FTS5 trigram, rowid = STOK_ID of
// TB_STOKSABIT). A search normalises the typed text with the same functions
// that filled the index.
namespace SearchIndex {

// Turkish letters folded to ASCII (Ç->C, Ğ->G, İ/ı->I, Ö->O, Ş->S, Ü->U),
// upper case, runs of white space collapsed to one blank, trimmed.
QString normalizeText(QStringView text);
// As normalizeText, keeping letters and digits only ("0 986-494.01" ->
// "098649401"), so that separators in codes do not matter.
QString normalizeCode(QStringView code);

// The KODLAR column of a product: its codes normalised, separated by blanks,
// duplicates dropped.
QString codesColumn(const QString &stokKodu, const QString &ureticiKodu, const QStringList &oemNumbers);

// Re-indexes one product (after its codes, name or OEM numbers changed, or
// after it was deleted). Throws DbError.
void update(sqlite3 *db, const QString &stokKodu);
// Rebuilds the whole index from TB_STOKSABIT and TB_STOKOEM. Throws DbError.
void rebuild(sqlite3 *db);

} // namespace SearchIndex
