#include "commandlineargument.h"

#include "lookuprequest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace CommandLineArgument {

namespace {

// The extensions RoboBASIC programs are saved with: the controller's own
// tools write .bas, and programs also travel as plain text.
constexpr std::array<const char*, 2> kProgramExtensions{"bas", "txt"};

} // namespace

bool writtenAsPath(const QString& argument) {
    if (argument.contains(QLatin1Char('/')) || argument.contains(QDir::separator()))
        return true;
    const QString suffix = QFileInfo(argument).suffix();
    for (const char* extension : kProgramExtensions) {
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Kind classify(const QString& argument, const std::function<bool(const QString&)>& namesCommand) {
    if (argument.isEmpty() || LookupRequest::isLink(argument))
        return Kind::Word;
    const QFileInfo info(argument);
    const bool exists = info.exists();
    if (!writtenAsPath(argument)) {
        // A bare word is a word unless it names no command and something
        // on disk does.
        if (!exists || (namesCommand && namesCommand(argument)))
            return Kind::Word;
    }
    if (info.isFile())
        return Kind::Program;
    if (info.isDir())
        return Kind::Folder;
    if (exists)
        return Kind::NotRegular;
    // A path that names nothing may still be a command's name with a slash
    // in it (G6A/G6B/G6C/G6D/G6E).
    if (namesCommand && namesCommand(argument))
        return Kind::Word;
    return Kind::Missing;
}

QString refusal(const QString& argument, Kind kind) {
    switch (kind) {
    case Kind::Word:
    case Kind::Program:
        return {};
    case Kind::Folder:
        return QCoreApplication::translate("CommandLineArgument",
                                           "'%1' is a folder, not a program or a word to look up.")
            .arg(argument);
    case Kind::NotRegular:
        return QCoreApplication::translate(
                   "CommandLineArgument",
                   "'%1' is not a regular file (a device, a pipe or a socket), so no program.")
            .arg(argument);
    case Kind::Missing:
        return QCoreApplication::translate("CommandLineArgument", "There is no program file '%1'.")
            .arg(argument);
    }
    return {};
}

} // namespace CommandLineArgument
