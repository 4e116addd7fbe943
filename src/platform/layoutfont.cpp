#include "layoutfont.h"

#include <QGuiApplication>

namespace platform {

int defaultTextSize() {
    const QFont font = QGuiApplication::font();
    if (font.pointSize() > 0)
        return font.pointSize();
    // An application font given in pixels already is what the layout wants.
    return font.pixelSize() > 0 ? font.pixelSize() : 12;
}

QFont layoutFont(const QFont& base, int points, bool bold) {
    QFont font = base;
    font.setPixelSize(points > 0 ? points : defaultTextSize());
    font.setBold(bold);
    return font;
}

} // namespace platform
