#include "BasketFixture.h"

#include "core/TProperties.h"
#include "core/TProgramUser.h"
#include "core/Session.h"
#include "basket/QuickOrder.h"
#include "basket/QuickOrderDialog.h"
#include "core/Cp1254.h"
#include "server/schema/SearchIndex.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <xlsxwriter.h>

// Quick order on the demo server: codes found by stock, manufacturer and OEM
// code the quick search's way, the rules of adding one item applied in the
// preview, and the basket written all or nothing.
class QuickOrderTest : public BasketTest
{
protected:
    void SetUp() override
    {
        BasketTest::SetUp();
        for (int i = 0; i < 8; ++i)
            p[i] = product(i);
        // p0: plain; p1: minimum 5; p2: box of 12; p3: warning; p4: list price 0;
        // p5 out of stock with p6 an equivalent in stock; p7: manufacturer and OEM code
        setProduct(p[0], 1, 1);
        setProduct(p[1], 5, 1);
        setProduct(p[2], 1, 12);
        setProduct(p[3], 1, 1, 0, QStringLiteral("Ürün değişti, emin misiniz?"));
        setProduct(p[4], 1, 1, 0, {}, 0.0);
        setProduct(p[5], 1, 1);
        setProduct(p[6], 1, 1);
        setProduct(p[7], 1, 1);
        db->execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE = 0, MALKABUL_MIKTAR = 0, YOLDAKI_MIKTAR = 0"
                                   " WHERE STOK_KODU = :S"),
            {{QStringLiteral("S"), p[5]}});
        db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET TEMIN_TIPI = 'S', MUADILID = 0 WHERE STOK_KODU = :S"),
            {{QStringLiteral("S"), p[5]}});
        db->execute(QStringLiteral("UPDATE TB_STOKDEPO SET BAKIYE = 500, ASGARI_MIKTAR = 0 WHERE STOK_KODU = :S"),
            {{QStringLiteral("S"), p[6]}});
        db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET MUADILID = 987654 WHERE STOK_KODU IN (:A, :B)"),
            {{QStringLiteral("A"), p[5]}, {QStringLiteral("B"), p[6]}});
        db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET URETICI_KODU = 'ÜRT-ç 77' WHERE STOK_KODU = :S"),
            {{QStringLiteral("S"), p[7]}});
        db->execute(QStringLiteral("INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO) VALUES (:S, 'OEM.55-İ1')"),
            {{QStringLiteral("S"), p[7]}});
        SearchIndex::update(db->handle(), p[7]);
    }

    QList<QuickOrderRow> preview(const QString &text, bool boxes = true)
    {
        list = ParseQuickOrder(text);
        return QuickOrder(*db, ProgramUser()).preview(list, boxes);
    }

    QString p[8];
    QuickOrderList list;
};

TEST_F(QuickOrderTest, PreviewFindsCodesAndAppliesTheRules)
{
    const QString text = QStringLiteral("Kod;Adet\n") + p[0].toLower() + QStringLiteral(";2\n") + p[1]
        + QStringLiteral(" 7\n") + p[2] + QStringLiteral("\t7\n") + p[3] + QStringLiteral(";1\n") + p[4]
        + QStringLiteral(";1\n") + p[5] + QStringLiteral(";3\n") + QStringLiteral("urt c77;4\n")
        + QStringLiteral("oem 55 i1;1\n") + QStringLiteral("YOK-BÖYLE-KOD;1\n") + p[0] + QStringLiteral(";1\n");
    const QList<QuickOrderRow> rows = preview(text);
    ASSERT_EQ(rows.size(), 9); // the last line merged into the first item

    struct Expect
    {
        QString chosen;
        double quantity;
        bool accepted;
        bool refused;
        bool changed;
    };
    const Expect expect[] = {
        {p[0], 3, true, false, true}, // merged: 2 + 1
        {p[1], 10, true, false, true}, // minimum 5
        {p[2], 12, true, false, true}, // box of 12
        {p[3], 1, false, false, false}, // warning waits for a tick
        {p[4], 1, false, true, false}, // list price 0
        {p[5], 3, true, false, false}, // out of stock, equivalent offered
        {p[7], 4, true, false, false}, // manufacturer code
        {p[7], 1, true, false, false}, // OEM number
        {QString(), 1, false, true, false}, // unknown
    };
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const QuickOrderRow &r = rows[i];
        EXPECT_EQ(r.chosen, expect[i].chosen);
        EXPECT_DOUBLE_EQ(r.quantity, expect[i].quantity);
        EXPECT_EQ(r.accepted, expect[i].accepted);
        EXPECT_EQ(!r.refusal.isEmpty(), expect[i].refused) << r.refusal.toStdString();
        EXPECT_EQ(!r.change.isEmpty(), expect[i].changed) << r.change.toStdString();
    }
    EXPECT_EQ(rows[6].matches.first().eslesme, QStringLiteral("URETICI"));
    EXPECT_EQ(rows[7].matches.first().eslesme, QStringLiteral("OEM"));
    EXPECT_EQ(rows[8].refusal, QStringLiteral("bulunamadı"));
    ASSERT_EQ(rows[5].equivalents.size(), 1);
    EXPECT_EQ(rows[5].equivalents.first().stokKodu, p[6]);
    EXPECT_TRUE(rows[2].change.contains(u"koli"));

    // Without box completion the quantity stays.
    EXPECT_DOUBLE_EQ(preview(p[2] + QStringLiteral(";7"), false).first().quantity, 7);
}

TEST_F(QuickOrderTest, AddsAcceptedRowsInOneTransaction)
{
    addLine(p[0], 9); // already in the basket: updated, as adding one item does
    QList<QuickOrderRow> rows = preview(p[0] + QStringLiteral(";2\n") + p[1] + QStringLiteral(";5\n") + p[5]
        + QStringLiteral(";1\nNEREDE;1\n") + p[4] + QStringLiteral(";1"));
    EXPECT_TRUE(rows[0].notice.contains(u"Sepette 9"));
    // The equivalent replaces the product out of stock.
    rows[2].chosen = rows[2].equivalents.first().stokKodu;
    QuickOrder::applyRules(rows[2], true);

    // A failure on the last line leaves the basket as it was.
    db->execute(QStringLiteral("CREATE TEMP TRIGGER t BEFORE INSERT ON tb_sepet WHEN NEW.stok_kodu = '%1'"
                               " BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                    .arg(p[6]));
    EXPECT_THROW(QuickOrder(*db, ProgramUser()).addToBasket(rows), DbError);
    EXPECT_EQ(basketRows(), 1);
    EXPECT_DOUBLE_EQ(line(p[0]).asFloat(u"miktar"), 9);

    db->execute(QStringLiteral("DROP TRIGGER t"));
    EXPECT_EQ(QuickOrder(*db, ProgramUser()).addToBasket(rows), 3);
    EXPECT_EQ(basketRows(), 3);
    EXPECT_DOUBLE_EQ(line(p[0]).asFloat(u"miktar"), 2);
    EXPECT_DOUBLE_EQ(line(p[1]).asFloat(u"miktar"), 5);
    EXPECT_DOUBLE_EQ(line(p[6]).asFloat(u"miktar"), 1);
    EXPECT_TRUE(line(p[5]).isEmpty());

    // What was not added goes back out with its line and reason.
    const QString refused = QuickOrder::refusedText(rows, list.problems);
    EXPECT_TRUE(refused.contains(QStringLiteral("NEREDE\t1\t# 4. satır: bulunamadı"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("# 5. satır: Fiyatı Sıfır")));
}

// Refused lines go back exactly as typed, also when they hold "%1"-like
// text; a quantity beyond any number is refused before any rounding.
TEST_F(QuickOrderTest, RefusedLinesComeBackAsTypedAndHugeQuantitiesAreRefused)
{
    const QList<QuickOrderRow> rows = preview(QStringLiteral("KOD%1-%2;1\n") + p[1]
        + QStringLiteral(";123456789012345678901234\nA%3B%4;2"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].refusal.startsWith(u"Miktar en fazla")) << rows[1].refusal.toStdString();
    const QString refused = QuickOrder::refusedText(rows, list.problems);
    EXPECT_TRUE(refused.contains(QStringLiteral("KOD%1-%2\t1\t# 1. satır: bulunamadı"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("A%3B%4\t2\t# 3. satır: bulunamadı"))) << refused.toStdString();
}

// The window as a dealer uses it: twenty pasted lines with mixed separators,
// a duplicate, an unknown code and a product out of stock; then the same list
// from a CSV and an XLSX file.
class QuickOrderDialogTest : public QuickOrderTest
{
protected:
    void SetUp() override
    {
        QuickOrderTest::SetUp();
        for (int i = 8; i < 17; ++i)
            setProduct(product(i), 1, 1);
    }
    // Twenty lines: p0..p7 and fillers, mixed separators, a header, a
    // duplicate (line 21 of p0), an unknown code, a zero quantity.
    QString pasted()
    {
        QStringList lines {QStringLiteral("Stok Kodu\tMiktar")};
        const char *seps[] = {"\t", ";", ",", " ", ", "};
        for (int i = 0; i < 8; ++i)
            lines << p[i] + QString::fromLatin1(seps[i % 5]) + QString::number(i + 1);
        for (int i = 8; i < 17; ++i)
            lines << product(i) + QStringLiteral(";1");
        lines << QStringLiteral("BÖYLE-BİR-KOD-YOK;2") << p[0] + QStringLiteral(";0") << p[0] + QStringLiteral("\t4");
        return lines.join(u'\n');
    }
    struct Seen
    {
        int rows = 0;
        QStringList cells; // line, chosen code, quantity, accepted of every row
    };
    Seen seen(QuickOrderDialog &dlg)
    {
        Seen s;
        s.rows = dlg.grdOnizleme->rowCount();
        for (const QuickOrderRow &r : dlg.rows())
            s.cells << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(r.item.line)
                           .arg(r.chosen)
                           .arg(r.quantity)
                           .arg(r.accepted)
                           .arg(r.refusal);
        return s;
    }
};

// The distributor's lock message and a product's warning are shown as typed.
TEST_F(QuickOrderDialogTest, ServerTextsAreShownAsPlainText)
{
    const QString html = QStringLiteral("<img width=3000 height=2000 src=x>Faturanız kilitli");
    Properties().FaturaKilit = true;
    Properties().FaturaMesaj = html;
    ProgramUser().Durumu = QStringLiteral("B");
    db->execute(QStringLiteral("UPDATE TB_STOKSABIT SET UYARI = :U WHERE STOK_KODU = :S"),
        {{QStringLiteral("U"), html}, {QStringLiteral("S"), p[3]}});
    QuickOrderDialog dlg(*db);
    auto *warn = dlg.findChild<QLabel *>(QStringLiteral("lblKilit"));
    ASSERT_TRUE(warn);
    EXPECT_EQ(warn->textFormat(), Qt::PlainText);
    EXPECT_LT(dlg.sizeHint().width(), 1500);
    dlg.edtListe->setPlainText(p[3] + QStringLiteral(";1"));
    dlg.btnOnizle->click();
    const QString tip = dlg.grdOnizleme->item(0, dlg.grdOnizleme->columnCount() - 1)->toolTip();
    QTextDocument shown;
    shown.setHtml(tip);
    EXPECT_TRUE(shown.toPlainText().contains(html)) << tip.toStdString();
}

TEST_F(QuickOrderDialogTest, PastePreviewAddAndGiveBackTheRefusedLines)
{
    QuickOrderDialog dlg(*db);
    dlg.edtListe->setPlainText(pasted());
    dlg.btnOnizle->click();
    // 18 items (p0 merged) and the line with quantity 0
    ASSERT_EQ(dlg.rows().size(), 18);
    EXPECT_EQ(dlg.grdOnizleme->rowCount(), 19);
    const QuickOrderRow &first = dlg.rows().first();
    EXPECT_DOUBLE_EQ(first.quantity, 5); // 1 + 4 from line 21
    EXPECT_TRUE(first.change.contains(QStringLiteral("21. satır")));
    EXPECT_EQ(dlg.rows()[17].refusal, QStringLiteral("bulunamadı"));
    // p5 is out of stock: its equivalent is offered in the product box.
    const QuickOrderRow &outOfStock = dlg.rows()[5];
    ASSERT_EQ(outOfStock.equivalents.size(), 1);
    ASSERT_EQ(dlg.grdOnizleme->horizontalHeaderItem(3)->text(), QStringLiteral("Ürün"));
    auto *box = qobject_cast<QComboBox *>(dlg.grdOnizleme->cellWidget(5, 3));
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findData(p[6]));
    emit box->activated(box->currentIndex());
    EXPECT_EQ(dlg.rows()[5].chosen, p[6]);
    QApplication::processEvents();
    EXPECT_EQ(dlg.rows()[5].chosen, p[6]);
    // p6 was on its own line too: the two add up.
    EXPECT_TRUE(dlg.rows()[6].notice.contains(QStringLiteral("Aynı ürün 7. satırda")));
    EXPECT_TRUE(dlg.lblOzet->text().contains(QStringLiteral("Eklenecek: 15"))) << dlg.lblOzet->text().toStdString();

    ASSERT_TRUE(dlg.btnSepeteEkle->isEnabled());
    dlg.btnSepeteEkle->click();
    EXPECT_EQ(dlg.added(), 14);
    EXPECT_EQ(basketRows(), 14);
    EXPECT_DOUBLE_EQ(line(p[0]).asFloat(u"miktar"), 5);
    EXPECT_DOUBLE_EQ(line(p[6]).asFloat(u"miktar"), 13);
    EXPECT_TRUE(line(p[5]).isEmpty());
    EXPECT_TRUE(line(p[3]).isEmpty()); // its warning was not ticked
    // The refused lines stay in the box with their numbers and reasons.
    const QString left = dlg.edtListe->toPlainText();
    for (const char *part : {"# 5. satır", "# 6. satır: Fiyatı Sıfır", "# 19. satır: bulunamadı", "# 20. satır"})
        EXPECT_TRUE(left.contains(QString::fromUtf8(part))) << part << "\n" << left.toStdString();
    EXPECT_FALSE(dlg.btnSepeteEkle->isEnabled());
}

TEST_F(QuickOrderDialogTest, CsvAndXlsxGiveTheSamePreviewAsPasting)
{
    QuickOrderDialog pasteDlg(*db);
    pasteDlg.edtListe->setPlainText(pasted());
    pasteDlg.fillPreview();
    const Seen expected = seen(pasteDlg);
    ASSERT_EQ(expected.rows, 19);

    // CSV as a Turkish spreadsheet saves it: semicolons, Windows-1254.
    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToCp1254(pasted().replace(u'\t', u';').replace(u',', u';').replace(u'\n', QStringLiteral("\r\n"))));
    }
    // XLSX: codes in column A, quantities as numbers in column C, B empty.
    const QString xlsx = dir.filePath(QStringLiteral("liste.xlsx"));
    {
        lxw_workbook *wb = workbook_new(xlsx.toLocal8Bit().constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sipariş");
        workbook_add_worksheet(wb, "Diğer");
        const QStringList lines = pasted().split(u'\n');
        for (int r = 0; r < lines.size(); ++r) {
            static const QRegularExpression sep(QStringLiteral("[\\t;, ]+(?=[^\\t;, ]*$)"));
            const QStringList cells = lines[r].split(sep);
            worksheet_write_string(ws, lxw_row_t(r), 0, cells.first().toUtf8().constData(), nullptr);
            bool ok = false;
            const double q = cells.last().toDouble(&ok);
            if (ok)
                worksheet_write_number(ws, lxw_row_t(r), 2, q, nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r), 2, cells.last().toUtf8().constData(), nullptr);
        }
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    for (const QString &file : {csv, xlsx}) {
        SCOPED_TRACE(file.toStdString());
        QuickOrderDialog dlg(*db);
        dlg.chooseFile = [file] { return file; };
        dlg.btnDosya->click();
        const Seen got = seen(dlg);
        EXPECT_EQ(got.rows, expected.rows);
        EXPECT_EQ(got.cells, expected.cells);
    }

    // A binary file given as CSV: a message, nothing read, the window usable.
    const QString bin = dir.filePath(QStringLiteral("resim.csv"));
    {
        QFile f(bin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16));
    }
    QuickOrderDialog dlg(*db);
    dlg.edtListe->setPlainText(QStringLiteral("eski metin"));
    EXPECT_FALSE(dlg.importFile(bin));
    EXPECT_EQ(dlg.edtListe->toPlainText(), QStringLiteral("eski metin"));
    EXPECT_FALSE(prompter->messages().isEmpty());
}
