#pragma once

#include <QByteArray>
#include <QString>

// Reading a file that someone else named (a program handed over by another
// start, a file watched while an editor saves it, a file on the command
// line): only a regular file is opened, and no more than a limit is read.
// A named pipe would hold the reader until a writer appears, a device such
// as /dev/zero never ends, and a file that another program keeps appending
// to grows while it is read; each ends here at once with a fault that says
// why. Needs nothing but QtCore.
namespace reference {

enum class FileReadFault {
    None,
    // Opening failed (missing, no permission): `error` says why.
    CannotOpen,
    Folder,
    // A device, a pipe or a socket.
    NotRegular,
    // Longer than the limit, or grew past it while read.
    TooLarge,
    // A read failed part-way: `error` says why.
    ReadFailed,
    // The reading thread did not finish in time (a stalled network mount).
    NoAnswer,
};

struct FileRead {
    QByteArray bytes;
    FileReadFault fault = FileReadFault::None;
    // The size the file had when it was opened (-1 when not known).
    qint64 size = -1;
    // The system's words for CannotOpen and ReadFailed.
    QString error;
    bool ok() const { return fault == FileReadFault::None; }
};

// A RoboBASIC program of a few thousand lines is a few hundred kilobytes;
// beyond this, a program is asked about, not read unasked.
inline constexpr qint64 kProgramSizeLimit = 8 * 1024 * 1024;
// Nothing larger is read as a program, whatever the answer.
inline constexpr qint64 kProgramHardSizeLimit = 64 * 1024 * 1024;

// The file at `path`, whole, when it is a regular file of at most `limit`
// bytes. Checked on the name before opening and again on what was opened
// (the name may change hands in between); the opening never waits for a
// pipe's writer. A file that grows past the limit while read is TooLarge.
FileRead readRegularFile(const QString& path, qint64 limit);

// An open descriptor (the standard input) read to its end, at most `limit`
// bytes: more is TooLarge, and the reading stops there.
FileRead readDescriptor(int fd, qint64 limit);

// readRegularFile on a thread of its own, while this thread's event loop
// goes on (user input held back): windows keep painting while a slow disk
// answers. A read that takes longer than `timeoutMs` is given up as
// NoAnswer; its thread ends by itself whenever the read returns.
FileRead readRegularFileAside(const QString& path, qint64 limit, int timeoutMs = 10000);

} // namespace reference
