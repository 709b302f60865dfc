#include "app/ScreenshotMode.h"

#include "app/TfrmListeMain.h"
#include "core/TProperties.h"
#include "core/Settings.h"
#include "messages/TfrmHata.h"
#include "widgets/TDesktopAlert.h"
#include "widgets/TFormArkaplan.h"
#include "widgets/TCalculator.h"
#include "widgets/TfrmAbout.h"
#include "widgets/TfrmCalculator.h"
#include "widgets/TfrmPreloader.h"
#include "widgets/TfrmSorgu.h"
#include "widgets/TfrmTusBilgi.h"
#include "widgets/TfrmUyari.h"

#include <QApplication>
#include <QPixmap>
#include <QStackedWidget>
#include <QKeyEvent>
#include <QTimer>

namespace {

void grabAndQuit(QWidget *w, const QString &file, int delayMs)
{
    QTimer::singleShot(delayMs, qApp, [w, file] {
        w->grab().save(file);
        QApplication::exit(0);
    });
}

} // namespace

void scheduleScreenshot(TfrmListeMain *window, const QString &file, const QString &what)
{
    QTimer::singleShot(1000, window, [window, file, what] {
        QWidget *target = window;
        if (what.startsWith(QLatin1String("page:"))) {
            if (auto *page = window->pgcWorkArea->findChild<QWidget *>(what.mid(5)))
                window->ShowPage(page);
        } else if (what.startsWith(QLatin1String("uyari"))) {
            auto *dlg = new TfrmUyari(window);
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
            auto *dlg = new TfrmTusBilgi(what.endsWith(QLatin1String("plasiyer")), window);
            dlg->show();
            target = dlg;
        } else if (what == QLatin1String("calculator")) {
            auto *dlg = new TfrmCalculator(window);
            dlg->show();
            for (QChar c : QStringLiteral("1234,5*2")) {
                const int key = c == QLatin1Char('*') ? int(Qt::Key_Asterisk)
                                : c == QLatin1Char(',') ? int(Qt::Key_Comma)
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
            TfrmPreloader::instance()->showCentred();
            target = TfrmPreloader::instance();
        } else if (what == QLatin1String("alert")) {
            auto *alert = new TDesktopAlert(QStringLiteral("Uyari (3)"),
                                            QStringLiteral("Onay bekleyen 3 sipariş bulunmaktadır."));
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
        } else if (what == QLatin1String("dim")) {
            window->properties().EkrarKarartma = true;
            window->ModalBegin();
        }
        grabAndQuit(target, file, 400);
    });
}
