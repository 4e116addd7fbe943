#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A word to look up, as it comes to the program from outside: a word on the
// command line, or a link "tamsareferences:WORD" (percent-encoded UTF-8) that
// a desktop, a browser or an editor hands over. Nothing here opens a file,
// runs anything or touches the database: a link only ever names a word.
namespace LookupRequest {

// The scheme of the program's links, without the colon.
inline constexpr const char* kScheme = "tamsareferences";

// The longest word accepted, in UTF-16 code units: a command's name is far
// shorter, and a link is no way to hand the program a document.
inline constexpr int kMaxWordLength = 256;

// Whether the argument is meant as a link (it starts with the scheme and a
// colon, letter case ignored).
bool isLink(const QString& argument);

// The word a command-line argument names: a link decoded, a plain word as
// it stands. Nothing, with `error` set, for a malformed link (an empty word,
// a "%" without two hex digits, bytes that are not UTF-8, control
// characters or spaces, a word too long) or an empty or too long word, or
// one holding a control character.
std::optional<QString> wordFromArgument(const QString& argument, QString* error);

// The link that names the word.
QString linkFor(const QString& word);

} // namespace LookupRequest
