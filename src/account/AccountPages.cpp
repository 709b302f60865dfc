/*
 * Builds and drives the customer account screens: the finance tab pages, the quick customer panel,
 * and AccountSeam, which ties customer switching, warnings and reports to them. FinancePages adds
 * buttons and DataGrid tables to pages already present in the given tab widgets, then fills them
 * through hooks.db with queries or the Account functions; only the movements read runs on a
 * worker, through BackgroundQuery. A "tag" property carries shared state: on the movements page it
 * becomes 1 once the account password is accepted, and on the panel's filter buttons it marks the
 * active filter. AccountSeam installs itself as the panel's cardChosen handler and calls
 * FinancePages to clear the statement or run the special aging.
 */
#include "account/AccountPages.h"

#include "widgets/BackgroundQuery.h"

#include "account/AccountDialogs.h"
#include "account/AccountSql.h"
#include "core/DisplayFormat.h"
#include "core/EBelgeUrl.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"
#include "db/Db.h"
#include "reports/Report.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/ModalDialogs.h"
#include "widgets/TfrmPreloader.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {


QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QWidget *tab(QTabWidget *pages, const char *name)
{
    // A null tab widget, or a page name that isn't found, gives nullptr, which buildOtherPages
    // takes to mean the page is absent.
    return pages ? pages->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

// The parent must already have a layout, because the grid is appended to it. Every grid gets an
// "Excel'e Aktar" context-menu action that exports the grid through ExportViewToExcel.
DataGrid *grid(QWidget *parent, const char *name, std::vector<GridColumn> columns)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setColumns(std::move(columns));
    // "Excel'e Aktar" on every grid
    auto *excel = new QAction(QStringLiteral("Excel'e Aktar"), g);
    g->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    g->view()->addAction(excel);
    QObject::connect(excel, &QAction::triggered, g, [g] { ExportViewToExcel(*g); });
    parent->layout()->addWidget(g);
    return g;
}

GridColumn col(
    const char *field, const QString &caption, int width, const QString &format = {}, const char *name = nullptr)
{
    GridColumn c;
    c.field = QLatin1String(field);
    // Without an explicit name, a column's name is its field, so visibility and footer calls can
    // address it by field; CIRO_TARIH is given the separate name "grdEvrakViewCiroTarih".
    c.name = name ? QLatin1String(name) : c.field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    return c;
}

QLineEdit *amountBox(QWidget *parent, const char *name)
{
    // Totals boxes start at "0,00" and are read-only; only setTotals and clearStatement write
    // them.
    auto *e = new QLineEdit(QStringLiteral("0,00"), parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
    return e;
}

Db &dbOf(const std::function<Db &()> &f)
{
    return f();
}

// The waiting window while `work` runs; hidden in every case.
template <typename F> void waiting(F &&work)
{
    // The instance may be null, in which case work runs with no window shown. repaint paints the
    // window at once, because work blocks the event loop until it returns.
    TfrmPreloader *p = TfrmPreloader::instance();
    if (p) {
        p->showCentred();
        p->repaint();
    }
    // Hide's destructor hides the window when this function is left, including when work throws.
    struct Hide
    {
        TfrmPreloader *p;
        ~Hide()
        {
            if (p)
                p->hide();
        }
    } hide {p};
    work();
}

} // namespace

// ---------------------------------------------------------------- FinancePages

FinancePages::FinancePages(QTabWidget *finans, QTabWidget *pgcPlasiyer, QWidget *parent)
    : QObject(parent)
    , pgcFinans(finans)
{
    setObjectName(QStringLiteral("FinancePages"));
    // The movements and bank pages must exist in finans, since the constructor and pgcFinansChange
    // use them directly; the other pages are optional. A tag of 0 means the password has not been
    // accepted for this showing.
    tabCariHareket = tab(pgcFinans, "tabCariHareket");
    tabYaslandirma = tab(pgcFinans, "tabYaslandirma");
    tabBankaHesaplari = tab(pgcFinans, "tabBankaHesaplari");
    tabCariHareket->setProperty("tag", 0);
    buildMovements();
    buildOtherPages(pgcPlasiyer);
    // Every page change goes through pgcFinansChange, which loads the page being shown.
    connect(pgcFinans, &QTabWidget::currentChanged, this, [this] { pgcFinansChange(); });
}

void FinancePages::buildMovements()
{
    QWidget *t = tabCariHareket;
    auto *bar = new QHBoxLayout;
    btnCariHesap = button(t, "btnCariHesap", QStringLiteral("Cari Hesap Getir"));
    btnYaslandirma = button(t, "btnYaslandirma", QStringLiteral("Yaşlandırma Hesapla"));
    btnOncekiSene = button(t, "btnOncekiSene", QStringLiteral("Önceki Sene "));
    btnCariPrint = button(t, "btnCariPrint", QStringLiteral("Cari Hesap Yazdır"));
    for (QPushButton *b : {btnCariHesap, btnYaslandirma, btnOncekiSene, btnCariPrint})
        bar->addWidget(b);
    bar->addStretch(1);
    // The page's layout must be a box layout, because the button bar, the progress strip and the
    // totals row are appended to it.
    qobject_cast<QBoxLayout *>(t->layout())->addLayout(bar);
    // The factory gives the worker its own connection from hooks.connection, or an empty pointer
    // when that hook isn't set.
    m_movementsQuery = new BackgroundQuery(
        t, [this] { return hooks.connection ? hooks.connection() : std::unique_ptr<Db>(); },
        QStringLiteral("Cari hareketler okunuyor... (Esc: iptal)"));
    qobject_cast<QBoxLayout *>(t->layout())->addWidget(m_movementsQuery->progressStrip());

    grdCarihareketView = grid(t, "grdCarihareketView",
        {col("TARIH", QStringLiteral("Tarih"), 80, QStringLiteral("date")),
            col("BELGE_NO", QStringLiteral("Belge No"), 140), col("ACIKLAMA", QStringLiteral("Açıklama"), 220),
            col("PLASIYER_KODU", QStringLiteral("Plasiyer Kodu"), 80),
            col("VADE_TARIHI", QStringLiteral("Vade Tarihi"), 80, QStringLiteral("date")),
            col("BORC", QStringLiteral("Borç"), 100, kMoney), col("ALACAK", QStringLiteral("Alacak"), 100, kMoney),
            col("BAKIYE", QStringLiteral("Bakiye"), 110, kMoney), col("EBELGE", QStringLiteral("E-Belge"), 60),
            col("KARGO", QStringLiteral("Kargo Nerede"), 100), col("UUID", QString(), 60), col("TIP", QString(), 60),
            col("KARGOHTML", QString(), 60)});
    // These columns stay loaded but hidden; movementDoubleClick reads UUID and TIP from them.
    for (const char *hidden : {"KARGO", "UUID", "TIP", "KARGOHTML"})
        grdCarihareketView->setColumnVisible(QLatin1String(hidden), false);
    // Sorting stays off, so rows keep the order the procedure returned them in, and the last row,
    // which is selected after loading, is the procedure's last movement.
    grdCarihareketView->view()->setSortingEnabled(false);
    connect(grdCarihareketView, &DataGrid::cellDoubleClicked, this, &FinancePages::movementDoubleClick);

    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Borç Toplamı"), t));
    numBorcToplami = amountBox(t, "numBorcToplami");
    totals->addWidget(numBorcToplami);
    totals->addWidget(new QLabel(QStringLiteral("Alacak Toplamı"), t));
    numAlacakToplami = amountBox(t, "numAlacakToplami");
    totals->addWidget(numAlacakToplami);
    grpBakiye = new QGroupBox(QStringLiteral("Borç Bakiye"), t);
    grpBakiye->setObjectName(QStringLiteral("grpBakiye"));
    auto *bl = new QHBoxLayout(grpBakiye);
    numBakiye = amountBox(grpBakiye, "numBakiye");
    bl->addWidget(numBakiye);
    totals->addWidget(grpBakiye);
    qobject_cast<QBoxLayout *>(t->layout())->addLayout(totals);

    connect(btnCariHesap, &QPushButton::clicked, this, &FinancePages::btnCariHesapClick);
    connect(btnCariPrint, &QPushButton::clicked, this, &FinancePages::btnCariPrintClick);
    connect(btnOncekiSene, &QPushButton::clicked, this, &FinancePages::btnOncekiSeneClick);
    // The aging report is for the session customer and runs only when the agingReport hook is set.
    connect(btnYaslandirma, &QPushButton::clicked, this, [this] {
        if (hooks.agingReport)
            hooks.agingReport(ProgramUser().CariKodu);
    });
}

void FinancePages::buildOtherPages(QTabWidget *pgcPlasiyer)
{
    // special aging
    if (QWidget *t = tabYaslandirma) {
        auto *notice = new QLabel(
            QStringLiteral("VADESİ GELEN FATURALARINIZ BİLGİNİZE SUNULMAK ÜZERE KIRMIZI İLE RENKLENDİRİLMİŞTİR."), t);
        notice->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        t->layout()->addWidget(notice);
        lblYaslandirmaPanel = new QLabel(t);
        lblYaslandirmaPanel->setObjectName(QStringLiteral("pnlYaslandirma"));
        lblYaslandirmaPanel->setTextFormat(Qt::PlainText);
        t->layout()->addWidget(lblYaslandirmaPanel);
        GridColumn tutar = col("tutar", QStringLiteral("Tutar"), 120, kMoney);
        grdYaslandirmaHesapView = grid(t, "grdYaslandirmaHesapView",
            {col("tarih", QStringLiteral("Tarih"), 80, QStringLiteral("date")),
                col("fisno", QStringLiteral("Fiş No"), 120), col("aciklama", QStringLiteral("Açıklama"), 400),
                col("vade", QStringLiteral("Vade Tarihi"), 80, QStringLiteral("date")), tutar,
                col("gun", QStringLiteral("Gün"), 60), col("TOPLAM", QStringLiteral("Bakiye"), 120, kMoney),
                col("ORTALAMA", QStringLiteral("Ortalama"), 60, kMoney), col("KirmiziMi", QString(), 40)});
        grdYaslandirmaHesapView->setColumnVisible(QStringLiteral("KirmiziMi"), false);
        grdYaslandirmaHesapView->setFooter(QStringLiteral("tutar"), FooterKind::Sum, QStringLiteral("#,###.##"));
        grdYaslandirmaHesapView->setFooterVisible(true);
        // StyleVade: 7829503 is BGR for a light red
        grdYaslandirmaHesapView->setRowStyle([](const RecordSet &rs, int row) -> std::optional<QColor> {
            if (rs.boolean(row, rs.col(u"KirmiziMi")))
                return QColor(0xFF, 0x77, 0x77);
            return std::nullopt;
        });
    }
    // waiting documents
    if (QWidget *t = tab(pgcFinans, "tabEvrakListesi")) {
        btnEvrakGetir = button(t, "btnEvrakGetir", QStringLiteral("Getir"));
        t->layout()->addWidget(btnEvrakGetir);
        grdEvrakView = grid(t, "grdEvrakView",
            {col("EVRAK_TIPI", QStringLiteral("Evrak Tipi"), 80), col("EVRAKNO", QStringLiteral("Evrak No"), 90),
                col("VADETARIH", QStringLiteral("Vade Tarihi"), 80, QStringLiteral("date")),
                col("ASIL_BORCLU", QStringLiteral("Asıl Borçlu"), 200),
                col("TUTAR", QStringLiteral("Tutar"), 100, kMoney),
                col("EVRAK_BILGI", QStringLiteral("Bankası / Düzenlendiği Yer"), 200),
                col("CIRO_TARIH", QStringLiteral("Ciro Tarihi"), 80, QStringLiteral("date"), "grdEvrakViewCiroTarih"),
                col("CIRO_ISIM", QStringLiteral("Ciro Edilen"), 150), col("SERINO", QStringLiteral("Seri No"), 70)});
        grdEvrakView->setFooter(QStringLiteral("TUTAR"), FooterKind::Sum, QStringLiteral("###,##0.00"));
        grdEvrakView->setFooterVisible(true);
        connect(btnEvrakGetir, &QPushButton::clicked, this, &FinancePages::btnEvrakGetirClick);
    }
    if (QWidget *t = tabBankaHesaplari) {
        view_banka_hesap_numaralari = grid(t, "view_banka_hesap_numaralari",
            {col("banka_adi", QStringLiteral("Banka Adı"), 200), col("subesi", QStringLiteral("Şubesi"), 150),
                col("hesap_no", QStringLiteral("Hesap No"), 120), col("iban_no", QStringLiteral("IBAN No"), 260),
                col("aciklama", QStringLiteral("Açıklama"), 200)});
    }
    if (QWidget *t = tab(pgcFinans, "tabPuan")) {
        btnPuanGetir = button(t, "btnPuanGetir", QStringLiteral("Getir"));
        t->layout()->addWidget(btnPuanGetir);
        grdPuanView = grid(t, "grdPuanView",
            {col("TARIH", QStringLiteral("Tarih"), 80, QStringLiteral("date")),
                col("BELGE_NO", QStringLiteral("Belge No"), 110), col("ACIKLAMA", QStringLiteral("Açıklama"), 250),
                col("PUAN", QStringLiteral("Puan"), 80, QStringLiteral(",0.##;-,0.##"))});
        grdPuanView->setFooter(QStringLiteral("PUAN"), FooterKind::Sum);
        grdPuanView->setFooterVisible(true);
        connect(btnPuanGetir, &QPushButton::clicked, this, &FinancePages::btnPuanGetirClick);
    }
    if (QWidget *t = tab(pgcPlasiyer, "tabBolgeYaslandirma")) {
        btnBolgeYenile = button(t, "btnBolgeYenile", QStringLiteral("Yenile"));
        t->layout()->addWidget(btnBolgeYenile);
        // One money format is shared by the balance column and the six aging bucket columns.
        const QString bucket = QStringLiteral(",0.00;-,0.00");
        grdYaslandirmaView = grid(t, "grdYaslandirmaView",
            {col("KOD_ACIKLAMA", QStringLiteral("Bölge"), 100),
                col("PLASIYER_KODU", QStringLiteral("Plasiyer Kodu"), 70), col("IL", QStringLiteral("İl"), 80),
                col("ILCE", QStringLiteral("İlçe"), 80), col("CARI_KOD", QStringLiteral("Cari Kod"), 80),
                col("CARI_ISIM", QStringLiteral("Cari İsim"), 200), col("KOSUL_KODU", QStringLiteral("Koşul Kodu"), 60),
                col("VADE", QStringLiteral("Vade"), 50, QStringLiteral(",0.;-,0.")),
                col("BAKIYE", QStringLiteral("Bakiye"), 100, bucket), col("KILIT", QStringLiteral("Kilit"), 40),
                col("S1", QStringLiteral("[-60..0]"), 90, bucket), col("S2", QStringLiteral("[1..15]"), 90, bucket),
                col("S3", QStringLiteral("[16..30]"), 90, bucket), col("S4", QStringLiteral("[31..45]"), 90, bucket),
                col("S5", QStringLiteral("[46..90]"), 90, bucket), col("S6", QStringLiteral("[91..360]"), 90, bucket)});
        for (const char *f : {"BAKIYE", "S1", "S2", "S3", "S4", "S5", "S6"})
            grdYaslandirmaView->setFooter(QLatin1String(f), FooterKind::Sum, QStringLiteral("###,###,##0.00"));
        grdYaslandirmaView->setFooterVisible(true);
        auto *hareket = new QAction(QStringLiteral("Cari Hareket Göster"), grdYaslandirmaView);
        auto *yas = new QAction(QStringLiteral("Yaşlandırma Göster"), grdYaslandirmaView);
        QTableView *v = grdYaslandirmaView->view();
        // insertActions puts both actions before the first existing action, so they appear above
        // "Excel'e Aktar" in the context menu. With no actions, value(0) is null and the two are
        // appended.
        v->insertActions(v->actions().value(0), {hareket, yas});
        // Gives an empty code when no row is current, and both actions treat that as nothing to
        // do.
        const auto rowCode = [this]() -> QString {
            const int r = grdYaslandirmaView->currentRow();
            const RecordSet &rs = grdYaslandirmaView->recordSet();
            return r < 0 ? QString() : rs.text(r, rs.col(u"CARI_KOD"));
        };
        // Opens the chosen row's customer statement as a printable report, not on the movements
        // page.
        connect(hareket, &QAction::triggered, this, [this, rowCode] {
            if (const QString k = rowCode(); !k.isEmpty())
                printStatement(k);
        });
        connect(yas, &QAction::triggered, this, [this, rowCode] {
            if (const QString k = rowCode(); !k.isEmpty() && hooks.agingReport)
                hooks.agingReport(k);
        });
        connect(btnBolgeYenile, &QPushButton::clicked, this, &FinancePages::btnBolgeYenileClick);
    }
}

void FinancePages::sessionStarted()
{
    // A new session starts with an empty statement and zero totals.
    clearStatement();
    if (grdEvrakView) {
        const TProgramUser &u = ProgramUser();
        // The endorsement date column is shown only to salesmen, and the endorsed-to name only
        // when KullaniciTipi is 2.
        grdEvrakView->setColumnVisible(QStringLiteral("grdEvrakViewCiroTarih"), u.IsSalesman());
        grdEvrakView->setColumnVisible(QStringLiteral("CIRO_ISIM"), u.KullaniciTipi == 2);
    }
    // The points page follows the PuanUygulamasi property.
    if (QWidget *puan = tab(pgcFinans, "tabPuan"))
        pgcFinans->setTabVisible(pgcFinans->indexOf(puan), Properties().PuanUygulamasi);
}

void FinancePages::tabFinansShow()
{
    // Each showing of the finance tab starts with the password not yet accepted.
    tabCariHareket->setProperty("tag", 0);
    // no page first, so that showing the movements page asks again
    const QSignalBlocker block(pgcFinans);
    // The movements page may be hidden; then the bank accounts page is shown instead.
    const bool movementsVisible = pgcFinans->isTabVisible(pgcFinans->indexOf(tabCariHareket));
    pgcFinans->setCurrentIndex(-1);
    pgcFinans->setCurrentWidget(movementsVisible ? tabCariHareket : tabBankaHesaplari);
    // Signals are blocked, so currentChanged doesn't fire during the switch, and the load for the
    // new page is triggered here exactly once.
    pgcFinansChange();
}

void FinancePages::tabFinansHide()
{
    // Hiding resets the tag, so coming back asks for the password again.
    tabCariHareket->setProperty("tag", 0);
}

void FinancePages::pgcFinansChange()
{
    QWidget *current = pgcFinans->currentWidget();
    // Nothing loads without an active session and a session user.
    if (!sessionState().SessionActive || !sessionState().ProgramUser)
        return;
    if (current == tabBankaHesaplari) {
        tabBankaHesaplariShow();
        return;
    }
    if (current == tabYaslandirma) {
        // The aging page reloads each time it is shown; its red flag is not used here.
        runSpecialAging(ProgramUser().CariKodu);
        return;
    }
    // m_inPasswordCheck stops a page change that happens while the password dialog is open from
    // opening a second dialog.
    if (current != tabCariHareket || m_inPasswordCheck)
        return;
    const TProgramUser &u = ProgramUser();
    // Salesmen, setups without the account password, and a page whose accessTag isn't 0 go
    // straight to the movements page.
    if (u.IsSalesman() || !Properties().IsHesapPassword || accessTag() != 0)
        return;
    m_inPasswordCheck = true;
    bool ok = false;
    // When set, the askPassword hook replaces the built-in dialog.
    if (hooks.askPassword) {
        ok = hooks.askPassword(pgcFinans->window());
    } else {
        const std::function<Db &()> db = hooks.db;
        const QString kod = u.KullaniciKodu;
        const int terminal = u.TerninalNo;
        // The check captures copies of the connection function, the code and the terminal, so it
        // uses the values as they were when the dialog opened.
        TfrmNetsisSifre dlg(
            kod,
            [db, kod, terminal](
                const QString &typed) { return Account::checkAccountPassword(db(), kod, terminal, typed); },
            pgcFinans->window());
        ok = runModal(dlg) == QDialog::Accepted;
    }
    // The flag is cleared before the result is handled, so a page switch made by showSearchTab
    // runs pgcFinansChange normally.
    m_inPasswordCheck = false;
    // An accepted password sets the tag to 1. Otherwise the user is sent to the search tab, when
    // that hook exists.
    if (ok)
        tabCariHareket->setProperty("tag", 1);
    else if (hooks.showSearchTab)
        hooks.showSearchTab();
}

void FinancePages::setTotals(double borc, double alacak)
{
    numBorcToplami->setText(FormatFloat(kMoney, borc));
    numAlacakToplami->setText(FormatFloat(kMoney, alacak));
    // The group box title switches between "Borç Bakiye" and "Alacak Bakiye" with the sign of borc
    // - alacak; the amount shown is never negative.
    const Account::Balance b = Account::balanceOf(borc, alacak);
    numBakiye->setText(FormatFloat(kMoney, b.amount));
    grpBakiye->setTitle(b.caption);
}

void FinancePages::clearStatement()
{
    // Only the grid and the three amount boxes are reset; the balance group keeps its last title.
    grdCarihareketView->clear();
    numBorcToplami->setText(QStringLiteral("0,00"));
    numAlacakToplami->setText(QStringLiteral("0,00"));
    numBakiye->setText(QStringLiteral("0,00"));
}

void FinancePages::btnCariHesapClick()
{
    // The same button cancels a read that is already in progress.
    if (m_movementsQuery->running()) {
        m_movementsQuery->cancel();
        return;
    }
    // Read on a worker with its own connection: the window keeps painting;
    // a cancelled read leaves the list as it was.
    const QString cari = ProgramUser().CariKodu;
    double borc = 0, alacak = 0;
    // run hands back the rows once the worker finishes, or nothing when the read is cancelled, so
    // borc and alacak, written inside the worker lambda, are only used after run returns.
    std::optional<RecordSet> rows = m_movementsQuery->run(dbOf(hooks.db), [&](Db &db) {
        Account::Movements m = Account::loadMovements(db, cari);
        borc = m.borc;
        alacak = m.alacak;
        return std::move(m.rows);
    });
    if (!rows)
        return;
    // An empty result clears the page, totals included.
    if (rows->isEmpty()) {
        clearStatement();
        return;
    }
    grdCarihareketView->setRecordSet(std::move(*rows));
    // The last row is selected, which is the latest movement in the procedure's order.
    grdCarihareketView->setCurrentRow(grdCarihareketView->rowCount() - 1);
    setTotals(borc, alacak);
}

void FinancePages::printStatement(const QString &cariKodu)
{
    std::optional<ReportDocument> doc;
    // With no movements there is neither a preview nor a message.
    waiting([&] { doc = Account::statementReport(dbOf(hooks.db), cariKodu, Properties()); });
    if (doc)
        Report::preview(*doc);
}

void FinancePages::btnCariPrintClick()
{
    printStatement(ProgramUser().CariKodu);
}

void FinancePages::btnOncekiSeneClick()
{
    std::optional<ReportDocument> doc;
    waiting([&] { doc = Account::previousYearReport(dbOf(hooks.db), ProgramUser(), Properties()); });
    if (!doc) {
        // Unlike the current-year statement, an empty previous year shows an informational
        // message.
        ShowMessageDialog(QStringLiteral("Önceki seneden cari hareketi bulunmamaktadır."), MessageKind::Success);
        return;
    }
    Report::preview(*doc);
}

void FinancePages::btnEvrakGetirClick()
{
    // The documents are read on the GUI thread while the waiting window is shown.
    waiting([this] {
        grdEvrakView->setRecordSet(
            dbOf(hooks.db).open(SqlCekSenet, {{QStringLiteral("CARIKOD"), ProgramUser().CariKodu}}));
    });
}

void FinancePages::btnPuanGetirClick()
{
    // The points are read with no waiting window.
    grdPuanView->setRecordSet(dbOf(hooks.db).open(SqlPuan, {{QStringLiteral("CARIKOD"), ProgramUser().CariKodu}}));
}

void FinancePages::tabBankaHesaplariShow()
{
    // Bank accounts are read again each time the page is shown.
    view_banka_hesap_numaralari->setRecordSet(dbOf(hooks.db).open(SqlBankaBilgileri));
}

void FinancePages::btnBolgeYenileClick()
{
    if (!sessionState().SessionActive)
        return;
    const QString pls = ProgramUser().CariPlasiyerKodu;
    waiting([&] {
        // An empty salesman code is bound as a null value rather than as empty text.
        grdYaslandirmaView->setRecordSet(dbOf(hooks.db).open(SqlBolgeYaslandirmaListesi,
            {{QStringLiteral("PLASIYERKODU"), pls.isEmpty() ? QVariant() : QVariant(pls)}}));
    });
}

// Returns the first row's red flag. A missing aging page or no open rows returns false and leaves
// the grid and panel as they were.
bool FinancePages::runSpecialAging(const QString &cariKodu)
{
    if (!grdYaslandirmaHesapView)
        return false;
    Account::SpecialAging a = Account::loadSpecialAging(dbOf(hooks.db), cariKodu);
    if (a.rows.isEmpty())
        return false;
    grdYaslandirmaHesapView->setRecordSet(std::move(a.rows));
    QStringList lines;
    for (const auto &[caption, value] : a.panel)
        lines << caption + u' ' + value;
    // The caption-value pairs are joined with four spaces on one wrapped label.
    lblYaslandirmaPanel->setText(lines.join(QStringLiteral("    ")));
    lblYaslandirmaPanel->setWordWrap(true);
    return a.red;
}

void FinancePages::movementDoubleClick(int row, const QString &column)
{
    const RecordSet &rs = grdCarihareketView->recordSet();
    if (row < 0 || row >= rs.recordCount())
        return;
    // The e-document cell opens only when it reads "Getir"; the address is built from the
    // properties and the row's hidden UUID and TIP cells.
    if (column == u"EBELGE") {
        if (rs.text(row, rs.col(u"EBELGE")) == u"Getir")
            prompter().openUrl(EBelgeUrl(Properties().EBelgeAdres, Properties().MusteriID,
                rs.text(row, rs.col(u"UUID")), rs.text(row, rs.col(u"TIP"))));
        return;
    }
    // Columns 0 to 7 of an invoice row (movement kind B or C) open its invoice.
    static const QStringList invoiceColumns {QStringLiteral("TARIH"), QStringLiteral("BELGE_NO"),
        QStringLiteral("ACIKLAMA"), QStringLiteral("PLASIYER_KODU"), QStringLiteral("VADE_TARIHI"),
        QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("BAKIYE")};
    if (!invoiceColumns.contains(column))
        return;
    // A result without HAREKET_TURU gives an empty kind, so no invoice opens.
    const int kindColumn = rs.columnIndex(u"HAREKET_TURU");
    const QString kind = kindColumn >= 0 ? rs.text(row, kindColumn).trimmed() : QString();
    // Only trimmed kinds B and C open an invoice, given the document number, the session customer
    // code and the row's date.
    if ((kind == u"B" || kind == u"C") && hooks.showInvoice)
        hooks.showInvoice(
            rs.text(row, rs.col(u"BELGE_NO")), ProgramUser().CariKodu, rs.dateTime(row, rs.col(u"TARIH")));
}

// ---------------------------------------------------------------- CustomerPanel

CustomerPanel::CustomerPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomerPanel"));
    setFixedWidth(210);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *filters = new QHBoxLayout;
    btnTumCari = button(this, "btnTumCari", QStringLiteral("Tümü"));
    btnSepetCari = button(this, "btnSepetCari", QStringLiteral("Sepet"));
    btnOnlineCari = button(this, "btnOnlineCari", QStringLiteral("Online"));
    // All tags start at 0, so no filter is active and filter() gives All.
    for (QPushButton *b : {btnTumCari, btnSepetCari, btnOnlineCari}) {
        b->setProperty("tag", 0);
        filters->addWidget(b);
    }
    l->addLayout(filters);
    auto *search = new QHBoxLayout;
    edtSepetCari = new QLineEdit(this);
    edtSepetCari->setObjectName(QStringLiteral("edtSepetCari"));
    btnAraCari = button(this, "btnAraCari", QStringLiteral("Ara"));
    btnAraCari->setProperty("tag", 0);
    search->addWidget(edtSepetCari);
    search->addWidget(btnAraCari);
    l->addLayout(search);
    cvPersons = new QListWidget(this);
    cvPersons->setObjectName(QStringLiteral("cvPersons"));
    cvPersons->setWordWrap(true);
    cvPersons->setSpacing(3);
    cvPersons->setAlternatingRowColors(true);
    cvPersons->setResizeMode(QListView::Adjust);
    cvPersons->setTextElideMode(Qt::ElideNone);
    cvPersons->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->addWidget(cvPersons, 1);
    connect(btnTumCari, &QPushButton::clicked, this, &CustomerPanel::btnTumCariClick);
    connect(btnSepetCari, &QPushButton::clicked, this, &CustomerPanel::btnSepetCariClick);
    connect(btnOnlineCari, &QPushButton::clicked, this, &CustomerPanel::btnOnlineCariClick);
    connect(btnAraCari, &QPushButton::clicked, this, &CustomerPanel::btnAraCariClick);
    // Pressing Enter in the search box acts like the Ara button.
    connect(edtSepetCari, &QLineEdit::returnPressed, this, &CustomerPanel::btnAraCariClick);
    // The item's UserRole holds the customer code that rebuild stored; cardChosen is called only
    // when it has been assigned.
    connect(cvPersons, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (cardChosen)
            cardChosen(item->data(Qt::UserRole).toString());
    });
}

void CustomerPanel::setFilter(QPushButton *active)
{
    // At most one of Sepet, Online and Ara carries tag 1; passing nullptr, as Tümü does, clears
    // all three. The Tümü button's own tag is never changed or read.
    for (QPushButton *b : {btnSepetCari, btnOnlineCari, btnAraCari})
        b->setProperty("tag", b == active ? 1 : 0);
}

Account::PanelFilter CustomerPanel::filter() const
{
    // The first button found with tag 1 decides the filter; if none has it, the filter is All.
    if (btnSepetCari->property("tag").toInt() == 1)
        return Account::PanelFilter::Basket;
    if (btnOnlineCari->property("tag").toInt() == 1)
        return Account::PanelFilter::Online;
    if (btnAraCari->property("tag").toInt() == 1)
        return Account::PanelFilter::Search;
    return Account::PanelFilter::All;
}

void CustomerPanel::btnTumCariClick()
{
    setFilter(nullptr);
    rebuild();
}

void CustomerPanel::btnSepetCariClick()
{
    setFilter(btnSepetCari);
    rebuild();
}

void CustomerPanel::btnOnlineCariClick()
{
    setFilter(btnOnlineCari);
    rebuild();
}

void CustomerPanel::btnAraCariClick()
{
    // Empty search text is ignored, and the current filter and list stay as they are.
    if (edtSepetCari->text().isEmpty())
        return;
    setFilter(btnAraCari);
    rebuild();
}

void CustomerPanel::rebuild()
{
    // The panel needs an active session, the SepetRehber_HizliCari property and the db hook;
    // otherwise the list is left as it is.
    if (!sessionState().SessionActive || !Properties().SepetRehber_HizliCari || !db)
        return;
    Params params;
    // The session user's PlasiyerCariKisit lines go in after the filter line, and params, filled
    // here, is the object the statement is opened with.
    const QString sql = Account::customerPanelSql(
        filter(), ProgramUser().PlasiyerCariKisit, edtSepetCari->text(), Properties(), params);
    const RecordSet rs = db().open(sql, params);
    // The list is cleared only after the query has returned its rows.
    cvPersons->clear();
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString kod = rs.text(r, rs.col(u"CARI_KOD"));
        const QString text =
            QStringLiteral("Cari Kod: %1\nCari İsim: %2\nKoşul Kodu: %3\nBakiye: %4\nVadesi Geçmiş: %5")
                .arg(kod, rs.text(r, rs.col(u"CARI_ISIM")), rs.text(r, rs.col(u"Kosul_Kodu")),
                    FormatFloat(kMoney, rs.real(r, rs.col(u"BAKIYE"))),
                    FormatFloat(kMoney, rs.real(r, rs.col(u"GECIKME"))));
        auto *item = new QListWidgetItem(text, cvPersons);
        // The code is stored on the item for the double-click handler.
        item->setData(Qt::UserRole, kod);
    }
}

// ---------------------------------------------------------------- AccountSeam

AccountSeam::AccountSeam(Hooks hooks, FinancePages *finance, CustomerPanel *panel)
    : m_hooks(std::move(hooks))
    , m_finance(finance)
    , m_panel(panel)
{
    // The panel calls back into this seam, so the seam must stay alive while the panel can still
    // report a choice.
    if (m_panel)
        m_panel->cardChosen = [this](const QString &code) { panelCustomerChosen(code); };
}

bool AccountSeam::customerExists(const QString &code)
{
    // Any row in VW_CARI counts as the customer existing.
    return !m_hooks.db()
                .open(QStringLiteral("select cari_kod from VW_CARI where cari_kod=:cari_kod"),
                    {{QStringLiteral("cari_kod"), code}})
                .isEmpty();
}

void AccountSeam::statusMessage()
{
    const QString &durum = ProgramUser().Durumu;
    // Durumu B locks invoice operations and C locks everything; other values show no message.
    if (durum == u"B")
        ShowMessageDialog(QStringLiteral("Müşteri Fatura işlemlerine kilitli"), MessageKind::Attention);
    else if (durum == u"C")
        ShowMessageDialog(QStringLiteral("Müşteri Tüm işlemlere Kilitli"), MessageKind::Attention);
}

void AccountSeam::switchCustomer(QWidget *parent)
{
    // The search is cleared first, before the connection check, so it is cleared even when the
    // switch stops there.
    if (m_hooks.clearSearch)
        m_hooks.clearSearch();
    if (m_hooks.connectionOk && !m_hooks.connectionOk())
        return;
    TProgramUser &user = ProgramUser();
    if (user.IsSalesman()) {
        // A salesman's chosen code is loaded only when it is non-empty and found. The statement is
        // still cleared and the warnings shown in every case, for whichever customer the session
        // then holds.
        const QString code = m_hooks.cariLookup(parent);
        if (!code.isEmpty() && customerExists(code))
            m_hooks.loadCustomer(code);
        m_finance->clearStatement();
        statusMessage();
        overdueWarning(parent);
        if (m_hooks.chequeWarning)
            m_hooks.chequeWarning();
        // The special aging page is hidden first, then shown only when runSpecialAging reports the
        // first row as red; that call also fills the page's grid.
        if (Properties().OzelYaslandirma) {
            m_hooks.specialAgingPage(false);
            if (specialAgingHasContent(ProgramUser().CariKodu))
                m_hooks.specialAgingPage(true);
        }
        return;
    }
    // Other users can switch only when CokluCari is on, choosing among the customers linked by
    // AyniCari.
    if (Properties().CokluCari) {
        const QString code = m_hooks.groupLookup(parent, user.AyniCari);
        if (!code.isEmpty() && customerExists(code))
            m_hooks.loadCustomer(code);
    }
}

void AccountSeam::panelCustomerChosen(const QString &code)
{
    // Empty or unknown codes are ignored.
    if (code.isEmpty() || !customerExists(code))
        return;
    m_hooks.loadCustomer(code);
    // Unlike switchCustomer, this shows no overdue or cheque warnings.
    m_finance->clearStatement();
    statusMessage();
}

void AccountSeam::showCustomerInfo(QWidget *parent)
{
    TfrmMusteriBilgi dlg(parent);
    // FormShow runs before runModal, so the boxes already hold the session user's data when the
    // dialog appears.
    dlg.FormShow();
    runModal(dlg);
}

void AccountSeam::dueDateCalculator(QWidget *parent)
{
    TFrmVade dlg(parent);
    runModal(dlg);
}

void AccountSeam::rebuildCustomerPanel()
{
    if (m_panel)
        m_panel->rebuild();
}

void AccountSeam::showRepresentativeBox()
{
    QGroupBox *box = m_hooks.grpTemsilci;
    // Without the box hook or a session user, nothing happens.
    if (!box || !sessionState().ProgramUser)
        return;
    const RecordSet rs = m_hooks.db().open(SqlTemsilci, {{QStringLiteral("KOD"), ProgramUser().CariPlasiyerKodu}});
    // An unknown representative code leaves the box as it was, including hidden.
    if (rs.isEmpty())
        return;
    // The labels and the WhatsApp button are built only on the first call, while the box has no
    // layout; later calls only refresh the texts.
    if (!box->layout()) {
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(4, 2, 4, 2);
        int row = 0;
        for (const char *name : {"lblTemsilciAdi", "lblTemsilciCep", "lblTemsilciMail"}) {
            auto *l = new QLabel(box);
            l->setObjectName(QLatin1String(name));
            l->setTextFormat(Qt::PlainText);
            grid->addWidget(l, row++, 0);
        }
        auto *wa = new QToolButton(box);
        wa->setObjectName(QStringLiteral("cxImage2"));
        wa->setFixedSize(40, 40);
        wa->setText(QStringLiteral("WA"));
        wa->setToolTip(QStringLiteral("WhatsApp"));
        grid->addWidget(wa, 0, 1, 3, 1);
        // The button reads the mobile label when it is clicked, so it follows the latest refresh.
        QObject::connect(wa, &QToolButton::clicked, box, [box] {
            if (auto *cep = box->findChild<QLabel *>(QStringLiteral("lblTemsilciCep")))
                prompter().openUrl(Account::whatsAppUrl(cep->text()));
        });
    }
    const auto set = [box](const char *name, const QString &text) {
        if (auto *l = box->findChild<QLabel *>(QLatin1String(name)))
            l->setText(text);
    };
    set("lblTemsilciAdi", rs.text(0, rs.col(u"ACIKLAMA")));
    set("lblTemsilciCep", rs.text(0, rs.col(u"CEPTEL")));
    set("lblTemsilciMail", rs.text(0, rs.col(u"EMAIL")));
    box->setTitle(QStringLiteral("Müşteri Temsilciniz"));
    box->setVisible(true);
}

void AccountSeam::overdueWarning(QWidget *)
{
    // The parent argument is not used; the message dialog is given no owner.
    if (const auto text = Account::overdueWarning(m_hooks.db(), ProgramUser().CariKodu, Properties()))
        ShowMessageDialog(*text, MessageKind::Attention);
}

void AccountSeam::dueDateWarning()
{
    // The window hook is optional; without it a null parent is passed.
    overdueWarning(m_hooks.window ? m_hooks.window() : nullptr);
}

void AccountSeam::agingReport(QWidget *, const QString &cariKodu)
{
    QString outputError;
    std::optional<ReportDocument> doc;
    waiting([&] {
        doc = Account::agingReport(m_hooks.db(), cariKodu, ProgramUser().IsSalesman(), Properties(), &outputError);
    });
    // An error reading the outputs is shown first, and the report still opens when there are rows,
    // so both may appear.
    if (!outputError.isEmpty())
        ShowMessageDialog(QStringLiteral("Hata : ") + outputError, MessageKind::Attention);
    // No rows means the customer has no debt to age, and a message says so.
    if (!doc) {
        ShowMessageDialog(QStringLiteral("Müşterinin borcu bulunmamaktadır."), MessageKind::Success);
        return;
    }
    Report::preview(*doc);
}

bool AccountSeam::specialAgingHasContent(const QString &cariKodu)
{
    // The result is the first row's KirmiziMi flag, so a customer with open rows but none marked
    // red also gives false.
    return m_finance->runSpecialAging(cariKodu);
}
