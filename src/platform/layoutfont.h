#pragma once

#include <QFont>

namespace platform {

// The windows' fixed layouts (every control at a set place and size) were
// drawn on a desktop where one point of text is one pixel on the screen.
// Elsewhere a point is a third larger at 96 dpi and grows with the screen's
// density, and the texts would outgrow the boxes drawn for them. So the
// fixed layouts size their texts in pixels: a size given in points becomes
// that many device-independent pixels, which the desktop's scaling then
// enlarges together with the boxes, and the drawing holds on any screen.

// `base` with the size `points` taken as pixels and the weight set; a size
// of 0 or less means the system's default size, taken the same way.
QFont layoutFont(const QFont& base, int points, bool bold = false);

// The system's default text size in points: the application font's.
int defaultTextSize();

// The families for code (a command's syntax and example, a program's text):
// the desktop's fixed-width font where its Latin letters really share one
// width, else the first installed family whose letters do. Some desktops
// name a font as their fixed-width one whose Latin letters differ in width
// (or fontconfig resolves "monospace" to one), and then an example's
// comment columns would not line up. A CJK "mono" font whose kana and kanji
// take two columns is kept: it lines up Japanese comments too.
QStringList codeFontFamilies();

// Whether every printable ASCII character of `font` has the same advance.
bool latinColumnsAlign(const QFont& font);

} // namespace platform
