/*
 * Shows the visit and collection form of one customer for one date. The constructor builds the
 * widgets, reads that day's TB_ZIYARET row, or marks the visit as new, and lists the day's
 * TB_TAHSILATLISTESI rows. Kaydet checks a collection entry, saves it through the Collections
 * helpers and reloads the list. The grid's context menu deletes the current row by its key and
 * reloads the list too. Every close path ends in done, which writes the visit once: as an INSERT
 * when it was new, otherwise as an UPDATE.
 */
#include "finance/TfrmTahsilat.h"

#include "core/DisplayFormat.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "finance/Collections.h"
#include "finance/FinanceReportPage.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The trimmed customer code is kept in m_cariKod and is used by every query and by the aging
// callback. The aging callback may be empty.
TfrmTahsilat::TfrmTahsilat(Db &db, const QString &cariKod, const QString &cariIsim, const QDate &date,
    std::function<void(QWidget *, const QString &)> agingReport, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_cariKod(cariKod.trimmed())
    , m_date(date)
{
    setObjectName(QStringLiteral("TfrmTahsilat"));
    setWindowTitle(QStringLiteral("Ziyaret / Tahsilat Formu"));
    resize(760, 560);

    auto *visit = new QFormLayout;
    edtCariKod = new QLineEdit(m_cariKod, this);
    edtCariKod->setObjectName(QStringLiteral("edtCariKod"));
    edtCariIsim = new QLineEdit(cariIsim, this);
    edtCariIsim->setObjectName(QStringLiteral("edtCariIsim"));
    // The customer is fixed by the caller, so both fields are read-only.
    for (QLineEdit *e : {edtCariKod, edtCariIsim})
        e->setReadOnly(true);
    dtGiris = new QDateTimeEdit(this);
    dtGiris->setObjectName(QStringLiteral("dtGiris"));
    // The entry time is read-only, but the exit time stays editable and is what the UPDATE stores.
    dtGiris->setReadOnly(true);
    dtCikis = new QDateTimeEdit(this);
    dtCikis->setObjectName(QStringLiteral("dtCikis"));
    for (QDateTimeEdit *e : {dtGiris, dtCikis})
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    memNotlar = new QPlainTextEdit(this);
    memNotlar->setObjectName(QStringLiteral("memNotlar"));
    memNotlar->setMaximumHeight(60);
    visit->addRow(QStringLiteral("Cari Kodu"), edtCariKod);
    visit->addRow(QStringLiteral("Cari Adı"), edtCariIsim);
    visit->addRow(QStringLiteral("Giriş Tarih"), dtGiris);
    visit->addRow(QStringLiteral("Çıkış Tarih"), dtCikis);
    visit->addRow(QStringLiteral("Notlar"), memNotlar);

    auto *entry = new QHBoxLayout;
    cmbTahsilatSekli = new QComboBox(this);
    cmbTahsilatSekli->setObjectName(QStringLiteral("cmbTahsilatSekli"));
    cmbTahsilatSekli->addItems(collectionKinds());
    dtVade = new QDateEdit(QDate::currentDate(), this);
    dtVade->setObjectName(QStringLiteral("dtVade"));
    dtVade->setCalendarPopup(true);
    dtVade->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edtMiktar = new QDoubleSpinBox(this);
    edtMiktar->setObjectName(QStringLiteral("edtMiktar"));
    // Amounts run from 0 to 999999999.99 with two decimals and Turkish grouping.
    edtMiktar->setRange(0, 999999999.99);
    edtMiktar->setDecimals(2);
    edtMiktar->setGroupSeparatorShown(true);
    edtMiktar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    edtNot = new QLineEdit(this);
    edtNot->setObjectName(QStringLiteral("edtNot"));
    edtNot->setMaxLength(200);
    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    entry->addWidget(new QLabel(QStringLiteral("Tahsilat Şekli"), this));
    entry->addWidget(cmbTahsilatSekli);
    entry->addWidget(new QLabel(QStringLiteral("Vadesi"), this));
    entry->addWidget(dtVade);
    entry->addWidget(new QLabel(QStringLiteral("Miktar"), this));
    entry->addWidget(edtMiktar);
    entry->addWidget(new QLabel(QStringLiteral("Not"), this));
    entry->addWidget(edtNot, 1);
    entry->addWidget(btnKaydet);

    grdTahsilat = new DataGrid(this);
    grdTahsilat->setObjectName(QStringLiteral("grdTahsilat"));
    const QString g = QStringLiteral("grdTahsilat");
    // Every column is registered under the grid's name "grdTahsilat". g is captured by reference,
    // which works because it outlives setColumns.
    auto col = [&g](const char *f, const QString &t, int w, const QString &fmt = {}) {
        return reportColumn(g, f, t, w, fmt);
    };
    grdTahsilat->setColumns({col("TL_TAHSILATSEKLI", QStringLiteral("Tahsilat Şekli"), 130),
        col("TL_VADE", QStringLiteral("Vadesi"), 100, QStringLiteral("date")),
        col("TL_MIKTAR", QStringLiteral("Tahsilat Miktari"), 120, kMoney),
        col("TL_NOT", QStringLiteral("Notlar"), 300)});
    auto *menu = new QMenu(this);
    QAction *sil = menu->addAction(QStringLiteral("Kayıt Sil"));
    sil->setObjectName(QStringLiteral("mnKayitSil"));
    connect(sil, &QAction::triggered, this, &TfrmTahsilat::deleteCurrent);
    // Right-clicking the grid opens the menu at the clicked point, mapped to screen coordinates.
    grdTahsilat->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdTahsilat->view(), &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint &p) { menu->exec(grdTahsilat->view()->mapToGlobal(p)); });

    auto *status = new QHBoxLayout;
    lblAdet = new QLabel(this);
    lblAdet->setObjectName(QStringLiteral("lblAdet"));
    lblToplam = new QLabel(this);
    lblToplam->setObjectName(QStringLiteral("lblToplam"));
    lblVade = new QLabel(this);
    lblVade->setObjectName(QStringLiteral("lblOrtalamaVade"));
    btnYaslandirma = new QPushButton(QStringLiteral("Yaşlandirma"), this);
    btnYaslandirma->setObjectName(QStringLiteral("btnYaslandirma"));
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    status->addWidget(lblAdet);
    status->addWidget(lblToplam);
    status->addWidget(lblVade);
    status->addStretch();
    status->addWidget(btnYaslandirma);
    status->addWidget(btnTamam);

    auto *l = new QVBoxLayout(this);
    l->addLayout(visit);
    l->addLayout(entry);
    l->addWidget(grdTahsilat, 1);
    l->addLayout(status);

    connect(cmbTahsilatSekli, &QComboBox::currentIndexChanged, this, &TfrmTahsilat::kindChanged);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmTahsilat::btnKaydetClick);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    // Without an aging callback the button stays disabled. When present, the callback gets this
    // dialog as parent and the trimmed customer code.
    btnYaslandirma->setEnabled(bool(agingReport));
    connect(btnYaslandirma, &QPushButton::clicked, this, [this, agingReport] {
        if (agingReport)
            agingReport(this, m_cariKod);
    });

    // The visit of the day, or a new one (saved on closing).
    const RecordSet v = m_db.open(QStringLiteral("SELECT * FROM TB_ZIYARET where cari_kod=:cari_kod and tarih=:tarih"),
        {{QStringLiteral("cari_kod"), m_cariKod}, {QStringLiteral("tarih"), m_date.startOfDay()}});
    const QDateTime now = QDateTime::currentDateTime();
    // This flag decides later whether saveVisit inserts a new row or updates the existing one.
    m_newVisit = v.isEmpty();
    if (m_newVisit) {
        dtGiris->setDateTime(now);
        dtCikis->setDateTime(now);
    } else {
        // An existing visit restores its entry and exit times and its notes from the loaded row.
        dtGiris->setDateTime(v.dateTime(0, v.col(u"giristarih")));
        dtCikis->setDateTime(v.dateTime(0, v.col(u"cikistarih")));
        memNotlar->setPlainText(v.text(0, v.col(u"notlar")));
    }
    // Leaves no collection kind selected. The explicit kindChanged call sets the due-date field
    // for that empty choice whether or not a signal fired.
    cmbTahsilatSekli->setCurrentIndex(-1);
    kindChanged();
    loadList();
    cmbTahsilatSekli->setFocus();
}

void TfrmTahsilat::kindChanged()
{
    // For kinds without a due date of their own, the due date is reset to today and locked.
    const bool own = kindHasOwnDueDate(cmbTahsilatSekli->currentText());
    if (!own)
        dtVade->setDate(QDate::currentDate());
    dtVade->setEnabled(own);
}

void TfrmTahsilat::btnKaydetClick()
{
    // A zero amount just returns focus to the amount field, without a message.
    if (edtMiktar->value() == 0) {
        edtMiktar->setFocus();
        return;
    }
    CollectionEntry e;
    e.cariKod = m_cariKod;
    e.kind = cmbTahsilatSekli->currentText();
    e.due = dtVade->date();
    e.amount = edtMiktar->value();
    e.note = edtNot->text();
    // The recording user's salesperson code. It stays empty when no user is logged in.
    if (const TProgramUser *u = sessionState().ProgramUser)
        e.kaydeden = u->PlasiyerKodu;
    // A non-empty text from checkCollection is the reason to refuse. It is shown, and nothing is
    // saved.
    const QString problem = checkCollection(e);
    if (!problem.isEmpty()) {
        ShowMessageDialog(problem, MessageKind::Attention);
        return;
    }
    // Passes today's date along with the entry, then clears the kind, amount and note for the next
    // entry.
    saveCollection(m_db, e, QDate::currentDate());
    cmbTahsilatSekli->setCurrentIndex(-1);
    edtMiktar->setValue(0);
    edtNot->clear();
    cmbTahsilatSekli->setFocus();
    loadList();
}

void TfrmTahsilat::deleteCurrent()
{
    const int row = grdTahsilat->currentRow();
    // Needs at least one row and a selected row. Then it asks for confirmation before deleting.
    if (grdTahsilat->rowCount() == 0 || row < 0)
        return;
    if (!AskConfirmation(QStringLiteral("Kayıt silinecek eminmisiniz..")))
        return;
    const RecordSet &rs = grdTahsilat->recordSet();
    // Deletes by the row's TL_INCKEYNO key, then reloads the list so the grid and the totals stay
    // in step.
    m_db.execute(QStringLiteral("delete from tb_tahsilatlistesi where tl_inckeyno=:inckeyno"),
        {{QStringLiteral("inckeyno"), rs.integer64(row, rs.col(u"TL_INCKEYNO"))}});
    loadList();
}

void TfrmTahsilat::loadList()
{
    // Lists the collections of this customer on the form's date, compared at the start of that
    // day.
    grdTahsilat->setRecordSet(
        m_db.open(QStringLiteral("SELECT * FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD=:CARIKOD AND TL_TARIH=:TARIH"),
            {{QStringLiteral("CARIKOD"), m_cariKod}, {QStringLiteral("TARIH"), m_date.startOfDay()}}));
    const RecordSet &rs = grdTahsilat->recordSet();
    // With no rows the three status labels are cleared instead of showing zeros.
    if (rs.isEmpty()) {
        lblAdet->clear();
        lblToplam->clear();
        lblVade->clear();
        return;
    }
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    double total = 0;
    for (int r = 0; r < rs.recordCount(); ++r)
        total += rs.real(r, rs.col(u"TL_MIKTAR"));
    lblAdet->setText(QStringLiteral("Belge Adedi: %1").arg(rs.recordCount()));
    lblToplam->setText(QStringLiteral("Toplam: %1").arg(tr.toString(total, 'f', 2)));
    // The average due date is optional. "-" is shown when averageDueDate returns none.
    const std::optional<QDate> due = averageDueDate(rs, QDate::currentDate());
    lblVade->setText(QStringLiteral("Ortalama Vade: %1")
                         .arg(due ? due->toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-")));
}

void TfrmTahsilat::saveVisit()
{
    // m_saved makes sure a second trip through done does not write the visit twice.
    if (m_saved)
        return;
    const bool hasRows = grdTahsilat->rowCount() > 0;
    // Only a new visit with no collections asks first. Declining writes nothing and leaves m_saved
    // false, so a later close asks again. An existing visit is updated without asking.
    if (m_newVisit && !hasRows && !AskConfirmation(QStringLiteral("Ziyaret kaydı oluşturulsun mu?")))
        return;
    const Params p {{QStringLiteral("cari_kod"), m_cariKod},
        {QStringLiteral("tarih"), (m_newVisit ? QDate::currentDate() : m_date).startOfDay()},
        {QStringLiteral("giris"), dtGiris->dateTime()}, {QStringLiteral("cikis"), dtCikis->dateTime()},
        {QStringLiteral("notlar"), memNotlar->toPlainText()},
        {QStringLiteral("pls"), sessionState().ProgramUser ? sessionState().ProgramUser->PlasiyerKodu : QString()}};
    if (m_newVisit)
        m_db.execute(QStringLiteral("INSERT INTO TB_ZIYARET (cari_kod, tarih, giristarih, cikistarih, notlar,"
                                    " PLASIYER_KODU) VALUES (:cari_kod, :tarih, :giris, :cikis, :notlar, :pls)"),
            p);
    else
        m_db.execute(QStringLiteral("UPDATE TB_ZIYARET SET cikistarih = :cikis, notlar = :notlar"
                                    " WHERE cari_kod = :cari_kod AND tarih = :tarih"),
            p);
    m_saved = true;
}

void TfrmTahsilat::done(int r)
{
    // Accept, reject and Escape all reach done, so the visit is written before the dialog's result
    // is set.
    saveVisit();
    QDialog::done(r);
}
