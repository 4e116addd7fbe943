#include "taggedtextparser.h"

#include "taggedtextformat.h"
#include "textfiledecoding.h"

namespace reference {

using taggedtext::Tag;

void TaggedTextParser::takeBuffer(Column column) {
    // A copy of its exact size; the buffer keeps its capacity for the next
    // text, so a large file does not grow a buffer from nothing each time.
    m_pending->setText(column, QByteArray(m_buffer.constData(), m_buffer.size()));
    m_pending->setHasValue(column, true);
    m_buffer.resize(0);
}

std::optional<Utf8Command> TaggedTextParser::next() {
    while (!m_finished) {
        const QByteArrayView line = readLine();
        std::optional<Utf8Command> completed = handleLine(line);
        // The end test follows the handling of a line, as when a text file
        // is read line by line until its end.
        if (m_source.atEnd()) {
            m_finished = true;
            if (m_pending)
                countIncomplete();
        }
        if (completed)
            return completed;
    }
    return std::nullopt;
}

std::optional<Utf8Command> TaggedTextParser::handleLine(QByteArrayView line) {
    constexpr char kLineEnd = '\r';
    const Tag tag = taggedtext::tagOf(line);
    if (tag != Tag::None)
        m_sawTag = true;
    switch (tag) {
    case Tag::Command:
        m_commandTagLine = m_lineNumber;
        // The buffer, the pending entry and the flags stay as they are.
        m_section = Section::Command;
        return std::nullopt;
    case Tag::Stracture:
        m_buffer.resize(0);
        m_section = Section::Stracture;
        return std::nullopt;
    case Tag::Explanation:
        // Without a pending entry there is no record to take the text: the
        // buffer is dropped all the same.
        if (m_pending)
            takeBuffer(Column::Structure);
        m_buffer.resize(0);
        m_section = Section::Explanation;
        return std::nullopt;
    case Tag::Exsample:
        if (m_pending)
            takeBuffer(Column::Explanation);
        m_buffer.resize(0);
        m_section = Section::Exsample;
        return std::nullopt;
    case Tag::None:
        break;
    }

    switch (m_section) {
    case Section::Command: {
        // A new name drops an entry that no end marker closed.
        if (m_pending)
            countIncomplete();
        m_pending = Utf8Command{};
        m_pendingLine = m_commandTagLine;
        // The sections set the texts below as the file reaches them.
        m_pending->withoutValue = Utf8Command::bit(Column::Structure) |
                                  Utf8Command::bit(Column::Explanation) |
                                  Utf8Command::bit(Column::Exsample);
        m_pending->name = line.toByteArray();
        // The two lines after a name are taken as they are: a tag in them is
        // text.
        m_pending->classify = readLine().toByteArray();
        m_pending->abstract = readLine().toByteArray();
        m_mrc3000 = true;
        m_mrc2000 = true;
        m_section = Section::None;
        return std::nullopt;
    }
    case Section::Stracture:
        if (taggedtext::isOnlyMrc3000(line)) {
            m_mrc2000 = false;
        } else if (taggedtext::isOnlyMrc2000(line)) {
            m_mrc3000 = false;
        } else {
            m_buffer.append(line);
            m_buffer.append(kLineEnd);
        }
        return std::nullopt;
    case Section::Explanation:
    case Section::Exsample: {
        if (!taggedtext::startsWithEndMarker(line)) {
            m_buffer.append(line);
            m_buffer.append(kLineEnd);
            return std::nullopt;
        }
        // The section stays as it is: lines up to the next tag line go into
        // the buffer, which the next "<STRACTURE>" empties again.
        std::optional<Utf8Command> completed;
        if (m_pending) {
            takeBuffer(Column::Exsample);
            m_pending->mrc3000 = m_mrc3000;
            m_pending->mrc2000 = m_mrc2000;
            completed = std::move(m_pending);
        }
        m_pending.reset();
        m_buffer.resize(0);
        m_mrc3000 = true;
        m_mrc2000 = true;
        return completed;
    }
    case Section::None:
        return std::nullopt;
    }
    return std::nullopt;
}

QList<Command> parseTaggedText(QByteArrayView bytes) {
    const QByteArray text = decodeText(bytes).toUtf8();
    TextLineSource source(text);
    TaggedTextParser parser(source);
    QList<Command> entries;
    while (std::optional<Utf8Command> entry = parser.next())
        entries.push_back(decodedCommand(*entry));
    return entries;
}

} // namespace reference
