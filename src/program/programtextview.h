#pragma once

#include "wordresolution.h"

#include <QPlainTextEdit>
#include <QVector>

#include <memory>

namespace reference {

class ProgramHighlighter;

// The program's text with its line numbers in a margin at the left, in the
// page's colours. Lines are coloured as they first come into view: a long
// program opens as fast as its first screen.
class ProgramTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    ProgramTextView(const WordResolution& words, QWidget* parent = nullptr);
    ~ProgramTextView() override;
    // Replaces the text.
    void showText(const QString& text);
    int lineNumberWidth() const;
    void paintLineNumbers(QPaintEvent* event);
    // Colours the lines in view that are not coloured yet.
    void colourVisibleLines();
    // Colours by these words from now on: every line is coloured afresh
    // as it comes into view.
    void setWords(const WordResolution& words);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateMargin();
    QWidget* m_lineNumbers;
    std::unique_ptr<ProgramHighlighter> m_highlighter;
    QVector<bool> m_coloured;
};

} // namespace reference
