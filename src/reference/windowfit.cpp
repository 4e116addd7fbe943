/*
 * Works out window frames by rectangle arithmetic alone, moving no window itself. One path brings
 * an existing frame back onto a screen, the other places a new frame next to an earlier one.
 * Nothing is remembered between calls, so the caller passes in the last placement.
 */
#include "windowfit.h"

#include <algorithm>

namespace reference {

namespace {

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    // Widened before multiplying, so that a large area cannot overflow int.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// The start of a stretch of `length` inside [from, from + room): kept where
// it is when it fits, else moved just far enough; a stretch longer than the
// room starts at its beginning, so the title bar stays reachable.
int fitStart(int start, int length, int from, int room) {
    if (length >= room)
        return from;
    // With start 1800, length 400 and a room of 1920 from 0, this gives 1520.
    return std::clamp(start, from, from + room - length);
}

} // namespace

QRect fitOnScreens(const QRect& frame, const QSize& minimum, const QVector<QRect>& screens) {
    if (screens.isEmpty())
        return frame;
    QRect screen = screens.first();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        // Strictly greater: on a tie the earlier screen stays.
        if (const qint64 common = overlap(frame, candidate); common > best) {
            best = common;
            screen = candidate;
        }
    }
    // The minimum is applied last, so it wins even over a smaller screen.
    const int width = std::max(std::min(frame.width(), screen.width()), minimum.width());
    const int height = std::max(std::min(frame.height(), screen.height()), minimum.height());
    return {fitStart(frame.left(), width, screen.left(), screen.width()),
            fitStart(frame.top(), height, screen.top(), screen.height()), width, height};
}

QRect placeNewWindow(const QRect& reference, const std::optional<QRect>& previous,
                     const QSize& size, const QRect& room) {
    const QRect& after = previous ? *previous : reference;
    if (!room.isValid())
        return {QPoint(after.right() + 1, after.top()), size};
    constexpr int kStep = 24;
    const QSize fitted = size.boundedTo(room.size());
    QPoint place(after.right() + 1, after.top());
    // QRect's right() is left + width - 1, hence the + 1 for the edge.
    if (place.x() + fitted.width() > room.right() + 1) {
        if (!previous) {
            place = QPoint(room.right() + 1 - fitted.width(), reference.top());
        } else {
            place = previous->topLeft() + QPoint(kStep, kStep);
            // Only y wraps; x keeps its step until the clamp below stops it.
            if (place.y() + fitted.height() > room.bottom() + 1)
                place.setY(room.top());
        }
    }
    // The bounds cannot cross, since `fitted` is never larger than the room.
    place.setX(std::clamp(place.x(), room.left(), room.right() + 1 - fitted.width()));
    place.setY(std::clamp(place.y(), room.top(), room.bottom() + 1 - fitted.height()));
    return {place, fitted};
}

} // namespace reference
