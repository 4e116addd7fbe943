#pragma once

#include "commandpage.h"

class QTextEdit;

namespace reference {

// Replaces the view's content by the composed page, in one edit block that
// adds nothing to the undo history. Every character gets its attributes
// afresh (the runs', the colourings', or the base style: the view's default
// font at its size, not bold, italic or underlined, black), so nothing of
// the page shown before survives. Each line end of the page takes exactly
// one position in the view, so the page's offsets are the view's positions.
void showCommandPage(QTextEdit* view, const CommandPage& page);

// Empties the view, leaving the base style.
void clearCommandPage(QTextEdit* view);

} // namespace reference
