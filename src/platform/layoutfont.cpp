/*
 * Sizes text in pixels for the fixed layouts and picks the font families for code. layoutFont()
 * turns to defaultTextSize() when it gets no positive size. codeFontFamilies() measures its
 * candidates with latinColumnsAlign(), so a font's own claim to be fixed-width is not enough.
 */
#include "layoutfont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

namespace platform {

int defaultTextSize() {
    // pointSize() is -1 for a font sized in pixels; 12 is the fallback when neither size is set.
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

bool latinColumnsAlign(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('M'));
    if (width <= 0)
        return false;
    for (char c = ' '; c <= '~'; ++c) {
        // Advances may differ by one percent of the M's: with an M 8 pixels wide, up to 0.08.
        if (qAbs(metrics.horizontalAdvance(QLatin1Char(c)) - width) > width / 100)
            return false;
    }
    return true;
}

QStringList codeFontFamilies() {
    // The font database does not change while the program runs; the answer
    // is looked up once.
    static const QStringList families = [] {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        if (latinColumnsAlign(fixed))
            return fixed.families();
        const QStringList preferred = {
            QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
            QStringLiteral("Liberation Mono"), QStringLiteral("VL Gothic")};
        QStringList candidates;
        for (const QString& family : preferred) {
            if (QFontDatabase::hasFamily(family))
                candidates << family;
        }
        // These come after the preferred families, so they win only if none of those aligns.
        for (const QString& family : QFontDatabase::families()) {
            if (QFontDatabase::isFixedPitch(family) && !candidates.contains(family))
                candidates << family;
        }
        for (const QString& family : candidates) {
            QFont font(fixed);
            font.setFamilies({family});
            // The desktop's families stay behind the chosen one, for characters it lacks.
            if (latinColumnsAlign(font))
                return QStringList{family} + fixed.families();
        }
        return fixed.families();
    }();
    return families;
}

} // namespace platform
