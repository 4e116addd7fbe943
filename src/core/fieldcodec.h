#pragma once

#include <QList>
#include <QString>

namespace reference {

// The multi-line reference fields keep their texts with the program's line
// end, the carriage return, while a text field works in lines (blocks).
// A stored text may also hold line feeds (CR LF, LF: typed elsewhere and
// imported) and paragraph separators (U+2029), which a text field turns
// into line breaks too; the separators must come back as they were, so each
// line remembers which kind of break it began at.
struct FieldLine {
    QString text;
    // True when the break before this line was a paragraph separator; the
    // first line has no break before it.
    bool afterParagraphSeparator = false;

    friend bool operator==(const FieldLine&, const FieldLine&) = default;
};

// The lines of a stored text: split at CR LF, CR, LF and U+2029. An empty
// text is one empty line.
QList<FieldLine> splitFieldText(const QString& stored);

// The stored text of these lines: a carriage return between two lines, or a
// paragraph separator where the line began at one.
QString joinFieldText(const QList<FieldLine>& lines);

} // namespace reference
