#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// Reading a text file's bytes as lines, whatever its encoding and line ends.
// Needs nothing but QtCore.

namespace reference {

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, ShiftJis };

// Which encoding the bytes are read in: a byte-order mark names UTF-8 or
// UTF-16 (little or big endian); without one, bytes that are valid UTF-8 are
// UTF-8, and anything else is taken for Shift_JIS (code page 932), as
// Japanese text files of that era usually are.
TextEncoding detectTextEncoding(QByteArrayView bytes);

// Makes a surrogate without its partner a replacement character, as for any
// other sequence an encoding cannot read: Qt's UTF-16 decoder lets one
// through, and left as it is it would be stored as "?" and no longer match
// the text it came from.
void replaceLoneSurrogates(QString& text);

// The bytes as text, without a byte-order mark. Sequences that the encoding
// cannot read become replacement characters.
QString decodeText(QByteArrayView bytes);

// The bytes as text, only when they read without a fault: UTF-8 (with or
// without a byte-order mark) or, for bytes without a byte-order mark that are
// not valid UTF-8, Shift_JIS (code page 932). Bytes that neither reads
// cleanly give nothing: read anyway, a UTF-8 file with one stray byte would
// come back whole as Shift_JIS nonsense. A UTF-16 file is read as
// decodeText reads it.
std::optional<QString> decodeTextCleanly(QByteArrayView bytes);

// What the import says of a file that reads cleanly in no encoding it knows.
QString undecodableFileMessage(const QString& path);
// What the import says of a file it cannot read, with the system's reason.
QString unreadableFileMessage(const QString& path, const QString& reason);

} // namespace reference
