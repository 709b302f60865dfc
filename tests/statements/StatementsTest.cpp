#include "AllStatements.h"

#include "db/SqlStatement.h"
#include "server/EmbeddedDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every statement the client sends compiles against the embedded schema, so a
// misspelt table, column or procedure fails here and not in front of a user.
TEST(RegisteredStatements, PrepareAgainstTheServerSchema)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto created =
        EmbeddedDb::openOrCreate(dir.filePath(QStringLiteral("statements.db")), QStringLiteral("statements"));
    EmbeddedDb &db = *created;

    const auto &all = StatementRegistry::all();
    ASSERT_FALSE(all.empty());
    for (const SqlStatement *s : all) {
        SCOPED_TRACE(s->name);
        EXPECT_NO_THROW({
            try {
                db.prepareOnly(QString::fromUtf8(s->text));
            } catch (const DbError &e) {
                ADD_FAILURE() << e.message().toStdString();
                throw;
            }
        });
    }
}
