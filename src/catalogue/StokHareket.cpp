/*
 * Shows a product's stock movements in a grid, one year at a time, in two windows: one with every
 * movement and one per customer. The base class builds the shared filter row and grid. prepare()
 * fills the code, year and previous-code boxes. Load() asks the subclass for its statement() and
 * params() and runs them through a BackgroundQuery. Each subclass constructor must set its columns
 * and footers first, then call prepare() and then Load(). The filter boxes and fGercekKod are the
 * state params() reads, and a salesman's double-click opens TFrmStokHareketDetay on the current
 * row.
 */
#include "catalogue/StokHareket.h"

#include "widgets/BackgroundQuery.h"

#include "catalogue/RelationsSql.h"
#include "core/DisplayFormat.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "widgets/Appearance.h"
#include "widgets/DataGrid.h"
#include "widgets/ModalDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Display format shared by the quantity columns and by the balance footer of the all-movements
// window.
const QString kQuantity = QStringLiteral(",0.;-,0.");

// The column name is "grdHareketView" plus the field, so FISNO gives "grdHareketViewFISNO".
// Footers and fitDocumentNumbers find columns by that name, so renaming a field changes those
// lookups too.
GridColumn col(const char *field, const QString &caption, int width, const QString &format = {})
{
    GridColumn c;
    c.field = QLatin1String(field);
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    c.name = QStringLiteral("grdHareketView") + c.field;
    return c;
}

// The date column both windows share, marked Kind::Date as well as given the "date" format.
GridColumn dateCol()
{
    GridColumn c = col("STHAR_TARIH", QStringLiteral("Tarih"), 80, QStringLiteral("date"));
    c.kind = GridColumn::Kind::Date;
    return c;
}

// The code, name and previous-code boxes are only ever filled by code, never typed into.
QLineEdit *readOnly(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// Wide enough for the ERP's 15-character document numbers.
GridColumn documentCol(const QString &caption, const DataGrid *grid)
{
    GridColumn c = col("FISNO", caption, 90);
    // The width is the larger of 90 and the pixel width of a 15-character sample in the grid's
    // font plus 16 for padding, so a large font widens the column but a small font never takes it
    // below 90.
    c.width = std::max(c.width, grid->view()->fontMetrics().horizontalAdvance(QStringLiteral("F00000000000000")) + 16);
    return c;
}

// PLASIYERKODU for both statements is the session user's salesman code, or a null value when there
// is no user or the code is empty, so an empty string is never sent.
QVariant plasiyerParam()
{
    const TProgramUser *u = sessionState().ProgramUser;
    if (u && !u->CariPlasiyerKodu.isEmpty())
        return u->CariPlasiyerKodu;
    return QVariant(); // NULL
}

} // namespace

// Builds and wires the widgets both windows share but reads nothing, since the subclass must first
// set its columns and then call prepare() and Load(). The connection goes to BackgroundQuery,
// whose progress strip sits between the filter row and the grid.
StokHareketForm::StokHareketForm(
    Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent, Connection connection)
    : QDialog(parent)
    , fStokKodu(stokKodu)
    , fStokAdi(stokAdi)
    , m_db(db)
{
    resize(1240, 640);
    edtStokKodu = readOnly("edtStokKodu", this);
    edtStokAdi = readOnly("edtStokAdi", this);
    edtOnceki = readOnly("edtOnceki", this);
    btnOnceki = new QPushButton(QStringLiteral("Önceki kodu ile sorgula"), this);
    btnOnceki->setObjectName(QStringLiteral("btnOnceki"));
    btnOnceki->setAutoDefault(false);
    cmbYil = new QComboBox(this);
    cmbYil->setObjectName(QStringLiteral("cmbYil"));
    grdHareket = new DataGrid(this);
    grdHareket->setObjectName(QStringLiteral("grdHareket"));

    m_top = new QWidget(this);
    auto *top = new QGridLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Stok Kodu"), m_top), 0, 0);
    top->addWidget(edtStokKodu, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Stok Adı"), m_top), 0, 2);
    top->addWidget(edtStokAdi, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Yıl"), m_top), 0, 4);
    top->addWidget(cmbYil, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Önceki Kodu"), m_top), 1, 0);
    top->addWidget(edtOnceki, 1, 1);
    top->addWidget(btnOnceki, 1, 2);
    top->setColumnStretch(3, 1);
    m_query = new BackgroundQuery(this, std::move(connection), QStringLiteral("Hareketler okunuyor... (Esc: iptal)"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_top);
    l->addWidget(m_query->progressStrip());
    l->addWidget(grdHareket, 1);

    connect(btnOnceki, &QPushButton::clicked, this, &StokHareketForm::btnOncekiClick);
    // Choosing a year reloads. activated is emitted only for a user's choice, so filling the combo
    // in prepare() starts no read.
    connect(cmbYil, &QComboBox::activated, this, [this](int) { Load(); });
    // The cell arguments are dropped; the detail works from the grid's current row.
    connect(grdHareket, &DataGrid::cellDoubleClicked, this, [this](int, const QString &) { grdHareketDblClick(); });
}

void StokHareketForm::Load()
{
    // Load can be entered again while run() below is still waiting, for example when a year or
    // customer is chosen meanwhile. That inner call only flags and cancels, and the outer call's
    // loop does the next read.
    if (m_query->running()) {
        // a newer choice replaces the read still running: it stops, and the
        // loop below reads again with the choices shown then
        m_loadAgain = true;
        m_query->cancel();
        return;
    }
    std::optional<RecordSet> read;
    do {
        m_loadAgain = false;
        // Parameters are taken on this thread, inside the loop, so a repeat uses the newest
        // choices. The lambda gets a copy of them and touches only the Db it is handed, never a
        // widget.
        const Params p = params();
        const SqlStatement &sql = statement();
        read = m_query->run(m_db, [&sql, p](Db &db) { return db.open(sql, p); });
    } while (m_loadAgain);
    // The list was closed before it was read: a cancelled read leaves it empty.
    grdHareket->setRecordSet(read ? std::move(*read) : RecordSet());
    // Runs after the rows are set, because the width it needs depends on the content.
    fitDocumentNumbers();
}

void StokHareketForm::fitDocumentNumbers()
{
    // Document numbers are shown whole, however long.
    QTableView *view = grdHareket->view();
    // A grid without the FISNO column is left alone.
    const int c = grdHareket->columnIndex(QStringLiteral("grdHareketViewFISNO"));
    if (c >= 0) {
        const int whole = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(c);
        // Only ever widens: a column documentCol made 140 px wide stays 140 when its content needs
        // 120, and grows to 180 when it needs 180.
        view->setColumnWidth(c, std::max(view->columnWidth(c), whole));
    }
}

// The base reading of the first sales discount is STHAR_SATISK1 as it stands, or 0 when the list
// has no such column.
double StokHareketForm::satIsk1(const RecordSet &rs, int row) const
{
    const int c = rs.columnIndex(u"STHAR_SATISK1");
    return c < 0 ? 0 : rs.real(row, c);
}

void StokHareketForm::prepare()
{
    edtStokKodu->setText(fStokKodu);
    edtStokAdi->setText(fStokAdi);
    // Each row of SqlStokTablo becomes a year item: YIL is shown and SIRKET is kept as the item
    // data, which params() sends as the YIL parameter.
    const RecordSet years = m_db.open(SqlStokTablo);
    for (int r = 0; r < years.recordCount(); ++r)
        cmbYil->addItem(years.text(r, years.columnIndex(u"YIL")), years.text(r, years.columnIndex(u"SIRKET")));
    const RecordSet onceki = m_db.open(SqlOncekiKod, {{QStringLiteral("STKODU"), fStokKodu}});
    // Only the first column of the first row is used. With no row the box stays empty, and
    // btnOncekiClick then does nothing.
    edtOnceki->setText(onceki.isEmpty() ? QString() : onceki.text(0, 0).trimmed());
    // The first year is chosen so the first Load has one. With no years the index is -1 and the
    // year parameter becomes an empty string.
    cmbYil->setCurrentIndex(cmbYil->count() > 0 ? 0 : -1);
    // Puts the shadow on the product's own code, as fGercekKod starts true.
    markInUse();
}

QString StokHareketForm::queryCode() const
{
    // Reads the boxes rather than fStokKodu, so it uses what prepare() put there.
    return fGercekKod ? edtStokKodu->text() : edtOnceki->text();
}

void StokHareketForm::markInUse()
{
    // The box whose code the list shows carries a shadow.
    QLineEdit *inUse = fGercekKod ? edtStokKodu : edtOnceki;
    QLineEdit *other = fGercekKod ? edtOnceki : edtStokKodu;
    // A new effect is made on each switch. setGraphicsEffect deletes any effect the widget already
    // had, and nullptr removes the other box's effect, so repeated switches do not pile up
    // effects.
    auto *shadow = new QGraphicsDropShadowEffect(inUse);
    shadow->setBlurRadius(10);
    shadow->setOffset(2, 2);
    shadow->setColor(QColor(0x1f, 0x5f, 0xa8));
    inUse->setGraphicsEffect(shadow);
    other->setGraphicsEffect(nullptr);
}

void StokHareketForm::btnOncekiClick()
{
    // With no previous code the switch is refused, so the list never loads with an empty code.
    if (edtOnceki->text().isEmpty())
        return;
    // Toggles, so a second click goes back to the product's own code.
    fGercekKod = !fGercekKod;
    markInUse();
    Load();
}

void StokHareketForm::grdHareketDblClick()
{
    const TProgramUser *u = sessionState().ProgramUser;
    // Only a salesman with a current row opens the detail; customers and an empty grid get
    // nothing.
    if (!u || !u->IsSalesman() || grdHareket->rowCount() == 0 || grdHareket->currentRow() < 0)
        return;
    const int row = grdHareket->currentRow();
    // satIsk1 is virtual, so the detail shows the first discount the way this window's list
    // carries it.
    TFrmStokHareketDetay detail(grdHareket->recordSet(), row, satIsk1(grdHareket->recordSet(), row), this);
    runModal(detail);
}

// ---------------------------------------------------------------- TfrmTumStokHareket

TfrmTumStokHareket::TfrmTumStokHareket(
    Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent, Connection connection)
    : StokHareketForm(db, stokKodu, stokAdi, parent, std::move(connection))
{
    setObjectName(QStringLiteral("frmTumStokHareket"));
    setWindowTitle(QStringLiteral("Stok Hareket"));
    GridColumn gckod = col("STHAR_GCKOD", QStringLiteral("G/Ç"), 30);
    gckod.visible = false;
    grdHareket->setColumns({dateCol(), documentCol(QStringLiteral("Fiş No"), grdHareket),
        col("STHAR_HTUR", QStringLiteral("Tipi"), 40),
        col("STHAR_NF", QStringLiteral("Fiyat"), 80, QStringLiteral(",0.0000;-,0.0000")),
        col("KDVLI", QStringLiteral("Kdv'li Fiyat"), 80, kMoney), col("STHAR_DOVTIP", QStringLiteral("Doviz Tipi"), 60),
        col("STHAR_DOVFIAT", QStringLiteral("Döviz Fiyat"), 80, kMoney),
        col("SUBE_KODU", QStringLiteral("Şube Kodu"), 60), col("DEPO_KODU", QStringLiteral("Depo Kodu"), 60),
        col("CLC_GIRIS_MIK", QStringLiteral("Giriş Miktarı"), 80, kQuantity),
        col("CLC_CIKIS_MIK", QStringLiteral("Çıkış Miktarı"), 80, kQuantity),
        col("ACIKLAMA", QStringLiteral("Açıklama"), 220), gckod});
    // Rows are coloured from STHAR_GCKOD in the record set, not from the hidden column. A trimmed
    // "G" gets one colour and every other value the other; a list without that column stays
    // uncoloured.
    grdHareket->setRowStyle([](const RecordSet &rs, int row) -> std::optional<QColor> {
        const int c = rs.columnIndex(u"STHAR_GCKOD");
        if (c < 0)
            return std::nullopt;
        return rs.text(row, c).trimmed() == u"G" ? QColor(0xFF, 0xBF, 0xBF) : QColor(0xC1, 0xFF, 0xC1);
    });
    grdHareket->setFooter(QStringLiteral("grdHareketViewCLC_CIKIS_MIK"), FooterKind::Sum);
    grdHareket->setFooter(QStringLiteral("grdHareketViewCLC_GIRIS_MIK"), FooterKind::Sum);
    // The balance (entries less exits) sums under "Açıklama".
    grdHareket->setFooter(
        QStringLiteral("grdHareketViewACIKLAMA"), FooterKind::Sum, kQuantity, QStringLiteral("BAKIYE"));
    grdHareket->setFooterVisible(true);
    // Columns and footers are in place before prepare() fills the boxes and Load() reads with
    // them.
    prepare();
    Load();
}

const SqlStatement &TfrmTumStokHareket::statement() const
{
    return SqlGetStokHareket;
}

Params TfrmTumStokHareket::params() const
{
    // The branch is always 0 here. YIL carries the chosen year's SIRKET data, and STOKKODU carries
    // whichever code queryCode() picks.
    return {{QStringLiteral("STOKKODU"), queryCode()}, {QStringLiteral("SUBEKODU"), 0},
        {QStringLiteral("YIL"), cmbYil->currentData().toString()}, {QStringLiteral("PLASIYERKODU"), plasiyerParam()}};
}

// ---------------------------------------------------------------- TfrmStokHareket

TfrmStokHareket::TfrmStokHareket(
    Db &db, const QString &stokKodu, const QString &stokAdi, QWidget *parent, Connection connection)
    : StokHareketForm(db, stokKodu, stokAdi, parent, std::move(connection))
{
    setObjectName(QStringLiteral("frmStokHareket"));
    setWindowTitle(QStringLiteral("Cari Bazda Stok Hareket"));
    Appearance::useHostColour(this);
    cmbCariKod = new QComboBox(this);
    cmbCariKod->setObjectName(QStringLiteral("cmbCariKod"));
    // only the customer's own account group: no free text reaches the procedure
    cmbCariKod->setEditable(false);
    cmbCariKod->setMinimumWidth(130);
    edtCariAdi = readOnly("edtCariAdi", this);
    // Adds the customer boxes to the base's filter grid, in cells the base leaves free: row 1,
    // columns 4–5, and row 2.
    auto *top = static_cast<QGridLayout *>(m_top->layout());
    top->addWidget(new QLabel(QStringLiteral("Cari Kodu"), m_top), 1, 4);
    top->addWidget(cmbCariKod, 1, 5);
    top->addWidget(new QLabel(QStringLiteral("Cari Adı"), m_top), 2, 0);
    top->addWidget(edtCariAdi, 2, 1, 1, 3);

    GridColumn isk = col("STHAR_SATISK1", QStringLiteral("İsk.1"), 50, kMoney);
    // The hidden discount column keeps the name col() gave it but loses its field, so its text
    // comes from this window's satIsk1 rather than the raw value.
    isk.field.clear();
    isk.text = [this](const RecordSet &rs, int row) -> QString { return FormatFloat(kMoney, satIsk1(rs, row)); };
    isk.visible = false;
    grdHareket->setColumns({dateCol(), documentCol(QStringLiteral("Belge No"), grdHareket),
        col("STHAR_HTUR", QStringLiteral("Tip"), 40), col("STHAR_NF", QStringLiteral("Fiyat"), 80, kMoney),
        col("KDVLI", QStringLiteral("Kdv'li Fiyat"), 80, kMoney), col("STHAR_DOVTIP", QStringLiteral("Döviz Tipi"), 60),
        col("STHAR_DOVFIAT", QStringLiteral("Döviz Fiyat"), 80, kMoney),
        col("SUBE_KODU", QStringLiteral("Şube Kodu"), 60), col("DEPO_KODU", QStringLiteral("Depo Kodu"), 60),
        col("CLC_GIRIS_MIK", QStringLiteral("Giriş Miktarı"), 80, kQuantity),
        col("CLC_CIKIS_MIK", QStringLiteral("Çıkış Miktarı"), 80, kQuantity),
        col("tutar", QStringLiteral("Tutar"), 90, QStringLiteral("#,##0.00")),
        col("iskonto_yapilmis_tutar", QStringLiteral("İskontolu Tutar"), 90, QStringLiteral("#,##0.00")),
        col("kdv_tutar", QStringLiteral("KDV Tutarı"), 80, kMoney), isk});
    grdHareket->setFooter(QStringLiteral("grdHareketViewtutar"), FooterKind::Sum);
    grdHareket->setFooter(QStringLiteral("grdHareketViewiskonto_yapilmis_tutar"), FooterKind::Sum);
    grdHareket->setFooter(QStringLiteral("grdHareketViewkdv_tutar"), FooterKind::Sum);
    grdHareket->setFooterVisible(true);

    // prepare() runs before the customer combo is filled and Load() only after, so the first read
    // has a customer code.
    prepare();
    const TProgramUser *u = sessionState().ProgramUser;
    const QString own = u ? u->CariKodu : QString();
    // Linked customers are those sharing the user's AyniCari value; only the first column of each
    // row is used.
    const RecordSet linked = m_db.open(SqlAyniCari, {{QStringLiteral("AYNICARI"), u ? u->AyniCari : QString()}});
    for (int r = 0; r < linked.recordCount(); ++r)
        cmbCariKod->addItem(linked.text(r, 0));
    // The user's own code goes first when the linked list lacks it, so findText below always finds
    // it. With no user, the own code is an empty string.
    if (cmbCariKod->findText(own) < 0)
        cmbCariKod->insertItem(0, own);
    cmbCariKod->setCurrentIndex(cmbCariKod->findText(own));
    edtCariAdi->setText(u ? u->Cariisim : QString());
    // Connected only after the combo is filled; choosing another customer reloads.
    connect(cmbCariKod, &QComboBox::activated, this, [this](int) { Load(); });
    Load();
}

const SqlStatement &TfrmStokHareket::statement() const
{
    return SqlGetCariStokHareket;
}

Params TfrmStokHareket::params() const
{
    // CARIKOD is the combo text, and the combo is not editable, so it is always one of the items
    // put there above.
    return {{QStringLiteral("STOKKODU"), queryCode()}, {QStringLiteral("CARIKOD"), cmbCariKod->currentText()},
        {QStringLiteral("YIL"), cmbYil->currentData().toString()}, {QStringLiteral("PLASIYERKODU"), plasiyerParam()}};
}

double TfrmStokHareket::satIsk1(const RecordSet &rs, int row) const
{
    // This list carries the first discount as a fraction of 1/100000.
    const int c = rs.columnIndex(u"STHAR_SATISK");
    // For example, a stored 0.00015 shows as 15; the result is 0 when the column is missing.
    return c < 0 ? 0 : rs.real(row, c) * 100000;
}

// ---------------------------------------------------------------- TFrmStokHareketDetay

TFrmStokHareketDetay::TFrmStokHareketDetay(const RecordSet &rs, int row, double satIsk1, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStokHareketDetay"));
    setWindowTitle(QStringLiteral("Stok Hareket Detay"));
    Appearance::useHostColour(this);
    // Field readers for the one row. A missing column gives an empty string, so the window opens
    // on the columns of either list.
    auto text = [&rs, row](const char *field) -> QString {
        const int c = rs.columnIndex(QString::fromLatin1(field));
        return c < 0 ? QString() : rs.text(row, c);
    };
    auto number = [&rs, row](const char *field, const QString &format) -> QString {
        const int c = rs.columnIndex(QString::fromLatin1(field));
        return c < 0 ? QString() : FormatFloat(format, rs.real(row, c));
    };
    auto date = [&rs, row](const char *field) -> QString {
        const int c = rs.columnIndex(QString::fromLatin1(field));
        const QDateTime d = c < 0 ? QDateTime() : rs.dateTime(row, c);
        // Missing or invalid dates show empty; valid ones show as day.month.year.
        return d.isValid() ? d.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("Net Fiyat"), number("STHAR_NF", kMoney)},
        {QStringLiteral("Brüt Fiyat"), number("STHAR_BF", kMoney)},
        {QStringLiteral("KDV Oranı"), number("STHAR_KDV", QStringLiteral(",0;-,0"))},
        {QStringLiteral("Plasiyer Kodu"), text("PLASIYER_KODU")},
        {QStringLiteral("Har.Açıklama"), text("STHAR_ACIKLAMA")},
        {QStringLiteral("Har.Tipi"), text("STHAR_HTUR")},
        {QStringLiteral("Fiş No"), text("FISNO")},
        {QStringLiteral("İrsaliye No"), text("IRSALIYE_NO")},
        {QStringLiteral("İrsaliye Tarihi"), date("IRSALIYE_TARIH")},
        {QStringLiteral("Sat. İsk.1 "), FormatFloat(kMoney, satIsk1)},
        {QStringLiteral("Sat. İsk.2"), number("STHAR_SATISK2", kMoney)},
        {QStringLiteral("Sat. İsk.3"), number("STRA_SATISK3", kMoney)},
        {QStringLiteral("Sat. İsk.4"), number("STRA_SATISK4", kMoney)},
        {QStringLiteral("Sat. İsk.5"), number("STRA_SATISK5", kMoney)},
        {QStringLiteral("Sat. İsk.6"), number("STRA_SATISK6", kMoney)},
        {QStringLiteral("Mal Fazlası İsk."), number("STHAR_MALFISK", kMoney)},
        {QStringLiteral("Ödeme Günü"), text("STHAR_ODEGUN")},
        {QStringLiteral("Dagıtıcı Kodu"), text("S_YEDEK2")},
    };
    auto *form = new QFormLayout(this);
    for (const auto &[caption, value] : fields) {
        auto *e = new QLineEdit(value, this);
        e->setReadOnly(true);
        form->addRow(caption, e);
        // Each caption is kept with its box so valueOf can read back what is shown.
        m_values << std::pair {caption, e};
    }
    auto *ok = new QPushButton(QStringLiteral("Kapat"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(ok);
}

QString TFrmStokHareketDetay::valueOf(const QString &caption) const
{
    // Linear search that returns the first box whose caption matches exactly, including the
    // trailing space of "Sat. İsk.1 "; an unknown caption gives an empty string.
    for (const auto &[c, e] : m_values)
        if (c == caption)
            return e->text();
    return {};
}
