// The invoice window on a demo server with documents of our own: the kinds
// and their lines, the calculated first discount, the totals, a document that
// is not found, the electronic form and numbers with a quote.

#include "DemoSession.h"
#include "core/DisplayFormat.h"
#include "core/TProperties.h"
#include "db/DbError.h"
#include "finance/TFrmFaturaDetay.h"
#include "finance/TFrmFaturaDetayData.h"
#include "finance/TFrmFaturaDetayPrint.h"
#include "server/EmbeddedDb.h"
#include "widgets/DataGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// The date of every inserted header and line and open()'s default. A lookup with another day finds
// no header, as the not-found test shows.
const QDateTime kDate(QDate(2026, 3, 2), QTime(0, 0));

// Each test starts a demo session, opens its own connection on the session's database file and
// adds two accounts: FT1, and FT'2 with a quote in its code and its name. The first two stock
// codes in code order serve as line stocks.
class InvoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.start());
        db = std::make_unique<EmbeddedDb>(session.dbFile(), QStringLiteral("test"));
        // This value comes back as MusteriId in the electronic-form link checked below.
        session.props->MusteriID = QStringLiteral("19");
        const RecordSet stocks =
            db->open(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU LIMIT 2"));
        // Two distinct stock codes are needed so that lines can be told apart by their stock.
        ASSERT_EQ(stocks.recordCount(), 2);
        stock1 = stocks.text(0, 0);
        stock2 = stocks.text(1, 0);
        run("INSERT INTO tb_carisabit (CARI_KOD, CARI_ISIM, ADRES1, IL, ILCE) VALUES"
            " ('FT1', 'FATURA OTO', 'SANAYİ SİTESİ 4. BLOK NO:7', 'ANKARA', 'ÇANKAYA'),"
            " ('FT''2', 'O''NEIL OTO', '', 'İZMİR', 'BORNOVA')");
    }
    void TearDown() override
    {
        // Tests set the preview hook to lambdas that capture their locals; clearing it keeps those
        // from outliving the test.
        InvoiceReport::previewHook() = nullptr;
        // The test's connection is closed before the session stops.
        db.reset();
        session.stop();
    }
    void run(const char *sql, const Params &p = {}) { db->execute(QString::fromUtf8(sql), p); }

    // A header of kind `kind` with GENELTOPLAM 1200.50 and KDV 200.08.
    void header(const QString &kind, const QString &no, const QString &cari = QStringLiteral("FT1"))
    {
        // Other fixed values feed the checks: two lines in FATKALEM_ADEDI, GEN_ISK1O 2, ODEMEGUNU
        // 30 with due date 2026-04-01, and KAYITTARIHI at 15:10. The expected subtotal 1.000,42
        // equals 1200.50 minus 200.08.
        run("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV_DAHILMI, KOD1,"
            " ACIKLAMA, FATKALEM_ADEDI, BRUTTUTAR, SAT_ISKT, GEN_ISK1T, GEN_ISK1O, KDV, GENELTOPLAM, ODEMEGUNU,"
            " ODEMETARIHI, KAYITTARIHI) VALUES (0, :K, :NO, :CARI, :T, 4, 'E', 'B2B', 'Deneme', 2, 1100, 50, 20.5,"
            " 2, 200.08, 1200.50, 30, '2026-04-01 00:00:00', '2026-03-02 15:10:00')",
            {{QStringLiteral("K"), kind}, {QStringLiteral("NO"), no}, {QStringLiteral("CARI"), cari},
                {QStringLiteral("T"), kDate}});
    }
    // Every line has quantity 3, BF 100, NF 80 and STHAR_SATISK2 5. STHAR_ACIKLAMA holds the
    // account code and sira gives the order. satisk defaults to 0.1 and the account to FT1.
    void line(const QString &kind, const QString &no, const QString &gc, const QString &bg, const QString &stock,
        int sira, double satisk = 0.1, const QString &cari = QStringLiteral("FT1"))
    {
        run("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_TARIH, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP,"
            " STHAR_GCMIK, STHAR_BF, STHAR_NF, STHAR_SATISK, STHAR_SATISK2, STHAR_ACIKLAMA, SUBE_KODU) VALUES"
            " (:S, :NO, :SIRA, :T, :K, :GC, :BG, 3, 100, 80, :ISK, 5, :CARI, 0)",
            {{QStringLiteral("S"), stock}, {QStringLiteral("NO"), no}, {QStringLiteral("SIRA"), sira},
                {QStringLiteral("T"), kDate}, {QStringLiteral("K"), kind}, {QStringLiteral("GC"), gc},
                {QStringLiteral("BG"), bg}, {QStringLiteral("ISK"), satisk}, {QStringLiteral("CARI"), cari}});
    }
    // Builds the window on the test's connection and sets number, account and date before FormShow
    // loads the document. The name field is pre-filled with a caller's text so the tests can see
    // it is kept and not replaced by the account's name.
    std::unique_ptr<TFrmFaturaDetay> open(
        const QString &no, const QString &cari = QStringLiteral("FT1"), const QDateTime &date = kDate)
    {
        auto frm = std::make_unique<TFrmFaturaDetay>(*db);
        frm->FaturaNo = no;
        frm->CariKodu = cari;
        frm->fTarih = date;
        frm->cxDBTextEdit4->setText(QStringLiteral("Arayanın verdiği isim"));
        frm->FormShow();
        return frm;
    }
    // Reads a cell as the grid's model displays it. The column is found under the grid's name
    // prefix plus the field, e.g. STOK_KODU becomes grdFaturaDetayViewSTOK_KODU.
    static QString cell(const TFrmFaturaDetay &frm, int row, const char *column)
    {
        const DataGrid &g = *frm.grdFaturaDetayView;
        const int c = g.columnIndex(QStringLiteral("grdFaturaDetayView") + QLatin1String(column));
        return g.view()->model()->index(row, c).data().toString();
    }

    DemoSession session {{.sessionObjects = true, .userKind = 0, .userCode = QStringLiteral("FT1")}};
    std::unique_ptr<EmbeddedDb> db;
    QString stock1, stock2;
};

} // namespace

// lineKeys gives the STHAR_GCKOD and STHAR_BGTIP a kind's lines are stored under. Kinds 9 and
// empty give empty keys, and surrounding spaces are ignored, so " 3 " gives C and I.
TEST(InvoiceKinds, EachKindReadsItsOwnLineKeys)
{
    const struct
    {
        const char *kind, *gckod, *bgtip;
    } cases[] = {{"1", "C", "F"}, {"2", "G", "F"}, {"3", "C", "I"}, {"4", "G", "I"}, {"9", "", ""}, {"", "", ""},
        {" 3 ", "C", "I"}};
    for (const auto &c : cases) {
        const FaturaDetay::LineKeys k = FaturaDetay::lineKeys(QLatin1String(c.kind));
        EXPECT_EQ(k.gckod, QLatin1String(c.gckod)) << c.kind;
        EXPECT_EQ(k.bgtip, QLatin1String(c.bgtip)) << c.kind;
    }
}

TEST_F(InvoiceTest, EveryKindFindsOnlyItsLinesAndOtherKindsNone)
{
    // per kind: a line under the right keys and one under the keys of another kind
    const struct
    {
        const char *kind, *gc, *bg, *otherGc, *otherBg;
        int lines;
    } cases[] = {{"1", "C", "F", "G", "F", 1}, {"2", "G", "F", "C", "F", 1}, {"3", "C", "I", "C", "F", 1},
        {"4", "G", "I", "G", "F", 1}, {"9", "C", "F", "G", "I", 0}};
    for (const auto &c : cases) {
        const QString kind = QLatin1String(c.kind), no = QStringLiteral("D-") + kind;
        header(kind, no);
        line(kind, no, QLatin1String(c.gc), QLatin1String(c.bg), stock1, 1);
        // The second line differs from the right keys in exactly one of the two, so a lookup that
        // ignored either key would show two rows.
        line(kind, no, QLatin1String(c.otherGc), QLatin1String(c.otherBg), stock2, 2);
        // Headers pile up across iterations, but each kind has its own number D-kind, so every
        // open sees only its own document.
        const auto frm = open(no);
        ASSERT_TRUE(frm->document().found()) << c.kind;
        ASSERT_EQ(frm->grdFaturaDetayView->rowCount(), c.lines) << c.kind;
        if (c.lines) {
            EXPECT_EQ(cell(*frm, 0, "STOK_KODU"), stock1) << c.kind;
        }
    }
}

TEST_F(InvoiceTest, HeaderLinesAndTotalsAreShownAsTheDocumentHoldsThem)
{
    header(QStringLiteral("1"), QStringLiteral("F1"));
    // Inserted out of SIRA order, stock2 with SIRA 2 first, to show that the grid sorts by SIRA.
    line(QStringLiteral("1"), QStringLiteral("F1"), QStringLiteral("C"), QStringLiteral("F"), stock2, 2, 0.0001);
    line(QStringLiteral("1"), QStringLiteral("F1"), QStringLiteral("C"), QStringLiteral("F"), stock1, 1, 0.1);
    // ACIK1 and ACIK4 of the FKOD 1 row reach the package and shipping fields. The FKOD 3 row
    // under the same number holds x in each field and is not what they show.
    run("INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1, ACIK2, ACIK3, ACIK4) VALUES"
        " (0, '1', 'F1', 'FT1', '3 KOLİ', 'KARGO', 'H', 'NORMAL'), (0, '3', 'F1', 'FT1', 'x', 'x', 'x', 'x')");
    const auto frm = open(QStringLiteral("F1"));

    // ordered by SIRA; STHAR_SATISK 0.1 shows 10.000,00, 0.0001 shows 10,00
    ASSERT_EQ(frm->grdFaturaDetayView->rowCount(), 2);
    EXPECT_EQ(cell(*frm, 0, "STOK_KODU"), stock1);
    EXPECT_EQ(cell(*frm, 0, "ISK1"), QStringLiteral("10.000,00"));
    EXPECT_EQ(cell(*frm, 1, "ISK1"), QStringLiteral("10,00"));
    // NETTUTAR 240,00 is quantity 3 times NF 80.
    EXPECT_EQ(cell(*frm, 0, "NETTUTAR"), QStringLiteral("240,00"));
    EXPECT_EQ(cell(*frm, 0, "STHAR_SATISK2"), QStringLiteral("5,00"));
    // The grid's ISK1 column and isk1 give the same value for 0.1.
    EXPECT_DOUBLE_EQ(FaturaDetay::isk1(0.1), 10000.0);

    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Fatura Detay"));
    EXPECT_EQ(frm->edtBelgeNo->text(), QStringLiteral("F1"));
    EXPECT_EQ(frm->edtTarih->text(), QStringLiteral("02.03.2026"));
    EXPECT_EQ(frm->edtCariKodu->text(), QStringLiteral("FT1"));
    EXPECT_EQ(frm->cxDBTextEdit4->text(), QStringLiteral("Arayanın verdiği isim"));
    EXPECT_EQ(frm->edtTipi->text(), QStringLiteral("İade"));
    EXPECT_TRUE(frm->chkKdvDahil->isChecked());
    EXPECT_TRUE(frm->edtExpRefNo->text().isEmpty());
    EXPECT_EQ(frm->edtKayitTarihi->text(), QStringLiteral("02.03.2026 15:10"));
    EXPECT_EQ(frm->edtKoliAdedi->text(), QStringLiteral("3 KOLİ"));
    EXPECT_EQ(frm->edtIstenenSevk->text(), QStringLiteral("NORMAL"));
    // the strip shows the fields' texts, the totals page the amounts
    EXPECT_EQ(frm->edtGenelToplam->text(), QStringLiteral("1200,5"));
    // FATKALEM_ADEDI 2 from header().
    EXPECT_EQ(frm->edtTopMik->text(), QStringLiteral("2"));
    EXPECT_EQ(frm->numAraToplam->text(), QStringLiteral("1.000,42"));
    EXPECT_EQ(frm->numToplamKdv->text(), QStringLiteral("200,08"));
    EXPECT_EQ(frm->numGenelToplamKdv->text(), QStringLiteral("1.200,50"));
    // GEN_ISK1O 2 from header(), shown with two decimals.
    EXPECT_EQ(frm->numGenIskO[0]->text(), QStringLiteral("2,00"));
    EXPECT_EQ(frm->numVadeGun->text(), QStringLiteral("30"));
    EXPECT_EQ(frm->edtVadeTarih->text(), QStringLiteral("01.04.2026"));
    // Every line edit in the window is read-only, down to the last one found.
    for (QLineEdit *e : frm->findChildren<QLineEdit *>())
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();

    // "Kopyala": the focused cell as the grid shows it
    QTableView *v = frm->grdFaturaDetayView->view();
    v->setCurrentIndex(
        v->model()->index(0, frm->grdFaturaDetayView->columnIndex(QStringLiteral("grdFaturaDetayViewSTOK_KODU"))));
    // Kopyala copies the focused cell's displayed text, here the first line's stock code.
    frm->mnKopyala->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), stock1);
}

TEST_F(InvoiceTest, ADocumentNotFoundLeavesTheWindowEmptyButClosable)
{
    header(QStringLiteral("1"), QStringLiteral("F2"));
    line(QStringLiteral("1"), QStringLiteral("F2"), QStringLiteral("C"), QStringLiteral("F"), stock1, 1);
    // An electronic form exists for F2, yet the button stays hidden when no header is found.
    run("INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES ('F2', 'FT1', 'EFATURA', 'U-1')");
    int previews = 0;
    InvoiceReport::previewHook() = [&previews](const InvoicePrint &) { ++previews; };
    // another day, another customer: no header
    for (const auto &[cari, date] :
        {std::pair {QStringLiteral("FT1"), kDate.addDays(1)}, std::pair {QStringLiteral("FT'2"), kDate}}) {
        const auto frm = open(QStringLiteral("F2"), cari, date);
        EXPECT_FALSE(frm->document().found());
        EXPECT_EQ(frm->grdFaturaDetayView->rowCount(), 0);
        EXPECT_TRUE(frm->edtBelgeNo->text().isEmpty());
        EXPECT_TRUE(frm->numAraToplam->text().isEmpty());
        EXPECT_FALSE(frm->btnEBelge->isVisibleTo(frm.get()));
        // Printing with nothing loaded never reaches the preview hook.
        frm->btnBasim->click();
        EXPECT_EQ(previews, 0);
        // The window is shown first, so the check after Tamam sees it hidden again.
        frm->show();
        frm->btnTamam->click();
        EXPECT_FALSE(frm->isVisible());
        EXPECT_EQ(frm->result(), QDialog::Accepted);
    }
    // Neither miss produced any prompt.
    EXPECT_TRUE(session.prompter->log.empty());
}

TEST_F(InvoiceTest, ADatabaseErrorIsNotSwallowed)
{
    header(QStringLiteral("1"), QStringLiteral("X1"));
    // Without TBLFATUEK, loading the window's extra fields fails.
    run("DROP TABLE TBLFATUEK");
    // it travels on to the central handler, no half-filled window is shown
    TFrmFaturaDetay frm(*db);
    frm.FaturaNo = QStringLiteral("X1");
    frm.CariKodu = QStringLiteral("FT1");
    frm.fTarih = kDate;
    // FormShow lets DbError through instead of handling it, and the window itself logs no prompt.
    EXPECT_THROW(frm.FormShow(), DbError);
    EXPECT_TRUE(session.prompter->log.empty());
}

TEST_F(InvoiceTest, ElectronicFormOfSalesInvoicesOnly)
{
    // a sales invoice with its form, one without, a delivery note with one
    for (const char *no : {"E1", "E2"}) {
        header(QStringLiteral("1"), QLatin1String(no));
        line(QStringLiteral("1"), QLatin1String(no), QStringLiteral("C"), QStringLiteral("F"), stock1, 1);
    }
    header(QStringLiteral("3"), QStringLiteral("I1"));
    // E1's UUID holds &, = and a space to test the link's query encoding. I1 is a delivery note
    // with its own form.
    run("INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES ('E1', 'FT1', 'EFATURA', 'ab&c=d e'),"
        " ('I1', 'FT1', 'EIRSALIYE', 'U-3')");

    const auto sales = open(QStringLiteral("E1"));
    EXPECT_TRUE(sales->btnEBelge->isVisibleTo(sales.get()));
    sales->btnEBelge->click();
    // On a sales invoice with a form, the click asks the prompter to open exactly one url.
    ASSERT_EQ(session.prompter->log.size(), 1u);
    const QUrl url(session.prompter->log[0].text);
    EXPECT_EQ(session.prompter->log[0].what, QStringLiteral("url"));
    EXPECT_TRUE(url.path().endsWith(QStringLiteral("/home/index")));
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("MusteriId")), QStringLiteral("19"));
    // Fully decoded, the uuid comes back unchanged, so its reserved characters were escaped in the
    // link.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("uuid"), QUrl::FullyDecoded), QStringLiteral("ab&c=d e"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("Tip")), QStringLiteral("EFATURA"));

    // E2 has no form row, and its button stays hidden.
    EXPECT_TRUE(open(QStringLiteral("E2"))->btnEBelge->isHidden());

    // the delivery note shows the button, which does nothing
    session.prompter->clear();
    const auto note = open(QStringLiteral("I1"));
    EXPECT_TRUE(note->btnEBelge->isVisibleTo(note.get()));
    // On the delivery note the shown button logs nothing when clicked.
    note->btnEBelge->click();
    EXPECT_TRUE(session.prompter->log.empty());
}

TEST_F(InvoiceTest, NumbersAndCodesWithAQuoteAreBoundNotSpliced)
{
    // The number reads like an injected condition and the account holds a quote; splicing either
    // into SQL would break the query or match other rows.
    const QString no = QStringLiteral("F'1 OR '1'='1"), cari = QStringLiteral("FT'2");
    header(QStringLiteral("1"), no, cari);
    line(QStringLiteral("1"), no, QStringLiteral("C"), QStringLiteral("F"), stock1, 1, 0.1, cari);
    // Bound here too, since run() sends its text as given.
    run("INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK2) VALUES (0, '1', :NO, :C, 'AMBAR')",
        {{QStringLiteral("NO"), no}, {QStringLiteral("C"), cari}});
    run("INSERT INTO TB_EBELGE (BELGE_NO, CARI_KOD, TIP, UUID) VALUES (:NO, :C, 'EARSIV', 'Q-1')",
        {{QStringLiteral("NO"), no}, {QStringLiteral("C"), cari}});
    const auto frm = open(no, cari);
    ASSERT_TRUE(frm->document().found());
    EXPECT_EQ(frm->edtBelgeNo->text(), no);
    EXPECT_EQ(frm->grdFaturaDetayView->rowCount(), 1);
    // ACIK2 of the extra row is shown in the shipping field.
    EXPECT_EQ(frm->edtKargo->text(), QStringLiteral("AMBAR"));
    frm->btnEBelge->click();
    ASSERT_EQ(session.prompter->log.size(), 1u);
    EXPECT_EQ(
        QUrlQuery(QUrl(session.prompter->log[0].text)).queryItemValue(QStringLiteral("uuid")), QStringLiteral("Q-1"));
    // the same number for another customer finds nothing
    EXPECT_FALSE(open(no, QStringLiteral("FT1"))->document().found());
}

TEST_F(InvoiceTest, PrintedInvoiceCarriesTotalsWordsAndPages)
{
    header(QStringLiteral("1"), QStringLiteral("P1"));
    // Exactly RowsPerPage lines, stock1 on odd SIRA and stock2 on even.
    for (int i = 1; i <= InvoiceReport::RowsPerPage; ++i)
        line(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("C"), QStringLiteral("F"),
            i % 2 ? stock1 : stock2, i);
    std::vector<InvoicePrint> seen;
    InvoiceReport::previewHook() = [&seen](const InvoicePrint &p) { seen.push_back(p); };
    const auto frm = open(QStringLiteral("P1"));
    frm->btnBasim->click();
    ASSERT_EQ(seen.size(), 1u);
    const InvoicePrint &p = seen.front();
    EXPECT_EQ(p.customerName, QStringLiteral("FATURA OTO"));
    EXPECT_EQ(p.districtCity, QStringLiteral("ÇANKAYA / ANKARA"));
    EXPECT_EQ(p.customerCode, QStringLiteral("FT1"));
    EXPECT_EQ(p.date, QStringLiteral("02.03.2026"));
    ASSERT_EQ(int(p.lines.size()), InvoiceReport::RowsPerPage);
    // A printed line holds the stock, a second column taken as printed, quantity 3, BF 100,00,
    // ISK1 10.000,00, SATISK2 5,00, two 0,00 columns and 300,00, which is 3 times BF 100.
    EXPECT_EQ(p.lines[0],
        QStringList({stock1, p.lines[0][1], QStringLiteral("3"), QStringLiteral("100,00"), QStringLiteral("10.000,00"),
            QStringLiteral("5,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("300,00")}));
    QStringList labels;
    for (const InvoicePrint::Total &t : p.totals)
        labels << t.label;
    // Labels are compared exactly, the trailing spaces of the K.D.V. label included.
    EXPECT_EQ(labels,
        QStringList({QStringLiteral("BRÜT TOPLAM"), QStringLiteral("SATIR İSKONTO"), QStringLiteral("İSKONTO"),
            QStringLiteral("İSKONTO"), QStringLiteral("İSKONTO"), QStringLiteral("ARA TOPLAM"),
            QStringLiteral("K.D.V.   "), QStringLiteral("GENEL TOPLAM")}));
    EXPECT_EQ(p.totals.back().amount, QStringLiteral("1.200,50"));
    // Index 5 is ARA TOPLAM, the same subtotal the window shows.
    EXPECT_EQ(p.totals[5].amount, QStringLiteral("1.000,42"));
    // The grand total 1200.50 in words, with whole and fractional parts separated by a slash; the
    // text ends with a space.
    EXPECT_EQ(p.yaziIle, QStringLiteral("YALNIZ : BİNİKİYÜZ.TL / ELLİ.KR "));
    // a full page of lines sends the totals to a page of their own
    EXPECT_EQ(InvoiceReport::pageCount(p), 2);
    InvoicePrint shorter = p;
    shorter.lines.resize(10);
    // 10 lines fit on one page with the totals, while 95 lines need three pages.
    EXPECT_EQ(InvoiceReport::pageCount(shorter), 1);
    shorter.lines.resize(95);
    EXPECT_EQ(InvoiceReport::pageCount(shorter), 3);
}

TEST_F(InvoiceTest, DemoDealerHasEveryKindOfDocumentAndEveryInvoiceMovementItsDocument)
{
    // Runs a count query with :C bound to the demo dealer's code and returns the single integer it
    // gives.
    const auto count = [this](const char *sql) {
        return db->open(QString::fromUtf8(sql), {{QStringLiteral("C"), QStringLiteral("120.01.001")}}).integer(0, 0);
    };
    // sales invoices with and without an electronic form, a purchase invoice, a delivery note with lines
    EXPECT_GT(count("SELECT COUNT(*) FROM TBLFATUIRS F WHERE F.CARI_KODU = :C AND F.FTIRSIP = '1'"
                    " AND EXISTS (SELECT 1 FROM TB_EBELGE E WHERE E.BELGE_NO = F.FATIRS_NO)"),
        0);
    EXPECT_GT(count("SELECT COUNT(*) FROM TBLFATUIRS F WHERE F.CARI_KODU = :C AND F.FTIRSIP = '1'"
                    " AND NOT EXISTS (SELECT 1 FROM TB_EBELGE E WHERE E.BELGE_NO = F.FATIRS_NO)"),
        0);
    EXPECT_GT(count("SELECT COUNT(*) FROM TBLFATUIRS WHERE CARI_KODU = :C AND FTIRSIP = '2' AND TIPI = 2"), 0);
    // Delivery notes of salesman PLS01 that have at least one line.
    EXPECT_GT(count("SELECT COUNT(*) FROM TBLFATUIRS F JOIN TBLSTHAR H ON H.FISNO = F.FATIRS_NO"
                    " AND H.STHAR_FTIRSIP = '3' WHERE F.CARI_KODU = :C AND F.FTIRSIP = '3' AND F.PLA_KODU = 'PLS01'"),
        0);
    // every sales movement of anyone's account has its document, and each document its lines
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblcahar H WHERE H.HAREKET_TURU = 'B' AND H.BORC > 0 AND NOT EXISTS"
                    " (SELECT 1 FROM TBLFATUIRS F WHERE F.FATIRS_NO = H.BELGE_NO AND F.CARI_KODU = H.CARI_KOD"
                    " AND F.TARIH = H.TARIH AND F.GENELTOPLAM = H.BORC)"),
        0);
    // Every header of an existing account needs a line under the same number, kind and branch,
    // with the account code in STHAR_ACIKLAMA, as line() stores it.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM TBLFATUIRS F JOIN tb_carisabit C ON C.CARI_KOD = F.CARI_KODU"
              " WHERE NOT EXISTS (SELECT 1 FROM TBLSTHAR H WHERE H.FISNO = F.FATIRS_NO"
              " AND H.STHAR_FTIRSIP = F.FTIRSIP AND H.STHAR_ACIKLAMA = F.CARI_KODU AND H.SUBE_KODU = F.SUBE_KODU)"),
        0);
}
