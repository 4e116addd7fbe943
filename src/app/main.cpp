#include "app.h"
#include "commandlineargument.h"
#include "commandlookup.h"
#include "endsignals.h"
#include "filetypes1.h"
#include "language.h"
#include "lookuprequest.h"
#include "programcheck.h"
#include "programcheckcli.h"
#include "programopen.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "requestdelivery.h"
#include "singleinstance.h"
#include "stdioserver.h"
#include "terminaltext.h"
#include "wordresolution.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#ifndef TAMSA_VERSION_STRING
#define TAMSA_VERSION_STRING ""
#endif

namespace {

// The options the program answers. Qt's own options (-platform, -style,
// -reverse, ...) are written with one dash, so options are read as long
// ones: "-reverse" must not count as "-r -e -v ...". The help option is the
// program's own: Qt's adds a --help-all that lists the graphical options,
// which only the graphical application knows.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QCoreApplication::translate("main", "Displays this help and exits.")};
    QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("main", "Displays the version and exits.")};
    QCommandLineOption check{
        QStringLiteral("check"),
        QCoreApplication::translate(
            "main", "Checks the RoboBASIC programs FILE... (- for the standard input)\n"
                    "against the reference and prints what it finds as\n"
                    "FILE:LINE:COLUMN: error|warning|note: message [CODE].\n"
                    "Exits with 0 when no error was found, 1 when one was, 2 when a file\n"
                    "could not be read or decoded. Needs no display.")};
    QCommandLineOption lsp{
        QStringLiteral("lsp"),
        QCoreApplication::translate(
            "main", "Runs the language server for RoboBASIC programs (Language Server\n"
                    "Protocol on standard input and output) for editors: findings as\n"
                    "diagnostics, the reference on hover, completion. Needs no display.")};
    // What some editors' clients add for a server on standard input and
    // output; it changes nothing.
    QCommandLineOption stdio{QStringLiteral("stdio")};
    QCommandLineOption checkFormat{
        QStringLiteral("format"),
        QCoreApplication::translate("main", "With --check: gcc (the default), json or sarif."),
        QStringLiteral("FORMAT")};
    QCommandLineOption checkSeverity{
        QStringLiteral("severity"),
        QCoreApplication::translate("main", "With --check: the least severe finding that makes "
                                            "the exit status 1: error (the default), warning "
                                            "or note."),
        QStringLiteral("SEVERITY")};
    QCommandLineOption checkDevice{
        QStringLiteral("device"),
        QCoreApplication::translate("main", "With --check: the controller (MRC3024, MRC2000, ...) "
                                            "of programs that name none with '$DEVICE."),
        QStringLiteral("DEVICE")};
    QCommandLineOption query{
        QStringLiteral("query"),
        QCoreApplication::translate("main", "Shows the command that WORD names (the same as giving "
                                            "WORD alone)."),
        QStringLiteral("WORD")};

    QString wordHelp = QCoreApplication::translate(
        "main", "A command's name or a keyword of it (MOTOR, IN, ELSEIF, $DEVICE), "
                "or a link tamsareferences:WORD (percent-encoded UTF-8).");
    QString programHelp = QCoreApplication::translate(
        "main", "RoboBASIC program files to open, each in a window of its own: every "
                "command linked to its page, and what the check finds listed. An argument "
                "with a / or ending in .bas or .txt is a program, and so is a file whose "
                "name is no command's; a command's name is a word, and a folder is "
                "refused.");

    // The options as --help lists them, in this order.
    QList<const QCommandLineOption*> listed() const {
        return {&help, &version, &check, &checkFormat, &checkSeverity, &checkDevice, &query, &lsp};
    }

    CommandLine() {
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(check);
        parser.addOption(checkFormat);
        parser.addOption(checkSeverity);
        parser.addOption(checkDevice);
        parser.addOption(query);
        parser.addOption(lsp);
        stdio.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(stdio);
        addQtOptions();
        parser.addPositionalArgument(QStringLiteral("WORD"), wordHelp,
                                     QStringLiteral("[WORD | tamsareferences:WORD]"));
        parser.addPositionalArgument(QStringLiteral("PROGRAM"), programHelp,
                                     QStringLiteral("[PROGRAM...]"));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QCoreApplication::translate(
            "main", "Browse, search and edit the reference of the RoboBASIC command set.\n"
                    "\n"
                    "The commands are kept in one SQLite database file,\n"
                    "~/Documents/Belvane Utilities/Tamsa/Explanations/ROBOBASIC_COMMAND.rsd,\n"
                    "which the first run copies from the reference shipped with the program.\n"
                    "Qt's standard options (-platform, -style, -reverse, ...) are accepted too.\n"
                    "\n"
                    "Looking a word up: 'tamsareferences WORD' shows the command WORD names: one\n"
                    "command is selected and shown; several are listed, the first selected; for\n"
                    "none the page says so. One program runs per user: a later start hands its\n"
                    "word (or none) and its program files to the running program, whose window\n"
                    "comes to the front, and ends; that needs no display. Unsaved edits are\n"
                    "asked about first.\n"
                    "\n"
                    "Language: the desktop's (Japanese or English), or the one chosen in the\n"
                    "File menu; under any other (the C locale too) the texts stay as written.\n"
                    "\n"
                    "Exit statuses: 0 done (or handed to the running program); 1 no display to\n"
                    "start on (or --check found an error); 2 an unknown option, a stray argument\n"
                    "or a malformed link (or --check could not read a file)."));
    }

    // Qt's own options, known here so that every option is decided before
    // the graphical application (and so a display) is needed. Hidden: Qt
    // documents them.
    void addQtOptions() {
        for (const char* name :
             {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
              "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "name", "display",
              "style", "stylesheet", "session", "qmljsdebugger"}) {
            QCommandLineOption option(QString::fromLatin1(name), QString(),
                                      QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char* name :
             {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"}) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

// The help as a terminal of 80 columns shows it: every line within them, a
// Japanese character counting two, the usage line as Qt writes it aside.
// Qt's own layout counts characters, and the translations' descriptions
// would run far past the edge.
QString helpText(const CommandLine& commandLine) {
    constexpr int kColumns = 80;
    const QString qtHelp = commandLine.parser.helpText();
    QStringList lines{qtHelp.section(QLatin1Char('\n'), 0, 0)};
    lines << terminaltext::wrap(commandLine.parser.applicationDescription(), kColumns);

    struct Entry {
        QString names;
        QString description;
    };
    QList<Entry> options;
    for (const QCommandLineOption* option : commandLine.listed()) {
        QStringList names;
        for (const QString& name : option->names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString shown = names.join(QStringLiteral(", "));
        if (!option->valueName().isEmpty())
            shown += QStringLiteral(" <%1>").arg(option->valueName());
        options.push_back({shown, option->description()});
    }
    const QList<Entry> arguments{{QStringLiteral("WORD"), commandLine.wordHelp},
                                 {QStringLiteral("PROGRAM"), commandLine.programHelp}};
    int namesWidth = 0;
    for (const QList<Entry>* entries : {&std::as_const(options), &arguments}) {
        for (const Entry& entry : *entries)
            namesWidth = qMax(namesWidth, terminaltext::width(entry.names));
    }
    const int indent = 2 + namesWidth + 2;
    const auto section = [&](const QString& heading, const QList<Entry>& entries) {
        lines << QString() << heading;
        for (const Entry& entry : entries) {
            const QStringList text = terminaltext::wrap(
                terminaltext::joinLines(entry.description.split(QLatin1Char('\n'))),
                kColumns - indent);
            const QString pad(indent - 2 - terminaltext::width(entry.names), QLatin1Char(' '));
            lines << (QStringLiteral("  ") + entry.names + pad + text.value(0))
                         .trimmed()
                         .prepend(QStringLiteral("  "));
            for (qsizetype i = 1; i < text.size(); ++i)
                lines << QString(indent, QLatin1Char(' ')) + text.at(i);
        }
    };
    section(QCoreApplication::translate("QCommandLineParser", "Options:"), options);
    section(QCoreApplication::translate("QCommandLineParser", "Arguments:"), arguments);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void refuse(const QString& error) {
    print(stderr, QCoreApplication::translate(
                      "main", "tamsareferences: %1\nTry 'tamsareferences --help' for more "
                              "information.\n")
                      .arg(error));
}

// Whether the graphical application can open its windows: a platform named
// (offscreen, a test's) or a desktop to show them on. Without one, Qt would
// abort the program.
bool displayAvailable(const QCommandLineParser& parser) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString platform = parser.value(QStringLiteral("platform"));
    if (platform.isEmpty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty())
        return x11 || wayland;
    // The first of a list such as "wayland;xcb" that can work will do.
    for (const QString& name : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString plugin = name.section(QLatin1Char(':'), 0, 0);
        if (plugin == u"xcb") {
            if (x11 || parser.isSet(QStringLiteral("display")))
                return true;
        } else if (plugin.startsWith(u"wayland")) {
            if (wayland)
                return true;
        } else {
            return true;
        }
    }
    return false;
#else
    Q_UNUSED(parser);
    return true;
#endif
}

// What the command line asks for, decided before any display is needed.
struct Decision {
    // Set when the program is done: its exit status.
    std::optional<int> status;
    // The word to show once the window is open; empty for none.
    QString word;
    // The program files to open beside the reference window.
    QStringList programs;
    // This start's claim on the instance; none when it runs on its own.
    std::unique_ptr<SingleInstance::Claim> claim;
};

// The instance is claimed before anything else is done; a start that finds
// it claimed hands its request over, waiting a little for the first start to
// listen (it may be starting at this very moment). True when handed over.
bool claimOrHandOver(const SingleInstance::Request& request,
                     std::unique_ptr<SingleInstance::Claim>* claim) {
    const QString name = SingleInstance::socketName();
    if (name.isEmpty())
        return false; // no folder of the user's own: this start runs alone
    const bool sendable = SingleInstance::acceptable(request);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if ((*claim = SingleInstance::Claim::take(name)))
            return false;
        if (SingleInstance::handOver(request, name))
            return true;
        // A request no instance would take is not tried again and again.
        if (!sendable || waited.elapsed() > 5000)
            return false;
        QThread::msleep(100);
    }
}

// --help, --version, --check and a hand-over to the running program are
// answered by a bare core application, before the graphical one exists:
// they need no display and show no window. Every option is decided here.
Decision decideBeforeStart(int& argc, char** argv) {
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TamsaReferences"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAMSA_VERSION_STRING));
    // The same settings as the window's: the help, the check and the
    // messages speak the language the window would.
    QCoreApplication::setOrganizationName(QStringLiteral("Belvane Utilities"));
    platform::language::install(platform::language::chosen(QSettings()));
    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    const bool parsed = parser.parse(QCoreApplication::arguments());
    // Help is given even beside a wrong option.
    if (parser.isSet(commandLine.help)) {
        print(stdout, helpText(commandLine));
        return {0, {}, {}, {}};
    }
    if (!parsed) {
        refuse(parser.errorText());
        return {2, {}, {}, {}};
    }
    if (parser.isSet(commandLine.version)) {
        print(stdout, QStringLiteral("TamsaReferences %1\n").arg(TAMSA_VERSION_STRING));
        return {0, {}, {}, {}};
    }
    // A check prints its findings and ends: no window, no display.
    if (parser.isSet(commandLine.check)) {
        QString error;
        const std::optional<ProgramCheckCli::Options> options = ProgramCheckCli::parseOptions(
            parser.value(commandLine.checkFormat), parser.value(commandLine.checkSeverity),
            parser.value(commandLine.checkDevice), &error);
        if (!options) {
            refuse(error);
            return {2, {}, {}, {}};
        }
        return {ProgramCheckCli::run(parser.positionalArguments(), *options), {}, {}, {}};
    }

    // The language server reads the reference as the check does and runs
    // until its client is done: no window, no display.
    if (parser.isSet(commandLine.lsp)) {
        QString source;
        std::optional<QVector<reference::ReferenceEntry>> entries =
            ProgramCheckCli::checkReference(&source);
        if (!entries) {
            // The editor still gets the label checks; it logs this line.
            print(stderr, QCoreApplication::translate(
                              "main", "tamsareferences: no command reference could be read; "
                                      "the language server runs without it\n"));
        }
        // --device names the controller of programs without '$DEVICE, as
        // for --check; the editor's initializationOptions may name another.
        return {lsp::runOverStdio(entries.value_or(QVector<reference::ReferenceEntry>()),
                                  reference::deviceFamily(parser.value(commandLine.checkDevice))),
                {},
                {},
                {}};
    }

    // What each argument is, as the user means it: --query always gives a
    // word; a bare word that names a command stays a word whatever the
    // current folder holds; a path is a program when it names a regular
    // file, and anything else that is neither is refused.
    Decision decision;
    QStringList words = parser.values(commandLine.query);
    std::optional<reference::WordResolution> commandWords;
    const auto namesCommand = [&commandWords](const QString& word) {
        if (!commandWords) {
            QVector<reference::NamedEntry> named;
            if (const auto entries = ProgramCheckCli::checkReference()) {
                for (const reference::ReferenceEntry& entry : *entries)
                    named.push_back({entry.commandId, entry.name});
            }
            commandWords.emplace(named);
        }
        return commandWords->names(word);
    };
    for (const QString& argument : parser.positionalArguments()) {
        const CommandLineArgument::Kind kind =
            CommandLineArgument::classify(argument, namesCommand);
        switch (kind) {
        case CommandLineArgument::Kind::Word:
            words << argument;
            break;
        case CommandLineArgument::Kind::Program:
            decision.programs << argument;
            break;
        case CommandLineArgument::Kind::Folder:
        case CommandLineArgument::Kind::NotRegular:
        case CommandLineArgument::Kind::Missing:
            refuse(CommandLineArgument::refusal(argument, kind));
            return {2, {}, {}, {}};
        }
    }
    if (words.size() > 1) {
        refuse(QCoreApplication::translate("main", "Unexpected argument '%1'.").arg(words.at(1)));
        return {2, {}, {}, {}};
    }
    if (!words.isEmpty()) {
        QString error;
        const std::optional<QString> word = LookupRequest::wordFromArgument(words.first(), &error);
        if (!word) {
            refuse(error);
            return {2, {}, {}, {}};
        }
        decision.word = *word;
    }
    // The running program takes the request, programs to open too: this
    // one is done. It has a working folder of its own, so the programs go
    // by their absolute paths.
    SingleInstance::Request request{decision.word, {}};
    for (const QString& program : std::as_const(decision.programs))
        request.programs << QFileInfo(program).absoluteFilePath();
    if (claimOrHandOver(request, &decision.claim))
        return {0, {}, {}, {}};
    if (!displayAvailable(parser)) {
        print(stderr, QCoreApplication::translate(
                          "main", "tamsareferences: cannot start without a display (DISPLAY "
                                  "or WAYLAND_DISPLAY is not set).\n"));
        return {1, {}, {}, {}};
    }
    return decision;
}

} // namespace

int main(int argc, char** argv) {
    Decision decision = decideBeforeStart(argc, argv);
    if (decision.status)
        return *decision.status;

    // The file types exist before the application object and live until the
    // program ends.
    FileTypes1::instance();
    App app(argc, argv);
    EndSignals::closeOnEndSignals(app);
    // Later starts hand their words to this program from now on; what
    // comes before the reference window is up waits for it.
    SingleInstance::Server server;
    server.listen(std::move(decision.claim));
    QObject::connect(&server, &SingleInstance::Server::requested, &app,
                     [](const QString& word, const QStringList& programs) {
                         RequestDelivery::deliver(word, programs);
                     });
    QTimer::singleShot(0, &app, [word = decision.word, programs = decision.programs] {
        App::instance()->Event_Open();
        ProgramOpen::openPrograms(programs);
        RequestDelivery::deliverAtStart(word);
    });
    const int status = App::exec();
    RbDB::gRbDB.reset();
    return status;
}
