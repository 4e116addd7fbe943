#pragma once

#include "command.h"
#include "textfiledecoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

// The reader of tagged text files of command descriptions. A file is a
// sequence of lines; tag lines ("<COMMAND>", "<STRACTURE>", "<EXPLANATION>",
// "<EXSAMPLE>", found anywhere in a line and in any letter case) open
// sections, and an end marker (a line starting with "<----") closes an entry.
// The tags keep the spellings the format has always had. This part needs
// nothing but QtCore: the import, the template builder and fuzz targets share
// it.
namespace reference {

// An entry of the file is a Command without CommandID. A column that the
// entry never set holds no value (see Command::withoutValue) and is left out
// when the entry is written, so the database gives it no value; a section
// that was there but empty gives an empty text.

// Where the parser takes its lines from: like a text file read line by line,
// reading at the end gives an empty line and atEnd() tells whether the last
// line has been read. A line read stays valid until the next line is read.
// Lines are text (QStringView) or, for a UTF-8 file read as it is, bytes
// (QByteArrayView).
template <typename View> class BasicLineSource {
public:
    virtual ~BasicLineSource() = default;
    virtual View readLine() = 0;
    virtual bool atEnd() const = 0;
};
using LineSource = BasicLineSource<QStringView>;
using Utf8LineSource = BasicLineSource<QByteArrayView>;

// The lines of a decoded text file (see LineScanner), without copying them;
// the text must outlive the source.
class TextLineSource final : public LineSource {
public:
    explicit TextLineSource(QStringView text) : m_scanner(text) {}
    QStringView readLine() override { return m_scanner.nextLine(); }
    bool atEnd() const override { return m_scanner.atEnd(); }

private:
    LineScanner m_scanner;
};

template <typename Text> struct TextKind;
template <> struct TextKind<QString> { using View = QStringView; };
template <> struct TextKind<QByteArray> { using View = QByteArrayView; };

// Turns lines into command entries, one completed entry at a time, so a
// caller can stop at any entry without the rest of the file being read.
// Everything the parser looks for (tags, end markers, the family lines) is
// ASCII, so UTF-8 lines parse exactly as the same lines decoded.
template <typename Text> class BasicTaggedTextParser {
public:
    using View = typename TextKind<Text>::View;
    using Source = BasicLineSource<View>;
    using Entry = BasicCommand<Text>;
    enum class Section { None, Command, Stracture, Explanation, Exsample };

    explicit BasicTaggedTextParser(Source& source) : m_source(source) {}

    // Reads lines until an end marker completes an entry (returned) or the
    // source is exhausted (nothing returned, now and on every later call).
    // Like reading a text file until its end, at least one line is read,
    // even from an empty source; an empty line changes nothing here.
    std::optional<Entry> next();

    // Handles one line already read. A name line takes the two lines after
    // it from the source as they are, with no tag test, for the
    // classification and the abstract. Returns the entry that an end marker
    // completed.
    std::optional<Entry> handleLine(View line);

    Section section() const { return m_section; }
    bool hasPendingEntry() const { return m_pending.has_value(); }

private:
    void takeBuffer(Column column);

    Source& m_source;
    Section m_section = Section::None;
    Text m_buffer;
    std::optional<Entry> m_pending;
    bool m_mrc3000 = true;
    bool m_mrc2000 = true;
    bool m_finished = false;
};

extern template class BasicTaggedTextParser<QString>;
extern template class BasicTaggedTextParser<QByteArray>;
using TaggedTextParser = BasicTaggedTextParser<QString>;
using Utf8TaggedTextParser = BasicTaggedTextParser<QByteArray>;

// The complete entries of a decoded text one at a time, in file order: each
// call reads the file on to the next one. The text must outlive the reader.
std::function<std::optional<Command>()> entryReader(QStringView text);

// The entries of the tagged-text file at `path`, read from its start a piece
// at a time (see TaggedTextFile); none when the file cannot be opened or
// does not read cleanly.
std::function<std::optional<Command>()> fileEntryReader(const QString& path);

// Every complete entry of a tagged text file's bytes, in file order, after
// the bytes have been decoded as a text file (see textfiledecoding.h).
QList<Command> parseTaggedText(QByteArrayView bytes);

} // namespace reference
