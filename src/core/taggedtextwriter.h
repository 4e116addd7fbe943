#pragma once

#include "command.h"

#include <QByteArray>
#include <QList>

// The writer of tagged text files, the reader's counterpart: each command
// becomes one entry that the reader turns back into the same command. It
// writes UTF-8 commands, as the export reads them from the table, with the
// grammar the reader reads (taggedtextformat.h). Needs nothing but QtCore.
namespace reference {

// Why a command cannot be written so that it reads back the same; each is a
// bit of the mask that taggedTextFaults() gives.
enum class TaggedTextFault : unsigned {
    // A line break in Name, Classify or Abstract, which the file keeps on
    // one line each.
    LineBreakInOneLineText = 1u << 0,
    // A name that holds a tag: the reader takes that line for a tag line.
    TagInName = 1u << 1,
    // A line of Structure, Explanation or Exsample that holds a tag.
    TagInText = 1u << 2,
    // A line of Explanation or Exsample that starts like an end marker.
    EndMarkerInText = 1u << 3,
    // A structure line that is exactly "3000" or "2000": the reader takes
    // it for the family line.
    FamilyLineInStructure = 1u << 4,
    // A surrogate without its partner, which UTF-8 cannot hold.
    UnencodableCharacter = 1u << 5,
};

// The faults of a command in UTF-8, or 0 when it can be written. Its texts
// are written as they are: they must be valid UTF-8.
unsigned taggedTextFaults(const Utf8Command& command);
// The same for a command as text, which may also hold what UTF-8 cannot.
unsigned taggedTextFaults(const Command& command);

// Appends the command's entry, with a line feed after each line. The
// multi-line texts are written line by line, as the reader reads them back:
// every line then ends with one carriage return. The command must have no
// faults.
void appendTaggedEntry(QByteArray& out, const Utf8Command& command);

// The whole file for these commands, in their order.
QByteArray writeTaggedText(const QList<Command>& commands);

} // namespace reference
