#pragma once

#include <QString>

#include <functional>

// What an argument on the command line means, decided as a user means it.
// A word that names a command stays a word even when a file of that name
// lies in the current folder (an editor starts the look-up in whatever
// folder it has): only a separator or a program's extension makes it a
// path. A path is a program only when it names a regular file; a folder
// is neither a program nor a word. A link (tamsareferences:...) is always
// a word here: what a word opens is decided when it is shown.
namespace CommandLineArgument {

enum class Kind {
    Word,       // looked up in the reference
    Program,    // a regular file, opened in a program window
    Folder,     // a folder: neither, refused
    NotRegular, // a device, a pipe or a socket: neither, refused
    Missing,    // written as a path to a file that is not there, refused
};

// Whether the argument is written as a path: it holds a path separator or
// ends in a program's extension (.bas, .txt, letter case ignored).
bool writtenAsPath(const QString& argument);

// What the argument is. `namesCommand` says whether a word names a command
// of the reference; it is asked only where the answer decides (the argument
// also names something on disk, or a path that names nothing), so that a
// plain look-up reads no reference before the window does.
Kind classify(const QString& argument, const std::function<bool(const QString&)>& namesCommand);

// Why an argument of this kind is refused, for the standard error; empty
// for a word or a program.
QString refusal(const QString& argument, Kind kind);

} // namespace CommandLineArgument
