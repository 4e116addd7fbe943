#pragma once

#include "commandpage.h"

#include <QTextCharFormat>

class QTextEdit;

namespace reference {

// Replaces the view's content by the composed page, in one edit block that
// adds nothing to the undo history. The few style runs become character
// formats of the document; the keyword and comment colourings, which can
// number tens of thousands on a long page, are laid over them as colour-only
// formats of each block's layout, the way a syntax highlighter colours text:
// the first screens' as the page is filled in, the others' when the view is
// about to paint near them.
// Every character gets its look afresh (the runs', the colourings', or the
// base style: the view's default font at its size, not bold, italic or
// underlined, black): the page shown before leaves neither character nor
// layout formats behind. Each line end of the page takes exactly one
// position in the view, so the page's offsets are the view's positions.
void showCommandPage(QTextEdit* view, const CommandPage& page);

// Empties the view, leaving the base style.
void clearCommandPage(QTextEdit* view);

// The zoom of the view's pages: every text size on a page, the base style's
// included, is the composed size times this factor, so the page's styles
// keep their relative sizes. Setting it resizes the page on show in place
// (text, colourings, caret and selection stay); pages shown later come at
// it too. The factor is 1 until set.
void setPageZoom(QTextEdit* view, qreal factor);
qreal pageZoom(const QTextEdit* view);

} // namespace reference
