/*
 * Drives the main window from single-shot timers, so each grab or scripted answer happens after
 * the event loop has shown the window. scheduleScreenshot waits one second, opens the requested
 * small window or page, and grabs it. For "session" it instead polls every 200 ms until the
 * version-check timer is running. scheduleAutoDrive polls the active modal dialog every 150 ms and
 * answers the login, lookup and message dialogs in turn. Both stop once the version-check timer is
 * active, which the code treats as the end of the session set-up, or once the window is hidden.
 */
#include "app/ScreenshotMode.h"

#include "app/TfrmListeMain.h"
#include "core/Settings.h"
#include "core/TProperties.h"
#include "data/TDataListeModul.h"
#include "dialogs/TBaseRehberForm.h"
#include "dialogs/TfrmGirisEkrani.h"
#include "messages/TfrmBildirim.h"
#include "messages/TfrmHata.h"
#include "widgets/Calculator.h"
#include "widgets/DesktopAlert.h"
#include "widgets/TFormArkaplan.h"
#include "widgets/TfrmAbout.h"
#include "widgets/TfrmCalculator.h"
#include "widgets/TfrmPreloader.h"
#include "widgets/TfrmSorgu.h"
#include "widgets/TfrmTusBilgi.h"
#include "widgets/TfrmUyari.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

namespace {

void grabAndQuit(QWidget *w, const QString &file, int delayMs)
{
    // The timer's context is qApp, not the widget, so the grab also runs for parentless windows
    // such as the desktop alert; the widget must still exist when it fires.
    QTimer::singleShot(delayMs, qApp, [w, file] {
        w->grab().save(file);
        QApplication::exit(0);
    });
}

// Grabs the main window once the session set-up has started its last timer;
// ends the program when the session ended instead.
void grabAfterSession(TfrmListeMain *window, const QString &file, int triesLeft)
{
    // With 600 tries at 200 ms, the set-up has about 120 seconds before the program exits with
    // code 1.
    QTimer::singleShot(200, window, [window, file, triesLeft] {
        // An open modal dialog means the set-up still waits for an answer, so the grab waits too;
        // the window is grabbed 1200 ms after both conditions hold.
        if (window->TimerVersiyonKontrol->isActive() && !QApplication::activeModalWidget()) {
            grabAndQuit(window, file, 1200);
            return;
        }
        // A hidden window means the session ended, for example after a refused login; exit code 1
        // then reports that nothing was grabbed.
        if (!window->isVisible() || triesLeft <= 0) {
            QApplication::exit(1);
            return;
        }
        grabAfterSession(window, file, triesLeft - 1);
    });
}

void saveGrab(QWidget *w, const QString &file)
{
    // An empty file name means no shot was asked for this dialog.
    if (!file.isEmpty())
        w->grab().save(file);
}

void driveModal(TfrmListeMain *window, const AutoDrive &options, int state)
{
    // state bit 1: login answered; bit 2: lookup answered
    QTimer::singleShot(150, window, [window, options, state]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        // The state bits let each of login and lookup be answered at most once, so a login dialog
        // that reopens is left to the user; message dialogs carry no bit and are accepted each
        // time one appears.
        if (auto *login = qobject_cast<TfrmGirisEkrani *>(modal); login && !(state & 1)) {
            state |= 1;
            // A first start remembers no code: the installation's.
            if (login->edtKullaniciKodu->text().isEmpty())
                login->edtKullaniciKodu->setText(TDataListeModul::instance().dorvininfo(QStringLiteral("Musteri")));
            login->edtKullaniciSifre->setText(options.password);
            saveGrab(login, options.loginShot);
            login->btnEvet->click();
        } else if (auto *lookup = qobject_cast<TBaseRehberForm *>(modal); lookup && options.pickFirst && !(state & 2)) {
            state |= 2;
            // The search runs first so the grid can have rows; with no rows, no row is selected
            // and the lookup is still confirmed.
            lookup->btnBulClick();
            if (lookup->grid()->model() && lookup->grid()->model()->rowCount() > 0)
                lookup->grid()->setCurrentIndex(lookup->grid()->model()->index(0, 0));
            saveGrab(lookup, options.lookupShot);
            lookup->btnEvetClick();
        } else if (auto *message = qobject_cast<TfrmBildirim *>(modal)) {
            saveGrab(message, options.messageShot);
            message->accept();
        }
        // Until the set-up has finished or the window has closed.
        if (window->isVisible() && !window->TimerVersiyonKontrol->isActive())
            driveModal(window, options, state);
    });
}

} // namespace

void scheduleAutoDrive(TfrmListeMain *window, const AutoDrive &options)
{
    driveModal(window, options, 0);
}

void scheduleScreenshot(TfrmListeMain *window, const QString &file, const QString &what)
{
    // "session" uses its own polling and skips the one-second delay below.
    if (what == QLatin1String("session")) {
        grabAfterSession(window, file, 600);
        return;
    }
    QTimer::singleShot(1000, window, [window, file, what] {
        QWidget *target = window;
        // The text after "page:" names a child of pgcWorkArea; an unknown name grabs the main
        // window as it stands.
        if (what.startsWith(QLatin1String("page:"))) {
            if (auto *page = window->pgcWorkArea->findChild<QWidget *>(what.mid(5)))
                window->ShowPage(page);
        } else if (what.startsWith(QLatin1String("uyari"))) {
            auto *dlg = new TfrmUyari(window);
            // "uyari2" gives kind 2, and the text index is clamped to 0..3 while setMessage gets
            // the unclamped kind. For example, "uyari9" shows the fourth text with kind 9, and
            // "uyari" alone gives 0 through toInt.
            const int kind = what.mid(5).toInt();
            const QString texts[] = {
                QStringLiteral("Siparişiniz başarıyla kaydedildi."),
                QStringLiteral("Program zaten çalışıyor"),
                QStringLiteral("Sipariş limitinin altında sipariş gönderilemez. Lütfen sepetinizi kontrol ediniz."),
                QStringLiteral("Tanımsız tür"),
            };
            dlg->setMessage(texts[qBound(0, kind, 3)], kind);
            dlg->show();
            target = dlg;
        } else if (what == QLatin1String("sorgu")) {
            auto *dlg = new TfrmSorgu(window);
            dlg->setMessage(QStringLiteral("Programdan çıkılacak eminmisiniz?."));
            dlg->show();
            target = dlg;
        } else if (what.startsWith(QLatin1String("tusbilgi"))) {
            // A name ending in "plasiyer" passes true; plain "tusbilgi" passes false.
            auto *dlg = new TfrmTusBilgi(what.endsWith(QLatin1String("plasiyer")), window);
            dlg->show();
            target = dlg;
        } else if (what == QLatin1String("calculator")) {
            auto *dlg = new TfrmCalculator(window);
            dlg->show();
            // The expression is typed key by key into the calculator, so the grab shows it
            // entered. A digit maps to Key_0 plus its value, so '5' becomes Key_0 + 5, which is
            // Key_5.
            for (QChar c : QStringLiteral("1234,5*2")) {
                const int key = c == QLatin1Char('*') ? int(Qt::Key_Asterisk)
                    : c == QLatin1Char(',')           ? int(Qt::Key_Comma)
                                                      : int(Qt::Key_0) + c.digitValue();
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(dlg->calculator(), &press);
            }
            target = dlg;
        } else if (what == QLatin1String("about")) {
            auto *dlg = new TfrmAbout(window);
            dlg->show();
            target = dlg;
        } else if (what == QLatin1String("preloader")) {
            // The preloader is a shared instance rather than a new window.
            TfrmPreloader::instance()->showCentred();
            target = TfrmPreloader::instance();
        } else if (what == QLatin1String("alert")) {
            auto *alert =
                new DesktopAlert(QStringLiteral("Uyari (3)"), QStringLiteral("Onay bekleyen 3 sipariş bulunmaktadır."));
            alert->setTiming({1, 1, 60000, 1, 1});
            alert->popup();
            target = alert;
        } else if (what == QLatin1String("hata")) {
            auto *dlg = new TfrmHata(window);
            dlg->fSenderClassName = QStringLiteral("QPushButton");
            dlg->fClassName = QStringLiteral("DbError");
            dlg->fCaption = window->windowTitle();
            dlg->fVersion = ProgramVersionText();
            dlg->fHata = QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n")
                + QStringLiteral("Invalid column name 'STOK_KODUX'.");
            dlg->FormShow();
            dlg->show();
            target = dlg;
        } else if (what == QLatin1String("login")) {
            // This grabs whatever modal dialog is open at that moment; with none open, the main
            // window is grabbed.
            if (QWidget *modal = QApplication::activeModalWidget())
                target = modal;
        } else if (what == QLatin1String("dim")) {
            // The dimming setting, which the server settings otherwise decide, is forced on before
            // ModalBegin so the overlay appears.
            window->properties().EkrarKarartma = true;
            window->ModalBegin();
        }
        // Any other name, including the empty one, leaves the main window as the target.
        grabAndQuit(target, file, 400);
    });
}
