/*
 * Checks RecordSetModel, which shows a RecordSet as a read-only table. A column list set with
 * setColumns picks fields by name and gives each one a caption, a width, a number format and a
 * kind. Cells are formatted only when data() asks for them. When no column list is set, the record
 * set's own fields become the columns. The sample builder fills two rows field by field, closing
 * each row with endRow, and mixes text, float, int, date-time and null values so every formatting
 * path is reached.
 */
#include "widgets/RecordSetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

RecordSet sample()
{
    RecordSet rs;
    rs.setColumns({u"KOD"_s, u"TUTAR"_s, u"ADET"_s, u"TARIH"_s, u"NOTU"_s});
    rs.addText(u"A1"_s);
    rs.addFloat(1234567.891);
    rs.addInt(12000);
    rs.addText(u"2026-12-11 14:30:00"_s);
    rs.addNull();
    rs.endRow();
    rs.addText(u"B2"_s);
    rs.addFloat(-0.004);
    rs.addInt(-3);
    rs.addDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    rs.addText(u"not"_s);
    rs.endRow();
    return rs;
}

} // namespace

TEST(RecordSetModel, PassesTheModelTesterThroughResets)
{
    RecordSetModel m;
    // Fatal mode stops the test at the first inconsistency the tester finds in the counts and
    // signals the model reports, through every reset and column change below.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A column whose field the record set lacks (YOK) still counts, so the column count is 3
    // before any data arrives.
    m.setColumns({{u"KOD"_s, u"Kod"_s, 80}, {u"TUTAR"_s, u"Tutar"_s, 90, u",0.00"_s}, {u"YOK"_s, u"Yok"_s}});
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.rowCount(), 0);
    m.setRecordSet(sample());
    EXPECT_EQ(m.rowCount(), 2);
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    m.setRecordSet(sample());
    // Adding a column after data is loaded must also keep the tester satisfied.
    m.addColumn({u"ADET"_s, u"Adet"_s});
    EXPECT_EQ(m.columnCount(), 4);
}

// Numbers with the Turkish locale by the column's format, dates by the
// column's kind, a missing field or NULL as an empty cell, numbers right-aligned.
TEST(RecordSetModel, FormatsCellsOnDemand)
{
    RecordSetModel m;
    m.setColumns({
        {u"kod"_s, u"Kod"_s},
        {u"TUTAR"_s, u"Tutar"_s, 0, u",0.00"_s},
        {u"ADET"_s, u"Adet"_s, 0, u"#,##0"_s},
        {u"TARIH"_s, u"Tarih"_s, 0, QString(), GridColumn::Kind::DateTime},
        {u"NOTU"_s, u"Not"_s},
        {u"YOK"_s, u"Yok"_s},
        {u"TUTAR"_s, u"Genel"_s},
        {u"TARIH"_s, u"Gün"_s, 0, QString(), GridColumn::Kind::Date},
    });
    m.setRecordSet(sample());

    // The ',0.00' format groups thousands with dots and rounds 1234567.891 to two decimals. -0.004
    // rounds to zero and shows without a sign. The second TUTAR column has no format, so it shows
    // every digit with a decimal comma. The lowercase 'kod' still finds KOD, and both the absent
    // YOK field and the NULL show as empty text.
    const QStringList row0 {u"A1"_s, u"1.234.567,89"_s, u"12.000"_s, u"11.12.2026 14:30"_s, QString(), QString(),
        u"1234567,891"_s, u"11.12.2026"_s};
    const QStringList row1 {
        u"B2"_s, u"0,00"_s, u"-3"_s, u"02.01.2026 00:00"_s, u"not"_s, QString(), u"-0,004"_s, u"02.01.2026"_s};
    for (int c = 0; c < m.columnCount(); ++c) {
        EXPECT_EQ(m.data(m.index(0, c)).toString(), row0[c]) << c;
        EXPECT_EQ(m.data(m.index(1, c)).toString(), row1[c]) << c;
    }
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), u"Tutar"_s);
    EXPECT_EQ(m.data(m.index(0, 1), RecordSetModel::RawValueRole).toDouble(), 1234567.891);
    EXPECT_TRUE(m.data(m.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    // Field lookup ignores case, as both of these calls show.
    EXPECT_EQ(m.columnOf(u"tutar"), 1);
    EXPECT_EQ(m.fieldText(1, u"kod"), u"B2"_s);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(RecordSetModel, WithoutColumnListShowsTheRecordSetColumns)
{
    RecordSetModel m;
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    m.setRecordSet(sample());
    // One setRecordSet gives exactly one modelReset.
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(m.columnCount(), 5);
    EXPECT_EQ(m.headerData(4, Qt::Horizontal).toString(), u"NOTU"_s);
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), u"12000"_s);
    EXPECT_EQ(m.data(m.index(1, 3)).toString(), u"02.01.2026"_s); // a date without time

    RecordSet other;
    other.setColumns({u"X"_s});
    // A new record set with other fields replaces the columns that came from the previous one.
    m.setRecordSet(other);
    EXPECT_EQ(m.columnCount(), 1);

    QTableView view;
    view.setModel(&m);
    // applyWidths copies the width 123 from the column list onto the view's column.
    m.setColumns({{u"X"_s, u"X"_s, 123}});
    m.applyWidths(&view);
    EXPECT_EQ(view.columnWidth(0), 123);
}
