#pragma once

#include "programcheck.h"
#include "referenceentry.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// `tamsareferences --check FILE...`: the program checker on the command
// line, in the forms editors, build tools and CI systems read. Runs before
// any window and needs no display.
namespace ProgramCheckCli {

// The exit statuses: no finding at or above the threshold, one found, a
// file that could not be read or decoded (or no reference to check against,
// or an option it does not know).
enum Status { NoError = 0, ErrorFound = 1, NotRead = 2 };

enum class Format { Gcc, Json, Sarif };

struct Options {
    Format format = Format::Gcc;
    // The least severe finding that sets the exit status to ErrorFound.
    reference::FindingSeverity threshold = reference::FindingSeverity::Error;
    // The controller family for programs without '$DEVICE (2000 or 3000),
    // 0 for none.
    int family = 0;
};

// The options as given on the command line ("gcc", "warning", "MRC3024"):
// nothing, with `error` set, for a value it does not know.
std::optional<Options> parseOptions(const QString& format, const QString& severity,
                                    const QString& device, QString* error);

// What programs are checked against: the user's database when there is one
// that reads, else the template database shipped in the resource folder.
// Both are opened read-only. `source` is set to the file used.
std::optional<QVector<reference::ReferenceEntry>> checkReference(QString* source = nullptr);

// Reads the program at `path` ("-": the standard input) into `bytes`, only
// from a regular file or the standard input and to a bound; the reason, in
// the words of the command line, when it was not read.
std::optional<QString> readProgram(const QString& path, QByteArray* bytes);

// Checks each file ("-" is the standard input): its findings go to `out`,
// in the format asked for; gcc's is one a line, as
// "FILE:LINE:COLUMN: error|warning|note: message [CODE]", columns counted
// in characters. A file that cannot be read or decoded is named on `err`,
// as is, once, that the family rules were off for want of a family.
// Returns the exit status.
int checkFiles(const QStringList& files, const reference::ProgramChecker& checker,
               const Options& options, QTextStream& out, QTextStream& err);

// The whole of `--check`: the reference, then the files, on the standard
// streams. Returns the exit status.
int run(const QStringList& files, const Options& options);

} // namespace ProgramCheckCli
