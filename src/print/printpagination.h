#pragma once

#include <QVector>

namespace reference {

// One line of a flow of text: where it begins and ends, below the flow's top.
struct FlowLine {
    qreal top = 0;
    qreal bottom = 0;
};

// Text that goes onto pages as one piece after another: a command's page or
// the table of contents, laid out on its own at the page's width.
struct Flow {
    QVector<FlowLine> lines;
    qreal height = 0;     // the whole flow, margins below the last line too
    qreal gapBefore = 0;  // room before it when something stands above it
    int keepLines = 0;    // its first lines never end a page
    bool newPage = false; // begins on a page of its own
};

// A stretch of a flow shown on one page: the flow's part from `from` to `to`
// stands on `page` (from 0) at `pageTop` below the top of the page's body.
struct FlowPiece {
    int page = 0;
    qreal from = 0;
    qreal to = 0;
    qreal pageTop = 0;
};

struct Pagination {
    QVector<QVector<FlowPiece>> pieces; // per flow, in order
    int pages = 0;
};

// Puts the flows onto pages of the given height in their order. A page
// breaks between lines, never inside one; a line taller than a page stands
// alone on its page and is cut by the page's end. A flow whose first
// `keepLines` lines do not fit on what is left of the page begins on the
// next one. Lengths are plain numbers, so any number of pages is counted
// exactly.
Pagination paginate(const QVector<Flow>& flows, qreal pageHeight);

} // namespace reference
