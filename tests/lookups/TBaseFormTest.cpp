/*
 * Tests TBaseForm, a record-editing window whose four toolbar buttons follow the state of its
 * KayitDataSet qryKayit, and tests the data set itself. setTable names the table and its key
 * column, and open loads the rows. Calls to insert, setValue, post, cancel and delete then move
 * the data set between Browse, Insert and editing, and the buttons are enabled to match each
 * state. words reads the table back through a separate query, so each step can be checked against
 * what was actually stored.
 */
#include "LookupFixture.h"

#include "dialogs/TBaseForm.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds two line edits to the form's base panel and reports the buttons' enabled flags in a fixed
// order: add, delete, save, cancel.
class TestForm : public TBaseForm
{
public:
    using TBaseForm::TBaseForm;
    QLineEdit *edt1 = nullptr;
    QLineEdit *edt2 = nullptr;

    void build()
    {
        auto *l = new QVBoxLayout(pnlBase);
        edt1 = new QLineEdit(pnlBase);
        edt2 = new QLineEdit(pnlBase);
        l->addWidget(edt1);
        l->addWidget(edt2);
    }
    QList<bool> states() const
    {
        return {btnEkle->isEnabled(), btnSIL->isEnabled(), btnKAYDET->isEnabled(), btnVAZGEC->isEnabled()};
    }
};

QStringList words(Db &db)
{
    QStringList l;
    RecordSet rs = db.open(u"select d_kelime, y_kelime from tb_robot order by d_kelime"_s);
    // first, eof and next walk the rows, and each row becomes 'd_kelime=y_kelime'.
    for (rs.first(); !rs.eof(); rs.next())
        l << rs.asString(u"d_kelime") + u'=' + rs.asString(u"y_kelime");
    return l;
}

} // namespace

using BaseForm = LookupDb;

// Buttons follow the data set: inactive none, browsing add/delete, editing
// or inserting save/cancel; and each button does its data-set operation.
TEST_F(BaseForm, ButtonStatesFollowTheDataSet)
{
    auto *f = new TestForm(*db);
    // The QPointer becomes null once the form is deleted, which checks WA_DeleteOnClose at the end
    // of the test.
    QPointer<TestForm> guard(f);
    EXPECT_EQ(f->windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
    EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
    for (const char16_t *name : {u"btnEkle", u"btnSIL", u"btnKAYDET", u"btnVAZGEC"})
        EXPECT_TRUE(f->findChild<QToolButton *>(QString::fromUtf16(name)));
    EXPECT_EQ(f->findChild<QToolButton *>(u"btnEkle"_s)->text(), u"Kayıt Ekle"_s);
    EXPECT_EQ(f->findChild<QToolButton *>(u"btnSIL"_s)->text(), u"Kayıt Sil"_s);
    EXPECT_EQ(f->findChild<QToolButton *>(u"btnKAYDET"_s)->text(), u"Kaydet"_s);
    EXPECT_EQ(f->findChild<QToolButton *>(u"btnVAZGEC"_s)->text(), u"Vazgeç"_s);

    const QList<bool> inactive {false, false, false, false};
    const QList<bool> browse {true, true, false, false};
    const QList<bool> editing {false, false, true, true};
    // With no open data set, every button is disabled.
    EXPECT_EQ(f->states(), inactive);

    KayitDataSet *q = f->qryKayit;
    // The key column identifies the row when saving or deleting.
    q->setTable(u"tb_robot"_s, u"inckeyno"_s);
    q->open(u"select * from tb_robot order by d_kelime"_s);
    EXPECT_EQ(f->states(), browse);

    f->btnEkleClick();
    EXPECT_EQ(q->state(), KayitDataSet::State::Insert);
    EXPECT_EQ(f->states(), editing);
    q->setValue(u"d_kelime"_s, u"BALATA"_s);
    q->setValue(u"y_kelime"_s, u"BALADA BALTA"_s);
    f->btnKAYDETClick();
    EXPECT_EQ(f->states(), browse);
    EXPECT_EQ(words(*db), QStringList {u"BALATA=BALADA BALTA"_s});
    EXPECT_EQ(q->asString(u"d_kelime"_s), u"BALATA"_s);

    q->setValue(u"y_kelime"_s, u"BALADA"_s); // editing starts by itself
    EXPECT_EQ(f->states(), editing);
    f->btnVAZGECClick();
    EXPECT_EQ(f->states(), browse);
    // Cancel brings back the value stored before the edit.
    EXPECT_EQ(q->asString(u"y_kelime"_s), u"BALADA BALTA"_s);

    q->setValue(u"y_kelime"_s, u"BALADA"_s);
    f->btnKAYDETClick();
    EXPECT_EQ(words(*db), QStringList {u"BALATA=BALADA"_s});

    // Deleting the only row empties both the table and the data set. The second delete, on an
    // empty set, changes nothing and leaves the browse states.
    f->btnSILClick();
    EXPECT_TRUE(words(*db).isEmpty());
    EXPECT_TRUE(q->isEmpty());
    f->btnSILClick(); // empty: nothing happens
    EXPECT_EQ(f->states(), browse);

    q->close();
    EXPECT_EQ(f->states(), inactive);

    f->show();
    f->close();
    // Deletion after close is deferred, so the posted delete events are processed before the guard
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// A value with a quote is stored as it is; a failed save keeps the edit.
TEST_F(BaseForm, PostBindsValuesAndKeepsTheEditOnFailure)
{
    KayitDataSet q(*db);
    q.setTable(u"tb_robot"_s, u"inckeyno"_s);
    // Parameters are bound by name, and '%' matches every row.
    q.open(u"select * from tb_robot where d_kelime like :d_kelime"_s, {{u"d_kelime"_s, u"%"_s}});
    q.insert();
    q.setValue(u"d_kelime"_s, u"O'NEIL"_s);
    q.post();
    EXPECT_EQ(words(*db), QStringList {u"O'NEIL="_s});

    q.insert();
    q.setValue(u"no_such_column"_s, 1);
    // A failed post throws DbError and keeps the Insert state, so the edit is not lost. Cancel
    // then returns to Browse.
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), KayitDataSet::State::Insert);
    q.cancel();
    EXPECT_EQ(q.state(), KayitDataSet::State::Browse);

    // Names that are not plain identifiers are refused with an exception.
    EXPECT_ANY_THROW(q.setValue(u"a b"_s, 1));
    EXPECT_ANY_THROW(q.setTable(u"tb_robot;drop"_s, u"inckeyno"_s));
}

// Enter moves from box to box instead of reaching any default action.
TEST_F(BaseForm, EnterMovesToTheNextControl)
{
    auto *f = new TestForm(*db);
    f->build();
    // Leaves the maximized state so the window shows at normal size.
    f->setWindowState(Qt::WindowNoState);
    f->show();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->edt1->setFocus();
    // Return moves the focus to the next box instead of triggering a default action.
    QTest::keyClick(f->edt1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->edt2);
    f->close();
}
