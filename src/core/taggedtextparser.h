#pragma once

#include "command.h"
#include "textfilelines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// The reader of tagged text files of command descriptions (the grammar is
// in taggedtextformat.h). A file is a sequence of lines; tag lines open
// sections, and an end marker closes an entry. The reader works on UTF-8
// lines only: every file is turned into UTF-8 as it is read (see
// FileLineSource), so one parser gives the entries of every import. This
// part needs nothing but QtCore: the import, the template builder and fuzz
// targets share it.
namespace reference {

// An entry of the file is a command without CommandID, its texts in UTF-8.
// A column that the entry never set holds no value (see
// Command::withoutValue) and is left out when the entry is written, so the
// database gives it no value; a section that was there but empty gives an
// empty text.

// Turns lines into command entries, one completed entry at a time, so a
// caller can stop at any entry without the rest of the file being read.
class TaggedTextParser {
public:
    enum class Section { None, Command, Stracture, Explanation, Exsample };

    explicit TaggedTextParser(LineSource& source) : m_source(source) {}

    // Reads lines until an end marker completes an entry (returned) or the
    // source is exhausted (nothing returned, now and on every later call).
    // Like reading a text file until its end, at least one line is read,
    // even from an empty source; an empty line changes nothing here.
    std::optional<Utf8Command> next();

    // Handles one line already read. A name line takes the two lines after
    // it from the source as they are, with no tag test, for the
    // classification and the abstract. Returns the entry that an end marker
    // completed.
    std::optional<Utf8Command> handleLine(QByteArrayView line);

    Section section() const { return m_section; }
    bool hasPendingEntry() const { return m_pending.has_value(); }

    // What the file held that gave no entry, for the import's report: the
    // entries begun with a name but never closed by an end marker (dropped
    // by the next name, or cut off by the end of the file), the line where
    // the first of them begins (1 for the first line; its "<COMMAND>"
    // line), and whether the file held any tag line at all. Final once
    // next() has given nothing.
    int incompleteEntries() const { return m_incomplete; }
    qint64 firstIncompleteLine() const { return m_firstIncompleteLine; }
    bool sawTag() const { return m_sawTag; }

private:
    void takeBuffer(Column column);
    QByteArrayView readLine() {
        ++m_lineNumber;
        return m_source.readLine();
    }
    void countIncomplete() {
        if (m_incomplete++ == 0)
            m_firstIncompleteLine = m_pendingLine;
    }

    LineSource& m_source;
    Section m_section = Section::None;
    QByteArray m_buffer;
    std::optional<Utf8Command> m_pending;
    bool m_mrc3000 = true;
    bool m_mrc2000 = true;
    bool m_finished = false;
    qint64 m_lineNumber = 0;
    qint64 m_commandTagLine = 0;
    qint64 m_pendingLine = 0;
    int m_incomplete = 0;
    qint64 m_firstIncompleteLine = 0;
    bool m_sawTag = false;
};

// Every complete entry of a tagged text file's bytes, in file order, after
// the bytes have been read as decodeText() reads a file (see
// textfiledecoding.h), as text for the program's other parts.
QList<Command> parseTaggedText(QByteArrayView bytes);

} // namespace reference
