#include "printpagination.h"

#include <algorithm>

namespace reference {

Pagination paginate(const QVector<Flow>& flows, qreal pageHeight) {
    Pagination result;
    result.pieces.reserve(flows.size());
    int page = 0;
    qreal used = 0;    // of the current page
    bool empty = true; // nothing stands on the current page yet
    for (const Flow& flow : flows) {
        QVector<FlowPiece> pieces;
        if (flow.newPage && !empty) {
            ++page;
            used = 0;
            empty = true;
        }
        qreal offset = empty ? 0 : used + flow.gapBefore;
        const int keep = std::min<int>(flow.keepLines, int(flow.lines.size()));
        if (!empty && keep > 0 && offset + flow.lines[keep - 1].bottom > pageHeight) {
            ++page;
            offset = 0;
        }
        // The piece being filled: from `from` in the flow, at `offset` on
        // the page; `lines` of the flow's lines stand on it so far.
        qreal from = 0;
        int lines = 0;
        for (const FlowLine& line : flow.lines) {
            const bool fits = offset + (line.bottom - from) <= pageHeight;
            const bool pageTopAlone = lines == 0 && offset <= 0;
            if (!fits && !pageTopAlone) {
                if (lines > 0)
                    pieces.push_back({page, from, line.top, offset});
                ++page;
                from = line.top;
                offset = 0;
                lines = 0;
            }
            ++lines;
        }
        const qreal to = std::max(flow.height, from);
        pieces.push_back({page, from, to, offset});
        used = std::min(offset + (to - from), pageHeight);
        empty = false;
        result.pieces.push_back(pieces);
    }
    result.pages = flows.isEmpty() ? 0 : page + 1;
    return result;
}

} // namespace reference
