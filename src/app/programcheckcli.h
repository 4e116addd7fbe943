#pragma once

#include "programcheck.h"
#include "referenceentry.h"

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// `tamsareferences --check FILE...`: the program checker on the command
// line, in the form editors and build tools read. Runs before any window
// and needs no display.
namespace ProgramCheckCli {

// The exit statuses: no error found, an error found, a file that could not
// be read or decoded (or no reference to check against).
enum Status { NoError = 0, ErrorFound = 1, NotRead = 2 };

// What programs are checked against: the user's database when there is one
// that reads, else the template database shipped in the resource folder.
// `source` is set to the file used.
std::optional<QVector<reference::ReferenceEntry>> checkReference(QString* source = nullptr);

// Reads the program at `path` ("-": the standard input) into `bytes`; the
// reason, in the words of the command line, when it was not read.
std::optional<QString> readProgram(const QString& path, QByteArray* bytes);

// Checks each file: its findings go to `out`, one a line, as
// "FILE:LINE:COLUMN: error|warning|note: message"; a file that cannot be
// read or decoded is named on `err`. Returns the exit status.
int checkFiles(const QStringList& files, const reference::ProgramChecker& checker, QTextStream& out,
               QTextStream& err);

// The whole of `--check`: the reference, then the files, on the standard
// streams. Returns the exit status.
int run(const QStringList& files);

} // namespace ProgramCheckCli
