/*
 * Shows a program read-only with line numbers and colours its lines just before they are painted.
 * paintEvent() calls colourVisibleLines(), which walks the blocks in view and has
 * ProgramHighlighter format those whose flag in m_coloured is still false. showText() and
 * setWords() reset the flags, so new text or new words take effect as lines are next painted. The
 * margin is a child widget that hands its paint event back to the view, because the functions that
 * place text blocks are protected there.
 */
#include "programtextview.h"

#include "commandpage.h"
#include "layoutfont.h"
#include "programlexer.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace reference {

namespace {

// Strings and numbers: set apart from names, quieter than keywords.
constexpr PageColour kQuietColour = 0xFF6A6A6A;

} // namespace

// The page's colours over the program's tokens: the same tokens the checker
// reads, so what is blue is what resolves to an entry. Set on a line's layout
// as a syntax highlighter would, but only for the lines asked for: a
// highlighter is handed every line of a new text at once.
class ProgramHighlighter {
public:
    // Keeps only a reference: the words must outlive this object, or setWords() must replace it
    // before they go.
    explicit ProgramHighlighter(const WordResolution& words) : m_words(words) {
        m_keyword.setForeground(QColor::fromRgba(kPageBlue));
        m_comment.setForeground(QColor::fromRgba(kPageRed));
        m_quiet.setForeground(QColor::fromRgba(kQuietColour));
    }

    void colour(QTextDocument* document, const QTextBlock& block) const {
        const QString text = block.text();
        QList<QTextLayout::FormatRange> ranges;
        for (const ProgramToken& token : programLineTokens(text)) {
            const QTextCharFormat* format = nullptr;
            switch (token.kind) {
            case ProgramToken::Word:
                if (m_words.names(QStringView(text).mid(token.start, token.length)))
                    format = &m_keyword;
                break;
            case ProgramToken::Directive:
                format = &m_keyword;
                break;
            case ProgramToken::Comment:
                format = &m_comment;
                break;
            case ProgramToken::Number:
            case ProgramToken::String:
                format = &m_quiet;
                break;
            case ProgramToken::Symbol:
                break;
            }
            if (format)
                ranges.push_back({token.start, token.length, *format});
        }
        // A line without coloured tokens keeps its layout untouched, which also means that formats
        // set earlier are not removed here; setWords() clears them itself.
        if (ranges.isEmpty())
            return;
        // The formats live in the block's layout, not in the document, so the text and its undo
        // history stay as they are. Marking the block dirty gets it laid out and painted with
        // them.
        block.layout()->setFormats(ranges);
        document->markContentsDirty(block.position(), block.length());
    }

private:
    const WordResolution& m_words;
    QTextCharFormat m_keyword;
    QTextCharFormat m_comment;
    QTextCharFormat m_quiet;
};

namespace {

class LineNumberMargin : public QWidget {
public:
    explicit LineNumberMargin(ProgramTextView* view) : QWidget(view), m_view(view) {}
    QSize sizeHint() const override { return {m_view->lineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_view->paintLineNumbers(event); }

private:
    ProgramTextView* m_view;
};

} // namespace

// Defined here because the header only declares ProgramHighlighter, and the unique_ptr needs the
// complete type to delete it.
ProgramTextView::~ProgramTextView() = default;

ProgramTextView::ProgramTextView(const WordResolution& words, QWidget* parent)
    : QPlainTextEdit(parent), m_lineNumbers(new LineNumberMargin(this)),
      m_highlighter(std::make_unique<ProgramHighlighter>(words)) {
    setReadOnly(true);
    // Long motion lines are read across, not folded.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    code.setFamilies(platform::codeFontFamilies());
    setFont(code);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMargin(); });
    // A scroll arrives as a distance `dy`, other updates as a rectangle. The margin follows both,
    // so the numbers stay beside their lines.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy)
            m_lineNumbers->scroll(0, dy);
        else
            m_lineNumbers->update(0, rect.y(), m_lineNumbers->width(), rect.height());
    });
    updateMargin();
}

void ProgramTextView::showText(const QString& text) {
    // While there are no flags, colourVisibleLines() colours nothing, so a paint during the change
    // cannot take a new line for one already done.
    m_coloured.clear();
    setPlainText(text);
    m_coloured.fill(false, blockCount());
}

void ProgramTextView::colourVisibleLines() {
    const int bottom = viewport()->height();
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= bottom) {
        const int number = block.blockNumber();
        if (number < m_coloured.size() && !m_coloured.at(number)) {
            // Set before colouring: colour() marks the block dirty, and a paint that follows from
            // it must not colour the line again.
            m_coloured[number] = true;
            m_highlighter->colour(document(), block);
        }
        top += blockBoundingRect(block).height();
        block = block.next();
    }
}

void ProgramTextView::setWords(const WordResolution& words) {
    m_highlighter = std::make_unique<ProgramHighlighter>(words);
    // Only lines coloured before carry formats. They are cleared because a line that has no
    // coloured token under the new words would otherwise keep its old colours.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        const int number = block.blockNumber();
        if (number < m_coloured.size() && m_coloured.at(number))
            block.layout()->clearFormats();
    }
    m_coloured.fill(false);
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

void ProgramTextView::paintEvent(QPaintEvent* event) {
    // Comes first, so the lines are drawn in colour in this same paint.
    colourVisibleLines();
    QPlainTextEdit::paintEvent(event);
}

int ProgramTextView::lineNumberWidth() const {
    // At least three digits, so the margin keeps its width up to 999 lines and grows at 1000. The
    // 12 pixels are space around the number.
    const int digits = qMax(3, int(QString::number(qMax(1, blockCount())).size()));
    return fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits + 12;
}

void ProgramTextView::updateMargin() {
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

void ProgramTextView::resizeEvent(QResizeEvent* event) {
    // The margin belongs to no layout, so it is placed by hand over the strip that
    // setViewportMargins() keeps free.
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_lineNumbers->setGeometry(area.left(), area.top(), lineNumberWidth(), area.height());
}

void ProgramTextView::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(m_lineNumbers);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int width = m_lineNumbers->width() - 6;
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // Lines above the exposed rectangle are still walked, since their heights add up to the
        // next top, but they are not drawn.
        if (block.isVisible() && top + height >= event->rect().top()) {
            painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

} // namespace reference
