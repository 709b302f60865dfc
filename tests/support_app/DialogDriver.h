#pragma once

#include "dialogs/TBaseRehberForm.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "dialogs/TfrmUserPasswordChange.h"
#include "messages/TfrmBildirim.h"
#include "widgets/RecordSetModel.h"
#include "widgets/TfrmPreloader.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

// Answers the modal dialogs of the set-up while it runs: the login dialog with
// the user's code and password, the notification window by a click, the
// compulsory password change with a new password, the customer lookup with
// the given code (empty: cancelled). Records what it saw.
class DialogDriver : public QObject
{
public:
    QString code;
    QString password;
    QString customer; // "*": the first row
    int lookupRows = -1;
    QString newPassword = QStringLiteral("Yeni.5678");
    QStringList seen; // object names of the dialogs, in order
    QStringList notifications; // texts of the notification windows
    bool compulsoryChange = false;

    DialogDriver()
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // The wait window stands over the dialog it waits for.
        if (!modal || modal == TfrmPreloader::instance())
            return;
        if (modal == m_last) {
            // A dialog that stays (refused input): give up on it; one that
            // waits with the wait window up is busy, not refusing.
            if (TfrmPreloader::instance()->isVisible())
                m_sameTicks = 0;
            else if (++m_sameTicks > 60)
                qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        m_last = modal;
        m_sameTicks = 0;
        seen << modal->objectName();
        if (auto *login = qobject_cast<TfrmGirisEkrani *>(modal)) {
            login->edtKullaniciKodu->setText(code);
            login->edtKullaniciSifre->setText(password);
            login->btnEvet->click();
        } else if (auto *message = qobject_cast<TfrmBildirim *>(modal)) {
            notifications << message->fMesaj;
            message->accept();
        } else if (auto *change = qobject_cast<TfrmUserPasswordChange *>(modal)) {
            compulsoryChange = change->Zorunlu;
            change->edtOldPassword->setText(password);
            change->edtNewPassword->setText(newPassword);
            change->edtConfirmPassword->setText(newPassword);
            change->btnOkClick();
        } else if (auto *lookup = qobject_cast<TBaseRehberForm *>(modal)) {
            if (customer.isEmpty()) {
                lookup->btnHayirClick();
                return;
            }
            lookup->btnBulClick();
            const RecordSet &rs = lookup->model()->recordSet();
            lookupRows = rs.recordCount();
            for (int r = 0; r < rs.recordCount(); ++r) {
                if (customer == u"*" || rs.text(r, rs.col(lookup->ReturnField)) == customer) {
                    lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(r, 0));
                    break;
                }
            }
            lookup->btnEvetClick();
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_last; // null once the dialog is gone, though a later one may take its address
    int m_sameTicks = 0;
};
