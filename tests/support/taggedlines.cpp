/*
 * Feeds lists of lines to the tagged-text parser and decodes the UTF-8 entries it yields; text is
 * split by the reader's own line source, so tests and reader agree on where lines end.
 */
#include "taggedlines.h"

#include "textfiledecoding.h"
#include "textfilelines.h"

namespace testsupport {

QByteArrayView StringListLineSource::readLine() {
    if (m_next >= m_lines.size())
        return {};
    // The returned view points into m_line, so it holds only until the next call.
    m_line = m_lines[m_next++].toUtf8();
    return m_line;
}

QList<reference::Command> parseTaggedLines(const QStringList& lines) {
    StringListLineSource source(lines);
    reference::TaggedTextParser parser(source);
    QList<reference::Command> entries;
    while (std::optional<reference::Utf8Command> entry = parser.next())
        entries.push_back(reference::decodedCommand(*entry));
    return entries;
}

QStringList splitLines(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    reference::TextLineSource source(utf8);
    QStringList lines;
    while (!source.atEnd())
        lines.push_back(reference::decodedText(source.readLine()));
    return lines;
}

QStringList decodeTextLines(QByteArrayView bytes) {
    return splitLines(reference::decodeText(bytes));
}

} // namespace testsupport
