#pragma once

#include "command.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace reference {

// A colour as 0xAARRGGBB, the same type as QRgb: the page needs no GUI types.
using PageColour = quint32;

// Attributes set on a range of the page: every run sets all of them.
struct StyleRun {
    int start = 0;
    int length = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0; // points
    PageColour colour = 0xFF000000;
};

// A range of the page whose colour alone changes.
struct TextRange {
    int start = 0;
    int length = 0;
};

inline bool operator==(const StyleRun& a, const StyleRun& b) {
    return a.start == b.start && a.length == b.length && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.size == b.size && a.colour == b.colour;
}
inline bool operator==(const TextRange& a, const TextRange& b) {
    return a.start == b.start && a.length == b.length;
}

inline constexpr PageColour kPageBlack = 0xFF000000;
inline constexpr PageColour kPageRed = 0xFFDD0000;  // controller line and comments
inline constexpr PageColour kPageBlue = 0xFF0000FF; // keywords

// The formatted reference page of one command: its text (line end "\r"),
// the style runs in the order they were added, then the keyword ranges to
// colour blue and the comment ranges to colour red, applied in that order
// over the runs. Characters outside every run keep the view's base style.
struct CommandPage {
    QString text;
    QVector<StyleRun> runs;
    QVector<TextRange> keywords;
    QVector<TextRange> comments;
    // Where the syntax's, the explanation's and the example's texts stand on
    // the page (empty when the section is left out).
    TextRange structureText;
    TextRange explanationText;
    TextRange exampleText;
};

// The keywords of a command name: "()" removed, "..." and "/" taken as
// separators like "&", each part trimmed, empty parts dropped.
// "DIM...AS" gives DIM and AS, "PRINT()" gives PRINT, "/" gives none.
QStringList commandKeywords(const QString& name);

// Lays out the page: header (classification, name, abstract, the controller
// line when exactly one family has the command), an empty line, then the
// syntax, explanation and example sections that have text. The name's
// keywords are found as whole words (not inside a longer run of letters or
// digits of the same script) from just before the end of the header texts
// on: in the syntax and the example in any case, elsewhere only in capitals;
// comments run from an apostrophe to its line end, from the first "例:" on.
CommandPage composeCommandPage(const Command& fields);

// One stretch of the page with the same attributes throughout. `styled` is
// false where no run applies (the base style, perhaps recoloured).
struct PageSpan {
    int start = 0;
    int length = 0;
    bool styled = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0;
    // The colour the run gives (black where no run applies), before the
    // keyword and comment colourings.
    PageColour runColour = kPageBlack;
    // The colour shown: the run's, or that of the keyword or comment
    // colouring over it.
    PageColour colour = kPageBlack;
};

// The page cut into consecutive spans covering the whole text, each with the
// attributes that the runs and then the colourings leave on it. Neighbouring
// characters with equal attributes share a span.
QVector<PageSpan> pageSpans(const CommandPage& page);

} // namespace reference
