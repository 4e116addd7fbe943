#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line field only one line high, without a scroll bar. Its text may
// run to several lines, of which it can show one: it shows the first, the
// start of the text, whenever it is not being typed into, also after it has
// been resized and its lines wrap anew.
class OneLineTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OneLineTextEdit(QWidget* parent = nullptr);

    // Scrolls back to the first line.
    void showFirstLine();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace platform
