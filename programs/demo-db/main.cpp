// bayisiparis-demo-db: writes a demo database of the embedded server.
//   bayisiparis-demo-db --out FILE [--products N] [--seed S] [--date YYYY-MM-DD] [--force]

#include "db/DbError.h"
#include "server/demo/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

// The files a stopped run must not leave behind, set before the build starts.
std::string g_temp[4];

// Deletes every non-empty path in g_temp, then raises the same signal again so the process ends
// the way that signal would have ended it, not with an ordinary exit code. It only reads the array
// filled before the handlers were installed.
extern "C" void removeTemporaryAndDie(int sig)
{
    // only async-signal-safe calls here
    for (const std::string &f : g_temp)
        if (!f.empty())
            ::unlink(f.c_str());
    // With the default action restored first, the raised signal ends the process instead of coming
    // back to this handler.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The strings are built here, before any handler is installed, because the handler itself must not
// allocate. The temporary file and its "-journal", "-wal" and "-shm" companions fill the four
// slots of g_temp, so a fifth suffix would need a larger array.
void cleanUpOnSignals(const QString &file)
{
    const QByteArray temp = QFile::encodeName(DemoData::temporaryFile(file));
    int i = 0;
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        g_temp[i++] = temp.toStdString() + suffix;
    struct sigaction sa = {};
    sa.sa_handler = removeTemporaryAndDie;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

// Flushes at once so a progress line rewritten with "\r" appears without waiting for a newline.
void print(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void printError(const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bayisiparis-demo-db"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Gömülü sunucu için demo veritabanı oluşturur."));
    parser.addHelpOption();
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("Oluşturulacak veritabanı dosyası."), QStringLiteral("FILE"));
    const QCommandLineOption products(QStringLiteral("products"), QStringLiteral("Ürün sayısı (varsayılan 20000)."),
        QStringLiteral("N"), QStringLiteral("20000"));
    const QCommandLineOption seed(QStringLiteral("seed"),
        QStringLiteral("Rastgele sayı tohumu (aynı tohum aynı veriyi verir)."), QStringLiteral("S"));
    const QCommandLineOption date(QStringLiteral("date"),
        QStringLiteral("Verinin 'bugün' tarihi, YYYY-MM-DD (varsayılan: bugün)."), QStringLiteral("DATE"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Var olan dosyanın üzerine yaz."));
    parser.addOptions({out, products, seed, date, force});
    parser.process(app);

    // Exit code 2 means bad arguments; failures of the target check or of the build return 1.
    if (!parser.isSet(out)) {
        printError(QStringLiteral("--out FILE gerekli."));
        return 2;
    }
    DemoOptions options;
    bool ok = false;
    // --products always has a value because of its default "20000"; only the number format is
    // checked here, so "20k" gives exit 2.
    options.products = parser.value(products).toInt(&ok);
    if (!ok) {
        printError(QStringLiteral("Geçersiz ürün sayısı: %1").arg(parser.value(products)));
        return 2;
    }
    // Without --seed, options.seed keeps whatever DemoOptions starts with.
    if (parser.isSet(seed)) {
        options.seed = parser.value(seed).toULongLong(&ok);
        if (!ok) {
            printError(QStringLiteral("Geçersiz tohum: %1").arg(parser.value(seed)));
            return 2;
        }
    }
    if (parser.isSet(date)) {
        // Text that is not in YYYY-MM-DD form, or a day that does not exist, gives an invalid
        // QDate and exit 2.
        options.today = QDate::fromString(parser.value(date), Qt::ISODate);
        if (!options.today.isValid()) {
            printError(QStringLiteral("Geçersiz tarih: %1").arg(parser.value(date)));
            return 2;
        }
    }
    options.overwrite = parser.isSet(force);
    const QString file = parser.value(out);
    try {
        // checkTarget throws DbError when the file cannot be used. An existing regular file
        // without --force gets a message that points to --force; any other case prints the error's
        // own message.
        DemoData::checkTarget(file, options.overwrite);
    } catch (const DbError &e) {
        if (QFileInfo::exists(file) && !QFileInfo(file).isDir() && !options.overwrite)
            printError(QStringLiteral("Dosya zaten var: %1 (üzerine yazmak için --force kullanın)").arg(file));
        else
            printError(e.message());
        return 1;
    }
    // The handlers are installed only after the target has passed its check, so any stop from here
    // on removes the temporary files.
    cleanUpOnSignals(file);

    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QElapsedTimer timer;
    timer.start();
    QString lastStep;
    try {
        // Steps with the same text overwrite one line through "\r". When the step text changes, a
        // newline first keeps the finished line on screen. The callback returns true every time.
        const DemoData::Summary s = DemoData::generate(file, options, [&](int percent, const QString &step) {
            if (step != lastStep && !lastStep.isEmpty())
                print(QStringLiteral("\n"));
            lastStep = step;
            // The percent is padded to width 3, so " 50" and "100" cover the same columns. Time is
            // shown in seconds with one decimal in Turkish style: 12345 ms becomes "12,3".
            const QString line = QStringLiteral("%1  %2  (%3 sn)")
                                     .arg(percent, 3)
                                     .arg(step)
                                     .arg(tr.toString(timer.elapsed() / 1000.0, 'f', 1));
            print(QStringLiteral("\r") + line);
            return true;
        });
        print(QStringLiteral("\n"));
        // The size in bytes is divided by 1048576: 52428800 bytes prints as "50,0" MB.
        print(QStringLiteral("%1 oluşturuldu: %2 ürün, %3 cari, %4 plasiyer, %5 sipariş, %6 fatura, %7 resim, %8 MB.\n")
                  .arg(file, tr.toString(s.products), tr.toString(s.customers), tr.toString(s.salesmen),
                      tr.toString(s.orders), tr.toString(s.invoices), tr.toString(s.pictures),
                      tr.toString(double(s.fileSize) / (1024.0 * 1024.0), 'f', 1)));
        print(QStringLiteral("Süre: %1 sn\n").arg(tr.toString(timer.elapsed() / 1000.0, 'f', 1)));
    } catch (const DbError &e) {
        // Ends the unfinished progress line so the error starts on a line of its own.
        print(QStringLiteral("\n"));
        printError(e.message());
        return 1;
    }
    return 0;
}
