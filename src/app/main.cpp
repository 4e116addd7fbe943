#include "app.h"
#include "filetypes1.h"
#include "programcheckcli.h"
#include "programopen.h"
#include "rbdb.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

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
                            QStringLiteral("Displays this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays the version and exits.")};
    QCommandLineOption check{
        QStringLiteral("check"),
        QStringLiteral("Checks the RoboBASIC programs FILE... against the reference and prints\n"
                       "what it finds as FILE:LINE:COLUMN: error|warning|note: message.\n"
                       "Exits with 0 when no error was found, 1 when one was, 2 when a file\n"
                       "could not be read or decoded. Needs no display.")};

    CommandLine() {
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(check);
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "Browse, search and edit the reference of the RoboBASIC command set.\n"
            "\n"
            "The commands are kept in one SQLite database file,\n"
            "~/Documents/Belvane Utilities/Tamsa/Explanations/ROBOBASIC_COMMAND.rsd,\n"
            "which the first run copies from the reference shipped with the program.\n"
            "Qt's standard options (-platform, -style, -reverse, ...) are accepted too."));
    }
};

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// --help and --version are answered by a bare core application, before the
// graphical one exists: they need no display, show no window and leave the
// database alone. Returns the exit status when the program is done, or -1
// when it is to start.
int answerBeforeStart(int& argc, char** argv) {
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TamsaReferences"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAMSA_VERSION_STRING));
    CommandLine commandLine;
    // Qt's own options are not known yet, so a refusal here waits for the
    // second reading, once the graphical application has taken its options.
    commandLine.parser.parse(QCoreApplication::arguments());
    if (commandLine.parser.isSet(commandLine.help)) {
        print(stdout, commandLine.parser.helpText());
        return 0;
    }
    if (commandLine.parser.isSet(commandLine.version)) {
        print(stdout, QStringLiteral("TamsaReferences %1\n").arg(TAMSA_VERSION_STRING));
        return 0;
    }
    // A check prints its findings and ends: no window, no display.
    if (commandLine.parser.isSet(commandLine.check))
        return ProgramCheckCli::run(commandLine.parser.positionalArguments());
    return -1;
}

// What is left once the graphical application has taken Qt's options: an
// unknown option or a stray argument is refused before any window opens.
// Arguments that name files are programs to open.
bool acceptRest(QStringList* programs) {
    CommandLine commandLine;
    QString error;
    if (!commandLine.parser.parse(QCoreApplication::arguments()))
        error = commandLine.parser.errorText();
    else if (const auto stray =
                 ProgramOpen::firstNotProgram(commandLine.parser.positionalArguments()))
        error = QStringLiteral("Unexpected argument '%1'.").arg(*stray);
    if (error.isEmpty()) {
        *programs = commandLine.parser.positionalArguments();
        return true;
    }
    print(stderr, QStringLiteral("tamsareferences: %1\nTry 'tamsareferences --help' for more "
                                 "information.\n")
                      .arg(error));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (const int status = answerBeforeStart(argc, argv); status >= 0)
        return status;

    // The file types exist before the application object and live until the
    // program ends.
    FileTypes1::instance();
    App app(argc, argv);
    QStringList programs;
    if (!acceptRest(&programs))
        return 2;
    QTimer::singleShot(0, &app, [&app, programs] {
        app.Event_Open();
        ProgramOpen::openPrograms(programs);
    });
    const int status = App::exec();
    RbDB::gRbDB.reset();
    return status;
}
