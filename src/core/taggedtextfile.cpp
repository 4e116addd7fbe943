/*
 * Reads a tagged-text file in two passes over the device: the constructor settles the encoding and
 * returns to the start, then next() draws entries from the parser, which takes its lines from the
 * line source. Both objects are made only when an encoding was found; otherwise next() gives
 * nothing and the counters stay at 0.
 */
#include "taggedtextfile.h"

#include "taggedtextparser.h"
#include "textfiledecoding.h"
#include "textfilelines.h"

#include <QFile>
#include <QIODevice>

namespace reference {

namespace {

// The encoding a file is read in, decided from its start and, without a
// byte-order mark, from all of it; nothing when it reads cleanly in none.
// Leaves the device where it found it.
std::optional<TextEncoding> cleanEncodingOf(QIODevice& device, bool& failed) {
    const qint64 start = device.pos();
    const QByteArray head = device.peek(3);
    // A UTF-16 mark decides at once. peek() has not moved the device, so there is no position to
    // restore.
    if (head.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    const bool bom = head.startsWith("\xEF\xBB\xBF");
    // The check below then sees only the text after the mark.
    if (bom)
        device.skip(3);
    std::optional<TextEncoding> encoding;
    if (restReadsCleanly(device, TextEncoding::Utf8, &failed))
        encoding = bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    // A file with the UTF-8 mark is not tried as Shift_JIS: if the rest is not valid UTF-8, it has
    // no encoding.
    if (!failed && !encoding && !bom) {
        // Not UTF-8: Shift_JIS, or a file that reads in neither.
        failed = !device.seek(start);
        if (!failed && restReadsCleanly(device, TextEncoding::ShiftJis, &failed))
            encoding = TextEncoding::ShiftJis;
    }
    // The check has moved the device, and the line source must begin at the start again, mark
    // included. If the seek fails, even an encoding already found is dropped.
    if (!failed && !device.seek(start))
        failed = true;
    return failed ? std::nullopt : encoding;
}

} // namespace

TaggedTextFile::TaggedTextFile(QIODevice& device) : m_device(device) {
    const std::optional<TextEncoding> encoding = cleanEncodingOf(m_device, m_checkFailed);
    if (!encoding)
        return;
    // The parser works on *m_lines, so the line source is made first; as the earlier member it is
    // also destroyed last.
    m_lines = std::make_unique<FileLineSource>(m_device, *encoding);
    m_parser = std::make_unique<TaggedTextParser>(*m_lines);
}

// Defined here because the header only forward-declares the two classes that the unique_ptr
// members delete.
TaggedTextFile::~TaggedTextFile() = default;

std::optional<Utf8Command> TaggedTextFile::next() {
    if (!m_parser)
        return std::nullopt;
    return m_parser->next();
}

qint64 TaggedTextFile::bytesRead() const {
    return m_lines ? m_lines->bytesRead() : 0;
}

int TaggedTextFile::incompleteEntries() const {
    return m_parser ? m_parser->incompleteEntries() : 0;
}

qint64 TaggedTextFile::firstIncompleteLine() const {
    return m_parser ? m_parser->firstIncompleteLine() : 0;
}

bool TaggedTextFile::sawTag() const {
    return m_parser && m_parser->sawTag();
}

bool TaggedTextFile::failed() const {
    // m_checkFailed sets a device that could not be read apart from a file that merely reads in no
    // encoding; m_parser is null in both cases.
    return m_checkFailed || (m_lines && m_lines->failed());
}

std::function<std::optional<Utf8Command>()> fileEntryReader(const QString& path) {
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return [] { return std::optional<Utf8Command>(); };
    // TaggedTextFile keeps only a reference to its device, so the returned function holds the
    // QFile as well. Copies of that function share both and continue from the same position.
    auto entries = std::make_shared<TaggedTextFile>(*file);
    return [file, entries] { return entries->next(); };
}

} // namespace reference
