#include "db/DbError.h"
#include "db/RecordSet.h"

#include <gtest/gtest.h>

namespace {

// STOK_KODU text, MIKTAR int, FIYAT float, AKTIF int, TARIH datetime, RESIM blob, NOTU text
RecordSet sample()
{
    RecordSet rs;
    rs.setColumns({QStringLiteral("STOK_KODU"), QStringLiteral("MIKTAR"), QStringLiteral("FIYAT"), QStringLiteral("AKTIF"),
                   QStringLiteral("TARIH"), QStringLiteral("RESIM"), QStringLiteral("NOTU")});
    rs.addText(QStringLiteral("FR-1001"));
    rs.addInt(12);
    rs.addFloat(1234.5);
    rs.addInt(1);
    rs.addDateTime(QDateTime(QDate(2024, 3, 15), QTime(12, 30, 45, 123)));
    rs.addBlob("\x89PNG\0\x01", 6);
    rs.addText(QStringLiteral("Şanzıman yağı"));
    rs.endRow();
    // text cells read as numbers, flags and dates
    rs.addText(QStringLiteral("FR-1002"));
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
    EXPECT_EQ(rs.columnIndex(u"YOK"), -1);
    EXPECT_FALSE(rs.hasColumn(u"STOK"));

    try {
        rs.asString(u"BAKIYE");
        ADD_FAILURE();
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'BAKIYE' not found"));
    }

    // the first of two equal names wins
    RecordSet dup;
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
    EXPECT_EQ(rs.asInt(u"NOTU"), 0);
    EXPECT_FALSE(rs.asBool(u"NOTU"));
    EXPECT_FALSE(rs.asDate(u"NOTU").isValid());
}

TEST(RecordSet, NullReadsAsEmptyZeroFalse)
{
    RecordSet rs = sample();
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
    EXPECT_EQ(codes, (QStringList{QStringLiteral("FR-1001"), QStringLiteral("FR-1002"), QString()}));
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.asString(u"STOK_KODU"), DbError); // past the end
    rs.first();
    EXPECT_EQ(rs.recNo(), 0);
    EXPECT_EQ(rs.asString(u"STOK_KODU"), QStringLiteral("FR-1001"));

    RecordSet empty;
    empty.setColumns({QStringLiteral("A")});
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.eof());
    EXPECT_THROW(empty.asInt(u"A"), DbError);
    EXPECT_THROW(empty.asInt(u"B"), DbError);
}

TEST(RecordSet, SetValueReplacesOneCell)
{
    RecordSet rs = sample();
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
