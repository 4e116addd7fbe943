#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace reference {

// The program's line end is the carriage return. Qt's text fields keep line
// breaks as blocks, so the texts of the multi-line reference fields are read
// with carriage returns (and paragraph separators where the stored text had
// them) and set from them through these.
QString fieldText(const QPlainTextEdit* field);
void setFieldText(QPlainTextEdit* field, const QString& text);

// Sets a one-line field's text with the caret at its start, so that a text
// longer than the field shows its beginning.
void setLineText(QLineEdit* field, const QString& text);

// Tab and Shift+Tab leave the field for the next or previous control, as in
// every other field, and Ctrl+Tab types a tab while the field is editable.
void tabMovesOn(QPlainTextEdit* field);

} // namespace reference
