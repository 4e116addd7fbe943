/*
 * Measures, wraps and rejoins text by terminal columns. Wrapping splits the text at line feeds,
 * keeps lines that fit as they are and hands longer ones to a greedy loop: fill a line, step back
 * to the last permitted break, go on after it. Measuring and wrapping use the same glyph split and
 * width table, so they agree on what fits.
 */
#include "terminaltext.h"

#include <QVector>

namespace terminaltext {

namespace {

// The full-width range stops at U+FF60: half-width katakana, from U+FF61, take one column.
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int columnsOf(char32_t c) {
    return wide(c) ? 2 : 1;
}

// Marks no line begins with, and marks no line ends with.
bool closing(char32_t c) {
    static const QString marks =
        QStringLiteral("、。，．・：；？！）」』】〕〉》ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ"
                       ")]},.:;!?");
    // The range check comes first because the cast drops the high bits: U+23001 would otherwise
    // match "、" (U+3001).
    return c < 0x10000 && marks.contains(QChar(char16_t(c)));
}

bool opening(char32_t c) {
    static const QString marks = QStringLiteral("（「『【〔〈《([{");
    return c < 0x10000 && marks.contains(QChar(char16_t(c)));
}

// `start` and `length` count UTF-16 units, as QString::mid() does, while wrapLine counts in
// glyphs. A surrogate without its partner is a glyph of its own.
struct Glyph {
    char32_t code;
    qsizetype start;
    qsizetype length;
};

QVector<Glyph> glyphs(QStringView text) {
    QVector<Glyph> result;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.push_back({QChar::surrogateToUcs4(c, text[i + 1]), i, 2});
            i += 2;
        } else {
            result.push_back({c.unicode(), i, 1});
            ++i;
        }
    }
    return result;
}

// `columns` must be at least 2, so that a wide glyph fits and each pass moves `begin` forward.
void wrapLine(const QString& line, int columns, QStringList* out) {
    const QVector<Glyph> chars = glyphs(line);
    qsizetype begin = 0; // index into chars of the line being built
    while (begin < chars.size()) {
        // The furthest glyph that still fits.
        int used = 0;
        qsizetype end = begin;
        while (end < chars.size() && used + columnsOf(chars[end].code) <= columns) {
            used += columnsOf(chars[end].code);
            ++end;
        }
        if (end == chars.size()) {
            out->append(line.mid(chars[begin].start));
            return;
        }
        // The last place at or before `end` where the line may break: at a
        // space (which goes), or between two glyphs one of which is wide.
        qsizetype cut = -1;
        bool atSpace = false;
        for (qsizetype i = end; i > begin; --i) {
            const char32_t before = chars[i - 1].code;
            const char32_t after = chars[i].code;
            // The search starts at the first glyph that did not fit, so a word filling the line
            // exactly stays whole: "abcd ef" in 4 columns gives "abcd" and "ef".
            if (after == U' ') {
                cut = i;
                atSpace = true;
                break;
            }
            // With 4 columns, "日本、語" first fits "日本", but "、" may not begin a line, so the cut
            // moves back: "日", "本、", "語". After a space the search goes on, to cut at the space
            // itself.
            if ((wide(before) || wide(after)) && before != U' ' && !closing(after) &&
                !opening(before)) {
                cut = i;
                break;
            }
        }
        if (cut <= begin) {
            cut = end; // one word longer than the line
            atSpace = false;
        }
        QString piece = line.mid(chars[begin].start, chars[cut].start - chars[begin].start);
        while (piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        out->append(piece);
        begin = cut;
        if (atSpace) {
            while (begin < chars.size() && chars[begin].code == U' ')
                ++begin;
        }
    }
}

} // namespace

int width(QStringView text) {
    int columns = 0;
    for (const Glyph& glyph : glyphs(text))
        columns += columnsOf(glyph.code);
    return columns;
}

QStringList wrap(const QString& text, int columns) {
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Empty lines must be kept here, as wrapLine adds nothing for them.
        if (line.isEmpty() || width(line) <= columns)
            out << line;
        else
            wrapLine(line, qMax(columns, 2), &out);
    }
    return out;
}

QString joinLines(const QStringList& lines) {
    QString joined;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Blank lines are dropped before the spacing is decided, so they add no extra space.
        if (line.isEmpty())
            continue;
        if (!joined.isEmpty()) {
            const char32_t last = QStringView(joined).back().unicode();
            const char32_t first = line.front().unicode();
            if (!wide(last) || !wide(first))
                joined += QLatin1Char(' ');
        }
        joined += line;
    }
    return joined;
}

} // namespace terminaltext
