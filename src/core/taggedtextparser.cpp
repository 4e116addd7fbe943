#include "taggedtextparser.h"

#include "taggedtextfile.h"

#include <QFile>

#include <array>

namespace reference {

namespace {

enum class Tag { None, Command, Stracture, Explanation, Exsample };

struct TagText {
    Tag tag;
    QLatin1StringView text;
};

// In the order that decides which tag counts when a line holds several.
constexpr std::array<TagText, 4> kTags{{
    {Tag::Command, QLatin1StringView("<COMMAND>")},
    {Tag::Stracture, QLatin1StringView("<STRACTURE>")},
    {Tag::Explanation, QLatin1StringView("<EXPLANATION>")},
    {Tag::Exsample, QLatin1StringView("<EXSAMPLE>")},
}};

constexpr char kEndMarker[] = "<----";
constexpr char kOnlyMrc3000[] = "3000";
constexpr char kOnlyMrc2000[] = "2000";
constexpr char kLineEnd = '\r';

// A code unit of a line: UTF-16 or a UTF-8 byte. The bytes of a UTF-8
// sequence for anything beyond ASCII are all 0x80 or above, so they never
// equal an ASCII character.
char16_t unitOf(QChar c) {
    return c.unicode();
}
char16_t unitOf(char c) {
    return char16_t(uchar(c));
}

// The tags are plain ASCII; letter case is ignored for the ASCII letters
// only, so characters that merely fold to a Latin letter (the Kelvin sign,
// the long s) never make a tag.
bool sameIgnoringAsciiCase(char16_t u, char tagChar) {
    if (tagChar >= 'A' && tagChar <= 'Z')
        return u == char16_t(tagChar) || u == char16_t(tagChar - 'A' + 'a');
    return u == char16_t(tagChar);
}

template <typename View> bool tagAt(View line, qsizetype at, QLatin1StringView tag) {
    const qsizetype length = tag.size();
    if (at + length > line.size())
        return false;
    for (qsizetype k = 1; k < length; ++k) {
        if (!sameIgnoringAsciiCase(unitOf(line[at + k]), tag[k].toLatin1()))
            return false;
    }
    return true;
}

// Whether the line is exactly, or starts with, an ASCII text.
template <typename View> bool startsWithAscii(View line, const char* ascii) {
    qsizetype i = 0;
    for (; ascii[i]; ++i) {
        if (i >= line.size() || unitOf(line[i]) != char16_t(ascii[i]))
            return false;
    }
    return true;
}
template <typename View> bool isAscii(View line, const char* ascii) {
    return line.size() == qsizetype(qstrlen(ascii)) && startsWithAscii(line, ascii);
}

qsizetype indexOfOpening(QStringView line, qsizetype from) {
    return line.indexOf(u'<', from);
}
qsizetype indexOfOpening(QByteArrayView line, qsizetype from) {
    return line.indexOf('<', from);
}

// The tag a line counts as: of the tags it holds anywhere, the first in
// table order. One pass over the line's "<" characters.
template <typename View> Tag tagOf(View line) {
    constexpr qsizetype kShortestTag = 9; // "<COMMAND>"
    if (line.size() < kShortestTag)
        return Tag::None;
    unsigned found = 0;
    for (qsizetype at = indexOfOpening(line, 0); at >= 0; at = indexOfOpening(line, at + 1)) {
        for (std::size_t i = 0; i < kTags.size(); ++i) {
            if (tagAt(line, at, kTags[i].text))
                found |= 1u << i;
        }
        if (found & 1u)
            break;
    }
    for (std::size_t i = 0; i < kTags.size(); ++i) {
        if (found & (1u << i))
            return kTags[i].tag;
    }
    return Tag::None;
}

QString copied(QStringView line) {
    return line.toString();
}
QByteArray copied(QByteArrayView line) {
    return line.toByteArray();
}

} // namespace

template <typename Text> void BasicTaggedTextParser<Text>::takeBuffer(Column column) {
    // A copy of its exact size; the buffer keeps its capacity for the next
    // text, so a large file does not grow a buffer from nothing each time.
    m_pending->setText(column, Text(m_buffer.constData(), m_buffer.size()));
    m_pending->setHasValue(column, true);
    m_buffer.resize(0);
}

template <typename Text> auto BasicTaggedTextParser<Text>::next() -> std::optional<Entry> {
    while (!m_finished) {
        const View line = m_source.readLine();
        std::optional<Entry> completed = handleLine(line);
        // The end test follows the handling of a line, as when a text file
        // is read line by line until its end.
        if (m_source.atEnd())
            m_finished = true;
        if (completed)
            return completed;
    }
    return std::nullopt;
}

template <typename Text>
auto BasicTaggedTextParser<Text>::handleLine(View line) -> std::optional<Entry> {
    switch (tagOf(line)) {
    case Tag::Command:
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
        m_pending = Entry{};
        // The sections set the texts below as the file reaches them.
        m_pending->withoutValue = Entry::bit(Column::Structure) | Entry::bit(Column::Explanation) |
                                  Entry::bit(Column::Exsample);
        m_pending->name = copied(line);
        // The two lines after a name are taken as they are: a tag in them is
        // text.
        m_pending->classify = copied(m_source.readLine());
        m_pending->abstract = copied(m_source.readLine());
        m_mrc3000 = true;
        m_mrc2000 = true;
        m_section = Section::None;
        return std::nullopt;
    }
    case Section::Stracture:
        if (isAscii(line, kOnlyMrc3000)) {
            m_mrc2000 = false;
        } else if (isAscii(line, kOnlyMrc2000)) {
            m_mrc3000 = false;
        } else {
            m_buffer.append(line);
            m_buffer.append(kLineEnd);
        }
        return std::nullopt;
    case Section::Explanation:
    case Section::Exsample: {
        if (!startsWithAscii(line, kEndMarker)) {
            m_buffer.append(line);
            m_buffer.append(kLineEnd);
            return std::nullopt;
        }
        // The section stays as it is: lines up to the next tag line go into
        // the buffer, which the next "<STRACTURE>" empties again.
        std::optional<Entry> completed;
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

template class BasicTaggedTextParser<QString>;
template class BasicTaggedTextParser<QByteArray>;

std::function<std::optional<Command>()> entryReader(QStringView text) {
    struct Reader {
        explicit Reader(QStringView text) : source(text), parser(source) {}
        TextLineSource source;
        TaggedTextParser parser;
    };
    auto reader = std::make_shared<Reader>(text);
    return [reader] { return reader->parser.next(); };
}

QList<Command> parseTaggedText(QByteArrayView bytes) {
    const QString text = decodeText(bytes);
    TextLineSource source(text);
    TaggedTextParser parser(source);
    QList<Command> entries;
    while (std::optional<Command> entry = parser.next())
        entries.push_back(std::move(*entry));
    return entries;
}

std::function<std::optional<Command>()> fileEntryReader(const QString& path) {
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return [] { return std::optional<Command>(); };
    auto entries = std::make_shared<TaggedTextFile>(*file);
    return [file, entries] { return entries->next(); };
}

} // namespace reference
