#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Text laid out for a terminal: a character of the East Asian wide and
// full-width ranges (kana, kanji, hangul, full-width letters) takes two
// columns, any other one. Japanese has no spaces between words, so a line
// may break between two wide characters as well as at a space, but never
// before a closing mark (、。）」) or after an opening one.
namespace terminaltext {

// The columns the text takes.
int width(QStringView text);

// The text as lines of at most `columns` columns: broken where it may break,
// a word longer than a line cut where it must. Line breaks in the text are
// kept.
QStringList wrap(const QString& text, int columns);

// The lines of `text` joined into one paragraph: with a space between
// them, or without one between two wide characters, as Japanese is
// written.
QString joinLines(const QStringList& lines);

} // namespace terminaltext
