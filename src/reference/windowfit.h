#pragma once

#include <QRect>
#include <QVector>

namespace reference {

// Where a window's frame goes so that the person can reach all of it: on the
// screen it overlaps most (the first screen when it overlaps none, so a
// place remembered from a screen since removed comes back), no larger than
// that screen's available area and no smaller than `minimum`, moved only as
// far as it must to lie inside. `screens` are the screens' available areas,
// the primary screen first; with none the frame stays as it is.
QRect fitOnScreens(const QRect& frame, const QSize& minimum, const QVector<QRect>& screens);

} // namespace reference
