#include "app/BayiApplication.h"
#include "app/ScreenshotMode.h"
#include "app/TfrmListeMain.h"
#include "core/Prompter.h"
#include "core/SingleInstance.h"
#include "widgets/TfrmPreloader.h"
#include "widgets/WidgetPrompter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    BayiApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Dorvin"));
    QApplication::setApplicationName(QStringLiteral("bayisiparis"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                            .arg(BAYI_VERSION_MAJOR)
                                            .arg(BAYI_VERSION_MINOR)
                                            .arg(BAYI_VERSION_PATCH)
                                            .arg(BAYI_VERSION_TWEAK));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The screens were laid out for a small sans font (Tahoma 8 pt).
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8.5);
    QApplication::setFont(font);

    installPrompter(std::make_unique<WidgetPrompter>());

    if (CheckPrevious(0, 1)) {
        ShowMessageDialog(QStringLiteral("Program zaten çalışıyor"), 1);
        installPrompter(nullptr);
        return 0;
    }

    int rc = 0;
    {
        TfrmListeMain main;
        BayiApplication::installErrorHooks(&main);
        QObject::connect(&programInstance(), &SingleInstance::activationRequested, &main, [&main] {
            if (main.isMinimized())
                main.showMaximized();
            main.raise();
            main.activateWindow();
        });
        TfrmPreloader::instance();

        const QStringList args = QApplication::arguments();
        const int shot = args.indexOf(QStringLiteral("--screenshot"));
        if (shot > 0 && shot + 1 < args.size()) {
            const int what = args.indexOf(QStringLiteral("--screenshot-of"));
            scheduleScreenshot(&main, args.at(shot + 1), what > 0 && what + 1 < args.size() ? args.at(what + 1) : QString());
            main.setGeometry(main.screen()->availableGeometry());
        }
        main.showMaximized();
        rc = QApplication::exec();
    }
    // The prompter's windows and sounds go before the application does.
    installPrompter(nullptr);
    return rc;
}
