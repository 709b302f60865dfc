/*
 * Tests LoadServerSettings. Each case either writes a tb_ayarlar row into the embedded database or
 * serves a crafted row through SettingsRowDb. It then loads that row into the composed main window
 * and checks the process-wide properties, the session view, widget visibility, the timers, and the
 * calls counted by the voice and customer recorders. SetUp composes the program's pages once. The
 * role test reopens the window and composes again for every case, with the user set before
 * compose. The `shown` helper treats actions, widgets and session-view decisions alike, so one
 * name can be checked whether or not its page exists.
 */
#include "SessionFixture.h"

#include "RecordingSeams.h"
#include "app/Program.h"
#include "catalogue/SearchPage.h"

#include "app/ServerSettings.h"
#include "app/SessionSql.h"
#include "core/Ciphers.h"
#include "core/Session.h"
#include "core/TProgramUser.h"
#include "core/TProperties.h"

#include <QAction>
#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Serves a prepared tb_ayarlar result and passes every other statement to
// the real database.
class SettingsRowDb : public Db
{
public:
    // Keeps a reference to the real database, so it must not outlive it. The prepared row is held
    // by value and returned on every settings query.
    SettingsRowDb(Db &real, RecordSet settings) : m_real(real), m_settings(std::move(settings)) {}

    RecordSet open(const QString &sql, const Params &params = {}, int timeoutSec = 0) override
    {
        // Matching is on the exact text of SqlAyarlar. Any other statement, even one reading the
        // same table, reaches the real database.
        if (sql == QString::fromUtf8(SqlAyarlar.text))
            return m_settings;
        return m_real.open(sql, params, timeoutSec);
    }
    qint64 execute(const QString &sql, const Params &params = {}, int timeoutSec = 0) override
    {
        return m_real.execute(sql, params, timeoutSec);
    }
    RecordSet callProc(const QString &name, ProcParams &params, int timeoutSec = 0) override
    {
        return m_real.callProc(name, params, timeoutSec);
    }
    // Transaction and connection state all come from the real database, so the wrapper holds no
    // state besides the row.
    void beginTransaction() override { m_real.beginTransaction(); }
    void commit() override { m_real.commit(); }
    void rollback() override { m_real.rollback(); }
    bool inTransaction() const override { return m_real.inTransaction(); }
    bool isConnected() const override { return m_real.isConnected(); }
    void close() override { m_real.close(); }
    void prepareOnly(const QString &sql) override { m_real.prepareOnly(sql); }
    QString backendName() const override { return m_real.backendName(); }

private:
    Db &m_real;
    RecordSet m_settings;
};

// Encodes a 4x3 red image as PNG in memory. The POS picture test checks the shown pixmap against
// these dimensions and compares stored bytes with a second call, so two calls must give equal
// bytes.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class ServerSettingsTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Runs after the base SetUp, because composing needs the window `w` and the open database.
        compose();
    }
    // The program's pages on this window; banners and the representative box watched.
    void compose()
    {
        ProgramOptions options;
        // The database is passed as a callback returning the fixture member, so the program reads
        // `db` whenever it needs it, not once at compose time.
        options.db = [this]() -> Db & { return *db; };
        // Recorders stand in for the distributor voice and the customer account, so tests can
        // count calls such as "footer", "bannerLeft" and "representative".
        options.replace.voice = &voice;
        options.replace.customers = &customers;
        composeProgram(*w, options);
    }
    RecordingDistributorVoice voice;
    RecordingCustomerAccount customers;

    // One settings row; `assignments` are extra "COLUMN = value" pairs.
    void insertSettings(const QString &assignments = QString(), const Params &params = {})
    {
        // Deleting first leaves exactly one row: AYAR_ID 1 with every other column at its schema
        // default, which the default-row test relies on.
        db->execute(QStringLiteral("delete from tb_ayarlar"));
        db->execute(QStringLiteral("insert into tb_ayarlar (AYAR_ID) values (1)"));
        // `assignments` is pasted verbatim into the SQL; only values bound through `params` are
        // passed as parameters.
        if (!assignments.isEmpty())
            db->execute(QStringLiteral("update tb_ayarlar set ") + assignments, params);
    }
    void load() { LoadServerSettings(*db, *w); }
    // Returns null when no descendant has that name or it is not a T.
    template <typename T = QWidget> T *find(const char *name) const { return w->findChild<T *>(QLatin1String(name)); }
    // Shown on screen, or, for a control of a page not built yet, shown by
    // the session's decision.
    bool shown(const char *name) const
    {
        // Actions are checked first, then widgets. A name with no object falls back to the session
        // view, with false as the default.
        QObject *o = w->findChild<QObject *>(QLatin1String(name));
        if (auto *a = qobject_cast<QAction *>(o))
            return a->isVisible();
        // isHidden, not isVisible: the window is never shown in these tests, so isVisible would be
        // false for every widget. isHidden reflects only an explicit hide.
        if (auto *widget = qobject_cast<QWidget *>(o))
            return !widget->isHidden();
        return sessionView().isVisible(QLatin1String(name), false);
    }
    // The POS announcement's picture as its page shows it.
    QLabel *posPicture()
    {
        // Made a child of the POS tab and named imgPOS so the loader finds it by name; the window
        // owns and deletes it.
        auto *label = new QLabel(w->tabSanalPOS);
        label->setObjectName(QStringLiteral("imgPOS"));
        return label;
    }
    TProperties &p() const { return Properties(); }
    ServerViewSettings &view() const { return sessionState().View; }

    void setSalesman(int type)
    {
        // Type and the "E" flag together make the user a salesman for role-dependent parts of the
        // load.
        ProgramUser().KullaniciTipi = type;
        ProgramUser().Plasiyermi = QStringLiteral("E");
    }
};

TEST_F(ServerSettingsTest, ColumnsGoToSettingsAndWindow)
{
    // Every column the test checks is set in one statement. The password is bound as :pw in its
    // OwnBase64Encode form, so the load must decode it.
    insertSettings(
        QStringLiteral("teccat_adres = 'https://katalog.example/', ISKATALOG = 1, KATALOG_NAME = 'Teccat',"
                       " VTSUNUCU_ADRES = 'erp-host', VTSUNUCU_USER = 'netsis', VTSUNUCU_PASSWORD = :pw,"
                       " vtsunucu_dbase = 'NORSEL2026', SERINO = 'A', VERSIYON = '1.2.3.4', YAZIHIZI = 40,"
                       " ISK1NAME = 'İsk 1', ISK7NAME = 'İsk 7', CEPISKNAME = 'Cep', FATURA_KILIT = 1,"
                       " FATURA_MESAJ = 'Fatura kilitli', SIPARIS_LIMITTUTAR = 1500.5, BANNER_SURE = 7,"
                       " VADE_GECMISGUN = 30, PRG_BASLIK = 'NORSEL B2B', PRG_BILGI = 'Destek hattı: 444',"
                       " IS_COKLUSUBE = 0, IADE_AKTIF = 1, IADEURL = 'https://iade.example/',"
                       " SANALPOS_EXTERNAL = 1, SANALPOS_ISACTIVE = 1, SANALPOS_WEB_ADRESYENI = 'https://pos.example/',"
                       " KATALOG_GORUNUM = 1, RENK2 = 255, EKRAN_KARARTMA = 1"),
        Params {{QStringLiteral("pw"), OwnBase64Encode(QStringLiteral("Gizli Şifre"))}});
    load();

    EXPECT_EQ(p().katalogAdresi, u"https://katalog.example/");
    EXPECT_TRUE(shown("btnTaccat"));
    EXPECT_EQ(w->btnTaccat->text(), u"Teccat");
    EXPECT_EQ(p().vtHostName, u"erp-host");
    EXPECT_EQ(p().vtUserName, u"netsis");
    // The stored encoded password comes back as the plain text that was encoded.
    EXPECT_EQ(p().vtPassword, u"Gizli Şifre");
    EXPECT_EQ(p().AktarimSirketi, u"NORSEL2026");
    EXPECT_EQ(p().SeriNo, u"A");
    EXPECT_EQ(p().Versiyon, u"1.2.3.4");
    EXPECT_EQ(p().YaziHizi, 40);
    EXPECT_EQ(p().IskKolon1, u"İsk 1");
    EXPECT_EQ(p().IskKolon7, u"İsk 7");
    EXPECT_EQ(p().CepIsk, u"Cep");
    EXPECT_TRUE(p().FaturaKilit);
    // TumKilit has no column in this row and stays false while FaturaKilit turns on.
    EXPECT_FALSE(p().TumKilit);
    EXPECT_EQ(p().FaturaMesaj, u"Fatura kilitli");
    EXPECT_DOUBLE_EQ(p().SiparisLimitTutar, 1500.5);
    EXPECT_EQ(p().BannerSure, 7);
    EXPECT_EQ(p().Vade_GecmisGun, 30);
    EXPECT_EQ(p().Company, u"NORSEL B2B");
    EXPECT_TRUE(p().EkrarKarartma);
    // PRG_BILGI goes to status panel 5 instead of into the properties.
    EXPECT_EQ(w->StatusText(5), u"Destek hattı: 444");
    EXPECT_TRUE(p().IadeAktif);
    EXPECT_TRUE(shown("btnIade"));
    EXPECT_EQ(p().IadeUrl, u"https://iade.example/");
    EXPECT_TRUE(p().SanalPos);
    EXPECT_EQ(p().SanalPosUrl, u"https://pos.example/");

    // POS outside the program: the embedded page and its button go.
    EXPECT_TRUE(p().PosExternal);
    EXPECT_FALSE(shown("WebBrowserPos"));
    EXPECT_FALSE(shown("btnPos"));

    // Catalogue view of the search grid.
    EXPECT_TRUE(view().KatalogGorunum);
    // KATALOG_GORUNUM = 1 switches the search to ap_ListeNew with picture column settings; the
    // default row keeps ap_Liste.
    EXPECT_EQ(view().SearchProcName, u"ap_ListeNew");
    EXPECT_EQ(view().ResimFieldName, u"STOK_IMG");
    EXPECT_EQ(view().ResimRepositoryItem, u"imgGorunum2");
    EXPECT_EQ(view().ResimWidth, 200);
    auto *gorunum = find<QToolButton>("btnGorunum");
    ASSERT_TRUE(gorunum);
    EXPECT_EQ(gorunum->text(), u"Liste Görünüm");
    // The button's tag is set only when the search page applies the settings, not by the load
    // itself.
    programOf(*w)->searchPage->ApplySettings(); // what the page does when the session starts
    EXPECT_EQ(gorunum->property("tag").toInt(), 1);

    // Highlight colours: NULL keeps the default.
    EXPECT_FALSE(view().Renk1.has_value());
    EXPECT_EQ(view().Renk2, 255);
}

TEST_F(ServerSettingsTest, DefaultRowKeepsListViewAndHidesOptionalParts)
{
    insertSettings();
    load();
    EXPECT_FALSE(view().KatalogGorunum);
    EXPECT_EQ(view().SearchProcName, u"ap_Liste");
    // With the default row every optional control stays hidden.
    EXPECT_FALSE(shown("btnTaccat"));
    EXPECT_FALSE(shown("btnIade"));
    EXPECT_FALSE(shown("ledHaber"));
    EXPECT_FALSE(shown("pnlIskonto"));
    EXPECT_FALSE(shown("pnlFooter"));
    EXPECT_FALSE(shown("pnlMusteriAdi"));
    EXPECT_FALSE(shown("rdoSevkiyatYeri"));
    // No window timer may run after a default row. The object name in the failure message says
    // which one did.
    for (QTimer *t : w->timers())
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
}

TEST_F(ServerSettingsTest, BannerRepetitionsAreAtLeastHundred)
{
    const struct
    {
        int stored;
        int expected;
    } cases[] = {{20, 100}, {0, 100}, {100, 100}, {250, 250}};
    for (const auto &c : cases) {
        // Labels each failure with the stored value of the case.
        SCOPED_TRACE(c.stored);
        insertSettings(QStringLiteral("BANNER_TEKRAR = :n"), Params {{QStringLiteral("n"), c.stored}});
        load();
        EXPECT_EQ(p().BannerLeftTekrar, c.expected);
        EXPECT_EQ(p().BannerRightTekrar, c.expected);
        // The one BANNER_TEKRAR value feeds all three repetition counts.
        EXPECT_EQ(p().FootherTekrar, c.expected);
    }
}

TEST_F(ServerSettingsTest, AgingFollowsTheLaterTextColumn)
{
    // The numeric and text columns disagree, and the text column decides: 1 with 'H' gives false,
    // 0 with 'E' gives true.
    insertSettings(QStringLiteral("YASLANDIRMA = 1, YASLANDIRMACIKSIN = 'H'"));
    load();
    EXPECT_FALSE(p().Yaslandirma);

    db->execute(QStringLiteral("update tb_ayarlar set YASLANDIRMA = 0, YASLANDIRMACIKSIN = 'E'"));
    load();
    EXPECT_TRUE(p().Yaslandirma);
}

TEST_F(ServerSettingsTest, OnlyUpperCaseEMeansYesInTextColumns)
{
    const char *columns[] = {"SERIOTOGELSIN", "MUHASEBEONAY", "YASLANDIRMACIKSIN", "MUSTERIISIM", "YURUYENYAZI",
        "ALTBANNER", "FIYATSEKMESI", "MUADILGELSIN", "SIPARIS_UYARISI", "USTBANNER"};
    QStringList all;
    for (const char *c : columns)
        all << QStringLiteral("%1 = :v").arg(QLatin1String(c));
    // BANNER_SURE = 9 gives the three rotation timers a 9000 ms interval.
    insertSettings(QStringLiteral("BANNER_SURE = 9, ") + all.join(QStringLiteral(", ")),
        Params {{QStringLiteral("v"), QStringLiteral("E")}});
    load();
    // Counted straight after the load. Before any timer fires, the load has already called the
    // voice once for the footer and once for each banner side.
    const int footerTicks = int(voice.calls.count(QStringLiteral("footer")));
    const int bannerTicks =
        int(voice.calls.count(QStringLiteral("bannerLeft")) + voice.calls.count(QStringLiteral("bannerRight")));

    EXPECT_TRUE(p().SeriOtomatik);
    EXPECT_TRUE(p().MuhasebeOnay);
    EXPECT_TRUE(p().Yaslandirma);
    EXPECT_TRUE(shown("pnlMusteriAdi"));
    EXPECT_TRUE(shown("ledHaber"));
    EXPECT_TRUE(w->tmrYuruyenYazi->isActive());
    // The scrolling-text timer has a fixed 30000 ms interval and does not follow BANNER_SURE.
    EXPECT_EQ(w->tmrYuruyenYazi->interval(), 30000);
    EXPECT_TRUE(p().FooterIsActive);
    EXPECT_TRUE(shown("pnlFooter"));
    EXPECT_TRUE(shown("pnlIskonto"));
    EXPECT_TRUE(p().MuadilGelsin);
    EXPECT_TRUE(p().SiparisUyarisi);
    for (QTimer *t : {w->tmrFooter, w->tmrBannerLeft, w->tmrBannerRight}) {
        EXPECT_TRUE(t->isActive()) << t->objectName().toStdString();
        EXPECT_EQ(t->interval(), 9000) << t->objectName().toStdString();
    }
    EXPECT_EQ(footerTicks, 1);
    EXPECT_EQ(bannerTicks, 2);

    // The same row with a lower-case "e": every one of them is off.
    for (QTimer *t : w->timers())
        t->stop();
    // Only the ten text columns are rewritten; BANNER_SURE stays 9.
    db->execute(QStringLiteral("update tb_ayarlar set ") + all.join(QStringLiteral(", ")),
        Params {{QStringLiteral("v"), QStringLiteral("e")}});
    load();
    EXPECT_FALSE(p().SeriOtomatik);
    EXPECT_FALSE(p().MuhasebeOnay);
    EXPECT_FALSE(p().Yaslandirma);
    EXPECT_FALSE(shown("pnlMusteriAdi"));
    EXPECT_FALSE(shown("ledHaber"));
    EXPECT_FALSE(w->tmrYuruyenYazi->isActive());
    EXPECT_FALSE(p().FooterIsActive);
    EXPECT_FALSE(shown("pnlFooter"));
    EXPECT_FALSE(shown("pnlIskonto"));
    EXPECT_FALSE(p().MuadilGelsin);
    EXPECT_FALSE(p().SiparisUyarisi);
    for (QTimer *t : {w->tmrFooter, w->tmrBannerLeft, w->tmrBannerRight})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
}

TEST_F(ServerSettingsTest, ZeroBannerSecondsLeavesRotationOff)
{
    // Banners on with zero seconds: the footer flag is set, but no rotation timer is started.
    insertSettings(QStringLiteral("BANNER_SURE = 0, ALTBANNER = 'E', USTBANNER = 'E'"));
    load();
    EXPECT_TRUE(p().FooterIsActive);
    EXPECT_FALSE(w->tmrFooter->isActive());
    EXPECT_FALSE(w->tmrBannerLeft->isActive());
    EXPECT_FALSE(w->tmrBannerRight->isActive());
}

TEST_F(ServerSettingsTest, NullColumnsReadAsFalseZeroAndEmpty)
{
    // The schema has no NULLs in flag columns; the server's table may.
    const RecordSet shape = db->open(SqlAyarlar);
    RecordSet nulls;
    nulls.setColumns(shape.columnNames());
    for (int i = 0; i < shape.columnCount(); ++i)
        nulls.addNull();
    nulls.endRow();
    SettingsRowDb nullDb(*db, nulls);

    // Non-default values are set first, so each check shows the load overwrote them with false,
    // zero or empty.
    p().DovizVisible = true;
    p().FaturaKilit = true;
    p().SiparisLimitTutar = 5;
    p().YaziHizi = 3;
    p().Versiyon = QStringLiteral("9.9.9.9");
    QLabel *imgPOS = posPicture();
    // A 2x2 blue pixmap is put on the label to show that a NULL picture leaves it in place.
    QPixmap before(2, 2);
    before.fill(Qt::blue);
    imgPOS->setPixmap(before);

    LoadServerSettings(nullDb, *w);

    EXPECT_FALSE(p().DovizVisible);
    EXPECT_FALSE(p().FaturaKilit);
    EXPECT_EQ(p().SiparisLimitTutar, 0);
    EXPECT_EQ(p().YaziHizi, 0);
    EXPECT_TRUE(p().Versiyon.isEmpty());
    EXPECT_TRUE(p().vtPassword.isEmpty());
    // A NULL BANNER_TEKRAR reads as 0 and is raised to the minimum of 100.
    EXPECT_EQ(p().BannerLeftTekrar, 100);
    EXPECT_FALSE(view().Renk1.has_value());
    EXPECT_FALSE(view().Renk2.has_value());
    // A NULL picture is not loaded: the one shown stays.
    EXPECT_FALSE(imgPOS->pixmap().isNull());
}

TEST_F(ServerSettingsTest, MissingColumnStopsWithFieldNotFound)
{
    // A known VERSIYON lets the last check prove that columns read before the failure were
    // applied.
    insertSettings(QStringLiteral("VERSIYON = '1.0.0.0'"));
    const RecordSet full = db->open(SqlAyarlar);
    RecordSet partial;
    QStringList names = full.columnNames();
    // The column is removed by name, and values are copied for all other columns in order, so the
    // row lines up with the shortened column list.
    const int weboem = names.indexOf(QStringLiteral("WEBOEM"));
    ASSERT_GE(weboem, 0);
    names.removeAt(weboem);
    partial.setColumns(names);
    for (int c = 0; c < full.columnCount(); ++c)
        if (c != weboem)
            partial.addVariant(full.value(0, c));
    partial.endRow();
    SettingsRowDb partialDb(*db, partial);

    try {
        LoadServerSettings(partialDb, *w);
        // Reaching this line means the load did not throw.
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"Field 'WEBOEM' not found");
    }
    // Columns before the missing one were applied.
    EXPECT_EQ(p().Versiyon, u"1.0.0.0");
}

TEST_F(ServerSettingsTest, NoRowKeepsDefaultsAndStillAppliesTheRole)
{
    setSalesman(1);
    // Caption and status text are captured before the load to show that an empty result leaves
    // them alone.
    const QString caption = w->btnTaccat->text();
    const QString status5 = w->StatusText(5);
    load();
    const int boxes = int(customers.calls.count(QStringLiteral("representative")));

    // A default-constructed TProperties supplies the expected untouched values.
    const TProperties defaults;
    EXPECT_EQ(p().BannerLeftTekrar, defaults.BannerLeftTekrar);
    EXPECT_EQ(p().MesajBaslik, defaults.MesajBaslik);
    EXPECT_EQ(w->btnTaccat->text(), caption);
    EXPECT_EQ(w->StatusText(5), status5);
    // The role part still runs: salesman button shown, customer info enabled, and the
    // representative box requested once.
    EXPECT_TRUE(shown("btnPlasiyer"));
    EXPECT_TRUE(w->actMusteriBilgileri->isEnabled());
    EXPECT_EQ(boxes, 1);
}

TEST_F(ServerSettingsTest, RoleDecidesSalesToolsAndTimers)
{
    struct Case
    {
        const char *name;
        int type;
        const char *plasiyermi;
        bool siparisMessage, posMessage, ozelFiyat;
    };
    // Type 0 is a dealer, 1 a salesman, 2 sales support. The flags choose order and payment alerts
    // and special prices.
    const Case cases[] = {
        {"dealer", 0, "H", true, true, true},
        {"salesman", 1, "E", true, true, false},
        {"salesman with special price", 1, "E", false, false, true},
        {"sales support, order alert", 2, "E", true, false, false},
        {"sales support, payment alert", 2, "E", false, true, true},
    };
    const char *salesmanItems[] = {"btnPlasiyer", "btnSiparisIslem", "mmSiparisBakiye", "mmSiparisBakiyeCari",
        "mmBugungiren", "mmEnCokSatan", "mmMarkaSatis", "btnMusteriBilgi"};
    const char *supportItems[] = {"btnSatisDestek", "mnItemArama_Excel", "mnItemSepet_Excel"};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window and process state. The user is set before compose, and the
        // role is applied by the load.
        reopenWindow();
        insertSettings();
        TProgramUser &u = ProgramUser();
        u.KullaniciTipi = c.type;
        u.Plasiyermi = QLatin1String(c.plasiyermi);
        u.SiparisMessage = c.siparisMessage;
        u.PosMessage = c.posMessage;
        u.IsOzelFiyat = c.ozelFiyat;
        compose();
        // The recorder is a fixture member shared by all cases. Clearing it after compose counts
        // only this load's calls.
        customers.calls.clear();
        load();
        const int boxes = int(customers.calls.count(QStringLiteral("representative")));

        // `type > 0` means sales support (2) also gets every salesman item.
        const bool salesman = c.type > 0;
        const bool support = c.type == 2;
        for (const char *item : salesmanItems)
            EXPECT_EQ(shown(item), salesman) << item;
        EXPECT_EQ(w->actMusteriBilgileri->isEnabled(), salesman);
        EXPECT_EQ(sessionView().isVisible(QStringLiteral("grdEvrakViewCiroTarih"), false), salesman);
        EXPECT_EQ(sessionView().isVisible(QStringLiteral("grdBugunViewBugunMiktar"), false), salesman);
        // The special-price column needs both: type 1 with IsOzelFiyat shows it, type 1 without
        // hides it, and a dealer with the flag still hides it.
        EXPECT_EQ(sessionView().isVisible(QStringLiteral("grdv_spt_OzelFiyat"), false), salesman && c.ozelFiyat);
        for (const char *item : supportItems)
            EXPECT_EQ(shown(item), support) << item;
        EXPECT_EQ(sessionView().isVisible(QStringLiteral("grdEvrakViewCiroAdi"), false), support);
        // The order-approval timer runs only for support with SiparisMessage; the POS timer only
        // for support with PosMessage.
        EXPECT_EQ(w->tmrSiparisOnay->isActive(), support && c.siparisMessage);
        EXPECT_EQ(w->TimerPos->isActive(), support && c.posMessage);
        EXPECT_EQ(boxes, 1);
    }
}

TEST_F(ServerSettingsTest, ShippingLocationsFromBranchesOrSettings)
{
    // Two branch rows are inserted once and shared by both loop passes.
    db->execute(QStringLiteral("insert into TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) values"
                               " ('1', 10, 'Merkez'), ('2', 20, 'İzmir Şube')"));
    for (const bool cokluSube : {true, false}) {
        SCOPED_TRACE(cokluSube);
        // The row's own branch ('3', 30, 'Ankara') is used only when IS_COKLUSUBE is off.
        insertSettings(QStringLiteral("IS_COKLUSUBE = :c, SUBE_KODU = '3', DEPO_KODU = 30, SUBE_ADI = 'Ankara'"),
            Params {{QStringLiteral("c"), cokluSube}});
        load();

        auto *group = find<QGroupBox>("rdoSevkiyatYeri");
        ASSERT_TRUE(group);
        // The radio group sits inside the basket tab.
        EXPECT_TRUE(w->tabSepet->isAncestorOf(group));
        EXPECT_EQ(shown("rdoSevkiyatYeri"), cokluSube);
        EXPECT_EQ(p().IsCokluSube, cokluSube);
        const auto items = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
        QStringList captions;
        for (const QRadioButton *b : items)
            captions << b->text();
        const auto selected = SelectedSevkiyatYeri(group);
        ASSERT_TRUE(selected.has_value());
        if (cokluSube) {
            EXPECT_EQ(captions, (QStringList {QStringLiteral("Merkez"), QStringLiteral("İzmir Şube")}));
            // Value is branch code followed by depot code: '1' and 10 give "110", '2' and 20 give
            // "220", '3' and 30 give "330". The tag is the depot code.
            EXPECT_EQ(selected->value, u"110");
            EXPECT_EQ(selected->tag, 10);
            EXPECT_EQ(items[1]->property("value").toString(), u"220");
            EXPECT_EQ(items[1]->property("tag").toInt(), 20);
        } else {
            EXPECT_EQ(captions, QStringList {QStringLiteral("Ankara")});
            EXPECT_EQ(selected->value, u"330");
            EXPECT_EQ(selected->tag, 30);
        }
    }
}

TEST_F(ServerSettingsTest, PosPictureLoadedOrLeftEmpty)
{
    insertSettings(QStringLiteral("POS_IMAGE = :img"), Params {{QStringLiteral("img"), pngBytes()}});
    QLabel *imgPOS = posPicture();
    load();
    // The raw bytes are kept in PosResim, and the label shows the decoded 4x3 picture.
    EXPECT_EQ(p().PosResim, pngBytes());
    EXPECT_EQ(imgPOS->pixmap().size(), QSize(4, 3));

    // Bytes that do not decode clear the pixmap. This differs from the NULL case, where the old
    // picture stays.
    db->execute(QStringLiteral("update tb_ayarlar set POS_IMAGE = :img"),
        Params {{QStringLiteral("img"), QByteArray("not a picture")}});
    load();
    EXPECT_TRUE(imgPOS->pixmap().isNull());
}

TEST_F(ServerSettingsTest, SettingsCreateNoPlaceholderControls)
{
    insertSettings(QStringLiteral("YURUYENYAZI = 'E', FIYATSEKMESI = 'E'"));
    load();
    // Controls of pages not built yet are decisions of the session view only.
    for (const char *name : {"mmBugungiren"})
        EXPECT_EQ(w->findChild<QObject *>(QLatin1String(name)), nullptr) << name;
    EXPECT_TRUE(sessionView().isVisible(QStringLiteral("ledHaber"), false));
    EXPECT_TRUE(sessionView().isVisible(QStringLiteral("pnlIskonto"), false));
}

TEST_F(ServerSettingsTest, StatementsCompileAgainstTheServerSchema)
{
    // prepareOnly compiles each statement against the embedded schema without running it. The
    // statement's name is added to the failure message.
    for (const SqlStatement *s : {&SqlMusteriYukle, &SqlAyarlar, &SqlSubeler, &SqlAyarlarSube})
        EXPECT_NO_THROW(db->prepareOnly(QString::fromUtf8(s->text))) << s->name;
}
