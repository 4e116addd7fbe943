#include "onelinetextedit.h"

#include <QScrollBar>

namespace platform {

OneLineTextEdit::OneLineTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without the usual inner margin the line fits the field's height.
    document()->setDocumentMargin(1);
    // Text set by the program starts at its first line.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!hasFocus())
            showFirstLine();
    });
}

void OneLineTextEdit::showFirstLine() {
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    // An unwrapped line read to its end shows its start again too.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void OneLineTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Rewrapped lines move the view to keep the caret's line in sight;
    // while nobody types here, the start of the text is what it shows.
    if (!hasFocus())
        showFirstLine();
}

void OneLineTextEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    showFirstLine();
}

} // namespace platform
