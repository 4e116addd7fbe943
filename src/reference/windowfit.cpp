#include "windowfit.h"

#include <algorithm>

namespace reference {

namespace {

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// The start of a stretch of `length` inside [from, from + room): kept where
// it is when it fits, else moved just far enough; a stretch longer than the
// room starts at its beginning, so the title bar stays reachable.
int fitStart(int start, int length, int from, int room) {
    if (length >= room)
        return from;
    return std::clamp(start, from, from + room - length);
}

} // namespace

QRect fitOnScreens(const QRect& frame, const QSize& minimum, const QVector<QRect>& screens) {
    if (screens.isEmpty())
        return frame;
    QRect screen = screens.first();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        if (const qint64 common = overlap(frame, candidate); common > best) {
            best = common;
            screen = candidate;
        }
    }
    const int width = std::max(std::min(frame.width(), screen.width()), minimum.width());
    const int height = std::max(std::min(frame.height(), screen.height()), minimum.height());
    return {fitStart(frame.left(), width, screen.left(), screen.width()),
            fitStart(frame.top(), height, screen.top(), screen.height()), width, height};
}

} // namespace reference
