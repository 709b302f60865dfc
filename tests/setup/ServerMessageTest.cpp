/*
 * Tests GetServerMessage and TfrmBildirim against the setup fixture's database. It checks which
 * message a dealer or a salesman gets for place "A" or "P", which tb_reklamdetay acknowledgement
 * rows closing the dialog writes, and how the dialog lays out a text or a picture message. The
 * helpers switch ProgramUser between dealer and salesman identities. fetch trims a message to its
 * first 20 characters so tests compare a prefix.
 */
#include "SetupFixture.h"

#include "core/TProgramUser.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace Users = DemoData::Users;

namespace {

void asDealer(TProgramUser &u, const char *code)
{
    // A dealer is identified by CariKodu with PlasiyerKodu empty, on terminal 1; acknowledgements
    // are kept per terminal.
    u.Plasiyermi = QStringLiteral("H");
    u.CariKodu = QString::fromLatin1(code);
    u.PlasiyerKodu.clear();
    u.TerninalNo = 1;
}

void asSalesman(TProgramUser &u, const char *code)
{
    u.Plasiyermi = QStringLiteral("E");
    u.PlasiyerKodu = QString::fromLatin1(code);
    u.CariKodu = QStringLiteral("120.01.001"); // the customer he acts for is not who he is
    u.TerninalNo = 1;
}

QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the first column of the first row as an integer, for use with COUNT(*).
qint64 count(Db &db, const QString &sql)
{
    return db.open(sql).integer(0, 0);
}

} // namespace

class ServerMessageTest : public SetupTest
{
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // Opens the fixture's database file; TearDown releases it before the base teardown.
        db = std::make_unique<EmbeddedDb>(dbFile(), QStringLiteral("test"));
    }
    void TearDown() override
    {
        db.reset();
        SetupTest::TearDown();
    }
    QString fetch(const QString &yeri)
    {
        const auto m = GetServerMessage(*db, ProgramUser(), yeri);
        // "<yok>" marks that no message was returned.
        return m ? m->aciklama.left(20) : QStringLiteral("<yok>");
    }
    void acknowledge(const QString &yeri)
    {
        // Fetches again and closes the message through a dialog holding the database and user;
        // accept takes the path that may write an acknowledgement.
        const auto m = GetServerMessage(*db, ProgramUser(), yeri);
        ASSERT_TRUE(m.has_value());
        TfrmBildirim dlg(db.get(), &ProgramUser());
        dlg.setMessage(*m, yeri, QStringLiteral("INSERT"));
        dlg.accept();
    }
    std::unique_ptr<EmbeddedDb> db;
};

TEST_F(ServerMessageTest, LoginMessageFollowsTheUserKind)
{
    asDealer(ProgramUser(), Users::Dealer);
    EXPECT_EQ(fetch(QStringLiteral("A")), QStringLiteral("Değerli iş ortağımız"));
    asSalesman(ProgramUser(), Users::Salesman);
    EXPECT_EQ(fetch(QStringLiteral("A")), QStringLiteral("Bu hafta bölge topla"));
    // Shown at every login: closing it writes nothing, it comes again.
    acknowledge(QStringLiteral("A"));
    // Place "A" wrote no acknowledgement row.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay")), 0);
    EXPECT_EQ(fetch(QStringLiteral("A")), QStringLiteral("Bu hafta bölge topla"));
}

TEST_F(ServerMessageTest, PeriodicMessagesComeOnceUntilTheirRepeatDays)
{
    asDealer(ProgramUser(), Users::Dealer);
    const auto first = GetServerMessage(*db, ProgramUser(), QStringLiteral("P"));
    ASSERT_TRUE(first.has_value());
    // The first periodic message is of kind "R" and carries a picture.
    EXPECT_EQ(first->tip, QStringLiteral("R"));
    EXPECT_FALSE(first->resim.isEmpty());
    acknowledge(QStringLiteral("P"));
    // Next: the one addressed to this customer only.
    EXPECT_EQ(fetch(QStringLiteral("P")), QStringLiteral("Hesap ekstrenizi 'Ca"));
    acknowledge(QStringLiteral("P"));
    EXPECT_EQ(fetch(QStringLiteral("P")), QStringLiteral("<yok>"));
    // Both acknowledgements are stored under the dealer's customer code.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay WHERE musteri_id = '120.01.001'")), 2);

    // The picture message repeats after 7 days.
    db->execute(QStringLiteral("UPDATE tb_reklamdetay SET GOSTERIM_ZAMANI = datetime('now', 'localtime', '-8 days')"
                               " WHERE reklam_id = :ID"),
        {{QStringLiteral("ID"), first->inckeyno}});
    EXPECT_EQ(GetServerMessage(*db, ProgramUser(), QStringLiteral("P"))->inckeyno, first->inckeyno);

    // Another terminal of the same customer has its own acknowledgements.
    ProgramUser().TerninalNo = 2;
    // Terminal 2 has no acknowledgement rows of its own, so the first message comes again.
    EXPECT_EQ(GetServerMessage(*db, ProgramUser(), QStringLiteral("P"))->inckeyno, first->inckeyno);
    // Another dealer does not get the message addressed to 120.01.001.
    asDealer(ProgramUser(), Users::GroupDealer);
    // The group dealer acknowledges what it gets, after which nothing is left.
    acknowledge(QStringLiteral("P"));
    EXPECT_EQ(fetch(QStringLiteral("P")), QStringLiteral("<yok>"));
}

TEST_F(ServerMessageTest, WindowShowsTextOrPictureOnly)
{
    // MesajBaslik becomes the dialog's title label.
    Properties().MesajBaslik = QStringLiteral("NORSEL");
    {
        TfrmBildirim dlg;
        // Fields are kind, text, picture and id. A text message gives a 400x250 frameless,
        // always-on-top window, and clicking the text closes it.
        dlg.setMessage({QStringLiteral("M"), QStringLiteral("Kargo bilgisi"), {}, 4}, QStringLiteral("A"),
            QStringLiteral("INSERT"));
        dlg.show();
        EXPECT_TRUE(dlg.pnlMesaj->isVisible());
        EXPECT_FALSE(dlg.imgResim->isVisible());
        EXPECT_EQ(dlg.lblBaslik->text(), QStringLiteral("NORSEL"));
        EXPECT_EQ(dlg.lblMesaj->text(), QStringLiteral("Kargo bilgisi"));
        EXPECT_EQ(dlg.size(), QSize(400, 250));
        EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(dlg.lblMesaj, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
    }
    const struct
    {
        QByteArray picture;
        QSize size;
    } cases[] = {{png(320, 180), QSize(320, 180)}, {QByteArray("not a picture"), QSize(408, 371)}};
    for (const auto &c : cases) {
        TfrmBildirim dlg;
        dlg.setMessage({QStringLiteral("R"), QStringLiteral("metin"), c.picture, 5}, QStringLiteral("P"),
            QStringLiteral("INSERT"));
        dlg.show();
        EXPECT_TRUE(dlg.imgResim->isVisible());
        EXPECT_FALSE(dlg.pnlMesaj->isVisible());
        EXPECT_EQ(dlg.size(), c.size);
        QTest::mouseClick(dlg.imgResim, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST_F(ServerMessageTest, AcknowledgementByPlaceAndKind)
{
    asSalesman(ProgramUser(), Users::Salesman);
    const auto close = [&](const QString &yeri, const QString &islem) {
        TfrmBildirim dlg(db.get(), &ProgramUser());
        dlg.setMessage({QStringLiteral("M"), QStringLiteral("x"), {}, 77}, yeri, islem);
        // Rejecting closes through the same acknowledgement path as accepting.
        dlg.reject();
    };
    close(QStringLiteral("A"), QStringLiteral("INSERT"));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay")), 0);
    close(QStringLiteral("P"), QStringLiteral("INSERT"));
    // The row uses id 77, terminal 1 and the salesman's own code, not the customer code he acts
    // for.
    EXPECT_EQ(count(*db,
                  QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay WHERE reklam_id = 77 AND terminal_no = 1"
                                 " AND musteri_id = 'PLS01'")),
        1);
    db->execute(QStringLiteral("UPDATE tb_reklamdetay SET GOSTERIM_ZAMANI = '2000-01-01 00:00:00'"));
    // "UPDATE" refreshes the time of the existing row instead of adding one, so the count stays 1
    // and the date moves forward.
    close(QStringLiteral("P"), QStringLiteral("UPDATE"));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay")), 1);
    EXPECT_EQ(
        count(*db, QStringLiteral("SELECT COUNT(*) FROM tb_reklamdetay WHERE GOSTERIM_ZAMANI > '2001-01-01'")), 1);
}
