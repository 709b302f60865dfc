// bayisiparis-presence: accepts the clients' presence connections and logs
// every line they send with the peer and the time.
//
//   bayisiparis-presence [--port N] [--log FILE]

#include "data/Presence.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// Parses --port and --log, opens the log, starts listening, then runs the event loop. Exit code 2
// means bad arguments; 1 means the port could not be opened.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bayisiparis-presence"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Presence service of the ordering client."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("TCP port to listen on (default 10255)."), QStringLiteral("N"),
        QString::number(Presence::DefaultPort));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("Append the log to FILE instead of standard output."), QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(logOption);
    parser.process(app);

    bool ok = false;
    // toUInt rejects negative and non-numeric text. The upper limit is checked by hand because the
    // quint16 cast would wrap: 70000 would become 4464.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "Invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    PresenceService service;
    // When --log is not given, an empty name is passed.
    if (!service.setLogFile(parser.value(logOption))) {
        std::fprintf(stderr, "Cannot open the log file: %s\n", qPrintable(parser.value(logOption)));
        return 2;
    }
    if (!service.listen(quint16(port))) {
        std::fprintf(stderr, "Cannot listen on port %u: %s\n", port, qPrintable(service.errorString()));
        return 1;
    }
    std::fprintf(stderr, "Listening on port %u\n", unsigned(service.port()));
    return app.exec();
}
