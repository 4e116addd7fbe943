#include "taggedtextfile.h"

#include "taggedtextparser.h"
#include "textfiledecoding.h"
#include "textfilelines.h"

#include <QIODevice>

namespace reference {

TaggedTextFile::TaggedTextFile(QIODevice& device) : m_device(device) {
    const qint64 start = m_device.pos();
    const QByteArray head = m_device.peek(3);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        // UTF-16 is read as it comes; it has no faults to refuse.
        m_clean = true;
        m_fileLines = std::make_unique<FileLineSource>(m_device);
        m_parser = std::make_unique<TaggedTextParser>(*m_fileLines);
        return;
    }
    const bool bom = head.startsWith("\xEF\xBB\xBF");
    if (bom)
        m_device.skip(3);
    const bool utf8 = restIsValidUtf8(m_device, &m_checkFailed);
    if (m_checkFailed || !m_device.seek(start)) {
        m_checkFailed = true;
        return;
    }
    if (utf8) {
        m_clean = true;
        m_utf8Lines = std::make_unique<Utf8FileLineSource>(m_device);
        m_utf8Parser = std::make_unique<Utf8TaggedTextParser>(*m_utf8Lines);
        return;
    }
    if (bom)
        return;
    // Not UTF-8: Shift_JIS, or a file that reads in neither.
    const QByteArray bytes = m_device.readAll();
    m_wholeSize = bytes.size();
    std::optional<QString> text = decodeTextCleanly(bytes);
    if (!text)
        return;
    m_clean = true;
    m_wholeText = std::move(*text);
    m_textLines = std::make_unique<TextLineSource>(m_wholeText);
    m_parser = std::make_unique<TaggedTextParser>(*m_textLines);
}

TaggedTextFile::~TaggedTextFile() = default;

std::optional<Utf8Command> TaggedTextFile::nextUtf8() {
    if (!m_utf8Parser)
        return std::nullopt;
    return m_utf8Parser->next();
}

std::optional<Command> TaggedTextFile::next() {
    if (m_utf8Parser) {
        std::optional<Utf8Command> entry = m_utf8Parser->next();
        if (!entry)
            return std::nullopt;
        return decodedCommand(*entry);
    }
    if (!m_parser)
        return std::nullopt;
    return m_parser->next();
}

qint64 TaggedTextFile::bytesRead() const {
    if (m_utf8Lines)
        return m_utf8Lines->bytesRead();
    if (m_fileLines)
        return m_fileLines->bytesRead();
    return m_wholeSize;
}

bool TaggedTextFile::failed() const {
    if (m_checkFailed)
        return true;
    if (m_utf8Lines)
        return m_utf8Lines->failed();
    if (m_fileLines)
        return m_fileLines->failed();
    return false;
}

} // namespace reference
