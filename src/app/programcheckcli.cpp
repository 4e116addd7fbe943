#include "programcheckcli.h"

#include "boundedfile.h"
#include "language.h"
#include "programreference.h"
#include "programtext.h"
#include "rbdb.h"
#include "referencereader.h"
#include "resourcefolder.h"

#include <QDir>
#include <QTextStream>

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace ProgramCheckCli {

std::optional<QVector<reference::ReferenceEntry>> checkReference(QString* source) {
    const QStringList candidates = {
        RbDB::databaseFilePath(),
        RbDB::templateFile(RbDB::referenceLanguageFor(platform::language::installed()))};
    for (const QString& candidate : candidates) {
        if (auto commands = store::readReferenceFile(candidate)) {
            if (source)
                *source = candidate;
            return commands;
        }
    }
    return std::nullopt;
}

std::optional<QString> readProgram(const QString& path, QByteArray* bytes) {
    // Only a regular file (or the standard input, for "-"), read to a bound:
    // a named pipe would wait for a writer, a device or a file that keeps
    // growing would be read until memory runs out.
    constexpr qint64 limit = reference::kProgramHardSizeLimit;
    const reference::FileRead read = path == QLatin1String("-")
                                         ? reference::readDescriptor(STDIN_FILENO, limit)
                                         : reference::readRegularFile(path, limit);
    const QString megabytes = QString::number(limit / (1024 * 1024));
    switch (read.fault) {
    case reference::FileReadFault::None:
        *bytes = read.bytes;
        return std::nullopt;
    case reference::FileReadFault::Folder:
        return QCoreApplication::translate("ProgramCheckCli", "is a directory");
    case reference::FileReadFault::NotRegular:
        return QCoreApplication::translate("ProgramCheckCli",
                                           "not a regular file (a device, a pipe or a socket)");
    case reference::FileReadFault::TooLarge:
        // Too large as it stood, or grew past the limit while it was read.
        return QCoreApplication::translate("ProgramCheckCli",
                                           "larger than %1 MB, too large for a program")
            .arg(megabytes);
    case reference::FileReadFault::CannotOpen:
    case reference::FileReadFault::ReadFailed:
    case reference::FileReadFault::NoAnswer:
        break;
    }
    return read.error;
}

int checkFiles(const QStringList& files, const reference::ProgramChecker& checker, QTextStream& out,
               QTextStream& err) {
    int status = NoError;
    for (const QString& path : files) {
        const QString shown = QDir::toNativeSeparators(path);
        QByteArray bytes;
        if (const std::optional<QString> why = readProgram(path, &bytes)) {
            err << QCoreApplication::translate("ProgramCheckCli", "tamsareferences: %1: %2\n")
                       .arg(shown, *why);
            status = NotRead;
            continue;
        }
        const std::optional<reference::DecodedProgram> program = reference::decodeProgram(bytes);
        if (!program) {
            err << QCoreApplication::translate(
                       "ProgramCheckCli",
                       "tamsareferences: %1: the text is in none of the encodings "
                       "read (UTF-8, UTF-16, Shift_JIS, CP949)\n")
                       .arg(shown);
            status = NotRead;
            continue;
        }
        for (const reference::ProgramFinding& finding : checker.check(program->text)) {
            out << QStringLiteral("%1:%2:%3: %4: %5\n")
                       .arg(shown)
                       .arg(finding.line)
                       .arg(finding.column)
                       .arg(reference::severityName(finding.severity), finding.message);
            if (finding.severity == reference::FindingSeverity::Error && status == NoError)
                status = ErrorFound;
        }
    }
    out.flush();
    err.flush();
    return status;
}

int run(const QStringList& files) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (files.isEmpty()) {
        err << QCoreApplication::translate("ProgramCheckCli",
                                           "tamsareferences: --check needs at least one file\n");
        return NotRead;
    }
    const std::optional<QVector<reference::ReferenceEntry>> commands = checkReference();
    if (!commands) {
        err << QCoreApplication::translate(
            "ProgramCheckCli", "tamsareferences: no command reference could be read to check "
                               "against\n");
        return NotRead;
    }
    const reference::ProgramReference programReference(*commands);
    return checkFiles(files, programReference.checker(), out, err);
}

} // namespace ProgramCheckCli
