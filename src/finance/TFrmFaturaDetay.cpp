/*
 * A read-only invoice detail dialog. The constructor builds two tabs of read-only boxes, the
 * invoice lines grid and the buttons. FormShow loads the invoice through FaturaDetay::load from
 * FaturaNo, CariKodu, fTarih and the customer name already in cxDBTextEdit4, then fill copies the
 * loaded document into the boxes. Printing and the e-document button act on the loaded document,
 * while copying and Excel export act on the grid. InvoiceDetailWindow::showInvoice shows the
 * required order: set the keys and the name, call FormShow, then run the dialog modally.
 */
#include "finance/TFrmFaturaDetay.h"

#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "finance/TFrmFaturaDetayPrint.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/ModalDialogs.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {


// Every box is read-only. Number boxes are right-aligned so amounts line up at the right edge.
QLineEdit *field(QWidget *parent, const char *name, bool number = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    if (number)
        e->setAlignment(Qt::AlignRight);
    return e;
}

QString money(double v)
{
    return FormatFloat(kMoney, v);
}

// Labelled boxes in rows of `perRow` pairs.
void addPairs(QGridLayout *grid, QWidget *parent, const QList<std::pair<QString, QWidget *>> &pairs, int perRow)
{
    for (int i = 0; i < pairs.size(); ++i) {
        // With perRow 2, pair i goes to row i/2, with its label in grid column (i%2)*2 and its box
        // in the next column. For example, the fifth pair (i=4) lands on row 2, columns 0 and 1.
        // Only box columns stretch, so labels keep their natural width.
        const int row = i / perRow, col = (i % perRow) * 2;
        auto *label = new QLabel(pairs[i].first, parent);
        label->setBuddy(pairs[i].second);
        grid->addWidget(label, row, col);
        grid->addWidget(pairs[i].second, row, col + 1);
        grid->setColumnStretch(col + 1, 1);
    }
}

} // namespace

TFrmFaturaDetay::TFrmFaturaDetay(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FrmFaturaDetay"));
    setWindowTitle(QStringLiteral("Fatura Detay"));
    // Explicit flags give a title bar with close and maximise buttons only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(1180, 720);
    // the main window's colour
    if (QWidget *host = parentWidget()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, host->window()->palette().color(QPalette::Window));
        setPalette(pal);
    }

    auto *layout = new QVBoxLayout(this);
    pgcFatura = new QTabWidget(this);
    pgcFatura->setObjectName(QStringLiteral("pgcFatura"));
    layout->addWidget(pgcFatura, 1);

    // ---------------------------------------------------------------- header and lines
    auto *tabUst = new QWidget(pgcFatura);
    tabUst->setObjectName(QStringLiteral("tabUstBilgiler"));
    pgcFatura->addTab(tabUst, QStringLiteral("Üst Bilgiler / Kalem Bilgileri"));
    auto *ust = new QVBoxLayout(tabUst);
    auto *groups = new QHBoxLayout;
    ust->addLayout(groups);

    auto *grpSabit = new QGroupBox(QStringLiteral("Sabit Bilgiler"), tabUst);
    grpSabit->setObjectName(QStringLiteral("grpSabitBilgiler"));
    edtBelgeNo = field(grpSabit, "edtBelgeNo");
    edtTarih = field(grpSabit, "edtTarih");
    edtCariKodu = field(grpSabit, "edtCariKodu");
    // This box is an input as well as a display: the caller puts the customer name here before
    // FormShow, which passes its text to the load.
    cxDBTextEdit4 = field(grpSabit, "cxDBTextEdit4");
    edtTipi = field(grpSabit, "edtTipi");
    chkKdvDahil = new QCheckBox(QStringLiteral("KDV Dahil"), grpSabit);
    chkKdvDahil->setObjectName(QStringLiteral("chkKdvDahil"));
    // shown, never changed
    chkKdvDahil->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkKdvDahil->setFocusPolicy(Qt::NoFocus);
    edtKod1 = field(grpSabit, "edtKod1");
    edtKod2 = field(grpSabit, "edtKod2");
    edtAciklama = field(grpSabit, "edtAciklama");
    edtExpRefNo = field(grpSabit, "edtExpRefNo");
    edtKayitTarihi = field(grpSabit, "edtKayitTarihi");
    edtKosulKodu = field(grpSabit, "edtKosulKodu");
    auto *sabit = new QGridLayout(grpSabit);
    addPairs(sabit, grpSabit,
        {{QStringLiteral("Numara"), edtBelgeNo}, {QStringLiteral("Tarih"), edtTarih},
            {QStringLiteral("Cari Kod"), edtCariKodu}, {QStringLiteral("Tipi"), edtTipi},
            {QStringLiteral("Özel Kod1"), edtKod1}, {QStringLiteral("Özel Kod2"), edtKod2},
            {QStringLiteral("Exp.Ref.No"), edtExpRefNo}, {QStringLiteral("K Tarihi"), edtKayitTarihi},
            {QStringLiteral("Koşul Kodu"), edtKosulKodu}},
        2);
    // The nine pairs above fill rows 0 to 4 (two per row, with the last row half full), so next is
    // 5. The name and description rows span columns 1 to 3, under both pairs.
    const int next = sabit->rowCount();
    sabit->addWidget(new QLabel(QStringLiteral("Cari İsim"), grpSabit), next, 0);
    sabit->addWidget(cxDBTextEdit4, next, 1, 1, 3);
    sabit->addWidget(new QLabel(QStringLiteral("Açıklama"), grpSabit), next + 1, 0);
    sabit->addWidget(edtAciklama, next + 1, 1, 1, 3);
    // The check box sits in the box column of the second row after the wide fields.
    sabit->addWidget(chkKdvDahil, next + 2, 1);
    groups->addWidget(grpSabit, 3);

    auto *grpEk = new QGroupBox(QStringLiteral("Ek Bilgiler"), tabUst);
    grpEk->setObjectName(QStringLiteral("grpEkBilgiler"));
    edtKoliAdedi = field(grpEk, "edtKoliAdedi");
    edtKargo = field(grpEk, "edtKargo");
    edtBakiyeTakip = field(grpEk, "edtBakiyeTakip");
    edtIstenenSevk = field(grpEk, "edtIstenenSevk");
    auto *ek = new QGridLayout(grpEk);
    addPairs(ek, grpEk,
        {{QStringLiteral("Koli Adedi"), edtKoliAdedi}, {QStringLiteral("Kargo"), edtKargo},
            {QStringLiteral("Bakiye Takip"), edtBakiyeTakip}, {QStringLiteral("İstenen Sevk"), edtIstenenSevk}},
        1);
    // An empty stretch row below the four one-per-row pairs keeps them at the top of the group.
    ek->setRowStretch(ek->rowCount(), 1);
    groups->addWidget(grpEk, 2);

    grdFaturaDetayView = new DataGrid(tabUst);
    grdFaturaDetayView->setObjectName(QStringLiteral("grdFaturaDetayView"));
    // Each column name is the grid name plus its field, for example grdFaturaDetayViewSTOK_KODU.
    const auto col = [](const char *field, const QString &caption, int width, const QString &format = {}) {
        GridColumn c;
        c.field = QLatin1String(field);
        c.caption = caption;
        c.width = width;
        c.displayFormat = format;
        c.name = QStringLiteral("grdFaturaDetayView") + QLatin1String(field);
        return c;
    };
    grdFaturaDetayView->setColumns({col("STOK_KODU", QStringLiteral("Stok Kodu"), 115),
        col("STOK_ADI", QStringLiteral("Stok Adı"), 200), col("URETICI_KODU", QStringLiteral("Üretici Kodu"), 100),
        col("STHAR_GCMIK", QStringLiteral("Miktar"), 55), col("STHAR_BF", QStringLiteral("Brüt Fiyat"), 80, kMoney),
        col("STHAR_NF", QStringLiteral("Net Fiyat"), 80, kMoney), col("ISK1", QStringLiteral("1.İsk."), 70, kMoney),
        col("STHAR_SATISK2", QStringLiteral("2.İsk."), 55, kMoney),
        col("STRA_SATISK3", QStringLiteral("3.İsk."), 55, kMoney),
        col("STRA_SATISK4", QStringLiteral("İsk 4"), 55, kMoney),
        col("STRA_SATISK5", QStringLiteral("İsk 5"), 55, kMoney),
        col("STRA_SATISK6", QStringLiteral("İsk 6"), 55, kMoney),
        col("NETTUTAR", QStringLiteral("Net Tutar"), 90, kMoney)});
    // no sorting or moving of columns
    grdFaturaDetayView->view()->setSortingEnabled(false);
    grdFaturaDetayView->view()->horizontalHeader()->setSectionsMovable(false);
    // With ActionsContextMenu, the actions added to the grid become its right-click menu, in the
    // order they are added.
    grdFaturaDetayView->setContextMenuPolicy(Qt::ActionsContextMenu);
    mnKopyala = new QAction(QStringLiteral("Kopyala"), grdFaturaDetayView);
    mnKopyala->setObjectName(QStringLiteral("mnKopyala"));
    mnKopyala->setShortcut(QKeySequence::Copy);
    // The copy shortcut works only while focus is in the grid or its children, so Ctrl+C elsewhere
    // in the dialog is not taken over by it.
    mnKopyala->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mnExcel = new QAction(QStringLiteral("Excel'e Aktar"), grdFaturaDetayView);
    mnExcel->setObjectName(QStringLiteral("mnExcel"));
    grdFaturaDetayView->addAction(mnKopyala);
    grdFaturaDetayView->addAction(mnExcel);
    ust->addWidget(grdFaturaDetayView, 1);

    auto *strip = new QHBoxLayout;
    edtTopMik = field(tabUst, "edtTopMik", true);
    edtToplamTutar = field(tabUst, "edtToplamTutar", true);
    edtGenelToplam = field(tabUst, "edtGenelToplam", true);
    strip->addStretch(1);
    // The leading stretch pushes the strip to the right. Each total box is capped at 140 pixels
    // and preceded by its caption.
    for (const auto &[caption, box] :
        {std::pair {QStringLiteral("Top.Mik."), edtTopMik}, std::pair {QStringLiteral("Toplam Tutar"), edtToplamTutar},
            std::pair {QStringLiteral("Genel Toplam"), edtGenelToplam}}) {
        strip->addWidget(new QLabel(caption, tabUst));
        box->setMaximumWidth(140);
        strip->addWidget(box);
    }
    ust->addLayout(strip);

    // ---------------------------------------------------------------- totals
    auto *tabToplam = new QWidget(pgcFatura);
    tabToplam->setObjectName(QStringLiteral("tabToplamBilgiler"));
    pgcFatura->addTab(tabToplam, QStringLiteral("Toplam Bilgileri"));
    auto *toplam = new QHBoxLayout(tabToplam);

    auto *grpIskonto = new QGroupBox(QStringLiteral("İskonto ve Maliyet Toplamları"), tabToplam);
    grpIskonto->setObjectName(QStringLiteral("grpIskontoMaliyet"));
    auto *isk = new QGridLayout(grpIskonto);
    numBrutToplam = field(grpIskonto, "numBrutToplam", true);
    numSatirIskonto = field(grpIskonto, "numSatirIskonto", true);
    int row = 0;
    isk->addWidget(new QLabel(QStringLiteral("Brüt Toplam"), grpIskonto), row, 0);
    isk->addWidget(numBrutToplam, row++, 1);
    isk->addWidget(new QLabel(QStringLiteral("Satır İskonto"), grpIskonto), row, 0);
    isk->addWidget(numSatirIskonto, row++, 1);
    // There are three general discount rows. Each has the amount box in column 1, a "%" label in
    // column 2 and the rate box, capped at 70 pixels, in column 3. The names run numGenIsk1T,
    // numGenIsk1O up to numGenIsk3O.
    for (int i = 0; i < 3; ++i) {
        // The temporary latin-1 bytes live until the end of the full expression, which is long
        // enough for field to copy them into the object name.
        numGenIskT[i] = field(grpIskonto, QStringLiteral("numGenIsk%1T").arg(i + 1).toLatin1().constData(), true);
        numGenIskO[i] = field(grpIskonto, QStringLiteral("numGenIsk%1O").arg(i + 1).toLatin1().constData(), true);
        numGenIskO[i]->setMaximumWidth(70);
        isk->addWidget(new QLabel(QStringLiteral("Genel İsk %1").arg(i + 1), grpIskonto), row, 0);
        isk->addWidget(numGenIskT[i], row, 1);
        isk->addWidget(new QLabel(QStringLiteral("%"), grpIskonto), row, 2);
        isk->addWidget(numGenIskO[i], row++, 3);
    }
    numAltMaliyet1 = field(grpIskonto, "numAltMaliyet1", true);
    numAltMaliyet2 = field(grpIskonto, "numAltMaliyet2", true);
    numVadeGun = field(grpIskonto, "numVadeGun", true);
    edtVadeTarih = field(grpIskonto, "edtVadeTarih");
    for (const auto &[caption, box] : {std::pair {QStringLiteral("Alt Maliyet 1"), numAltMaliyet1},
             std::pair {QStringLiteral("Alt Maliyet 2"), numAltMaliyet2},
             std::pair {QStringLiteral("Vade Gün"), numVadeGun},
             std::pair {QStringLiteral("Vade Tarih"), edtVadeTarih}}) {
        isk->addWidget(new QLabel(caption, grpIskonto), row, 0);
        isk->addWidget(box, row++, 1);
    }
    // Rows are counted by hand here: 2 + 3 + 4 rows bring row to 9, so the stretch goes directly
    // below the last row.
    isk->setRowStretch(row, 1);
    toplam->addWidget(grpIskonto, 1);

    auto *grpKdv = new QGroupBox(QStringLiteral("KDV'ler Toplamı ve Genel Toplam"), tabToplam);
    grpKdv->setObjectName(QStringLiteral("grpKdvGenelToplam"));
    auto *kdv = new QGridLayout(grpKdv);
    numAraToplam = field(grpKdv, "numAraToplam", true);
    numToplamKdv = field(grpKdv, "numToplamKdv", true);
    numGenelToplamKdv = field(grpKdv, "numGenelToplamKdv", true);
    addPairs(kdv, grpKdv,
        {{QStringLiteral("Ara Toplam"), numAraToplam}, {QStringLiteral("Toplam KDV"), numToplamKdv},
            {QStringLiteral("Genel Toplam"), numGenelToplamKdv}},
        1);
    kdv->setRowStretch(kdv->rowCount(), 1);
    toplam->addWidget(grpKdv, 1);

    // ---------------------------------------------------------------- buttons
    auto *buttons = new QHBoxLayout;
    btnEBelge = new QPushButton(QStringLiteral("E-Belge Getir"), this);
    btnEBelge->setObjectName(QStringLiteral("btnEBelge"));
    // The button starts hidden; fill shows it only when the loaded document has an e-document.
    btnEBelge->setVisible(false);
    btnBasim = new QPushButton(QStringLiteral("Basım Yap"), this);
    btnBasim->setObjectName(QStringLiteral("btnBasim"));
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    // None of the buttons becomes an automatic default that Enter would press.
    for (QPushButton *b : {btnEBelge, btnBasim, btnTamam})
        b->setAutoDefault(false);
    buttons->addWidget(btnEBelge);
    buttons->addStretch(1);
    buttons->addWidget(btnBasim);
    buttons->addWidget(btnTamam);
    layout->addLayout(buttons);

    // Tamam only accepts, since the dialog edits nothing.
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnBasim, &QPushButton::clicked, this, [this] { btnBasimClick(); });
    connect(btnEBelge, &QPushButton::clicked, this, [this] { btnEBelgeClick(); });
    connect(mnKopyala, &QAction::triggered, this, [this] { mnKopyalaClick(); });
    connect(mnExcel, &QAction::triggered, this, [this] { mnExcelClick(); });
}

void TFrmFaturaDetay::FormShow()
{
    {
        // The wait cursor covers only the load and is gone before fill runs and focus moves.
        WaitCursor wait;
        // FaturaNo, CariKodu and fTarih must be set before this call, and the name is taken from
        // the box the caller filled.
        m_doc = FaturaDetay::load(m_db, {FaturaNo, CariKodu, fTarih, cxDBTextEdit4->text()});
    }
    fill();
    grdFaturaDetayView->view()->setFocus();
}

void TFrmFaturaDetay::fill()
{
    const FaturaDetay::Document &d = m_doc;
    // When nothing was found, every box keeps its empty text and the e-document button stays
    // hidden.
    if (!d.found())
        return;
    // Header dates are shown as day.month.year; the record date alone also shows hours and
    // minutes.
    const auto date = [&d](const char16_t *f) { return d.date(f).toString(QStringLiteral("dd.MM.yyyy")); };
    edtBelgeNo->setText(d.text(u"FATIRS_NO"));
    edtTarih->setText(date(u"TARIH"));
    edtCariKodu->setText(d.text(u"CARI_KODU"));
    edtTipi->setText(FaturaDetay::tipiText(int(d.number(u"TIPI"))));
    // The box is checked only when KDV_DAHILMI is "E" after trimming, so padded values still count
    // and any other value leaves it clear.
    chkKdvDahil->setChecked(d.text(u"KDV_DAHILMI").trimmed() == u"E");
    edtKod1->setText(d.text(u"KOD1"));
    edtKod2->setText(d.text(u"KOD2"));
    edtAciklama->setText(d.text(u"ACIKLAMA"));
    edtKayitTarihi->setText(d.date(u"KAYITTARIHI").toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    edtKosulKodu->setText(d.text(u"KOSULKODU"));

    // The four additional-information boxes come from the extra fields ACIK1 to ACIK4, in that
    // order.
    edtKoliAdedi->setText(d.extraText(u"ACIK1"));
    edtKargo->setText(d.extraText(u"ACIK2"));
    edtBakiyeTakip->setText(d.extraText(u"ACIK3"));
    edtIstenenSevk->setText(d.extraText(u"ACIK4"));

    grdFaturaDetayView->setRecordSet(d.lines);
    // the strip shows the fields' own texts
    edtTopMik->setText(FloatToStr(d.number(u"FATKALEM_ADEDI")));
    // FloatToStr is used here, while the totals tab uses kMoney, so the same BRUTTUTAR and
    // GENELTOPLAM can be written differently on the two tabs.
    edtToplamTutar->setText(FloatToStr(d.number(u"BRUTTUTAR")));
    edtGenelToplam->setText(FloatToStr(d.number(u"GENELTOPLAM")));

    numBrutToplam->setText(money(d.number(u"BRUTTUTAR")));
    numSatirIskonto->setText(money(d.number(u"SAT_ISKT")));
    for (int i = 0; i < 3; ++i) {
        // Field names are built per index, so i = 0 reads GEN_ISK1T and GEN_ISK1O, and both the
        // amount and the rate use the money format.
        numGenIskT[i]->setText(money(d.number(QStringLiteral("GEN_ISK%1T").arg(i + 1))));
        numGenIskO[i]->setText(money(d.number(QStringLiteral("GEN_ISK%1O").arg(i + 1))));
    }
    numAltMaliyet1->setText(money(d.number(u"FAT_ALTM1")));
    numAltMaliyet2->setText(money(d.number(u"FAT_ALTM2")));
    numVadeGun->setText(FormatFloat(QStringLiteral(",0"), d.number(u"ODEMEGUNU")));
    edtVadeTarih->setText(date(u"ODEMETARIHI"));
    // The subtotal comes from araToplam on the document, not from a single stored field.
    numAraToplam->setText(money(d.araToplam()));
    numToplamKdv->setText(money(d.number(u"KDV")));
    numGenelToplamKdv->setText(money(d.number(u"GENELTOPLAM")));

    btnEBelge->setVisible(d.hasEBelge());
}

void TFrmFaturaDetay::btnBasimClick()
{
    // Printing needs a loaded document, and the report is built from that document, not from the
    // boxes.
    if (!m_doc.found())
        return;
    InvoiceReport::preview(InvoiceReport::build(m_doc));
}

void TFrmFaturaDetay::btnEBelgeClick()
{
    if (!m_doc.found())
        return;
    // Only a document whose FTIRSIP is "1" after trimming can fetch an e-document. Any other value
    // returns silently.
    const QString kind = m_doc.text(u"FTIRSIP").trimmed();
    if (kind != u"1")
        return;
    // The document number is taken from the box fill wrote, together with the e-document address
    // and customer ID from the properties. An empty result means the document has no e-document
    // information.
    const QUrl url = FaturaDetay::eBelgeAddress(
        m_db, kind, edtBelgeNo->text(), Properties().EBelgeAdres, Properties().MusteriID);
    if (url.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Belgenin e-belge bilgisi bulunamadı."), MessageKind::Attention);
        return;
    }
    prompter().openUrl(url);
}

void TFrmFaturaDetay::mnKopyalaClick()
{
    // Copies only the grid's focused cell.
    grdFaturaDetayView->copyFocusedCell();
}

void TFrmFaturaDetay::mnExcelClick()
{
    // Exports the lines grid as displayed, through the shared export helper.
    ExportViewToExcel(*grdFaturaDetayView);
}

void InvoiceDetailWindow::showInvoice(QWidget *parent, const InvoiceRef &invoice)
{
    // The dialog lives on the stack and uses the caller's database. FormShow loads and fills
    // before runModal, so the data is in place when the dialog appears.
    TFrmFaturaDetay frm(m_db(), parent);
    frm.FaturaNo = invoice.belgeNo;
    frm.CariKodu = invoice.cariKodu;
    frm.fTarih = invoice.tarih;
    // The name must be set before FormShow, because FormShow passes this box's text to the load.
    frm.cxDBTextEdit4->setText(invoice.cariIsim);
    frm.FormShow();
    runModal(frm);
}
