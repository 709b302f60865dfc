/*
 * Builds a fresh embedded server database in a temporary directory and fills its banner and footer
 * tables with generated JPEG pictures for loader tests. SetUp opens or creates the file once and
 * keeps that handle for inserts. addPictures writes rows through that handle. connection hands out
 * a factory that opens further, separate handles on the same file. The directory, path and handle
 * live as long as the test, so each test starts from an empty file.
 */
#pragma once

#include "server/EmbeddedDb.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// An empty server database file with pictures for the banner areas.
class BannerDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A temporary directory that could not be made would leave every later path meaningless,
        // so the test stops here.
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("server.db"));
        db = EmbeddedDb::openOrCreate(file, QStringLiteral("test"));
    }

    // Returns a 40 by 20 JPEG of one solid colour; the hue is wrapped into 0..359, so for example
    // 390 becomes 30, and rows a multiple of 12 apart share a colour.
    static QByteArray picture(int hue)
    {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(hue % 360, 200, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "JPEG");
        return bytes;
    }

    // count pictures of a banner position ("L", "R") or of the footer ("F"),
    // active today unless `active` is false.
    void addPictures(const QString &where, int count, bool active = true, const QByteArray &fixed = {})
    {
        const QString from = active ? QStringLiteral("2000-01-01 00:00:00") : QStringLiteral("2000-01-01 00:00:00");
        // Active rows run from the shared start far into the future, while inactive rows got a
        // period that ended long ago; the start is the same in both cases, so only the end decides
        // whether a row counts as current.
        const QString until = active ? QStringLiteral("2999-01-01 00:00:00") : QStringLiteral("2001-01-01 00:00:00");
        for (int i = 0; i < count; ++i) {
            // A null `fixed` means each row gets its own generated picture stepped 30 hue degrees
            // apart; any non-null array, even invalid image data, is stored unchanged in every
            // row.
            const QByteArray resim = fixed.isNull() ? picture(i * 30) : fixed;
            // Footer rows have no position column; their search text is "F" plus the index, while
            // banner rows use the position plus the index, such as "L3".
            if (where == u"F")
                db->execute(QStringLiteral("INSERT INTO TB_FOOTER (RESIM, ARAMATEXT, BASLAMA_ZAMANI, BITIS_ZAMANI)"
                                           " VALUES (:R, :A, :B, :E)"),
                    {{QStringLiteral("R"), resim}, {QStringLiteral("A"), QStringLiteral("F%1").arg(i)},
                        {QStringLiteral("B"), from}, {QStringLiteral("E"), until}});
            else
                db->execute(QStringLiteral("INSERT INTO TB_BANNER (KONUM, RESIM, ARAMATEXT, BASLAMA_ZAMANI, BITIS_ZAMANI)"
                                           " VALUES (:K, :R, :A, :B, :E)"),
                    {{QStringLiteral("K"), where}, {QStringLiteral("R"), resim},
                        {QStringLiteral("A"), QStringLiteral("%1%2").arg(where).arg(i)}, {QStringLiteral("B"), from},
                        {QStringLiteral("E"), until}});
        }
    }

    std::function<std::unique_ptr<Db>()> connection()
    {
        // The path is copied so the returned factory keeps working without touching the fixture;
        // each call opens a new handle named "banner" on the same file.
        const QString f = file;
        return [f]() -> std::unique_ptr<Db> { return std::make_unique<EmbeddedDb>(f, QStringLiteral("banner")); };
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<EmbeddedDb> db;
};
