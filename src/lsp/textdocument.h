#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <QVector>

// A program as the editor holds it: the text, its version, and the
// translation between the protocol's positions (a line and a character
// offset counted in the negotiated encoding's code units) and places in the
// text. Lines end at LF, CR LF or a lone CR, as the checker reads them.
// Needs nothing but QtCore.
namespace lsp {

enum class PositionEncoding { Utf16, Utf8 };

// The place of a position in the text, clamped to the text: a line past
// the end is the end, a character past the line's end is the line's end,
// and one inside a character (a UTF-8 byte within a character, a UTF-16
// unit within a surrogate pair) is that character's start.
struct Position {
    int line = 0;      // 0-based
    int character = 0; // in the encoding's units
    bool operator==(const Position&) const = default;
};

class TextDocument {
public:
    TextDocument() = default;
    TextDocument(QString text, int version);

    const QString& text() const { return m_text; }
    int version() const { return m_version; }
    int lineCount() const { return int(m_lineStarts.size()); }
    // A line without its line end.
    QStringView line(int number) const;

    // The offset in text() (UTF-16 units) of a position; a position outside
    // the text is clamped into it.
    qsizetype offsetOf(Position position, PositionEncoding encoding) const;
    // The position of a column of a line (0-based, UTF-16 units).
    Position positionOf(int line, qsizetype column, PositionEncoding encoding) const;

    // Replaces the text between two positions (an incremental change).
    void replace(Position start, Position end, QStringView replacement, PositionEncoding encoding);
    void setText(QString text);
    void setVersion(int version) { m_version = version; }

private:
    void indexLines();

    QString m_text;
    int m_version = 0;
    QVector<qsizetype> m_lineStarts{0};
};

// JSON forms of positions and ranges.
Position positionFromJson(const QJsonObject& position);
QJsonObject positionToJson(Position position);
QJsonObject rangeToJson(Position start, Position end);

} // namespace lsp
