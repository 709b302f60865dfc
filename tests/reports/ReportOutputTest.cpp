// Files the prints write: whole or not at all, and never through a link
// another user planted.

#include "core/BayiError.h"
#include "reports/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

ReportDocument longDocument()
{
    ReportDocument doc;
    doc.title = QStringLiteral("Cari Hesap Ekstresi");
    doc.heading = QStringLiteral("CARİ HESAP EKSTRESİ");
    doc.columns = {{QStringLiteral("Belge No"), 60}, {QStringLiteral("Açıklama"), 126}};
    for (int i = 0; i < 400; ++i)
        doc.rows.push_back({QStringLiteral("F%1").arg(i, 14, 10, QLatin1Char('0')), QStringLiteral("Satış Faturası")});
    return doc;
}

// Writes beyond `bytes` fail as on a full disk while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(ReportOutput, AFullDiskGivesAnErrorAndNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ekstre.pdf"));
    Report::writePdf(longDocument(), file);
    const qint64 whole = QFileInfo(file).size();
    ASSERT_GT(whole, 12288);
    QFile::remove(file);
    {
        FileSizeLimit full(12288);
        EXPECT_THROW(Report::writePdf(longDocument(), file), BayiError);
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no temporary file left";

    // an earlier print of the same name stays as it was
    Report::writePdf(longDocument(), file);
    {
        FileSizeLimit full(12288);
        EXPECT_THROW(Report::writePdf(longDocument(), file), BayiError);
    }
    EXPECT_EQ(QFileInfo(file).size(), whole);
}

TEST(ReportOutput, PrintFolderIsPrivateAndNoPlantedLinkIsFollowed)
{
    QTemporaryDir cache, elsewhere;
    const QByteArray previous = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString folder = ReportOutput::privatePrintFolder();
    EXPECT_TRUE(folder.startsWith(cache.path()));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // the folder replaced by a link to somewhere else is refused
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    EXPECT_THROW(ReportOutput::privatePrintFolder(), BayiError);

    // a link planted in place of a print is replaced, not written through
    ASSERT_TRUE(QFile::remove(folder));
    const QString target = elsewhere.filePath(QStringLiteral("victim.txt"));
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    const QString print = QDir(ReportOutput::privatePrintFolder()).filePath(QStringLiteral("kontrol-1.pdf"));
    ASSERT_TRUE(QFile::link(target, print));
    Report::writePdf(longDocument(), print);
    EXPECT_FALSE(QFileInfo(print).isSymLink());
    QFile check(target);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("keep"));
    qputenv("XDG_CACHE_HOME", previous);
}

} // namespace
