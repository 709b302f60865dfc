/*
 * Window where the user pastes or imports a list, previews the products it reaches, adjusts
 * choices and ticks, and adds the rows to the basket. Typed text or an imported file reaches
 * fillPreview, which parses it into m_list and asks QuickOrder::preview for m_rows. showRows then
 * rebuilds the grid: grid row i is m_rows[i], with the parser's problem lines after them. Choice
 * boxes, ticks and the box-completion checkbox change m_rows in place and refresh the grid.
 * m_filling keeps itemChanged from reacting while the code itself fills cells. addToBasket writes
 * the accepted rows and leaves the refused lines in the editor.
 */
#include "basket/QuickOrderDialog.h"

#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "widgets/StockIcons.h"
#include "widgets/WaitCursor.h"
#include "widgets/PlainText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The file size is checked before anything is read, so a file over 8 MiB is never loaded.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

// Thousands grouping and two decimals, as in the program's other price columns.
QString money(double v)
{
    return FormatFloat(QStringLiteral(",0.00"), v);
}

// Tells how the code matched: a suffix marks a manufacturer or OEM code, and equivalents get a
// prefix.
QString productText(const QuickOrderProduct &p)
{
    QString t = p.stokKodu;
    if (p.eslesme == u"URETICI")
        t += QStringLiteral(" (üretici kodu)");
    else if (p.eslesme == u"OEM")
        t += QStringLiteral(" (OEM)");
    else if (p.eslesme == u"MUADIL")
        t = QStringLiteral("Muadil: ") + t;
    return t;
}

} // namespace

QuickOrderDialog::QuickOrderDialog(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("QuickOrderDialog"));
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));
    resize(1100, 640);

    auto *main = new QVBoxLayout(this);
    auto *help = new QLabel(QStringLiteral("Her satıra bir ürün: kod ve miktar, aralarında sekme, noktalı virgül, "
                                           "virgül ya da boşluk. Stok kodu, üretici kodu veya OEM numarası olabilir."),
        this);
    help->setWordWrap(true);
    main->addWidget(help);
    // A customer whose orders are locked may fill the basket, but is told first.
    const TProgramUser &user = ProgramUser();
    const TProperties &props = Properties();
    QString locked;
    if (props.FaturaKilit && user.Durumu == u"B")
        locked = props.FaturaMesaj;
    else if (props.TumKilit && user.Durumu == u"C")
        locked = props.TumMesaj;
    if (!locked.isEmpty()) {
        auto *warn = new QLabel(locked, this);
        warn->setObjectName(QStringLiteral("lblKilit"));
        // Plain text, so the configured message is never read as rich text.
        warn->setTextFormat(Qt::PlainText);
        warn->setWordWrap(true);
        warn->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        main->addWidget(warn);
    }

    auto *split = new QSplitter(Qt::Vertical, this);
    edtListe = new QPlainTextEdit(split);
    edtListe->setObjectName(QStringLiteral("edtListe"));
    edtListe->setAccessibleName(QStringLiteral("Liste"));
    edtListe->setPlaceholderText(QStringLiteral("ÖRNEK-KOD-1;2\nÖRNEK-KOD-2\t5"));
    edtListe->setTabChangesFocus(false);
    grdOnizleme = new QTableWidget(0, Count, split);
    grdOnizleme->setObjectName(QStringLiteral("grdOnizleme"));
    grdOnizleme->setHorizontalHeaderLabels({QStringLiteral("Ekle"), QStringLiteral("Satır"),
        QStringLiteral("Yazılan Kod"), QStringLiteral("Ürün"), QStringLiteral("Stok Adı"), QStringLiteral("Durum"),
        QStringLiteral("Liste Fiyatı"), QStringLiteral("Net Fiyat"), QStringLiteral("İstenen"),
        QStringLiteral("Miktar"), QStringLiteral("Açıklama")});
    grdOnizleme->verticalHeader()->hide();
    grdOnizleme->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No cell is editable; only the Ekle check, made checkable in showRow, takes user input.
    grdOnizleme->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOnizleme->horizontalHeader()->setStretchLastSection(true);
    split->addWidget(edtListe);
    split->addWidget(grdOnizleme);
    split->setStretchFactor(0, 1);
    lblDosya = new QLabel(this);
    lblDosya->setObjectName(QStringLiteral("lblDosya"));
    lblDosya->setWordWrap(true);
    lblDosya->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblDosya->setVisible(false);
    main->addWidget(lblDosya);
    // Editor and grid share the splitter in a 1:2 ratio.
    split->setStretchFactor(1, 2);
    main->addWidget(split, 1);

    auto *bar = new QHBoxLayout;
    btnDosya = new QPushButton(QStringLiteral("Dosyadan Al..."), this);
    btnDosya->setObjectName(QStringLiteral("btnDosya"));
    btnDosya->setToolTip(QStringLiteral("CSV veya XLSX dosyasından liste al"));
    btnOnizle = new QPushButton(QStringLiteral("Önizle (F5)"), this);
    btnOnizle->setObjectName(QStringLiteral("btnOnizle"));
    chkKoli = new QCheckBox(QStringLiteral("Kolilere tamamla"), this);
    chkKoli->setObjectName(QStringLiteral("chkKoli"));
    chkKoli->setChecked(true);
    lblOzet = new QLabel(this);
    lblOzet->setObjectName(QStringLiteral("lblOzet"));
    btnSepeteEkle = new QPushButton(QStringLiteral("Sepete Ekle"), this);
    btnSepeteEkle->setObjectName(QStringLiteral("btnSepeteEkle"));
    // Stays disabled until updateSummary finds an accepted row.
    btnSepeteEkle->setEnabled(false);
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    bar->addWidget(btnDosya);
    bar->addWidget(btnOnizle);
    bar->addWidget(chkKoli);
    bar->addWidget(lblOzet, 1);
    bar->addWidget(btnSepeteEkle);
    bar->addWidget(btnKapat);
    main->addLayout(bar);

    connect(btnDosya, &QPushButton::clicked, this, [this] {
        // A chooseFile hook, when set, replaces the file dialog.
        const QString path = chooseFile ? chooseFile()
                                        : QFileDialog::getOpenFileName(this, QStringLiteral("Liste Dosyası"), QString(),
                                            QStringLiteral("Liste (*.csv *.txt *.xlsx);;Tüm dosyalar (*)"));
        // A preview runs only after an import that put text into the editor.
        if (!path.isEmpty() && importFile(path))
            fillPreview();
    });
    connect(btnOnizle, &QPushButton::clicked, this, &QuickOrderDialog::fillPreview);
    new QShortcut(QKeySequence(Qt::Key_F5), this, this, &QuickOrderDialog::fillPreview);
    // Ctrl+Return reaches addToBasket even with the button disabled; that method checks the button
    // itself.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this, this, &QuickOrderDialog::addToBasket);
    // Reruns the rules on every row with the new setting. This also resets each row's accepted
    // state, so manual ticks are replaced by the rules' result.
    connect(chkKoli, &QCheckBox::toggled, this, [this] {
        for (QuickOrderRow &r : m_rows)
            QuickOrder::applyRules(r, chkKoli->isChecked());
        QuickOrder::markSameProducts(m_rows);
        showRows();
    });
    connect(btnSepeteEkle, &QPushButton::clicked, this, &QuickOrderDialog::addToBasket);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdOnizleme, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Ignores changes made while the grid is filled by code, changes to other columns, and
        // problem lines past m_rows.
        if (m_filling || item->column() != Ekle || item->row() >= m_rows.size())
            return;
        QuickOrderRow &r = m_rows[item->row()];
        // Ticking a refused row cannot make it accepted.
        r.accepted = item->checkState() == Qt::Checked && r.refusal.isEmpty();
        updateSummary();
    });
    edtListe->setFocus();
}

// Returns the first sheet's text with tabs between cells and appends every sheet name to sheets.
// On failure it sets error and returns an empty string. The caller must pass non-null sheets and
// error pointers.
QString QuickOrderDialog::xlsxText(const QString &path, QStringList *sheets, QString *error) const
{
    // Every sheet through Debian's xlsx2csv, tab separated, each after a line
    // of the file-separator character with its number and name; the first is read.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xlsx2csv"));
    if (tool.isEmpty()) {
        *error = QStringLiteral("XLSX dosyaları okunamıyor: xlsx2csv kurulu değil.");
        return {};
    }
    QProcess p;
    p.start(tool,
        {QStringLiteral("--delimiter"), QStringLiteral("tab"), QStringLiteral("--all"), QStringLiteral("--sheetdelimiter"),
            QStringLiteral("x28"), QStringLiteral("--"), path});
    // Waits at most 30 seconds. A timeout, a crash or a nonzero exit code all fail, and the
    // process is killed before returning.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        *error = QStringLiteral("XLSX dosyası okunamadı: %1").arg(QFileInfo(path).fileName());
        return {};
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    QStringList first;
    for (const QString &line : lines) {
        if (line.startsWith(QChar(0x1C))) {
            // "<FS> 1 - Sayfa1"
            sheets->append(line.section(QStringLiteral(" - "), 1));
            continue;
        }
        // Lines before any marker and after the first marker are kept. Once a second sheet's
        // marker is seen, nothing more is collected.
        if (sheets->size() <= 1)
            first << line;
    }
    return first.join(u'\n');
}

// Returns true only when text was placed into the editor; on any failure a message is shown and
// the editor keeps its text.
bool QuickOrderDialog::importFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ShowMessageDialog(
            QStringLiteral("Dosya açılamadı: %1").arg(QFileInfo(path).fileName()), MessageKind::Attention);
        return false;
    }
    if (f.size() > kMaxFileBytes) {
        ShowMessageDialog(
            QStringLiteral("Dosya çok büyük: %1").arg(QFileInfo(path).fileName()), MessageKind::Attention);
        return false;
    }
    // peek leaves the data in place. A zip signature or an .xlsx extension sends the file to
    // xlsxText, and the file is closed first so the tool opens it by path.
    const QByteArray head = f.peek(4);
    QString text;
    QString error;
    QStringList sheets;
    if (head.startsWith("PK\x03\x04") || path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        f.close();
        WaitCursor wait;
        text = xlsxText(path, &sheets, &error);
    } else {
        // Any other file passes its raw bytes to QuickOrderFileText, which reports its own errors.
        text = QuickOrderFileText(f.readAll(), &error);
    }
    if (!error.isEmpty()) {
        ShowMessageDialog(error, MessageKind::Attention);
        return false;
    }
    edtListe->setPlainText(text);
    // A workbook of several sheets: only the first was read, and the user is told.
    lblDosya->setText(sheets.size() > 1 ? QStringLiteral("%1 dosyasında %2 sayfa var; yalnız ilk sayfa (%3) okundu.")
                                              .arg(QFileInfo(path).fileName())
                                              .arg(sheets.size())
                                              .arg(sheets.first())
                                        : QString());
    lblDosya->setVisible(!lblDosya->text().isEmpty());
    return true;
}

// Any earlier preview is dropped before parsing. A refused list or a list with no readable line
// shows an empty grid and a message. Otherwise preview runs with the current box setting.
void QuickOrderDialog::fillPreview()
{
    m_list = ParseQuickOrder(edtListe->toPlainText());
    m_rows.clear();
    if (!m_list.refused.isEmpty()) {
        showRows();
        ShowMessageDialog(m_list.refused, MessageKind::Attention);
        return;
    }
    if (m_list.items.isEmpty() && m_list.problems.isEmpty()) {
        showRows();
        ShowMessageDialog(QStringLiteral("Listede okunabilen satır yok."), MessageKind::Attention);
        return;
    }
    {
        WaitCursor wait;
        m_rows = QuickOrder(m_db, ProgramUser()).preview(m_list, chkKoli->isChecked());
    }
    showRows();
    grdOnizleme->setFocus();
}

void QuickOrderDialog::showRows()
{
    m_filling = true;
    // Setting the count to zero first discards every old item and cell widget, including choice
    // boxes.
    grdOnizleme->setRowCount(0);
    grdOnizleme->setRowCount(int(m_rows.size() + m_list.problems.size()));
    for (int i = 0; i < m_rows.size(); ++i)
        showRow(i);
    // Lines that could not be read follow, greyed, with their reason.
    for (int k = 0; k < m_list.problems.size(); ++k) {
        const QuickOrderProblem &p = m_list.problems[k];
        const int row = int(m_rows.size()) + k;
        auto put = [&](int col, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            item->setForeground(Qt::darkRed);
            grdOnizleme->setItem(row, col, item);
        };
        put(Satir, QString::number(p.line));
        put(Kod, p.text);
        put(Aciklama, p.reason);
    }
    m_filling = false;
    grdOnizleme->resizeColumnsToContents();
    for (int c : {Urun, StokAdi})
        grdOnizleme->setColumnWidth(c, qMin(grdOnizleme->columnWidth(c), 260));
    updateSummary();
}

// Saves and restores m_filling, so a call from showRows leaves the flag set for the rest of that
// fill.
void QuickOrderDialog::showRow(int i)
{
    const bool was = m_filling;
    m_filling = true;
    const QuickOrderRow &r = m_rows[i];
    const QuickOrderProduct *p = r.product();
    auto put = [&](int col, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *item = new QTableWidgetItem(text);
        item->setTextAlignment(align);
        if (!r.refusal.isEmpty())
            item->setForeground(Qt::darkRed);
        grdOnizleme->setItem(i, col, item);
        return item;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    put(Satir, QString::number(r.item.line), right);
    put(Kod, r.item.code);

    // A choice when the code found several products or an equivalent is offered.
    grdOnizleme->removeCellWidget(i, Urun);
    const QList<QuickOrderProduct> choices = r.matches + r.equivalents;
    if (choices.size() > 1) {
        auto *box = new QComboBox(grdOnizleme);
        box->setAccessibleName(QStringLiteral("Ürün seçimi %1").arg(r.item.line));
        // An empty-data placeholder is added only while nothing is chosen. findData's -1 for a
        // missing code falls back to index 0.
        if (r.chosen.isEmpty())
            box->addItem(QStringLiteral("birden çok ürün: seçiniz"), QString());
        for (const QuickOrderProduct &c : choices)
            box->addItem(productText(c) + QStringLiteral(" - ") + c.stokAdi, c.stokKodu);
        box->setCurrentIndex(qMax(0, box->findData(r.chosen)));
        // activated fires only for the user's pick. The captured index stays right because
        // showRows rebuilds every row in the same order.
        connect(box, &QComboBox::activated, this, [this, i, box] {
            QuickOrderRow &row = m_rows[i];
            row.chosen = box->currentData().toString();
            QuickOrder::applyRules(row, chkKoli->isChecked());
            QuickOrder::markSameProducts(m_rows);
            // the box is replaced while its signal runs: rebuild afterwards
            QMetaObject::invokeMethod(
                this, [this] { showRows(); }, Qt::QueuedConnection);
        });
        put(Urun, QString());
        grdOnizleme->setCellWidget(i, Urun, box);
    } else {
        // With no box, a row without a product shows its refusal in the product column.
        put(Urun, p ? productText(*p) : r.refusal);
    }
    put(StokAdi, p ? p->stokAdi : QString());
    QTableWidgetItem *durum = put(Durum, QString());
    if (p) {
        durum->setIcon(StockIcons::icon(p->stokDurum));
        durum->setToolTip(StockIcons::hint(p->stokDurum));
        put(ListeFiyat, money(p->listeFiat), right);
        put(NetFiyat, money(p->netFiat), right);
    } else {
        put(ListeFiyat, QString());
        put(NetFiyat, QString());
    }
    put(Istenen, FloatToStr(r.item.quantity), right);
    // Quantity after the rules is shown only for a row that can be added.
    put(Miktar, r.refusal.isEmpty() && p ? FloatToStr(r.quantity) : QString(), right);
    QStringList notes;
    // A refusal goes into the notes only when a product exists. Without one it is already in the
    // product column, or a box is prompting for a choice.
    if (!r.refusal.isEmpty() && p)
        notes << r.refusal;
    if (!r.change.isEmpty())
        notes << r.change;
    if (!r.notice.isEmpty())
        notes << r.notice;
    // Hints at the equivalents while the chosen product is not itself an equivalent.
    if (p && r.equivalents.size() > 0 && p->eslesme != u"MUADIL")
        notes << QStringLiteral("Stokta yok; stokta olan muadili seçilebilir.");
    put(Aciklama, notes.join(QStringLiteral(" · ")))->setToolTip(PlainToolTip(notes.join(u'\n')));
    auto *ekle = put(Ekle, QString());
    // A refused row gets no flags, so its check can be neither ticked nor used.
    ekle->setFlags(r.refusal.isEmpty() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    ekle->setCheckState(r.accepted ? Qt::Checked : Qt::Unchecked);
    m_filling = was;
}

// Every row that is not both accepted and unrefused counts as refused, and so does each problem
// line. The button is enabled only while at least one row would be added.
void QuickOrderDialog::updateSummary()
{
    int accepted = 0, refused = 0;
    for (const QuickOrderRow &r : m_rows)
        r.accepted &&r.refusal.isEmpty() ? ++accepted : ++refused;
    refused += int(m_list.problems.size());
    lblOzet->setText(m_rows.isEmpty() && m_list.problems.isEmpty()
            ? QString()
            : QStringLiteral("Eklenecek: %1   Eklenmeyecek: %2").arg(accepted).arg(refused));
    btnSepeteEkle->setEnabled(accepted > 0);
}

void QuickOrderDialog::addToBasket()
{
    if (!btnSepeteEkle->isEnabled())
        return;
    // Disabled while writing so a second click or shortcut cannot start another write.
    btnSepeteEkle->setEnabled(false);
    int written = 0;
    try {
        WaitCursor wait;
        written = QuickOrder(m_db, ProgramUser()).addToBasket(m_rows);
    } catch (...) {
        // The exception is rethrown to the caller after the button state is restored.
        updateSummary(); // nothing written: the preview stays for another try
        throw;
    }
    // m_added sums lines written over every add made in this window.
    m_added += written;
    const QString left = QuickOrder::refusedText(m_rows, m_list.problems);
    // Only lines left unadded stay in the editor. With none left the window closes as accepted;
    // otherwise it stays open for fixing and a new preview.
    edtListe->setPlainText(left);
    m_rows.clear();
    m_list = {};
    showRows();
    if (left.isEmpty()) {
        ShowMessageDialog(QStringLiteral("%1 ürün sepete eklendi.").arg(written), MessageKind::Success);
        accept();
    } else {
        ShowMessageDialog(QStringLiteral("%1 ürün sepete eklendi. Eklenmeyen satırlar nedenleriyle listede kaldı; "
                                         "düzeltip yeniden önizleyebilirsiniz.")
                              .arg(written),
            MessageKind::Attention);
    }
}
