/*
 * Turns selected open order lines into a delivery note. The constructor adds the shared order and
 * customer boxes, the list columns and a bottom bar with the note number, series, date, print box
 * and "İrsaliye Oluştur". btnStokGetirClick loads the lines by order number or by customer, and
 * refreshes the customer row m_cari and the extra fields m_ek. btnIrsaliyeClick checks the input,
 * passes list, selection, m_cari, m_ek and the boxes to OpenOrderLines::irsaliyeOlustur, then
 * resets the form and prints on request. updateTotal keeps the amount label in step with the
 * selection.
 */
#include "ordertools/TfrmSiparisBirlestirme.h"

#include "core/BayiError.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "erp/EmbeddedErp.h"
#include "erp/ErpSession.h"
#include "ordertools/ControlSheet.h"
#include "ordertools/OpenOrderLines.h"
#include "ordertools/OrderToolsSql.h"
#include "widgets/DataGrid.h"
#include "widgets/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// the list's columns
GridColumn col(const char *field, const QString &caption, int width, const QString &format = {}, bool visible = true)
{
    return OrderLinesWindow::lineColumn(field, caption, width, format, visible);
}
} // namespace

TfrmSiparisBirlestirme::TfrmSiparisBirlestirme(Db &db, QWidget *parent)
    : OrderLinesWindow(db, QStringLiteral("Sipariş Birleştirme"), parent)
{
    setObjectName(QStringLiteral("TfrmSiparisBirlestirme"));
    addOrderCustomerBoxes();

    // Two decimals for prices, with the second section used for negative values.
    const QString price = QStringLiteral(",0.00;-,0.00");
    grdStokView->setColumns({col("STHAR_TARIH", QStringLiteral("Belge Tarihi"), 80, QStringLiteral("date")),
        col("FISNO", QStringLiteral("Belge No"), 130), col("STRA_SIPKONT", QStringLiteral("KN"), 30),
        col("STHAR_TESTAR", QStringLiteral("Teslim Tarihi"), 80, QStringLiteral("date")),
        col("STOK_KODU", QStringLiteral("Stok Kodu"), 110), col("STOK_ADI", QStringLiteral("Stok Adı"), 200),
        col("STHAR_GCMIK", QStringLiteral("Miktar"), 55), col("TESLIMMIK", QStringLiteral("Teslim Miktar"), 55),
        col("KALANMIK", QStringLiteral("Kalan Miktar"), 55), col("BAKIYE", QStringLiteral("Stok Bakiye"), 55),
        col("KESILECEKMIK", QStringLiteral("Kesilecek Miktar"), 60),
        col("STHAR_BF", QStringLiteral("Brüt Fiyat"), 80, price), col("INCKEYNO", QStringLiteral("Sıra"), 50),
        col("STHAR_CARIKOD", QStringLiteral("Tes.Cari Kodu"), 90), col("KOSULKODU", QStringLiteral("Koşul Kodu"), 60),
        col("ACIKLAMA", QStringLiteral("Açıklama"), 70), col("STHAR_SATISK1", QStringLiteral("İsk 1"), 45),
        col("STHAR_SATISK2", QStringLiteral("İsk 2"), 45), col("STRA_SATISK3", QStringLiteral("İsk 3"), 45),
        col("STRA_SATISK4", QStringLiteral("İsk 4"), 45), col("STRA_SATISK5", QStringLiteral("İsk 5"), 45),
        col("STRA_SATISK6", QStringLiteral("İsk 6"), 45),
        col("STHAR_NF", QStringLiteral("Net Fiyat"), 80, price, false),
        col("DEPO_KODU", QStringLiteral("Depo Kodu"), 50, {}, false), col("INC_KEY_NO", QString(), 50, {}, false),
        col("NETTUTAR", QString(), 80, price, false), col("EKALAN1", QStringLiteral("Ek Alan1"), 90),
        col("VADE_TARIHI", QStringLiteral("Vade Tarih"), 80, QStringLiteral("date")),
        col("STHAR_ODEGUN", QStringLiteral("Vade Gün"), 50)});
    // Each change of selection recomputes the amount of the selected lines.
    connect(
        grdStokView->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateTotal(); });

    auto *bottom = new QHBoxLayout;
    lblSonuc = new QLabel(this);
    lblSonuc->setObjectName(QStringLiteral("lblSonuc"));
    bottom->addWidget(lblSonuc);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("İrsaliye No"), this));
    edtIrsaliyeNo = new QLineEdit(this);
    edtIrsaliyeNo->setObjectName(QStringLiteral("edtIrsaliyeNo"));
    // Fifteen characters at most; btnIrsaliyeClick accepts the number only when it is empty or
    // exactly 15 long.
    edtIrsaliyeNo->setMaxLength(15);
    edtIrsaliyeNo->setFixedWidth(150);
    bottom->addWidget(edtIrsaliyeNo);
    edtSeriNo = new QLineEdit(this);
    edtSeriNo->setObjectName(QStringLiteral("edtSeriNo"));
    // One character of series, filled from the settings in TProperties below.
    edtSeriNo->setMaxLength(1);
    edtSeriNo->setFixedWidth(30);
    edtSeriNo->setToolTip(QStringLiteral("Seri"));
    bottom->addWidget(edtSeriNo);
    bottom->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    dtIrsTarih = new QDateEdit(this);
    dtIrsTarih->setObjectName(QStringLiteral("dtIrsTarih"));
    dtIrsTarih->setCalendarPopup(true);
    dtIrsTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    bottom->addWidget(dtIrsTarih);
    chkBasim = new QCheckBox(QStringLiteral("Basım"), this);
    chkBasim->setObjectName(QStringLiteral("chkBasim"));
    bottom->addWidget(chkBasim);
    btnIrsaliye = new QPushButton(QStringLiteral("İrsaliye Oluştur"), this);
    btnIrsaliye->setObjectName(QStringLiteral("btnIrsaliye"));
    // Not auto-default, so Enter does not press it while focus moves through the dialog.
    btnIrsaliye->setAutoDefault(false);
    bottom->addWidget(btnIrsaliye);
    // The bar goes below the list in the window's vertical layout.
    qobject_cast<QVBoxLayout *>(layout())->addLayout(bottom);
    connect(btnIrsaliye, &QPushButton::clicked, this, [this] { btnIrsaliyeClick(); });

    const TProperties &p = Properties();
    dtIrsTarih->setDate(QDate::currentDate());
    chkBasim->setChecked(p.IsPrintCheck);
    edtSeriNo->setText(p.SeriNo);
    updateTotal();
    // Called last so that the bottom bar controls, built above, also pass focus on with Enter.
    watchControls();
}

bool TfrmSiparisBirlestirme::edtBelgeNoExit()
{
    // An unknown order number returns false, which puts the focus back on the box.
    const RecordSet rs = m_db.open(SqlSiparisNoKontrol, {{QStringLiteral("BELGENO"), edtBelgeNo->text().trimmed()}});
    if (rs.isEmpty())
        return false;
    // The first column of the first row found becomes the customer code, and the focus moves on to
    // that box.
    edtCariKodu->setText(rs.text(0, 0));
    edtCariKodu->setFocus();
    return true;
}

bool TfrmSiparisBirlestirme::edtCariKoduExit()
{
    // m_cari is replaced on each check and is empty when the code is not found, which also puts
    // the focus back.
    m_cari = m_db.open(SqlBirlestirmeCariSatir, {{QStringLiteral("CARI_KOD"), edtCariKodu->text().trimmed()}});
    return !m_cari.isEmpty();
}

void TfrmSiparisBirlestirme::prefill(const QString &cariKodu, bool bakiyeIslem)
{
    edtCariKodu->setText(cariKodu);
    chkSiparisBakiyeIslem->setChecked(bakiyeIslem);
    // The result of the check is ignored, so the lines are loaded by customer even when the code
    // is not found.
    edtCariKoduExit();
    btnStokGetirClick();
}

void TfrmSiparisBirlestirme::btnStokGetirClick()
{
    WaitCursor wait;
    const QString belgeNo = edtBelgeNo->text().trimmed();
    const QString cari = edtCariKodu->text().trimmed();
    RecordSet rs;
    // An order number takes precedence over the customer code; both statements use the branch from
    // the combo.
    if (!belgeNo.isEmpty()) {
        rs = m_db.open(
            SqlBirlestirmeSiparis, {{QStringLiteral("SUBE_KODU"), subeKodu()}, {QStringLiteral("FISNO"), belgeNo}});
    } else if (cari.isEmpty()) {
        edtCariKodu->setFocus();
        return;
    } else {
        // The same code is bound twice, as CKOD1 and CKOD2; the ticked box picks the
        // balance-operations statement.
        rs = m_db.open(chkSiparisBakiyeIslem->isChecked() ? SqlBirlestirmeBakiyeIslem : SqlBirlestirmeCari,
            {{QStringLiteral("CKOD1"), cari}, {QStringLiteral("CKOD2"), cari},
                {QStringLiteral("SUBE_KODU"), subeKodu()}});
    }
    // m_cari is refreshed whenever a code is in the box, also when the lines came by order number.
    if (!cari.isEmpty())
        edtCariKoduExit();
    // Cleared first, so an empty result leaves no extra fields from an earlier load; when rows
    // exist they come from the FATIRS_NO and CARI_KODU of the first row.
    m_ek = RecordSet();
    if (!rs.isEmpty())
        m_ek = m_db.open(SqlSiparisEkAlanlar,
            {{QStringLiteral("FATIRSNO"), rs.text(0, rs.columnIndex(u"FATIRS_NO"))},
                {QStringLiteral("CKOD"), rs.text(0, rs.columnIndex(u"CARI_KODU"))}});
    // The list counts as open even with no rows, which btnIrsaliyeClick checks below.
    openList(rs);
    updateTotal();
}

void TfrmSiparisBirlestirme::updateTotal()
{
    // Turkish format without grouping, for example a sum of 1234.5 shows as "1234,50".
    const double sum = OpenOrderLines::secimTutari(grdStokView->recordSet(), selectedRows());
    QLocale tr(QLocale::Turkish, QLocale::Turkey);
    tr.setNumberOptions(QLocale::OmitGroupSeparator);
    lblSonuc->setText(QStringLiteral("Seçilenlerin Tutarı : ") + tr.toString(sum, 'f', 2));
}

void TfrmSiparisBirlestirme::btnIrsaliyeClick()
{
    // An open but empty list sends the focus to the order number box instead.
    if (listOpen() && grdStokView->rowCount() == 0) {
        edtBelgeNo->setFocus();
        return;
    }
    const QString cari = edtCariKodu->text().trimmed();
    if (cari.isEmpty()) {
        edtCariKodu->setFocus();
        return;
    }
    const QString no = edtIrsaliyeNo->text().trimmed();
    // For example "A123" has 4 characters and is refused; an empty number is passed on as it is.
    if (!no.isEmpty() && no.size() != 15) {
        edtIrsaliyeNo->setFocus();
        return;
    }
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        ShowMessageDialog(QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz..."), MessageKind::Attention);
        return;
    }
    // Written as not greater than zero, so a NaN total is refused as well.
    if (!(OpenOrderLines::kesilecekToplam(grdStokView->recordSet(), rows) > 0)) {
        ShowMessageDialog(QStringLiteral("Teslim edilecek stok bulunamadı......"), MessageKind::Attention);
        return;
    }
    if (!AskConfirmation(QStringLiteral("Sipariş irsaliyeleştirilecek. Eminmisiniz")))
        return;
    // Run again just before the input is built, so m_cari matches the customer box at this moment.
    edtCariKoduExit();

    OpenOrderLines::IrsaliyeGirdi g;
    g.satirlar = grdStokView->recordSet();
    g.secili = rows;
    g.cari = m_cari;
    g.ek = m_ek;
    g.cariKodu = cari;
    g.subeKodu = subeKodu();
    g.belgeNo = no;
    g.seriNo = edtSeriNo->text();
    g.tarih = dtIrsTarih->date();
    g.bakiyeIslem = chkSiparisBakiyeIslem->isChecked();
    g.kapatan = ProgramUser().PlasiyerKodu;
    OpenOrderLines::Sonuc sonuc;
    try {
        WaitCursor wait;
        sonuc = OpenOrderLines::irsaliyeOlustur(m_db, g);
    } catch (...) {
        reset();
        edtIrsaliyeNo->setText(g.belgeNo);
        throw;
    }
    // Printing uses g.belgeNo and cari, taken before reset cleared the boxes.
    if (sonuc == OpenOrderLines::Sonuc::Kaydedildi) {
        ShowMessageDialog(QStringLiteral("Sipariş hatasız bir şekilde irsaliyeye çevrildi..."), MessageKind::Success);
        const bool basim = chkBasim->isChecked();
        reset();
        if (basim)
            print(g.belgeNo.trimmed(), cari);
    } else {
        // Any other result resets the form without a message.
        reset();
    }
}

void TfrmSiparisBirlestirme::print(const QString &belgeNo, const QString &cari)
{
    try {
        // With special printing on, the control sheet is loaded, written as a PDF to pdfDir and
        // previewed when previewSheet is set; otherwise the ERP prints.
        if (Properties().IrsaliyeOzelBasim) {
            const auto fis = ControlSheet::load(m_db, belgeNo, cari, ProgramUser().KullaniciKodu);
            if (!fis) {
                ShowMessageDialog(
                    QStringLiteral("Sipariş bulunamadı tekrar kontrol ediniz..."), MessageKind::Attention);
                return;
            }
            lastPdf = ControlSheet::writePdf(*fis, pdfDir);
            if (previewSheet)
                ControlSheet::preview(*fis);
            return;
        }
        ErpSession session(subeKodu());
        // A stopped session returns without printing and without an error.
        if (session.stopped())
            return;
        // Only the embedded ERP gets the output folder and preview setting; other kernels print
        // with their own options.
        if (auto *gomulu = dynamic_cast<EmbeddedErp *>(&session.kernel())) {
            ErpPrintOptions o = gomulu->printOptions();
            if (!pdfDir.isEmpty())
                o.outputDir = pdfDir;
            o.preview = previewSheet;
            gomulu->setPrintOptions(o);
        }
        lastPdf = session.kernel().yeniPrinter(session.sirket())->print(Erp::Irsaliye, cari, belgeNo);
    } catch (const std::exception &e) {
        throw BayiError(QStringLiteral("Irsaliye Basılamadı. Hata mesaji: %1").arg(exceptionMessage(e)));
    }
}

void TfrmSiparisBirlestirme::reset()
{
    // The series, the print box and the branch are kept; the boxes are cleared, the date goes back
    // to today and the list is closed before the total is recomputed.
    edtBelgeNo->clear();
    edtCariKodu->clear();
    edtIrsaliyeNo->clear();
    dtIrsTarih->setDate(QDate::currentDate());
    closeList();
    updateTotal();
    edtCariKodu->setFocus();
}
