/*
 * Holds a text beside a table of the offsets where its lines start, and uses that table to turn
 * line and character pairs into UTF-16 offsets and back. Each change of the text rebuilds the
 * whole table, so lookups rely on the two agreeing. Columns count directly in UTF-16; for UTF-8
 * the line is walked and its bytes added up. The version is kept apart: editing the text leaves it
 * as it was.
 */
#include "textdocument.h"

#include <algorithm>

namespace lsp {

TextDocument::TextDocument(QString text, int version)
    : m_text(std::move(text)), m_version(version) {
    indexLines();
}

void TextDocument::indexLines() {
    // The table has at least the entry 0, so an empty text has one empty line, and a text ending
    // in a line end has an empty last line. "a\r\nb" gives the starts 0 and 3.
    m_lineStarts.clear();
    m_lineStarts.push_back(0);
    const auto* data = m_text.utf16();
    const qsizetype size = m_text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == u'\n') {
            m_lineStarts.push_back(i + 1);
        } else if (data[i] == u'\r') {
            // Steps over the LF of a CR LF pair, which would otherwise count as a second line end.
            if (i + 1 < size && data[i + 1] == u'\n')
                ++i;
            m_lineStarts.push_back(i + 1);
        }
    }
}

QStringView TextDocument::line(int number) const {
    if (number < 0 || number >= lineCount())
        return {};
    const qsizetype start = m_lineStarts[number];
    qsizetype end = number + 1 < lineCount() ? m_lineStarts[number + 1] : m_text.size();
    while (end > start && (m_text[end - 1] == u'\n' || m_text[end - 1] == u'\r'))
        --end;
    // The view points into m_text, so it must not be kept across replace() or setText().
    return QStringView(m_text).sliced(start, end - start);
}

qsizetype TextDocument::offsetOf(Position position, PositionEncoding encoding) const {
    if (position.line < 0)
        return 0;
    if (position.line >= lineCount())
        return m_text.size();
    const qsizetype start = m_lineStarts[position.line];
    const QStringView text = line(position.line);
    const qsizetype wanted = std::max(0, position.character);
    if (encoding == PositionEncoding::Utf16) {
        qsizetype column = std::min(wanted, text.size());
        // Not inside a surrogate pair.
        if (column > 0 && column < text.size() && text[column].isLowSurrogate())
            --column;
        return start + column;
    }
    qsizetype bytes = 0;
    qsizetype column = 0;
    while (column < text.size()) {
        const char32_t c = text[column].unicode();
        int width = 1;
        int units = 1;
        if (c >= 0x800) {
            width = 3;
            if (QChar::isHighSurrogate(c) && column + 1 < text.size() &&
                text[column + 1].isLowSurrogate()) {
                width = 4;
                units = 2;
            }
        } else if (c >= 0x80) {
            width = 2;
        }
        // Stops before a character that would pass the wanted byte. In "aé", byte 2 falls inside
        // "é": 1 + 2 > 2, so the column stays 1.
        if (bytes + width > wanted)
            break;
        bytes += width;
        column += units;
    }
    return start + column;
}

Position TextDocument::positionOf(int line, qsizetype column, PositionEncoding encoding) const {
    const QStringView text = this->line(line);
    // A line outside the text reads as empty, so its column becomes 0 while the line number is
    // returned unchanged.
    column = std::clamp<qsizetype>(column, 0, text.size());
    if (encoding == PositionEncoding::Utf16)
        return {line, int(column)};
    int bytes = 0;
    for (qsizetype i = 0; i < column; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return {line, bytes};
}

void TextDocument::replace(Position start, Position end, QStringView replacement,
                           PositionEncoding encoding) {
    // Both ends are resolved against the old text and its table, before anything changes.
    qsizetype from = offsetOf(start, encoding);
    qsizetype to = offsetOf(end, encoding);
    // Ends given in reverse order would make the length negative.
    if (to < from)
        std::swap(from, to);
    m_text.replace(from, to - from, replacement.toString());
    indexLines();
}

void TextDocument::setText(QString text) {
    m_text = std::move(text);
    indexLines();
}

Position positionFromJson(const QJsonObject& position) {
    // A missing or non-numeric member reads as 0.
    return {position.value(u"line").toInt(), position.value(u"character").toInt()};
}

QJsonObject positionToJson(Position position) {
    return {{QStringLiteral("line"), position.line},
            {QStringLiteral("character"), position.character}};
}

QJsonObject rangeToJson(Position start, Position end) {
    return {{QStringLiteral("start"), positionToJson(start)},
            {QStringLiteral("end"), positionToJson(end)}};
}

} // namespace lsp
