#pragma once

#include "command.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace reference {

class FileLineSource;
class TaggedTextParser;

// A tagged-text file read for an import, a piece at a time, its entries in
// UTF-8. Its encoding is decided first, as decodeTextCleanly decides it: a
// byte-order mark, or the whole file checked for valid UTF-8 (checked, not
// decoded), and Shift_JIS for anything else, checked the same way. The
// entries then come through the one parser, the file turned into UTF-8 as
// it is read (see FileLineSource).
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
    bool decodesCleanly() const { return m_parser != nullptr; }

    // The next complete entry in file order, nothing at the end.
    std::optional<Utf8Command> next();

    // How many bytes of the device have been taken in so far.
    qint64 bytesRead() const;
    // Whether reading the device failed.
    bool failed() const;

    // What gave no entry, as TaggedTextParser tells it: entries never
    // closed, the line where the first begins, and whether any tag was seen.
    int incompleteEntries() const;
    qint64 firstIncompleteLine() const;
    bool sawTag() const;

private:
    QIODevice& m_device;
    bool m_checkFailed = false;
    std::unique_ptr<FileLineSource> m_lines;
    std::unique_ptr<TaggedTextParser> m_parser;
};

// The entries of the tagged-text file at `path`, read from its start as
// TaggedTextFile reads them; none when the file cannot be opened or does
// not read cleanly. An import reads its file again through this after the
// engine dropped its transaction.
std::function<std::optional<Utf8Command>()> fileEntryReader(const QString& path);

} // namespace reference
