/*
 * Implements the dialogs for equivalents, complementary products and suppliers. TfrmStokMuadil
 * searches products, and its context menu writes one shared MUADILID to the selected codes or
 * resets them to 0. TfrmTamamlayici edits groups and their member codes in two QTableWidgets: each
 * finished edit goes straight to the database and the rows are then rebuilt. The m_filling flag
 * keeps the itemChanged and currentCellChanged handlers quiet during those rebuilds.
 * TfrmTamamlayiciUrun lists one product's groups and passes a chosen group's member codes, as a
 * quoted list, to the search callback. TfrmTedarikci shows the brands as tiles and keeps the one
 * clicked.
 */
#include "catalogue/RelationsWindows.h"

#include "catalogue/CatalogueIcons.h"
#include "catalogue/RelationsSql.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "db/Db.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The two placeholder captions differ by a trailing dot. Each is compared only against the rows of
// its own grid.
const QString kNewGroupRow = QStringLiteral("Yeni Kayıt Ekleyiniz..");
const QString kNewMemberRow = QStringLiteral("Yeni Kayıt Ekleyiniz...");
// The text a cell holds on the server (or the new-row caption).
constexpr int kStoredText = Qt::UserRole + 1;

// textEdited fires only for user edits, so the setText inside does not trigger it again. The
// cursor is put back because setText moves it to the end.
QLineEdit *upperEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

} // namespace

// Maps each code's letters, doubles its single quotes and wraps it in quotes. The codes are joined
// with commas inside parentheses after a leading space, so one code X'1 left unchanged by the
// mapping gives " ('X''1')". An empty list gives " ()".
QString ComplementaryCodeList(const QStringList &codes)
{
    QStringList quoted;
    for (const QString &code : codes) {
        QString c = MapTurkishLetters(code);
        c.replace(u'\'', QStringLiteral("''"));
        quoted << u'\'' + c + u'\'';
    }
    return QStringLiteral(" (") + quoted.join(u',') + u')';
}

// ---------------------------------------------------------------- TfrmTamamlayiciUrun

TfrmTamamlayiciUrun::TfrmTamamlayiciUrun(
    Db &db, const QString &stokKodu, std::function<void(const QString &)> search, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_db(db)
    , m_search(std::move(search))
{
    setObjectName(QStringLiteral("frmTamamlayiciUrun"));
    setWindowTitle(QStringLiteral("Tamamlayıcı Ürünler"));
    resize(420, 300);
    grdTamamlayici = new DataGrid(this);
    grdTamamlayici->setObjectName(QStringLiteral("grdTamamlayici"));
    grdTamamlayici->setColumns({
        {.field = QStringLiteral("aciklama"),
            .caption = QStringLiteral("Tamamlayıcı Ürün"),
            .width = 380,
            .name = QStringLiteral("grdTamamlayiciViewaciklama")},
        {.field = QStringLiteral("tamamlayici_id"),
            .caption = QStringLiteral("ID"),
            .width = 40,
            .name = QStringLiteral("grdTamamlayiciViewtamamlayici_id"),
            .visible = false},
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(grdTamamlayici);
    // The groups are queried once, for the product code given at construction.
    grdTamamlayici->setRecordSet(m_db.open(SqlTamamlayiciStokGruplari, {{QStringLiteral("stok_kodu"), stokKodu}}));
    connect(
        grdTamamlayici, &DataGrid::cellDoubleClicked, this, [this](int, const QString &) { grdTamamlayiciDblClick(); });
    connect(grdTamamlayici, &DataGrid::enterPressed, this, [this](int) { grdTamamlayiciDblClick(); });
}

void TfrmTamamlayiciUrun::grdTamamlayiciDblClick()
{
    // With no current row, nothing happens and the dialog stays open.
    const int row = grdTamamlayici->currentRow();
    if (row < 0)
        return;
    const RecordSet &groups = grdTamamlayici->recordSet();
    const RecordSet rs = m_db.open(
        SqlTamamlayiciGrupKodlari, {{QStringLiteral("id"), groups.value(row, groups.columnIndex(u"tamamlayici_id"))}});
    // A group with no members leaves the dialog open and does not call the search callback.
    if (rs.isEmpty())
        return;
    QStringList codes;
    for (int r = 0; r < rs.recordCount(); ++r)
        codes << rs.text(r, 0);
    if (m_search)
        m_search(ComplementaryCodeList(codes));
    // The dialog closes even when no search callback was given.
    accept();
}

// ---------------------------------------------------------------- TfrmStokMuadil

TfrmStokMuadil::TfrmStokMuadil(Db &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmStokMuadil"));
    setWindowTitle(QStringLiteral("Muadil Stok Tanımlama"));
    resize(1100, 620);
    edtHizli2 = upperEdit("edtHizli2", this);
    cmbMarka = new QComboBox(this);
    cmbMarka->setObjectName(QStringLiteral("cmbMarka"));
    cmbMarka->setMinimumWidth(160);
    edtMuadil = upperEdit("edtMuadil", this);
    btnBul = new QPushButton(QStringLiteral("Bul"), this);
    btnBul->setObjectName(QStringLiteral("btnBul"));
    btnBul->setDefault(true);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Hızlı Arama"), this));
    filters->addWidget(edtHizli2, 2);
    filters->addWidget(new QLabel(QStringLiteral("Marka"), this));
    filters->addWidget(cmbMarka, 1);
    filters->addWidget(new QLabel(QStringLiteral("Muadil id"), this));
    filters->addWidget(edtMuadil);
    filters->addWidget(btnBul);

    grdMuadilView = new DataGrid(this);
    grdMuadilView->setObjectName(QStringLiteral("grdMuadilView"));
    // Multiple selection lets the menu actions work on every selected row at once.
    grdMuadilView->setMultiSelect(true);
    auto col = [](const char *field, const QString &caption, int width, QString format = {}) {
        GridColumn c;
        c.field = QLatin1String(field);
        c.caption = caption;
        c.width = width;
        c.displayFormat = std::move(format);
        c.name = QStringLiteral("grdMuadilView") + c.field;
        return c;
    };
    std::vector<GridColumn> cols;
    GridColumn img = col("IMG", QStringLiteral("Resim"), 40);
    img.icon = [](const RecordSet &rs, int row) {
        return rs.text(row, rs.columnIndex(u"IMG")).trimmed() == u"1" ? pictureFlagIcon() : QIcon();
    };
    img.text = [](const RecordSet &, int) -> QString { return {}; };
    cols.push_back(img);
    cols.push_back(col("STOK_KODU", QStringLiteral("Stok Kodu"), 120));
    cols.push_back(col("STOK_ADI", QStringLiteral("Stok Adı"), 400));
    cols.push_back(col("URETICI_KODU", QStringLiteral("Üretici Kodu"), 80));
    cols.push_back(col("STOK_BAKIYE", QStringLiteral("Stok Bakiye"), 80));
    cols.push_back(col("SATIS1", QStringLiteral("Satış Fiyat1"), 100, QStringLiteral(",0.00;-,0.00")));
    cols.push_back(col("MUADIL_KOD", QStringLiteral("Muadil ID"), 80));
    cols.push_back(col("MARKA", QStringLiteral("Marka"), 80));
    cols.push_back(col("GRUP_KODU", QStringLiteral("Grup Kodu"), 60));
    // The temporary byte array from toLatin1() lives until col returns. Together with the next
    // loop, this adds KOD_1..KOD_5 and KULL1S..KULL8S.
    for (int i = 1; i <= 5; ++i)
        cols.push_back(
            col(QStringLiteral("KOD_%1").arg(i).toLatin1().constData(), QStringLiteral("Kod %1").arg(i), 60));
    for (int i = 1; i <= 8; ++i)
        cols.push_back(
            col(QStringLiteral("KULL%1S").arg(i).toLatin1().constData(), QStringLiteral("Kull%1s").arg(i), 60));
    grdMuadilView->setColumns(std::move(cols));

    pmMuadil = new QMenu(this);
    pmMuadil->setObjectName(QStringLiteral("pmMuadil"));
    mnMuadilYap = pmMuadil->addAction(QStringLiteral("Seçilenleri Muadil yap"));
    mnMuadilYap->setObjectName(QStringLiteral("mnMuadilYap"));
    mnMuadilCikar = pmMuadil->addAction(QStringLiteral("Seçilenleri Muadilden Çıkar"));
    mnMuadilCikar->setObjectName(QStringLiteral("mnMuadilCikar"));
    mnExcel = pmMuadil->addAction(QStringLiteral("Excel'e Aktar"));
    mnExcel->setObjectName(QStringLiteral("mnExcel"));
    QWidget *view = grdMuadilView->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
        [this, view](const QPoint &pos) { pmMuadil->exec(view->mapToGlobal(pos)); });
    connect(mnMuadilYap, &QAction::triggered, this, &TfrmStokMuadil::MuadilYapClick);
    connect(mnMuadilCikar, &QAction::triggered, this, &TfrmStokMuadil::MuadilCikarClick);
    connect(mnExcel, &QAction::triggered, this, [this] { ExportViewToExcel(*grdMuadilView); });
    connect(btnBul, &QPushButton::clicked, this, &TfrmStokMuadil::btnBulClick);

    auto *l = new QVBoxLayout(this);
    l->addLayout(filters);
    l->addWidget(grdMuadilView, 1);
}

void TfrmStokMuadil::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads the brands and runs a search. Later shows keep the filters and the
    // results as they were.
    if (m_shown)
        return;
    m_shown = true;
    cmbMarka->clear();
    // The blank first entry means "any brand": btnBulClick sends an empty brand for index 0.
    cmbMarka->addItem(QString());
    const RecordSet marka = m_db.open(SqlMuadilMarka);
    const int c = marka.columnIndex(u"MARKA");
    for (int r = 0; r < marka.recordCount(); ++r)
        cmbMarka->addItem(marka.text(r, c));
    btnBulClick();
}

void TfrmStokMuadil::btnBulClick()
{
    // All three filters are bound as parameters. The equivalents id is sent as typed, even when
    // empty.
    grdMuadilView->setRecordSet(m_db.open(SqlHizliStok,
        {{QStringLiteral("METIN"), edtHizli2->text()},
            {QStringLiteral("MARKA"), cmbMarka->currentIndex() > 0 ? cmbMarka->currentText() : QString()},
            {QStringLiteral("MUADILID"), edtMuadil->text()}}));
}

QStringList TfrmStokMuadil::selectedCodes() const
{
    const RecordSet &rs = grdMuadilView->recordSet();
    const int c = rs.columnIndex(u"STOK_KODU");
    QStringList codes;
    // The selected row numbers index the grid's record set directly.
    for (int row : grdMuadilView->selectedRows())
        codes << rs.text(row, c);
    return codes;
}

void TfrmStokMuadil::MuadilYapClick()
{
    const QStringList codes = selectedCodes();
    if (codes.isEmpty())
        return;
    if (!AskConfirmation(QStringLiteral("Seçili stoklar muadil yapılacak eminmisiniz")))
        return;
    // The new id is the largest stored id plus one. With a largest id of 41, every selected code
    // gets 42 and so forms a new equivalents group.
    const RecordSet next = m_db.open(SqlYeniMuadilId);
    // 0 means "no equivalents": an empty product table starts at 1.
    const qint64 muid = std::max<qint64>(1, next.isEmpty() ? 0 : next.integer64(0, 0));
    // Every selected code gets the same id, which is what makes them equivalents of each other.
    for (const QString &code : codes)
        m_db.execute(SqlMuadilYap, {{QStringLiteral("MUID"), muid}, {QStringLiteral("KOD"), code}});
    ShowMessageDialog(QStringLiteral("Seçilen stoklar muadil yapıldı.."), MessageKind::Success);
    // Runs the search again so the grid shows the new ids.
    btnBulClick();
}

void TfrmStokMuadil::MuadilCikarClick()
{
    const QStringList codes = selectedCodes();
    if (codes.isEmpty())
        return;
    if (!AskConfirmation(QStringLiteral("Seçili stoklar muadillikten çıkarılacak eminmisiniz")))
        return;
    // Setting a code to 0 detaches only that code. Unselected codes that share the old id stay
    // equivalents of each other.
    for (const QString &code : codes)
        m_db.execute(SqlMuadilCikar, {{QStringLiteral("KOD"), code}});
    ShowMessageDialog(QStringLiteral("Seçilen stoklar muadillikten çıkarıldı.."), MessageKind::Success);
    btnBulClick();
}

// ---------------------------------------------------------------- TfrmTamamlayici

TfrmTamamlayici::TfrmTamamlayici(Db &db, Lookups lookups, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_lookups(std::move(lookups))
{
    setObjectName(QStringLiteral("frmTamamlayici"));
    setWindowTitle(QStringLiteral("Tamamlayıcı Grup Stok Tanımlama"));
    // Opens maximized; the resize only sets the size used when the window is restored.
    setWindowState(Qt::WindowMaximized);
    resize(1100, 650);

    auto grid = [this](const char *name, const QStringList &captions) {
        auto *g = new QTableWidget(0, int(captions.size()), this);
        g->setObjectName(QLatin1String(name));
        g->setHorizontalHeaderLabels(captions);
        g->horizontalHeader()->setStretchLastSection(true);
        g->verticalHeader()->setVisible(false);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // AnyKeyPressed lets typing start editing a cell without a double-click first.
        g->setEditTriggers(
            QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        return g;
    };
    grdGrup = grid("grdGrup", {QStringLiteral("Tamamlayıcı Ürün Grubu")});
    grdUye = grid("grdUye", {QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adi")});
    grdUye->setColumnWidth(0, 200);
    auto button = [this](const char *name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    btnGrupRehber = button("btnGrupRehber", QStringLiteral("…"), QStringLiteral("Tamamlayıcı grup rehberi"));
    btnGrupSil = button("btnGrupSil", QStringLiteral("Sil"), QStringLiteral("Grubu sil"));
    btnStokRehber = button("btnStokRehber", QStringLiteral("…"), QStringLiteral("Stok rehberi"));
    btnUyeSil = button("btnUyeSil", QStringLiteral("Sil"), QStringLiteral("Stoku gruptan sil"));

    auto side = [this](QTableWidget *g, std::initializer_list<QPushButton *> buttons) {
        auto *box = new QVBoxLayout;
        auto *nav = new QHBoxLayout;
        for (QPushButton *b : buttons)
            nav->addWidget(b);
        nav->addStretch();
        box->addWidget(g, 1);
        box->addLayout(nav);
        return box;
    };
    auto *l = new QHBoxLayout(this);
    l->addLayout(side(grdGrup, {btnGrupRehber, btnGrupSil}), 2);
    l->addLayout(side(grdUye, {btnStokRehber, btnUyeSil}), 3);

    connect(grdGrup, &QTableWidget::itemChanged, this, &TfrmTamamlayici::groupEdited);
    connect(grdUye, &QTableWidget::itemChanged, this, &TfrmTamamlayici::memberEdited);
    connect(grdGrup, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // During a rebuild, openGroups sets the current cell itself and then calls openMembers
        // once. The check stops a second, early load here.
        if (row != previous && !m_filling)
            openMembers();
    });
    // Only the code can be typed: the keyboard stays on that column.
    connect(grdUye, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // Column 0 is the only editable column of this grid.
        if (row >= 0 && column > 0)
            grdUye->setCurrentCell(row, 0);
    });
    connect(btnGrupSil, &QPushButton::clicked, this, &TfrmTamamlayici::deleteGroup);
    connect(btnUyeSil, &QPushButton::clicked, this, &TfrmTamamlayici::deleteMember);
    connect(btnGrupRehber, &QPushButton::clicked, this, &TfrmTamamlayici::groupLookupClick);
    connect(btnStokRehber, &QPushButton::clicked, this, &TfrmTamamlayici::stockLookupClick);
    openGroups();
}

// The "new" marker under Qt::UserRole tells the placeholder line apart from stored rows.
// kStoredText keeps its caption for restoring after a refused edit, and every other cell of the
// line is read-only.
void TfrmTamamlayici::fillNewRow(QTableWidget *grid, const QString &caption)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto *item = new QTableWidgetItem(caption);
    item->setData(Qt::UserRole, QStringLiteral("new"));
    item->setData(kStoredText, caption);
    item->setForeground(Qt::gray);
    QFont f = item->font();
    f.setItalic(true);
    item->setFont(f);
    grid->setItem(row, 0, item);
    for (int c = 1; c < grid->columnCount(); ++c) {
        auto *other = new QTableWidgetItem;
        other->setFlags(other->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, c, other);
    }
}

void TfrmTamamlayici::openGroups()
{
    // The current group's id is read before the rows are cleared, so the same group is selected
    // again after reloading. If the group is gone, for example after a delete, row 0 is selected.
    const int keep = currentGroupId();
    m_filling = true;
    grdGrup->setRowCount(0);
    const RecordSet rs = m_db.open(SqlTamamlayiciGruplar);
    const int cId = rs.columnIndex(u"tamamlayici_id");
    const int cAd = rs.columnIndex(u"aciklama");
    int current = -1;
    for (int r = 0; r < rs.recordCount(); ++r) {
        grdGrup->insertRow(r);
        auto *item = new QTableWidgetItem(rs.text(r, cAd));
        item->setData(Qt::UserRole, rs.integer(r, cId));
        item->setData(kStoredText, rs.text(r, cAd));
        grdGrup->setItem(r, 0, item);
        if (rs.integer(r, cId) == keep)
            current = r;
    }
    fillNewRow(grdGrup, kNewGroupRow);
    m_filling = false;
    // With no groups, row 0 is the placeholder line. currentGroupId then returns 0, and
    // openMembers shows only the member placeholder.
    grdGrup->setCurrentCell(current >= 0 ? current : 0, 0);
    openMembers();
}

int TfrmTamamlayici::currentGroupId() const
{
    // Returns 0 for no current row and for the placeholder line; otherwise returns the stored
    // group id.
    const QTableWidgetItem *item = grdGrup ? grdGrup->item(grdGrup->currentRow(), 0) : nullptr;
    if (!item || item->data(Qt::UserRole).toString() == u"new")
        return 0;
    return item->data(Qt::UserRole).toInt();
}

void TfrmTamamlayici::openMembers()
{
    // Saves and restores the caller's flag, so when openGroups calls this, the flag stays set
    // until openGroups clears it itself.
    const bool filling = m_filling;
    m_filling = true;
    grdUye->setRowCount(0);
    const int id = currentGroupId();
    if (id > 0) {
        const Params p {{QStringLiteral("tamamlayici_id"), id}};
        // Names come from a separate join and are matched by code. A member whose code is missing
        // from tb_stoksabit shows an empty name.
        const RecordSet names = m_db.open(SqlTamamlayiciUyeAdlari, p);
        QHash<QString, QString> adlar;
        for (int r = 0; r < names.recordCount(); ++r)
            adlar.insert(names.text(r, names.columnIndex(u"stok_kodu")), names.text(r, names.columnIndex(u"Stok_adi")));
        const RecordSet rs = m_db.open(SqlTamamlayiciUyeler, p);
        const int c = rs.columnIndex(u"stok_kodu");
        for (int r = 0; r < rs.recordCount(); ++r) {
            grdUye->insertRow(r);
            auto *code = new QTableWidgetItem(rs.text(r, c));
            code->setData(Qt::UserRole, rs.text(r, c));
            code->setData(kStoredText, rs.text(r, c));
            grdUye->setItem(r, 0, code);
            auto *name = new QTableWidgetItem(adlar.value(rs.text(r, c)));
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            grdUye->setItem(r, 1, name);
        }
    }
    fillNewRow(grdUye, kNewMemberRow);
    m_filling = filling;
}

void TfrmTamamlayici::groupEdited(QTableWidgetItem *item)
{
    if (m_filling)
        return;
    const int row = item->row();
    const QString typed = item->text();
    // On success the rows are already rebuilt and only the focus returns. On refusal, the cell
    // shows the stored text and reopens with what was typed.
    if (postGroup(row, typed))
        keepFocus(grdGrup);
    else
        keepEditing(grdGrup, row, typed);
}

void TfrmTamamlayici::keepFocus(QTableWidget *grid)
{
    // The rows were rebuilt under the closing editor: the grid takes the
    // focus back so that typing goes on.
    QPointer<QTableWidget> g(grid);
    // A zero-delay timer runs after the current event has finished and the editor has closed. The
    // QPointer skips the call if the grid has been destroyed meanwhile.
    QTimer::singleShot(0, this, [g] {
        if (g)
            g->setFocus();
    });
}

void TfrmTamamlayici::keepEditing(QTableWidget *grid, int row, const QString &typed)
{
    // A refused save: the cell shows what is stored again and its editor
    // opens once more with what was typed.
    QTableWidgetItem *item = grid->item(row, 0);
    if (!item)
        return;
    m_filling = true;
    // The stored text is restored under m_filling so groupEdited and memberEdited do not post it
    // again.
    item->setText(item->data(kStoredText).toString());
    m_filling = false;
    QPointer<QTableWidget> g(grid);
    QTimer::singleShot(0, this, [g, row, typed] {
        QTableWidgetItem *again = g ? g->item(row, 0) : nullptr;
        if (!again)
            return;
        g->setCurrentItem(again);
        g->editItem(again);
        // The editor exists only after editItem, which is why its text is set here. Without a
        // QLineEdit editor, the typed text is not put back.
        if (auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(g->model()->index(row, 0))))
            editor->setText(typed);
    });
}

bool TfrmTamamlayici::postGroup(int row, const QString &aciklama)
{
    QTableWidgetItem *item = grdGrup->item(row, 0);
    // A blank or whitespace-only description is refused, and the editor reopens.
    if (!item || aciklama.trimmed().isEmpty())
        return false;
    const bool isNew = item->data(Qt::UserRole).toString() == u"new";
    // Committing the placeholder with its caption unchanged is refused.
    if (isNew && aciklama == kNewGroupRow)
        return false;
    int id = 0;
    if (isNew) {
        m_db.execute(SqlTamamlayiciGrupEkle, {{QStringLiteral("aciklama"), aciklama}});
        // The new group's id is read back as the largest id once the insert is done.
        id = int(m_db.open(SqlTamamlayiciGrupSonId).integer64(0, 0));
    } else {
        id = item->data(Qt::UserRole).toInt();
        m_db.execute(SqlTamamlayiciGrupGuncelle,
            {{QStringLiteral("aciklama"), aciklama}, {QStringLiteral("tamamlayici_id"), id}});
    }
    m_filling = true;
    // Replacing the "new" marker with the id lets openGroups keep this row selected when it is the
    // current row. m_filling stops the change from re-entering groupEdited.
    item->setData(Qt::UserRole, id);
    m_filling = false;
    openGroups();
    // The placeholder's "new" converts to 0, so the string check keeps it from being taken for the
    // saved group. Setting the current cell here also reloads the members through the
    // currentCellChanged handler.
    for (int r = 0; r < grdGrup->rowCount(); ++r)
        if (grdGrup->item(r, 0)->data(Qt::UserRole).toInt() == id
            && grdGrup->item(r, 0)->data(Qt::UserRole).toString() != u"new")
            grdGrup->setCurrentCell(r, 0);
    return true;
}

void TfrmTamamlayici::deleteGroup()
{
    const int id = currentGroupId();
    if (id <= 0)
        return;
    if (!AskConfirmation(QStringLiteral("Kayıt silinecek eminmisiniz....")))
        return;
    // The members go with their group.
    m_db.execute(SqlTamamlayiciGrupUyeleriSil, {{QStringLiteral("tamamlayici_id"), id}});
    m_db.execute(SqlTamamlayiciGrupSil, {{QStringLiteral("tamamlayici_id"), id}});
    openGroups();
}

void TfrmTamamlayici::memberEdited(QTableWidgetItem *item)
{
    // Only the code column posts; the name column cannot be edited.
    if (m_filling || item->column() != 0)
        return;
    const int row = item->row();
    const QString typed = item->text();
    if (postMember(row, typed)) {
        grdUye->setCurrentCell(grdUye->rowCount() - 1, 0); // the next code goes on the new-row line
        keepFocus(grdUye);
    } else if (currentGroupId() > 0)
        keepEditing(grdUye, row, typed);
}

bool TfrmTamamlayici::postMember(int row, const QString &stokKodu)
{
    QTableWidgetItem *item = grdUye->item(row, 0);
    if (!item)
        return false;
    const bool isNew = item->data(Qt::UserRole).toString() == u"new";
    const int id = currentGroupId();
    // A new member needs a selected group. The message appears and the placeholder caption is
    // restored under m_filling.
    if (isNew && id <= 0) {
        ShowMessageDialog(QStringLiteral("Tamamlayıcı Grubunu tanımlamalısınız..."), MessageKind::Attention);
        m_filling = true;
        item->setText(kNewMemberRow);
        m_filling = false;
        return false;
    }
    const QString code = stokKodu.trimmed();
    if (code.isEmpty() || (isNew && code == kNewMemberRow))
        return false;
    // An unknown stock code is refused without a message. memberEdited then reopens the editor
    // with what was typed.
    if (m_db.open(SqlTamamlayiciUyeKontrol, {{QStringLiteral("stok_kodu"), code}}).isEmpty())
        return false;
    // Editing an existing member deletes its old code, which is held under Qt::UserRole, and then
    // inserts the new code.
    if (!isNew)
        m_db.execute(SqlTamamlayiciUyeSil,
            {{QStringLiteral("tamamlayici_id"), id}, {QStringLiteral("stok_kodu"), item->data(Qt::UserRole)}});
    m_db.execute(SqlTamamlayiciUyeEkle, {{QStringLiteral("tamamlayici_id"), id}, {QStringLiteral("stok_kodu"), code}});
    openMembers();
    return true;
}

void TfrmTamamlayici::deleteMember()
{
    const QTableWidgetItem *item = grdUye->item(grdUye->currentRow(), 0);
    // The placeholder line and rows shown with no group selected cannot be deleted.
    if (!item || item->data(Qt::UserRole).toString() == u"new" || currentGroupId() <= 0)
        return;
    if (!AskConfirmation(QStringLiteral("Kayıt silinecek eminmisiniz....")))
        return;
    m_db.execute(SqlTamamlayiciUyeSil,
        {{QStringLiteral("tamamlayici_id"), currentGroupId()},
            {QStringLiteral("stok_kodu"), item->data(Qt::UserRole)}});
    openMembers();
}

void TfrmTamamlayici::groupLookupClick()
{
    if (!m_lookups.group)
        return;
    // The lookup returns a group id as text; an empty result means nothing was chosen. The id is
    // compared with each stored id as a string after trimming.
    const QString id = m_lookups.group();
    for (int r = 0; !id.isEmpty() && r < grdGrup->rowCount(); ++r) {
        const QVariant v = grdGrup->item(r, 0)->data(Qt::UserRole);
        if (v.toString() != u"new" && v.toString() == id.trimmed())
            grdGrup->setCurrentCell(r, 0);
    }
}

void TfrmTamamlayici::stockLookupClick()
{
    if (!m_lookups.stock)
        return;
    // With no current row, the placeholder line is used, so the chosen code is added as a new
    // member.
    int row = grdUye->currentRow();
    if (row < 0)
        row = grdUye->rowCount() - 1;
    const QString code = m_lookups.stock();
    if (code.isEmpty())
        return;
    // A refused code is dropped with no message and no editor.
    postMember(row, code);
}

// ---------------------------------------------------------------- TfrmTedarikci

TfrmTedarikci::TfrmTedarikci(Db &db, QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmTedarikci"));
    setWindowTitle(QStringLiteral("Tedarikçi Listesi"));
    resize(760, 520);
    lstTedarikci = new QListWidget(this);
    lstTedarikci->setObjectName(QStringLiteral("lstTedarikci"));
    lstTedarikci->setViewMode(QListView::IconMode);
    lstTedarikci->setFlow(QListView::LeftToRight);
    lstTedarikci->setWrapping(true);
    lstTedarikci->setResizeMode(QListView::Adjust);
    lstTedarikci->setGridSize(QSize(170, 56));
    lstTedarikci->setUniformItemSizes(true);
    lstTedarikci->setMovement(QListView::Static);
    lstTedarikci->setStyleSheet(QStringLiteral(
        "QListWidget::item { border: 1px solid #b8c4d4; border-radius: 4px; background: #f4f7fb; margin: 3px;"
        " font-weight: bold; } QListWidget::item:selected { background: #1f5fa8; color: white; }"));
    // Only the first column of each row, the brand name, is used.
    const RecordSet rs = db.open(SqlTedarikciListesi);
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto *item = new QListWidgetItem(rs.text(r, 0), lstTedarikci);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(164, 50));
    }
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnIptal->setAutoDefault(false);
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);
    // A single click already chooses a brand. itemActivated adds choosing from the keyboard.
    connect(lstTedarikci, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_chosen = item->text();
        accept();
    });
    connect(lstTedarikci, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        m_chosen = item->text();
        accept();
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(lstTedarikci, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(btnIptal);
    l->addLayout(b);
}

void TfrmTedarikci::jumpTo(const QString &text)
{
    if (text.isEmpty())
        return;
    for (int i = 0; i < lstTedarikci->count(); ++i) {
        // The match is a case-sensitive prefix test on the text of a single key, so only the first
        // letter counts: "b" does not match a name starting with "B".
        if (lstTedarikci->item(i)->text().startsWith(text, Qt::CaseSensitive)) {
            lstTedarikci->setCurrentRow(i);
            lstTedarikci->scrollToItem(lstTedarikci->item(i));
            return;
        }
    }
}

void TfrmTedarikci::keyReleaseEvent(QKeyEvent *event)
{
    // Keys without text, such as the arrow keys, give an empty string, and jumpTo ignores it.
    jumpTo(event->text());
    QDialog::keyReleaseEvent(event);
}
