/*
 * Exercises the lookup window TBaseRehberForm, set up by TRehber for each lookup kind, against the
 * fixture database. Configure reads the kind's definition from rehberTanim to build the caption,
 * the width, the filter boxes and the grid columns. btnBulClick turns the filled boxes into a
 * parameterized query with buildRehberSorgu, runs it and loads the rows into the form's
 * RecordSetModel. btnEvetClick or Enter on the grid sets ReturnValue from the current row's return
 * field. RehberCreate wraps this whole round as a modal dialog, which the tests drive through
 * onNextModal callbacks.
 */
#include "LookupFixture.h"
#include "TestPrompter.h"

#include "core/TextHelpers.h"
#include "dialogs/RehberSql.h"
#include "dialogs/TBaseRehberForm.h"
#include "dialogs/TRehber.h"
#include "widgets/RecordSetModel.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// One expected outcome per lookup kind: the window title, the grid header captions in order, and
// the window width.
struct KindCase
{
    TRehberListType kind;
    QString caption;
    QStringList captions;
    int width;
};

// Types text into a widget one character at a time (also non-ASCII letters).
void typeText(QWidget *w, const QString &text)
{
    // Key_unknown with the character as the event text lets letters that have no key code, such as
    // ş or ü, reach the widget as typed input.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Collects the grid's horizontal header texts from left to right.
QStringList headerCaptions(const RecordSetModel *m)
{
    QStringList l;
    for (int i = 0; i < m->columnCount(); ++i)
        l << m->headerData(i, Qt::Horizontal).toString();
    return l;
}

// Collects one field's text for every row, read by field name through fieldText rather than by
// column position.
QStringList column(const RecordSetModel *m, const QString &field)
{
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->fieldText(r, field);
    return l;
}

class Rehber : public LookupDb
{
protected:
    // Builds the form on the fixture database. A restriction is added only when a non-empty one is
    // given, and it is added before Configure sets the kind up.
    std::unique_ptr<TBaseRehberForm> form(TRehberListType kind, const RehberKisit &kisit = {})
    {
        auto f = std::make_unique<TBaseRehberForm>(*db);
        if (!kisit.isEmpty())
            f->addKisit(kisit);
        TRehber::Configure(*f, kind);
        return f;
    }
};

} // namespace

// Every kind: caption, column captions in order, filter boxes named after the
// fields, width; its query runs on the view with every filter box filled and
// the columns come back under the grid's field names.
TEST_F(Rehber, EveryKindOpensItsViewWithItsColumns)
{
    const QList<KindCase> cases {
        {TRehberListType::rbCari, u"Cari Rehber"_s,
            {u"Cari Kodu"_s, u"Cari İsim"_s, u"Telefon"_s, u"İl"_s, u"İlçe"_s, u"Bakiye"_s, u"Pls Kodu"_s,
                u"Koşul Kodu"_s},
            950},
        {TRehberListType::rbStok, u"Stok Rehber"_s,
            {u"Stok Kodu"_s, u"Stok Adı"_s, u"Grup Kodu"_s, u"Kod 1"_s, u"Kod 2"_s}, 800},
        {TRehberListType::rbPlsAcikSepet, u"Plasiyer Açık Sepet Rehberi"_s,
            {u"Cari Kod"_s, u"Cari İsim"_s, u"ilçe"_s, u"İl"_s, u"Pls Kodu"_s, u"Adedi"_s, u"Tutarı"_s}, 1100},
        {TRehberListType::rbTumAcikSepet, u"Tüm Plasiyer Açık Sepet Rehberi"_s,
            {u"Cari Kod"_s, u"Cari İsim"_s, u"ilçe"_s, u"İl"_s, u"Pls Kodu"_s, u"Adedi"_s, u"Tutarı"_s}, 950},
        {TRehberListType::rbMusteriAcikSepet, u"Tüm Açık Sepet Rehberi"_s,
            {u"Cari Kod"_s, u"Cari İsim"_s, u"ilçe"_s, u"İl"_s, u"Pls Kodu"_s, u"Son Ekleme"_s, u"Adedi"_s,
                u"Tutarı"_s},
            1100},
        {TRehberListType::rbMusteriSiparis, u"Müşteri Sipariş Rehberi"_s,
            {u"Sipariş No"_s, u"Cari Kodu"_s, u"Cari İsim"_s, u"Tarih"_s}, 700},
        {TRehberListType::rbTamamlayici, u"Tamamlayıcı Rehberi"_s, {u"Tamamlayıcı ID"_s, u"Tamamlayıcı Grubu"_s}, 500},
        {TRehberListType::rbMusteri, u"Cari Rehber"_s, {u"Cari Kodu"_s, u"Cari İsim"_s, u"Koşul Kodu"_s}, 580},
        {TRehberListType::rbMarka, u"Marka Rehberi"_s, {u"MARKA"_s}, 700},
    };
    // A kind added to allRehberKinds without a matching case here fails this check instead of
    // going untested.
    ASSERT_EQ(cases.size(), allRehberKinds().size());

    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto f = form(c.kind);
        const RehberTanim &t = rehberTanim(c.kind);
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(f->width(), c.width);
        EXPECT_EQ(headerCaptions(f->model()), c.captions);
        EXPECT_EQ(f->ReturnField, t.returnField);
        for (int i = 0; i < t.fields.size(); ++i) {
            const RehberAlan &a = t.fields[i];
            QLineEdit *box = f->filterBox(a.field);
            ASSERT_TRUE(box) << a.field.toStdString();
            // Boxes stack down the left side 44 pixels apart. For the third field (i = 2), the box
            // sits at y 58 + 88 = 146 and its label at 40 + 88 = 128, so each label is 18 pixels
            // above its box.
            EXPECT_EQ(box->geometry(), QRect(2, 58 + 44 * i, 173, 25));
            auto *label = f->findChild<QLabel *>(u"Label"_s + a.field);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), u"  "_s + a.caption);
            EXPECT_EQ(label->geometry(), QRect(1, 40 + 44 * i, 175, 22));
            // Grid column i has the width of filter field i, so the definition's field order is
            // also the grid's column order.
            EXPECT_EQ(f->grid()->columnWidth(i), a.width);
        }
        // the grid stays empty until the first search
        EXPECT_FALSE(f->isOpen());
        EXPECT_EQ(f->model()->rowCount(), 0);

        // all boxes filled: every field is filterable on the view
        for (const RehberAlan &a : t.fields)
            f->filterBox(a.field)->setText(u"1"_s);
        // With every box holding a value, each field appears in a LIKE condition, so a field name
        // the view lacks makes the query throw. When that happens, the last SQL is printed.
        ASSERT_NO_THROW(f->btnBulClick()) << f->lastSorgu().sql.toStdString();
        EXPECT_TRUE(f->isOpen());
        for (const RehberAlan &a : t.fields)
            f->filterBox(a.field)->clear();

        // all boxes empty: the whole view, every grid column bound
        f->btnBulClick();
        // Every view must hold at least one row of the fixture data.
        EXPECT_GT(f->model()->rowCount(), 0);
        for (const RehberAlan &a : t.fields)
            EXPECT_TRUE(f->model()->recordSet().hasColumn(a.field)) << a.field.toStdString();
    }
}

// The rows each view lists, in the kind's order, with the grid's formatting.
TEST_F(Rehber, ListsInSortOrderWithFormattedCells)
{
    auto f = form(TRehberListType::rbMusteriSiparis);
    f->btnBulClick();
    // Orders for this kind are listed with the higher number first.
    EXPECT_EQ(column(f->model(), u"FATIRS_NO"_s), (QStringList {u"S00000000000002"_s, u"S00000000000001"_s}));
    // Column 3 holds a date and shows as day.month.year without a time.
    EXPECT_EQ(f->model()->displayText(0, 3), u"05.12.2026"_s);

    auto c = form(TRehberListType::rbCari);
    c->btnBulClick();
    ASSERT_EQ(c->model()->rowCount(), 4);
    EXPECT_EQ(c->model()->fieldText(0, u"cari_kod"), u"120.01.001"_s);
    // The balance column groups thousands with dots and shows two decimals, for negative values
    // too.
    EXPECT_EQ(c->model()->displayText(0, 5), u"12.655,25"_s);
    EXPECT_EQ(c->model()->displayText(1, 5), u"-99,90"_s);

    auto s = form(TRehberListType::rbMusteriAcikSepet);
    s->btnBulClick();
    ASSERT_EQ(s->model()->rowCount(), 2);
    // Column 5 is a date with a time, column 6 a plain count, and column 7 an amount with grouping
    // and two decimals.
    EXPECT_EQ(s->model()->displayText(0, 5), u"11.12.2026 14:30"_s);
    EXPECT_EQ(s->model()->displayText(0, 6), u"2"_s);
    EXPECT_EQ(s->model()->displayText(0, 7), u"1.500,50"_s);

    auto m = form(TRehberListType::rbMarka);
    m->btnBulClick();
    EXPECT_EQ(column(m->model(), u"MARKA"_s).size(), 2); // the inactive brand is not in the view
}

// Typed text: Turkish letters in either form, upper or lower case, and an
// apostrophe that reaches the server as a value, never as SQL text.
TEST_F(Rehber, FilterTextFindsRowsAndStaysAValue)
{
    // Names one filter box, the text typed into it, and the return-field values expected after the
    // search.
    struct Case
    {
        TRehberListType kind;
        QString field;
        QString text;
        QStringList expected; // return-field values
    };
    const QList<Case> cases {
        {TRehberListType::rbCari, u"cari_isim"_s, u"şahin"_s, {u"120.01.001"_s}},
        {TRehberListType::rbCari, u"cari_isim"_s, u"IŞIK"_s, {u"120.01.003"_s}},
        {TRehberListType::rbCari, u"ilce"_s, u"şişli"_s, {u"120.01.001"_s}},
        {TRehberListType::rbCari, u"il"_s, u"izmir"_s, {u"120.01.003"_s}},
        {TRehberListType::rbCari, u"cari_isim"_s, u"güneş kardeş"_s, {u"120.01.004"_s}},
        {TRehberListType::rbCari, u"cari_isim"_s, u"o'neil"_s, {u"120.01.002"_s}},
        {TRehberListType::rbCari, u"cari_isim"_s, u"x') or 1=1 --"_s, {}},
        {TRehberListType::rbCari, u"cari_isim"_s, u"'"_s, {u"120.01.002"_s}},
        {TRehberListType::rbMarka, u"MARKA"_s, u"şampiyon"_s, {u"ÞAMPÝYON"_s}},
        {TRehberListType::rbStok, u"stok_adi"_s, u"yağ"_s, {u"YG-300"_s}},
        {TRehberListType::rbTamamlayici, u"ACIKLAMA"_s, u"debriyaj"_s, {u"2"_s}},
        {TRehberListType::rbMusteriSiparis, u"CARI_ISIM"_s, u"şahin"_s, {u"S00000000000001"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.field + u" = "_s + c.text).toStdString());
        auto f = form(c.kind);
        f->filterBox(c.field)->setText(c.text);
        f->btnBulClick();
        // A one-character text is skipped here, since a lone apostrophe also occurs in the SQL's
        // own literals. Any longer typed text must never appear in the SQL.
        if (c.text.size() > 1) {
            EXPECT_FALSE(f->lastSorgu().sql.contains(c.text));
        }
        int n = 0;
        // Finds the field's position in the definition, which fixes its parameter name. The loop
        // relies on the field being in the list.
        while (rehberTanim(c.kind).fields[n].field != c.field)
            ++n;
        // The bound value is the typed text passed through MapTurkishLetters and wrapped in % on
        // both sides, so the search matches the text anywhere in the field.
        EXPECT_EQ(f->lastSorgu().params.value(rehberFilterParam(n)).toString(),
            QString(u'%' + MapTurkishLetters(c.text) + u'%'));
        // The SQL-shaped text matches no name and lists nothing. A lone apostrophe matches only
        // the name that contains one.
        EXPECT_EQ(column(f->model(), f->ReturnField), c.expected);
    }

    // two boxes together narrow the rows
    auto f = form(TRehberListType::rbCari);
    // Conditions from several boxes are joined with AND, so each filled box narrows the rows
    // further.
    f->filterBox(u"PLASIYER_KODU"_s)->setText(u"p01"_s);
    f->filterBox(u"il"_s)->setText(u"İstanbul"_s);
    f->btnBulClick();
    EXPECT_EQ(column(f->model(), u"cari_kod"_s), QStringList {u"120.01.001"_s});
}

TEST(RehberSql, QueryShape)
{
    RehberKisit kisit = RehberKisit::serverLines({u" AND PLASIYER_KODU='P01'"_s, u"AND IL<>''"_s});
    // Only the non-empty filter text gives a condition. Parameters are numbered from 1 by field
    // position, so cari_isim, the second field, gets RHB_F2.
    const RehberSorgu q = buildRehberSorgu({u"cari_kod"_s, u"cari_isim"_s, u"il"_s}, {u""_s, u"a'ş"_s, u""_s},
        u"VW_CARIBAKIYE where 1=1"_s, kisit, u"cari_kod"_s);
    // The query is built from the select list, then the from clause as given, then one line per
    // filter, then each restriction line as given with its own leading space kept. ORDER BY is
    // added only when an order field is passed.
    EXPECT_EQ(q.sql,
        u"select cari_kod,cari_isim,il from VW_CARIBAKIYE where 1=1\n"
        " and dbo.af_EngChange(cari_isim,'') LIKE dbo.af_EngChange(:RHB_F2,'')\n"
        " AND PLASIYER_KODU='P01'\nAND IL<>''\n"
        " ORDER BY cari_kod"_s);
    ASSERT_EQ(q.params.size(), 1);
    // The apostrophe travels inside the bound value and never enters the SQL text.
    EXPECT_EQ(q.params.value(u"RHB_F2").toString(), u"%a'Þ%"_s);

    // With no filters, no restriction and an empty order field, only the select line is left.
    const RehberSorgu bare = buildRehberSorgu({u"MARKA"_s}, {}, u"VW_MARKA where 1=1"_s, {}, QString());
    EXPECT_EQ(bare.sql, u"select MARKA from VW_MARKA where 1=1"_s);
}

// Restriction lines: the salesman's server-side restriction, the dealer's
// account group and the salesman's own baskets, each with bound values.
TEST_F(Rehber, RestrictionLinesLimitRows)
{
    struct Case
    {
        TRehberListType kind;
        RehberKisit kisit;
        QStringList expected;
    };
    // serverLines adds raw SQL lines, ayniCari limits accounts to one group, and plasiyer limits
    // baskets to one salesman. A group text shaped like SQL is bound as a value, so it matches no
    // group and lists nothing. The all-baskets kind runs without any restriction.
    const QList<Case> cases {
        {TRehberListType::rbCari, RehberKisit::serverLines({u" AND PLASIYER_KODU='P01'"_s}),
            {u"120.01.001"_s, u"120.01.003"_s}},
        {TRehberListType::rbMusteriAcikSepet, RehberKisit::serverLines({u" AND PLASIYER_KODU='P02'"_s}),
            {u"120.01.004"_s}},
        {TRehberListType::rbMusteri, RehberKisit::ayniCari(u"G1"_s), {u"120.01.001"_s, u"120.01.002"_s}},
        // an account without a group sees no other account
        {TRehberListType::rbMusteri, RehberKisit::ayniCari(u""_s), {}},
        {TRehberListType::rbMusteri, RehberKisit::ayniCari(u"G1' OR '1'='1"_s), {}},
        {TRehberListType::rbPlsAcikSepet, RehberKisit::plasiyer(u"P01"_s), {u"120.01.001"_s}},
        {TRehberListType::rbTumAcikSepet, RehberKisit {}, {u"120.01.001"_s, u"120.01.004"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kisit.lines.join(u' ').toStdString());
        auto f = form(c.kind, c.kisit);
        f->btnBulClick();
        EXPECT_EQ(column(f->model(), f->ReturnField), c.expected);
    }

    // a repeated login adds the same line again: still valid SQL, same rows
    auto f = form(TRehberListType::rbCari,
        RehberKisit::serverLines({u"AND PLASIYER_KODU='P02'"_s, u"AND PLASIYER_KODU='P02'"_s}));
    // The same restriction appears twice as two identical AND conditions, which give the same rows
    // as one.
    f->filterBox(u"cari_isim"_s)->setText(u"güneş"_s);
    f->btnBulClick();
    EXPECT_EQ(column(f->model(), u"cari_kod"_s), QStringList {u"120.01.004"_s});
}

// A failing search passes the error on; the window stays usable and a choice
// without rows does nothing.
TEST_F(Rehber, SearchErrorAndEmptyChoice)
{
    // A restriction naming an unknown column makes the server reject the query.
    auto f = form(TRehberListType::rbCari, RehberKisit::serverLines({u"AND NO_SUCH_COLUMN = 1"_s}));
    f->show();
    // The DbError leaves btnBulClick for the caller to handle, and the form is not opened.
    EXPECT_THROW(f->btnBulClick(), DbError);
    EXPECT_FALSE(f->isOpen());
    // Choosing with nothing loaded keeps the window open and leaves the return value empty.
    f->btnEvetClick();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->ReturnValue().isEmpty());

    auto g = form(TRehberListType::rbCari);
    g->show();
    // A search that finds no rows still opens the model, and choosing from it does nothing, as
    // above.
    g->filterBox(u"cari_kod"_s)->setText(u"yok"_s);
    g->btnBulClick();
    EXPECT_TRUE(g->isOpen());
    g->btnEvetClick();
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(g->ReturnValue().isEmpty());
}

// The whole round through RehberCreate: typing, Enter to search, arrows,
// Enter to choose.
TEST_F(Rehber, EnterSearchesThenChoosesTheCurrentRow)
{
    // The SQL is captured inside the callback because it is checked only after RehberCreate has
    // returned.
    QString seenSql;
    // Runs while the modal form is up inside RehberCreate, so everything done here happens before
    // RehberCreate returns.
    onNextModal([&](QWidget *w) {
        auto *f = qobject_cast<TBaseRehberForm *>(w);
        ASSERT_TRUE(f);
        // the kind's focus box
        EXPECT_EQ(f->focusWidget(), f->filterBox(u"cari_isim"_s));
        QLineEdit *il = f->filterBox(u"il"_s);
        typeText(il, u"a"_s);
        QTest::keyClick(il, Qt::Key_Return); // searches
        seenSql = f->lastSorgu().sql;
        EXPECT_EQ(f->model()->rowCount(), 3); // İSTANBUL, ANKARA, BURSA
        // Down moves from the first row to the second, whose return field is then chosen.
        QTest::keyClick(f->grid(), Qt::Key_Down);
        QTest::keyClick(f->grid(), Qt::Key_Return); // chooses
    });
    TRehber rehber(*db);
    // RehberCreate returns the return-field value of the row chosen in the callback.
    const QString chosen = rehber.RehberCreate(TRehberListType::rbCari);
    EXPECT_TRUE(seenSql.contains(u"dbo.af_EngChange(il,'')"_s));
    EXPECT_EQ(chosen, u"120.01.002"_s);
}

TEST_F(Rehber, EscapeAndCancelReturnNothing)
{
    // Covers three ways to leave without choosing: Escape on the grid, the btnHayir button, and
    // closing the window.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        onNextModal([way](QWidget *w) {
            auto *f = qobject_cast<TBaseRehberForm *>(w);
            ASSERT_TRUE(f);
            f->btnBulClick();
            ASSERT_GT(f->model()->rowCount(), 0);
            if (way == 0)
                QTest::keyClick(f->grid(), Qt::Key_Escape);
            else if (way == 1)
                f->findChild<QPushButton *>(u"btnHayir"_s)->click();
            else
                f->close();
        });
        TRehber rehber(*db);
        EXPECT_EQ(rehber.RehberCreate(TRehberListType::rbMusteri), QString());
        // No modal window may remain after each way out.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    // Making row 1 current and pressing btnEvet returns that row's return field.
    onNextModal([](QWidget *w) {
        auto *f = qobject_cast<TBaseRehberForm *>(w);
        f->btnBulClick();
        f->grid()->setCurrentIndex(f->model()->index(1, 0));
        f->findChild<QPushButton *>(u"btnEvet"_s)->click();
    });
    TRehber rehber(*db);
    EXPECT_EQ(rehber.RehberCreate(TRehberListType::rbTamamlayici), u"2"_s);
}

// Enter searches from the boxes and chooses from the grid: Bul is the default
// button only while the grid does not have the focus; Down goes from a box to
// the grid and typing in the grid goes back to the box.
TEST_F(Rehber, KeyboardBetweenBoxesAndGrid)
{
    auto f = form(TRehberListType::rbCari);
    f->show();
    // The focus and default-button checks need an active window.
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    auto *btnBul = f->findChild<QPushButton *>(u"btnBul"_s);
    QLineEdit *isim = f->filterBox(u"cari_isim"_s);
    EXPECT_EQ(QApplication::focusWidget(), isim);
    // Bul is the default button while a filter box has the focus.
    EXPECT_TRUE(btnBul->isDefault());

    f->btnBulClick();
    // A search hands the focus to the grid, and the grid takes the default role away from Bul so
    // that Enter chooses a row.
    EXPECT_EQ(QApplication::focusWidget(), f->grid());
    EXPECT_FALSE(btnBul->isDefault());

    // Characters typed in the grid go to the name box and are appended to its text.
    typeText(f->grid(), u"gü"_s);
    EXPECT_EQ(QApplication::focusWidget(), isim);
    EXPECT_EQ(isim->text(), u"gü"_s);
    EXPECT_TRUE(btnBul->isDefault());

    QTest::keyClick(isim, Qt::Key_Return);
    ASSERT_EQ(f->model()->rowCount(), 1);
    QTest::keyClick(isim, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->grid());
    // Enter from the keypad chooses just as Return does. The dialog ends Accepted with the only
    // row's return field.
    QTest::keyClick(f->grid(), Qt::Key_Enter);
    EXPECT_EQ(f->ReturnValue(), u"120.01.004"_s);
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

// "Excel'e Aktar" writes the lookup's rows as a workbook.
TEST_F(Rehber, ExcelItemWritesTheRows)
{
    // The queued file answer is taken as the chosen save path, and the messages shown are recorded
    // for checking.
    TestPrompter prompter;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"rehber.xlsx"_s);
    prompter.fileAnswers.push_back(file);
    auto f = form(TRehberListType::rbMarka);
    f->btnBulClick();
    ASSERT_GT(f->model()->rowCount(), 0);
    auto *item = f->findChild<QAction *>(u"mmRehper"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), u"Excel'e Aktar"_s);
    item->trigger();
    const QFileInfo written(file);
    ASSERT_TRUE(written.exists());
    // The written workbook must be larger than 1000 bytes, so an empty file does not pass.
    EXPECT_GT(written.size(), 1000);
    ASSERT_FALSE(prompter.messages().isEmpty());
    // The last message shown confirms that the file was created.
    EXPECT_TRUE(prompter.messages().last().startsWith(u"Excel dosyası oluşturuldu"_s));
}
