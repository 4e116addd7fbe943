#pragma once

#include <QTextCharFormat>

class QTextEdit;

namespace testsupport {

// The format a command page view draws the character at `position` with:
// its character format with the colourings of its block laid over it. A
// line end counts as the last character of the block it closes.
QTextCharFormat effectiveFormatAt(const QTextEdit* view, int position);

} // namespace testsupport
