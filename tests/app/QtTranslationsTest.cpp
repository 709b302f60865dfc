/*
 * Checks that installing the Qt translations turns Qt's built-in captions Turkish. It inspects a
 * line edit's standard context menu and the buttons of a dialog button box, comparing the captions
 * with mnemonics and shortcut text removed.
 */
#include "app/BayiApplication.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Removes mnemonic ampersands and the shortcut text after a tab; for example, "&Kopyala\tCtrl+C"
// becomes "Kopyala".
QString plain(QString text)
{
    text.remove(u'&');
    return text.section(u'\t', 0, 0);
}

} // namespace

TEST(QtTranslations, EditMenusAndStandardButtonsSpeakTurkish)
{
    ASSERT_TRUE(installQtTranslations());

    QLineEdit edit(QStringLiteral("metin"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << plain(a->text());
    // No English caption may remain, and two known Turkish captions must be present.
    for (const char *english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
        EXPECT_FALSE(texts.contains(QLatin1String(english))) << english;
    EXPECT_TRUE(texts.contains(QStringLiteral("Kopyala"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Yapıştır"))) << texts.join(u'|').toStdString();

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(plain(box.button(QDialogButtonBox::Ok)->text()), QStringLiteral("Tamam"));
    EXPECT_EQ(plain(box.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("İptal"));
}
