/*
 * Tests the HTML error report and the error dialog TfrmHata. errorReportLines builds the report as
 * a list of lines from ErrorReportValues, escaping each value. The dialog fills its read-only
 * boxes from its own fields and from errorHooks. Its buttons continue, save the report to the file
 * the prompter names, or end the session. The fixture replaces the hooks so the report holds known
 * customer values, and the prompter answers the file and message prompts.
 */
#include "MessagesFixture.h"

#include "app/BayiApplication.h"
#include "app/TfrmListeMain.h"
#include "core/TProperties.h"

#include <QDir>
#include <QPushButton>
#include <QSettings>

namespace {

// The values include '&' and '<' so the report's escaping can be checked.
ErrorReportValues sampleValues()
{
    ErrorReportValues v;
    v.company = QStringLiteral("NORSEL");
    v.customerCode = QStringLiteral("120.01.005");
    v.customerName = QStringLiteral("Öz & Kardeşler");
    v.version = QStringLiteral("1.0.0.1");
    v.time = QStringLiteral("12.12.2026 21:40:05");
    v.caption = QStringLiteral("Bayi Sipariş");
    v.className = QStringLiteral("DbError");
    v.sender = QStringLiteral("QPushButton");
    v.text = QStringLiteral("Incorrect syntax near '<'.");
    return v;
}

} // namespace

TEST(ErrorReport, LinesInOrderWithEscapedValues)
{
    const QStringList lines = errorReportLines(sampleValues());
    // The report has exactly 39 lines; on failure the whole report is printed.
    ASSERT_EQ(lines.size(), 39) << lines.join(u'\n').toStdString();
    // Only the listed lines are compared; the lines between them are not checked.
    const struct
    {
        int index;
        QString text;
    } expected[] = {
        {0, QStringLiteral("<html>")},
        {1, QStringLiteral("<Title>Hata Bildirim Raporu</Title>")},
        {2, QStringLiteral("<Body style=\"font-family: verdana;\">")},
        {4, QStringLiteral("<H4>Dorvin Yazılım")},
        {5, QStringLiteral("<br>Hata Bildirim Raporu<br><H4>")},
        {6, QStringLiteral("<HR Style=\"Color: Red;\">")},
        {7, QStringLiteral("<Table Width=\"100%\">")},
        {8, QStringLiteral("<TR>")},
        {9, QStringLiteral("<TD Width='17%'><b>Program Türü")},
        {10, QStringLiteral("<TD Style=\"Color: Navy;\"><b>NORSEL Müşteri Sipariş Otomasyonu<b>")},
        {11, QStringLiteral("<TR>")},
        {12, QStringLiteral("<TR>")},
        {13, QStringLiteral("<TD Width='17%'><b>Hata Alan Müşteri<b>")},
        {14, QStringLiteral("<TD Style=\"Color: Navy;\"><b>120.01.005 - Öz &amp; Kardeşler<b>")},
        {17, QStringLiteral("<TD Width='17%'><b>Program Versiyonu")},
        {18, QStringLiteral("<TD Style=\"Color: Navy;\"><b>1.0.0.1<b>")},
        {20, QStringLiteral("<TD><b>Tarih")},
        {21, QStringLiteral("<TD Style=\"Color: Navy;\"><B>12.12.2026 21:40:05")},
        {23, QStringLiteral("<TD><b>Başlık<TD>")},
        {24, QStringLiteral("Bayi Sipariş")},
        {26, QStringLiteral("<TD><b>Sınf Adı<TD>")},
        {27, QStringLiteral("DbError")},
        {29, QStringLiteral("<TD><b>Hatayı oluşturan<TD>")},
        {30, QStringLiteral("QPushButton")},
        {32, QStringLiteral("<TD><b>Hata açıklaması<TD>")},
        {33, QStringLiteral("Incorrect syntax near '&lt;'.")},
        {34, QStringLiteral("</Table>")},
        {35, QStringLiteral("<BR><HR Style=\"Color: navy;\"> ")},
        {36, QStringLiteral("</Center>")},
        {37, QStringLiteral("</Body>")},
        {38, QStringLiteral("</html>")},
    };
    for (const auto &e : expected)
        EXPECT_EQ(lines.at(e.index), e.text) << "line " << e.index + 1;
}

class ErrorDialogTest : public MessagesTest
{
protected:
    void SetUp() override
    {
        MessagesTest::SetUp();
        // The hooks supply the report's company and customer. The name holds angle brackets, so
        // the saved file must escape them.
        errorHooks().company = [] { return QStringLiteral("NORSEL"); };
        errorHooks().customerCode = [] { return QStringLiteral("120.01.005"); };
        errorHooks().customerName = [] { return QStringLiteral("Oto <Parça>"); };
        dlg = std::make_unique<TfrmHata>();
        dlg->fSenderClassName = QStringLiteral("QTimer");
        dlg->fClassName = QStringLiteral("DbError");
        dlg->fCaption = QStringLiteral("Bayi Sipariş");
        dlg->fVersion = QStringLiteral("1.0.0.1");
        // The message holds CR LF breaks and angle brackets, and both are checked in the saved
        // file.
        dlg->fHata = QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\nsatır <1>");
        dlg->show();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base fixture tears down.
        dlg.reset();
        MessagesTest::TearDown();
    }
    std::unique_ptr<TfrmHata> dlg;
};

TEST_F(ErrorDialogTest, CaptionsAndBoxes)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Hata"));
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    // Masking with WindowType_Mask isolates the window type, which must be Tool.
    EXPECT_EQ(dlg->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(dlg->btnPOSTA->text(), QStringLiteral("Hata Gönder"));
    EXPECT_EQ(dlg->btnKAYDET->text(), QStringLiteral("Kaydet"));
    EXPECT_EQ(dlg->btnDEVAM->text(), QStringLiteral("Devam"));
    EXPECT_EQ(dlg->btnExit->text(), QStringLiteral("Çıkış"));
    for (QLineEdit *e : {dlg->edtZAMAN, dlg->edtBASLIK, dlg->edtSINIF, dlg->edtGONDEREN, dlg->edtVersiyon})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_TRUE(dlg->memHATA->isReadOnly());
    EXPECT_EQ(dlg->edtGONDEREN->text(), QStringLiteral("QTimer"));
    EXPECT_EQ(dlg->edtBASLIK->text(), QStringLiteral("Bayi Sipariş"));
}

TEST_F(ErrorDialogTest, DevamClosesAndTheProgramGoesOn)
{
    int ended = 0;
    // endSession would count up if Devam ended the session, so the count must stay 0.
    errorHooks().endSession = [&] { ++ended; };
    dlg->btnDEVAM->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ended, 0);
}

TEST_F(ErrorDialogTest, KaydetWritesTheReportToTheChosenFile)
{
    const QString base = dir.filePath(QStringLiteral("rapor"));
    prompter->fileAnswers.push_back(base); // no extension: ".html" is added
    dlg->btnKAYDET->click();
    // Exactly one prompt is made, and it is the save question.
    ASSERT_EQ(prompter->log.size(), 1u);
    EXPECT_EQ(prompter->log[0].what, QStringLiteral("save"));
    QFile f(base + QStringLiteral(".html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    // The file starts with three marker bytes, which are skipped before the rest is decoded as
    // UTF-8. Lines are separated by CR LF.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("<html>"));
    EXPECT_TRUE(lines.contains(QStringLiteral("<TD Style=\"Color: Navy;\"><b>120.01.005 - Oto &lt;Parça&gt;<b>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<TD Style=\"Color: Navy;\"><B>") + dlg->edtZAMAN->text()));
    // CR LF breaks inside the message are written as bare LF, so splitting on CR LF keeps the
    // message as one entry, with its < and > escaped.
    EXPECT_TRUE(lines.contains(QStringLiteral("DİKKAT! Hata Algılandı!\nTespit Edilen hata türü : \nsatır &lt;1&gt;")));
    // A successful save closes the dialog.
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ErrorDialogTest, KaydetCancelledWritesNothing)
{
    dlg->btnKAYDET->click(); // no answer: the save dialog is cancelled
    EXPECT_TRUE(dlg->isVisible());
    // No .html file appears in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.html")}, QDir::Files), QStringList());
}

TEST_F(ErrorDialogTest, KaydetToAnUnwritablePlaceKeepsTheDialog)
{
    // Using a plain file as a folder name makes the chosen path impossible to write.
    QFile blocker(dir.filePath(QStringLiteral("plainfile")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompter->fileAnswers.push_back(dir.filePath(QStringLiteral("plainfile/rapor.html")));
    dlg->btnKAYDET->click();
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompter->messages().size(), 1);
    // The failure is shown as one message, and the dialog stays open for another try.
    EXPECT_TRUE(prompter->messages()[0].startsWith(QStringLiteral("Rapor kaydedilemedi")));
}

TEST_F(ErrorDialogTest, CikisEndsTheSessionAndClosesTheMainWindowWithoutAsking)
{
    // Settings written by the main window go to the temporary folder rather than the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TfrmListeMain main;
    // Connects the error hooks, endSession among them, to this main window.
    BayiApplication::installErrorHooks(&main);
    main.show();
    appState().SessionActive = true;
    // Reparenting keeps the current window flags, so the dialog stays a Tool window over main.
    dlg->setParent(&main, dlg->windowFlags());
    dlg->show();

    dlg->btnExit->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(appState().SessionActive);
    EXPECT_FALSE(main.isVisible());
    // Closing the main window asks no question when the session was ended this way.
    EXPECT_TRUE(prompter->questions().isEmpty());
    // main is destroyed at the end of the test body and would delete its child. Detaching the
    // dialog leaves its deletion to the fixture's unique_ptr.
    dlg->setParent(nullptr);
}
