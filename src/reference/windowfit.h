#pragma once

#include <QRect>
#include <QVector>

#include <optional>

namespace reference {

// Where a window's frame goes so that the person can reach all of it: on the
// screen it overlaps most (the first screen when it overlaps none, so a
// place remembered from a screen since removed comes back), no larger than
// that screen's available area and no smaller than `minimum`, moved only as
// far as it must to lie inside. `screens` are the screens' available areas,
// the primary screen first; with none the frame stays as it is.
QRect fitOnScreens(const QRect& frame, const QSize& minimum, const QVector<QRect>& screens);

// Where a new window whose frame has `size` goes beside the reference
// window's frame `reference`, wholly inside `room`, the available area of
// the screen that holds the reference window: at its right where the room
// has space, else at the room's right edge; after an earlier window
// (`previous`, the last one placed) at its right where there is space, else
// a step lower than it, back at the room's top once the steps reach the
// bottom. A window larger than the room is cut to it. With no room the
// window goes at the right of the last one.
QRect placeNewWindow(const QRect& reference, const std::optional<QRect>& previous,
                     const QSize& size, const QRect& room);

} // namespace reference
