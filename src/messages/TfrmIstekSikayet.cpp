/*
 * Collects a free-text request or suggestion in a small tool dialog and inserts it into
 * TB_ISTEKSIKAYET through StoreIstekSikayet. The constructor builds the memo and the two buttons,
 * and it routes the memo's key presses through eventFilter. "Gönder" runs btnSepeteEkleClick,
 * which checks the text, stores it and accepts; "İptal" rejects. Db and the user are held by
 * reference, so both must outlive the dialog.
 */
#include "messages/TfrmIstekSikayet.h"

#include "core/Guard.h"
#include "core/Prompter.h"
#include "core/TProgramUser.h"
#include "db/Db.h"
#include "messages/VoiceSql.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void StoreIstekSikayet(Db &db, const TProgramUser &user, const QString &message)
{
    // KAYITID records who wrote the row: the salesman code when the user is a salesman, otherwise
    // the customer code. CARIKOD always holds the customer.
    db.execute(SqlIstekSikayetEkle,
        {{QStringLiteral("CARIKOD"), user.CariKodu},
            {QStringLiteral("KAYITID"), user.IsSalesman() ? user.PlasiyerKodu : user.CariKodu},
            {QStringLiteral("MESSAGE"), message}});
}

TfrmIstekSikayet::TfrmIstekSikayet(Db &db, const TProgramUser &user, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_db(db)
    , m_user(user)
{
    setObjectName(QStringLiteral("frmIstekSikayet"));
    setWindowTitle(QStringLiteral("İstek Öneri Bildirimi"));
    resize(520, 320);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QLabel(QStringLiteral("İstek ve önerinizi bu ekranla bize ulaştırabilirsiniz..."), this);
    top->setObjectName(QStringLiteral("pnlUst"));
    top->setStyleSheet(QStringLiteral("font-weight: bold; padding: 6px;"));
    layout->addWidget(top);

    memNote = new QPlainTextEdit(this);
    memNote->setObjectName(QStringLiteral("memNote"));
    memNote->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memNote->setTabChangesFocus(true);
    memNote->installEventFilter(this);
    layout->addWidget(memNote, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSepeteEkle = new QPushButton(QStringLiteral("Gönder"), this);
    btnSepeteEkle->setObjectName(QStringLiteral("btnSepeteEkle"));
    // Auto-default is off on both buttons so that a Return in the dialog does not press one of
    // them.
    btnSepeteEkle->setAutoDefault(false);
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnIptal->setAutoDefault(false);
    buttons->addWidget(btnSepeteEkle);
    buttons->addWidget(btnIptal);
    layout->addLayout(buttons);

    connect(btnSepeteEkle, &QPushButton::clicked, this, [this] { btnSepeteEkleClick(); });
    connect(btnIptal, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    memNote->setFocus();
}

void TfrmIstekSikayet::btnSepeteEkleClick()
{
    const QString text = memNote->toPlainText();
    // Only a truly empty text is refused; a text made only of spaces passes and is stored.
    if (text.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Mesaj Boş geçilemez"), MessageKind::Attention);
        memNote->setFocus();
        return;
    }
    // If the insert throws, accept is never reached and the dialog stays open with the text.
    StoreIstekSikayet(m_db, m_user, text);
    accept();
}

bool TfrmIstekSikayet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == memNote && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes Return and Enter, so the memo never gets a line break; Tab moves
        // focus out of the memo instead.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
