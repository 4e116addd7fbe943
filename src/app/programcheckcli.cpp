#include "programcheckcli.h"

#include "language.h"
#include "programreference.h"
#include "programtext.h"
#include "rbdb.h"
#include "referencereader.h"
#include "resourcefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <QCoreApplication>
#include <cstdio>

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

int checkFiles(const QStringList& files, const reference::ProgramChecker& checker, QTextStream& out,
               QTextStream& err) {
    int status = NoError;
    for (const QString& path : files) {
        const QString shown = QDir::toNativeSeparators(path);
        QFile file(path);
        if (QFileInfo(path).isDir()) {
            err << QCoreApplication::translate("ProgramCheckCli",
                                               "tamsareferences: %1: is a directory\n")
                       .arg(shown);
            status = NotRead;
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            err << QCoreApplication::translate("ProgramCheckCli", "tamsareferences: %1: %2\n")
                       .arg(shown, file.errorString());
            status = NotRead;
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            err << QCoreApplication::translate("ProgramCheckCli", "tamsareferences: %1: %2\n")
                       .arg(shown, file.errorString());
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
