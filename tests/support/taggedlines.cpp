#include "taggedlines.h"

#include "textfiledecoding.h"

namespace testsupport {

QStringView StringListLineSource::readLine() {
    if (m_next >= m_lines.size())
        return {};
    return m_lines[m_next++];
}

QList<reference::Command> parseTaggedLines(const QStringList& lines) {
    StringListLineSource source(lines);
    reference::TaggedTextParser parser(source);
    QList<reference::Command> entries;
    while (std::optional<reference::Command> entry = parser.next())
        entries.push_back(std::move(*entry));
    return entries;
}

QStringList splitLines(QStringView text) {
    QStringList lines;
    reference::LineScanner scanner(text);
    while (!scanner.atEnd())
        lines.push_back(scanner.nextLine().toString());
    return lines;
}

QStringList decodeTextLines(QByteArrayView bytes) {
    return splitLines(reference::decodeText(bytes));
}

} // namespace testsupport
