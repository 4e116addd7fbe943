/*
 * Checks program files from the command line and reports the findings as gcc-style lines, JSON or
 * SARIF. parseOptions turns the option words into Options; run takes them, loads a command
 * reference, builds a checker from it and calls checkFiles. There each path is read, decoded and
 * checked in turn, and the columns are turned from UTF-16 units into characters before a writer
 * sees them. Findings go to the output stream, read failures and notes to the error stream. One
 * status covers the whole list: an unreadable file outweighs a finding.
 */
#include "programcheckcli.h"

#include "boundedfile.h"
#include "language.h"
#include "programreference.h"
#include "programrules.h"
#include "programtext.h"
#include "rbdb.h"
#include "referencereader.h"
#include "resourcefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace ProgramCheckCli {

namespace {

// A column in UTF-16 code units of the line as a count of characters:
// editors count a character outside the Basic Multilingual Plane as one.
int characterColumn(QStringView line, int column) {
    // Columns count from 1, so the units before the column are those at 0 to column - 2. One is
    // taken off for each low surrogate among them: with an emoji in second place, the character
    // after it moves from column 4 to 3. A column past the end of the line is reduced by the
    // surrogates the line has.
    int characters = column;
    const qsizetype end = qMin<qsizetype>(column - 1, line.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (line[i].isLowSurrogate())
            --characters;
    }
    return characters;
}

// One program that was read and decoded, with the name it is reported under. The findings hold
// UTF-16 columns until countCharacters has run over them.
struct Checked {
    QString shown;
    QString text;
    QVector<reference::ProgramFinding> findings;
};

// The findings' columns in characters, from the program's lines.
void countCharacters(Checked& checked) {
    // Without surrogates both ways of counting agree, so the text need not be split into lines.
    bool surrogates = false;
    for (const QChar c : std::as_const(checked.text))
        surrogates = surrogates || c.isSurrogate();
    if (!surrogates)
        return;
    // The pair "\r\n" stands first in the pattern so that it counts as one line break; as two, it
    // would shift the number of every line after it.
    const QStringList lines = checked.text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (reference::ProgramFinding& finding : checked.findings) {
        // Line numbers start at 1. For a number outside the text value() gives an empty string,
        // which leaves the column as it was.
        const QStringView line = lines.value(finding.line - 1);
        // The end is worked out while finding.column still holds the UTF-16 value. For an emoji at
        // column 2 with length 2, the end goes from 4 to 3 and the column stays 2, so the length
        // becomes 1.
        const int end = characterColumn(line, finding.column + finding.length);
        finding.column = characterColumn(line, finding.column);
        finding.length = end - finding.column;
        // A related place can lie on another line than its finding, so its column is counted in
        // that line.
        for (reference::RelatedLocation& related : finding.related)
            related.column = characterColumn(lines.value(related.line - 1), related.column);
    }
}

void writeGcc(const Checked& checked, QTextStream& out) {
    for (const reference::ProgramFinding& finding : checked.findings) {
        // Severity, message and code are filled in by one call, so a "%6" within the message stays
        // as text. Related locations are left out of this format.
        out << QStringLiteral("%1:%2:%3: %4: %5 [%6]\n")
                   .arg(checked.shown)
                   .arg(finding.line)
                   .arg(finding.column)
                   .arg(reference::severityName(finding.severity), finding.message, finding.code);
    }
}

// endColumn is the column just after the finding: column 5 with length 3 gives 8. Related places
// carry no file of their own and get that of the finding; without any, the array is written empty.
QJsonObject jsonFinding(const QString& file, const reference::ProgramFinding& finding) {
    QJsonArray related;
    for (const reference::RelatedLocation& place : finding.related) {
        related.append(QJsonObject{{QStringLiteral("file"), file},
                                   {QStringLiteral("line"), place.line},
                                   {QStringLiteral("column"), place.column},
                                   {QStringLiteral("message"), place.message}});
    }
    return {{QStringLiteral("file"), file},
            {QStringLiteral("line"), finding.line},
            {QStringLiteral("column"), finding.column},
            {QStringLiteral("endColumn"), finding.column + finding.length},
            {QStringLiteral("severity"), reference::severityName(finding.severity)},
            {QStringLiteral("code"), finding.code},
            {QStringLiteral("message"), finding.message},
            {QStringLiteral("related"), related}};
}

// An endColumn not greater than column, such as the 0 passed for related places, leaves the end
// out of the region. Line and column are raised to at least 1, where SARIF starts counting.
QJsonObject sarifLocation(const QString& file, int line, int column, int endColumn,
                          const QString& message = {}) {
    QJsonObject region{{QStringLiteral("startLine"), qMax(1, line)},
                       {QStringLiteral("startColumn"), qMax(1, column)}};
    if (endColumn > column)
        region.insert(QStringLiteral("endColumn"), endColumn);
    // File names are percent-encoded, since SARIF wants a URI here: a space becomes "%20".
    const QString uri = file == u"-" ? QStringLiteral("stdin")
                                     : QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QJsonObject location{{QStringLiteral("physicalLocation"),
                          QJsonObject{{QStringLiteral("artifactLocation"),
                                       QJsonObject{{QStringLiteral("uri"), uri}}},
                                      {QStringLiteral("region"), region}}}};
    if (!message.isEmpty())
        location.insert(QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), message}});
    return location;
}

QJsonDocument sarif(const QVector<Checked>& files) {
    QJsonArray rules;
    // The whole rule table is listed, whether or not a rule was broken. The severity names are
    // written as SARIF levels, here and in the results, so they must stay words that SARIF knows.
    for (const reference::rules::Rule& rule : reference::rules::allRules()) {
        rules.append(QJsonObject{
            {QStringLiteral("id"), QLatin1String(rule.code)},
            {QStringLiteral("defaultConfiguration"),
             QJsonObject{{QStringLiteral("level"), reference::severityName(rule.severity)}}}});
    }
    QJsonArray results;
    for (const Checked& checked : files) {
        for (const reference::ProgramFinding& finding : checked.findings) {
            QJsonArray related;
            for (const reference::RelatedLocation& place : finding.related)
                related.append(
                    sarifLocation(checked.shown, place.line, place.column, 0, place.message));
            QJsonObject result{
                {QStringLiteral("ruleId"), finding.code},
                {QStringLiteral("level"), reference::severityName(finding.severity)},
                {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), finding.message}}},
                {QStringLiteral("locations"),
                 QJsonArray{sarifLocation(checked.shown, finding.line, finding.column,
                                          finding.column + finding.length)}}};
            if (!related.isEmpty())
                result.insert(QStringLiteral("relatedLocations"), related);
            results.append(result);
        }
    }
    const QJsonObject driver{{QStringLiteral("name"), QStringLiteral("tamsareferences")},
                             {QStringLiteral("rules"), rules}};
    // The column kind declared here holds because countCharacters has already converted the
    // columns; without that step, viewers would mark the wrong place on lines with surrogates.
    const QJsonObject run{{QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
                          {QStringLiteral("columnKind"), QStringLiteral("unicodeCodePoints")},
                          {QStringLiteral("results"), results}};
    return QJsonDocument(
        QJsonObject{{QStringLiteral("$schema"),
                     QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
                    {QStringLiteral("version"), QStringLiteral("2.1.0")},
                    {QStringLiteral("runs"), QJsonArray{run}}});
}

// With Warning as the threshold, Error and Warning pass and Note does not.
bool atOrAbove(reference::FindingSeverity severity, reference::FindingSeverity threshold) {
    // Error < Warning < Note in the enumeration: the lower, the graver.
    return int(severity) <= int(threshold);
}

} // namespace

// An empty string stands for an option not given: gcc format, error threshold, and the family left
// at its default. Words are compared exactly, so "JSON" is refused. The first bad option ends the
// parsing with its message in error, which must not be null.
std::optional<Options> parseOptions(const QString& format, const QString& severity,
                                    const QString& device, QString* error) {
    Options options;
    if (format.isEmpty() || format == u"gcc") {
        options.format = Format::Gcc;
    } else if (format == u"json") {
        options.format = Format::Json;
    } else if (format == u"sarif") {
        options.format = Format::Sarif;
    } else {
        *error = QCoreApplication::translate("ProgramCheckCli",
                                             "unknown format '%1' (gcc, json or sarif)")
                     .arg(format);
        return std::nullopt;
    }
    if (severity.isEmpty() || severity == u"error") {
        options.threshold = reference::FindingSeverity::Error;
    } else if (severity == u"warning") {
        options.threshold = reference::FindingSeverity::Warning;
    } else if (severity == u"note") {
        options.threshold = reference::FindingSeverity::Note;
    } else {
        *error = QCoreApplication::translate("ProgramCheckCli",
                                             "unknown severity '%1' (error, warning or note)")
                     .arg(severity);
        return std::nullopt;
    }
    if (!device.isEmpty()) {
        options.family = reference::deviceFamily(device);
        if (options.family == 0) {
            *error = QCoreApplication::translate("ProgramCheckCli",
                                                 "unknown device '%1' (MRC3024, MRC2000, ...)")
                         .arg(device);
            return std::nullopt;
        }
    }
    return options;
}

// The database file is tried first, then the template for the installed language; the first one
// that can be read wins. source may be null and is set only on success.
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

// The result is the reason for failure, so an empty optional means success. bytes is written only
// in that case.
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
    // For these faults the reader's own error text is passed on below.
    case reference::FileReadFault::CannotOpen:
    case reference::FileReadFault::ReadFailed:
    case reference::FileReadFault::NoAnswer:
        break;
    }
    return read.error;
}

// A file that fails is reported and skipped, and the rest are still checked. NotRead, once set,
// stays: findings in one file, a second unreadable, findings in a third end in NotRead.
int checkFiles(const QStringList& files, const reference::ProgramChecker& checker,
               const Options& options, QTextStream& out, QTextStream& err) {
    int status = NoError;
    int withoutFamily = 0;
    QVector<Checked> checkedFiles;
    for (const QString& path : files) {
        const bool standardInput = path == u"-";
        const QString shown = standardInput ? path : QDir::toNativeSeparators(path);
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
        reference::CheckResult result = checker.run(program->text, {options.family});
        // The family is the one the checker settled on, so a program can still have one when no
        // device was given as an option.
        if (result.family == 0)
            ++withoutFamily;
        Checked checked{shown, program->text, std::move(result.findings)};
        countCharacters(checked);
        for (const reference::ProgramFinding& finding : std::as_const(checked.findings)) {
            // The threshold decides the status alone; graver or not, all findings are printed. At
            // the error threshold, a program with just warnings shows them and still ends in
            // NoError.
            if (atOrAbove(finding.severity, options.threshold) && status == NoError)
                status = ErrorFound;
        }
        // Gcc lines can go out file by file, but JSON and SARIF each form one document and wait
        // for the last file. This must come before the move below, which takes the contents of
        // checked.
        if (options.format == Format::Gcc)
            writeGcc(checked, out);
        checkedFiles.push_back(std::move(checked));
    }
    // With no findings at all, an empty array is still written, so the output remains valid JSON.
    if (options.format == Format::Json) {
        QJsonArray all;
        for (const Checked& checked : std::as_const(checkedFiles)) {
            for (const reference::ProgramFinding& finding : checked.findings)
                all.append(jsonFinding(checked.shown, finding));
        }
        out << QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
    } else if (options.format == Format::Sarif) {
        out << QString::fromUtf8(sarif(checkedFiles).toJson(QJsonDocument::Indented));
    }
    // The note goes to the error stream, so that it cannot break up a JSON or SARIF document, and
    // it leaves the status alone.
    if (withoutFamily > 0) {
        err << QCoreApplication::translate(
                   "ProgramCheckCli",
                   "tamsareferences: note: programs that name no controller with '$DEVICE, and no "
                   "--device given: %1; the controller family's rules were not checked for them\n")
                   .arg(withoutFamily);
    }
    out.flush();
    err.flush();
    return status;
}

int run(const QStringList& files, const Options& options) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // checkFiles would return NoError for an empty list, as if programs had been checked and
    // passed.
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
    // The reference is built once and its checker serves all the files.
    const reference::ProgramReference programReference(*commands);
    return checkFiles(files, programReference.checker(), options, out, err);
}

} // namespace ProgramCheckCli
