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

// Takes a text's lines one at a time, without their line ends. LF, CR LF
// and a lone CR each end a line; a last line without a line end is a line
// too, and an empty text has no lines. The lines are views into the text,
// which must outlive them.
class LineScanner {
public:
    explicit LineScanner(QStringView text) : m_text(text) {}
    bool atEnd() const { return m_next >= m_text.size(); }
    // The next line; an empty view once the end has been reached.
    QStringView nextLine();

private:
    // Where the next LF and CR are, found by a fast search and searched
    // again only once passed: each character is looked at once per kind.
    qsizetype nextAtOrAfter(char16_t c, qsizetype& cached, qsizetype from) const;

    QStringView m_text;
    qsizetype m_next = 0;
    qsizetype m_nextLf = -1;
    qsizetype m_nextCr = -1;
};

} // namespace reference
