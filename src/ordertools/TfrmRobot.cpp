/*
 * Edits the robot word records, where each record pairs a correct word (d_kelime) with its wrong
 * spellings (y_kelime). qryKayit holds the edited record of tb_robot, keyed by inckeyno. edtDogru
 * and edtYanlis show its fields, while grdRobot lists every record and is reread after each save
 * or delete. Leaving edtDogru with text either loads the record already stored for that word or
 * puts the word into an insert. A double click on the list loads that record by its key. FormShow
 * runs once, on the first show, and leaves qryKayit inserting.
 */
#include "ordertools/TfrmRobot.h"

#include "core/Prompter.h"
#include "db/Db.h"
#include "ordertools/OpenOrderLines.h"
#include "ordertools/OrderToolsSql.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Capital letters as they are typed.
void upperCase(QLineEdit *e)
{
    // textEdited fires only on user edits, not on setText, so the setText below does not start the
    // handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        // The Turkish locale maps i to İ and ı to I, for example "istanbul" becomes "İSTANBUL".
        const QString u = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(t);
        if (u != t) {
            // setText moves the cursor to the end of the text, so its old position is put back to
            // let typing in the middle go on.
            const int pos = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

TfrmRobot::TfrmRobot(Db &db, QWidget *parent) : TBaseForm(db, parent)
{
    setObjectName(QStringLiteral("TfrmRobot"));
    setWindowTitle(QStringLiteral("Robot Kelime Kayıtları"));
    // Binds qryKayit to tb_robot with inckeyno as the key of the record being edited.
    qryKayit->setTable(QStringLiteral("tb_robot"), QStringLiteral("inckeyno"));

    auto *form = new QFormLayout;
    edtDogru = new QLineEdit(pnlBase);
    edtDogru->setObjectName(QStringLiteral("edtDogru"));
    upperCase(edtDogru);
    edtYanlis = new QLineEdit(pnlBase);
    edtYanlis->setObjectName(QStringLiteral("edtYanlis"));
    upperCase(edtYanlis);
    form->addRow(QStringLiteral("Doğru Kelime"), edtDogru);
    form->addRow(QStringLiteral("Yanlış Kelimeler"), edtYanlis);

    grdRobot = new DataGrid(pnlBase);
    grdRobot->setObjectName(QStringLiteral("grdRobot"));
    auto column = [](const char *field, const QString &caption, int width) {
        GridColumn c;
        c.field = QLatin1String(field);
        c.caption = caption;
        c.width = width;
        c.name = QStringLiteral("grdRobot") + QLatin1String(field);
        return c;
    };
    grdRobot->setColumns(
        {column("inckeyno", QStringLiteral("Sıra No"), 70), column("d_kelime", QStringLiteral("Doğru Kelime"), 220),
            column("y_kelime", QStringLiteral("Yanlış Kelimeler"), 520)});
    connect(grdRobot, &DataGrid::cellDoubleClicked, this, [this](int row, const QString &) { grdRobotDblClick(row); });

    auto *root = new QVBoxLayout(pnlBase);
    root->addLayout(form);
    root->addWidget(grdRobot, 1);

    // "Yanlış Kelimeler" is bound to y_kelime of the edited record
    connect(edtYanlis, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Writes into the record only while qryKayit is open.
        if (qryKayit->active())
            qryKayit->setValue(QStringLiteral("y_kelime"), t);
    });
    // Writes the record back into the box after each record change. An empty set that is not
    // inserting shows blank, and the comparison leaves the box, and its cursor, alone when the
    // text is already the same.
    connect(qryKayit, &KayitDataSet::recordChanged, this, [this] {
        const QString v = qryKayit->isEmpty() && qryKayit->state() != KayitDataSet::State::Insert
            ? QString()
            : qryKayit->asString(QStringLiteral("y_kelime"));
        if (edtYanlis->text() != v)
            edtYanlis->setText(v);
    });
    // Each switch into insert clears the spellings box for the new record.
    connect(qryKayit, &KayitDataSet::stateChanged, this, [this] {
        if (qryKayit->state() == KayitDataSet::State::Insert)
            edtYanlis->clear();
    });
    edtDogru->installEventFilter(this);
}

void TfrmRobot::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    // m_shown makes FormShow run only on the first show, not each time a hidden or minimised
    // window is shown again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmRobot::FormShow()
{
    // Takes the palette of the parent's top-level window so this separate window looks like it.
    if (parentWidget())
        setPalette(parentWidget()->window()->palette());
    grdRobot->setRecordSet(dbSirket.open(SqlRobotListe));
    // Opened with an empty d_kelime and then put into insert, so the form starts on a new record.
    qryKayit->open(QString::fromUtf8(SqlRobotBaslangic.text), {{QStringLiteral("d_kelime"), QString()}});
    qryKayit->insert();
    edtDogru->setFocus();
}

void TfrmRobot::edtDogruExit()
{
    // The word goes through RobotKelime before the lookup; if it comes back empty, the record is
    // left as it is.
    const QString word = RobotKelime(edtDogru->text().trimmed());
    if (word.isEmpty())
        return;
    const RecordSet rs = dbSirket.open(SqlRobotKelime, {{QStringLiteral("d_kelime"), word}});
    // A stored word cancels any pending edit and reopens qryKayit on that word, so its spellings
    // are edited instead of a duplicate being added.
    if (!rs.isEmpty()) {
        qryKayit->cancel();
        qryKayit->open(QString::fromUtf8(SqlRobotKelime.text), {{QStringLiteral("d_kelime"), word}});
        edtYanlis->setText(qryKayit->asString(QStringLiteral("y_kelime")));
        return;
    }
    // A new word while an existing record is loaded cancels that record and starts an insert, so
    // the existing record is not renamed.
    if (qryKayit->state() != KayitDataSet::State::Insert) {
        qryKayit->cancel();
        qryKayit->insert();
    }
    qryKayit->setValue(QStringLiteral("d_kelime"), word);
}

void TfrmRobot::grdRobotDblClick(int row)
{
    const RecordSet &rs = grdRobot->recordSet();
    // Rows outside 0 to recordCount()-1 are ignored.
    if (row < 0 || row >= rs.recordCount())
        return;
    // Unsaved changes are dropped before another record is loaded.
    qryKayit->cancel();
    qryKayit->open(QString::fromUtf8(SqlRobotKayit.text),
        {{QStringLiteral("inckeyno"), rs.integer64(row, rs.columnIndex(u"inckeyno"))}});
    edtDogru->setText(qryKayit->asString(QStringLiteral("d_kelime")));
    edtYanlis->setText(qryKayit->asString(QStringLiteral("y_kelime")));
}

void TfrmRobot::btnEkleClick()
{
    TBaseForm::btnEkleClick();
    edtDogru->clear();
    edtDogru->setFocus();
}

void TfrmRobot::btnKAYDETClick()
{
    const QString dogru = edtDogru->text().trimmed();
    const QString yanlis = edtYanlis->text().trimmed();
    // Both boxes and the record's y_kelime field must be non-empty; the field follows the box
    // through the textEdited handler.
    if (dogru.isEmpty() || yanlis.isEmpty() || qryKayit->asString(QStringLiteral("y_kelime")).trimmed().isEmpty())
        return;
    // Both words are stored after RobotKelime, the same form edtDogruExit looks them up by.
    qryKayit->setValue(QStringLiteral("y_kelime"), RobotKelime(yanlis));
    qryKayit->setValue(QStringLiteral("d_kelime"), RobotKelime(dogru));
    qryKayit->post();
    readyForNext();
}

void TfrmRobot::btnSILClick()
{
    // With no record loaded there is nothing to delete, so no question is asked.
    if (qryKayit->isEmpty())
        return;
    if (!AskConfirmation(QStringLiteral("Kayıt Silinecek eminmisiniz")))
        return;
    qryKayit->deleteRecord();
    readyForNext();
}

void TfrmRobot::btnVAZGECClick()
{
    TBaseForm::btnVAZGECClick();
    edtDogru->setFocus();
    // After the base cancel, the boxes show the record that remains, or blanks when none is left.
    edtDogru->setText(qryKayit->isEmpty() ? QString() : qryKayit->asString(QStringLiteral("d_kelime")));
    edtYanlis->setText(qryKayit->isEmpty() ? QString() : qryKayit->asString(QStringLiteral("y_kelime")));
}

void TfrmRobot::readyForNext()
{
    edtDogru->setFocus();
    edtDogru->clear();
    grdRobot->setRecordSet(dbSirket.open(SqlRobotListe));
    // Rereads the list and reopens the record statement with inckeyno 0. Typing a new word in
    // edtDogru later starts an insert through edtDogruExit.
    qryKayit->open(QString::fromUtf8(SqlRobotKayit.text), {{QStringLiteral("inckeyno"), 0}});
    edtYanlis->clear();
}

bool TfrmRobot::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtDogru && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup is ignored, so only moves inside the form
        // trigger the word check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (!edtDogru->text().trimmed().isEmpty()) {
                edtDogruExit();
            } else {
                // an empty word keeps the focus unless it goes back or to the button bar
                QTimer::singleShot(0, edtDogru, [this] {
                    if (QApplication::focusWidget() == edtYanlis || grdRobot->isAncestorOf(QApplication::focusWidget()))
                        edtDogru->setFocus();
                });
            }
        }
    }
    // The event is always passed on to the base form as well, never consumed here.
    return TBaseForm::eventFilter(watched, event);
}
