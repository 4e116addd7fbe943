#pragma once

#include "command.h"

#include <QString>

#include <memory>
#include <optional>

class QIODevice;

namespace reference {

class FileLineSource;
class TextLineSource;
class Utf8FileLineSource;
template <typename Text> class BasicTaggedTextParser;

// A tagged-text file read for an import, a piece at a time. Its encoding is
// decided first, as decodeTextCleanly decides it: a byte-order mark, or the
// whole file checked for valid UTF-8 (checked, not decoded), and Shift_JIS
// for anything else. A UTF-8 file, the usual kind, then gives its entries
// with the texts still in UTF-8 (nextUtf8()), which the store writes as
// they are; every file gives them as text (next()). A Shift_JIS file is read
// whole: it comes from a time of small files.
class TaggedTextFile {
public:
    // The device must be open for reading, at its start, and able to seek.
    explicit TaggedTextFile(QIODevice& device);
    ~TaggedTextFile();
    TaggedTextFile(const TaggedTextFile&) = delete;
    TaggedTextFile& operator=(const TaggedTextFile&) = delete;

    // Whether the file reads without a fault in the encoding it was taken
    // for; an import leaves a file that does not alone. Nothing is read
    // from a file that does not.
    bool decodesCleanly() const { return m_clean; }
    // Whether the entries come in UTF-8 from nextUtf8().
    bool isUtf8() const { return m_utf8Parser != nullptr; }

    // The next complete entry in file order, nothing at the end.
    std::optional<Utf8Command> nextUtf8();
    std::optional<Command> next();

    // How many bytes of the device have been taken in so far.
    qint64 bytesRead() const;
    // Whether reading the device failed.
    bool failed() const;

private:
    QIODevice& m_device;
    bool m_clean = false;
    bool m_checkFailed = false;
    qint64 m_wholeSize = 0;
    std::unique_ptr<Utf8FileLineSource> m_utf8Lines;
    std::unique_ptr<BasicTaggedTextParser<QByteArray>> m_utf8Parser;
    QString m_wholeText;
    std::unique_ptr<TextLineSource> m_textLines;
    std::unique_ptr<FileLineSource> m_fileLines;
    std::unique_ptr<BasicTaggedTextParser<QString>> m_parser;
};

} // namespace reference
