/*
 * Tests RecordSet, a result table with named columns. It is filled cell by cell with add calls,
 * and each row is closed by endRow. It is read either through a cursor (first, next, eof, recNo,
 * setRecNo) with case-insensitive column names, or directly by row and column. The tests cover
 * conversions between cell types, NULL reads, per-cell setValue with a type change, copy and move
 * independence, and memory. valueBytes counts the stored values, and memoryBytes must stay close
 * to it. A 20000-row generator, expectedCell, both builds the large result and checks every cell
 * of it.
 */
#include "db/RecordSet.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

// STOK_KODU text, MIKTAR int, FIYAT float, AKTIF int, TARIH datetime, RESIM blob, NOTU text
RecordSet sample()
{
    // Three rows: typed cells, then the same columns as text, then all NULL.
    RecordSet rs;
    rs.setColumns({QStringLiteral("STOK_KODU"), QStringLiteral("MIKTAR"), QStringLiteral("FIYAT"),
        QStringLiteral("AKTIF"), QStringLiteral("TARIH"), QStringLiteral("RESIM"), QStringLiteral("NOTU")});
    rs.addText(QStringLiteral("FR-1001"));
    rs.addInt(12);
    rs.addFloat(1234.5);
    rs.addInt(1);
    rs.addDateTime(QDateTime(QDate(2024, 3, 15), QTime(12, 30, 45, 123)));
    // The length is passed explicitly, so the blob keeps the zero byte inside it.
    rs.addBlob("\x89PNG\0\x01", 6);
    rs.addText(QStringLiteral("Şanzıman yağı"));
    rs.endRow();
    // text cells read as numbers, flags and dates
    rs.addText(QStringLiteral("FR-1002"));
    // The padded " 7 " still reads as the integer 7, "true" as a true flag, and the date string as
    // a date.
    rs.addText(QStringLiteral(" 7 "));
    rs.addText(QStringLiteral("2.75"));
    rs.addText(QStringLiteral("true"));
    rs.addText(QStringLiteral("2023-12-31 08:05:00"));
    rs.addText(QStringLiteral("raw"));
    rs.addText(QStringLiteral("abc"));
    rs.endRow();
    for (int i = 0; i < 7; ++i)
        rs.addNull();
    rs.endRow();
    return rs;
}

} // namespace

TEST(RecordSet, NamesIgnoreCase)
{
    RecordSet rs = sample();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.columnCount(), 7);
    EXPECT_EQ(rs.asString(u"stok_kodu"), QStringLiteral("FR-1001"));
    EXPECT_EQ(rs.asString(u"Stok_Kodu"), rs.asString(u"STOK_KODU"));
    EXPECT_EQ(rs.columnIndex(u"fiyat"), 2);
    // columnIndex returns -1 for an unknown name. hasColumn needs the whole name, so the prefix
    // "STOK" does not match.
    EXPECT_EQ(rs.columnIndex(u"YOK"), -1);
    EXPECT_FALSE(rs.hasColumn(u"STOK"));

    // asString on an unknown name throws DbError, and the message names the field.
    try {
        rs.asString(u"BAKIYE");
        ADD_FAILURE();
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'BAKIYE' not found"));
    }

    // the first of two equal names wins
    RecordSet dup;
    // Two names equal except for case: a lookup resolves to the first column, so asInt reads 1.
    dup.setColumns({QStringLiteral("A"), QStringLiteral("a")});
    dup.addInt(1);
    dup.addInt(2);
    dup.endRow();
    EXPECT_EQ(dup.asInt(u"A"), 1);
}

TEST(RecordSet, TypedReads)
{
    RecordSet rs = sample();
    EXPECT_EQ(rs.asInt(u"MIKTAR"), 12);
    EXPECT_DOUBLE_EQ(rs.asFloat(u"FIYAT"), 1234.5);
    // A float read as an integer is truncated (1234.5 gives 1234, 2.75 gives 2). A date read as
    // text drops its milliseconds.
    EXPECT_EQ(rs.asInt(u"FIYAT"), 1234);
    EXPECT_EQ(rs.asString(u"FIYAT"), QStringLiteral("1234.5"));
    EXPECT_EQ(rs.asString(u"MIKTAR"), QStringLiteral("12"));
    EXPECT_TRUE(rs.asBool(u"AKTIF"));
    EXPECT_EQ(rs.asDate(u"TARIH"), QDateTime(QDate(2024, 3, 15), QTime(12, 30, 45, 123)));
    EXPECT_EQ(rs.asString(u"TARIH"), QStringLiteral("2024-03-15 12:30:45"));
    EXPECT_EQ(rs.asBlob(u"RESIM"), QByteArray("\x89PNG\0\x01", 6));
    EXPECT_EQ(rs.asString(u"NOTU"), QStringLiteral("Şanzıman yağı"));
    EXPECT_FALSE(rs.isNull(u"NOTU"));

    rs.next();
    EXPECT_EQ(rs.asInt(u"MIKTAR"), 7);
    EXPECT_DOUBLE_EQ(rs.asFloat(u"FIYAT"), 2.75);
    EXPECT_EQ(rs.asInt(u"FIYAT"), 2);
    EXPECT_TRUE(rs.asBool(u"AKTIF"));
    EXPECT_EQ(rs.asDate(u"TARIH"), QDateTime(QDate(2023, 12, 31), QTime(8, 5)));
    EXPECT_EQ(rs.asBlob(u"RESIM"), QByteArray("raw"));
    // Text that is not a number, flag or date reads as 0, false and an invalid date.
    EXPECT_EQ(rs.asInt(u"NOTU"), 0);
    EXPECT_FALSE(rs.asBool(u"NOTU"));
    EXPECT_FALSE(rs.asDate(u"NOTU").isValid());
}

TEST(RecordSet, NullReadsAsEmptyZeroFalse)
{
    RecordSet rs = sample();
    // Row 2 is the all-NULL row. Every reader returns its empty value there, and asVariant returns
    // an invalid QVariant.
    rs.setRecNo(2);
    for (const char16_t *c : {u"STOK_KODU", u"MIKTAR", u"FIYAT", u"AKTIF", u"TARIH", u"RESIM", u"NOTU"}) {
        const QStringView name(c);
        EXPECT_TRUE(rs.isNull(name));
        EXPECT_TRUE(rs.asString(name).isEmpty());
        EXPECT_EQ(rs.asInt(name), 0);
        EXPECT_EQ(rs.asFloat(name), 0.0);
        EXPECT_FALSE(rs.asBool(name));
        EXPECT_FALSE(rs.asDate(name).isValid());
        EXPECT_TRUE(rs.asBlob(name).isEmpty());
        EXPECT_FALSE(rs.asVariant(name).isValid());
    }
    // a null date handed to the builder is stored as NULL
    RecordSet d;
    d.setColumns({QStringLiteral("T")});
    d.addDateTime(QDateTime());
    d.endRow();
    EXPECT_TRUE(d.isNull(u"T"));
}

TEST(RecordSet, CursorWalk)
{
    RecordSet rs = sample();
    QStringList codes;
    for (rs.first(); !rs.eof(); rs.next())
        codes << rs.asString(u"STOK_KODU");
    EXPECT_EQ(codes, (QStringList {QStringLiteral("FR-1001"), QStringLiteral("FR-1002"), QString()}));
    EXPECT_TRUE(rs.eof());
    // Once eof is reached, any read throws DbError until first() moves the cursor back to row 0.
    EXPECT_THROW(rs.asString(u"STOK_KODU"), DbError); // past the end
    rs.first();
    EXPECT_EQ(rs.recNo(), 0);
    EXPECT_EQ(rs.asString(u"STOK_KODU"), QStringLiteral("FR-1001"));

    RecordSet empty;
    empty.setColumns({QStringLiteral("A")});
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.eof());
    // A result with no rows starts at eof. Reading a known column throws, and so does reading an
    // unknown one.
    EXPECT_THROW(empty.asInt(u"A"), DbError);
    EXPECT_THROW(empty.asInt(u"B"), DbError);
}

TEST(RecordSet, SetValueReplacesOneCell)
{
    RecordSet rs = sample();
    // setValue replaces only the addressed cell, and an empty QVariant makes it NULL. Neighbouring
    // cells in the same row and column keep their values.
    rs.setValue(0, 1, QVariant(99));
    rs.setValue(1, 6, QVariant(QStringLiteral("düzeltildi")));
    rs.setValue(0, 2, QVariant());
    EXPECT_EQ(rs.integer(0, 1), 99);
    EXPECT_TRUE(rs.isNull(0, 2));
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("FR-1001"));
    EXPECT_EQ(rs.text(0, 6), QStringLiteral("Şanzıman yağı"));
    EXPECT_EQ(rs.text(1, 6), QStringLiteral("düzeltildi"));
    EXPECT_EQ(rs.text(1, 0), QStringLiteral("FR-1002"));
}

namespace {

// A cell as the builder got it, read back through value().
QVariant expectedCell(int row, int col)
{
    switch (col) {
    case 0: // integers with a NULL now and then
        // Column 0 holds qint64 values that pass the 32-bit range and start negative (row 0 gives
        // -5000000000). Rows 7, 1007, 2007 and so on are NULL.
        return row % 1000 == 7 ? QVariant() : QVariant(qint64(row) * 1000003 - 5000000000LL);
    case 1: { // texts around the inline limit, repeated runs, now and then a long one
        static const QString pool[] = {QString(), QStringLiteral("ABCDEFG"), QStringLiteral("ABCDEFGH"),
            QStringLiteral("Ön fren balatası takımı"), QStringLiteral("ç")};
        static const QString longText(20000, u'Ş');
        // (row / 3) % 5 repeats each pool entry for three rows in a row. Rows 5, 1002, 1999 and so
        // on take the 20000-letter text instead.
        return row % 997 == 5 ? longText : pool[(row / 3) % 5];
    }
    case 2: // NULL for the first rows, then numbers
        // Row 9001 stores 2250.25, which the test later reads back as the integer 2250.
        return row < 9000 ? QVariant() : QVariant(row * 0.25);
    case 3: // the type changes along the column
        if (row < 100)
            return QVariant(qint64(row));
        if (row < 200)
            return QVariant(row + 0.5);
        if (row % 2)
            return QVariant(QStringLiteral("R%1").arg(row));
        return QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(row));
    case 4: // blobs, with an empty and a NULL
        // row % 11 bytes of char(row). Row 11 gives an empty but non-NULL blob, while multiples of
        // 5 are NULL.
        return row % 5 == 0 ? QVariant() : QVariant(QByteArray(row % 11, char(row)));
    default: // NULL throughout
        return {};
    }
}

constexpr int BigRows = 20000;
constexpr int BigColumns = 6;

RecordSet bigResult()
{
    RecordSet rs;
    rs.setColumns({QStringLiteral("I"), QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("M"),
        QStringLiteral("B"), QStringLiteral("N")});
    for (int r = 0; r < BigRows; ++r) {
        for (int c = 0; c < BigColumns - 1; ++c)
            rs.addVariant(expectedCell(r, c));
        // endRow fills the one column that was not added, so "N" is NULL in every row.
        rs.endRow(); // the last column is left out: NULL
    }
    return rs;
}

::testing::AssertionResult sameAsBuilt(const RecordSet &rs)
{
    if (rs.recordCount() != BigRows)
        return ::testing::AssertionFailure() << rs.recordCount() << " rows";
    for (int r = 0; r < BigRows; ++r)
        for (int c = 0; c < BigColumns; ++c) {
            const QVariant want = expectedCell(r, c);
            const QVariant got = rs.value(r, c);
            // Value and NULL state are both compared, so an empty value cannot pass for NULL. The
            // first mismatch is reported with its row, its column and the first 40 characters of
            // both values.
            if (got != want || rs.isNull(r, c) != want.isNull())
                return ::testing::AssertionFailure()
                    << "row " << r << " column " << c << ": " << qPrintable(got.toString().left(40)) << " instead of "
                    << qPrintable(want.toString().left(40));
        }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(RecordSet, LargeResultReadsBackEveryCell)
{
    const RecordSet rs = bigResult();
    EXPECT_TRUE(sameAsBuilt(rs));
    // Column 3 changes type along the rows: row 150 is a float, odd row 201 is text and even row
    // 202 is a date. Row 3 of column 1 is pool[1], since 3 / 3 % 5 is 1.
    EXPECT_EQ(rs.cellType(150, 3), RecordSet::CellType::Float);
    EXPECT_EQ(rs.cellType(201, 3), RecordSet::CellType::Text);
    EXPECT_EQ(rs.cellType(202, 3), RecordSet::CellType::DateTime);
    EXPECT_EQ(rs.cellType(1, 4), RecordSet::CellType::Blob);
    EXPECT_EQ(rs.text(3, 1), QStringLiteral("ABCDEFG"));
    EXPECT_EQ(rs.integer(9001, 2), 2250);
}

TEST(RecordSet, CopiesAndMovesAreIndependent)
{
    RecordSet a = bigResult();
    // b is a copy; changing a long text and turning an integer cell into text in b leaves a
    // intact.
    RecordSet b = a;
    b.setValue(5, 1, QVariant(QStringLiteral("değişti ve uzun bir metin")));
    b.setValue(6, 0, QVariant(QStringLiteral("metin")));
    EXPECT_TRUE(sameAsBuilt(a));
    EXPECT_EQ(b.text(5, 1), QStringLiteral("değişti ve uzun bir metin"));
    EXPECT_EQ(b.text(6, 0), QStringLiteral("metin"));
    EXPECT_EQ(b.text(4, 1), a.text(4, 1));

    // The moved-from object is left with no rows and no columns.
    RecordSet c = std::move(a);
    EXPECT_TRUE(sameAsBuilt(c));
    EXPECT_EQ(a.recordCount(), 0);
    EXPECT_EQ(a.columnCount(), 0);

    // Assignment over a filled result replaces it. Resetting b afterwards does not affect c, which
    // still has pool[2] at row 7.
    c = b; // over a filled result
    EXPECT_EQ(c.text(5, 1), QStringLiteral("değişti ve uzun bir metin"));
    b = RecordSet();
    EXPECT_EQ(c.text(7, 1), QStringLiteral("ABCDEFGH"));

    // the same object takes a new result
    c.setColumns({QStringLiteral("X")});
    EXPECT_EQ(c.recordCount(), 0);
    c.addText(QStringLiteral("yeni"));
    c.endRow();
    EXPECT_EQ(c.text(0, 0), QStringLiteral("yeni"));
    EXPECT_EQ(c.valueBytes(), 4);
}

TEST(RecordSet, SetValueChangesTypeOfOneCell)
{
    RecordSet rs;
    rs.setColumns({QStringLiteral("A"), QStringLiteral("B")});
    for (int i = 0; i < 3; ++i) {
        rs.addInt(i);
        rs.addNull();
        rs.endRow();
    }
    // Three integers count 8 bytes each and the NULL cells count nothing, giving 24.
    EXPECT_EQ(rs.valueBytes(), 24);
    rs.setValue(1, 0, QVariant(QStringLiteral("bir")));
    rs.setValue(2, 1, QVariant(2.5));
    EXPECT_EQ(rs.text(1, 0), QStringLiteral("bir"));
    EXPECT_EQ(rs.cellType(0, 0), RecordSet::CellType::Int);
    EXPECT_EQ(rs.integer(2, 0), 2);
    EXPECT_TRUE(rs.isNull(0, 1));
    EXPECT_TRUE(rs.isNull(1, 1));
    EXPECT_DOUBLE_EQ(rs.real(2, 1), 2.5);
    // After the changes: row 0 has an 8-byte integer, row 1 has 3 bytes of text in place of its
    // integer, and row 2 has its integer plus an 8-byte float in place of NULL, giving 27.
    EXPECT_EQ(rs.valueBytes(), 8 + 3 + 8 + 8);

    // a row is closed with NULLs; a value beyond the last column is refused
    rs.addInt(9);
    rs.endRow();
    EXPECT_TRUE(rs.isNull(3, 1));
    rs.addInt(1);
    rs.addInt(2);
    EXPECT_THROW(rs.addInt(3), DbError);
}

TEST(RecordSet, MemoryCloseToTheValues)
{
    // the shape of a catalogue result: codes, names, repeated short codes, numbers, flags
    RecordSet rs;
    rs.setColumns({QStringLiteral("KOD"), QStringLiteral("AD"), QStringLiteral("MARKA"), QStringLiteral("BIRIM"),
        QStringLiteral("FIYAT"), QStringLiteral("ISK"), QStringLiteral("BAKIYE"), QStringLiteral("RESIM")});
    // 100000 rows shaped like a catalogue, and the memory used must stay within one and a half
    // times the counted value bytes.
    for (int i = 0; i < 100000; ++i) {
        rs.addText(QStringLiteral("STK-%1").arg(i, 7, 10, QLatin1Char('0')));
        rs.addText(QStringLiteral("Fren balatası ön takım %1").arg(i % 977));
        rs.addText(i % 3 ? QStringLiteral("ÇELİK OTO") : QStringLiteral("BOSCH"));
        rs.addText(QStringLiteral("ADET"));
        rs.addFloat(10.0 + i * 0.37);
        rs.addInt(i % 2);
        rs.addFloat(i % 250);
        rs.addNull();
        rs.endRow();
    }
    EXPECT_LE(double(rs.memoryBytes()), 1.5 * double(rs.valueBytes()));

    // a one-row result of many columns stays small
    RecordSet one;
    QStringList names;
    for (int c = 0; c < 50; ++c)
        names << QStringLiteral("C%1").arg(c);
    one.setColumns(names);
    for (int c = 0; c < 50; ++c)
        c % 2 ? one.addText(QStringLiteral("bir ürün adı %1").arg(c)) : one.addInt(c);
    one.endRow();
    EXPECT_LT(one.memoryBytes(), 32 * 1024);
}
