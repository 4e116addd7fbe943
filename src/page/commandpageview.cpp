#include "commandpageview.h"

#include "layoutfont.h"
#include "pagemarks.h"

#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace reference {

namespace {

const char* const kZoomProperty = "commandPageZoom";
// Each format on the page keeps the size it was composed with beside the
// zoomed size it is shown at, so that zooming again starts from the
// composed size and rounding never adds up.
constexpr int kComposedSize = QTextFormat::UserProperty + 1;

void setSize(QTextCharFormat& format, qreal composed, qreal zoom) {
    format.setProperty(kComposedSize, composed);
    format.setFontPointSize(composed * zoom);
}

QTextCharFormat baseFormat(const QTextEdit* view) {
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    const qreal size = view->document()->defaultFont().pointSizeF();
    if (size > 0)
        setSize(format, size, pageZoom(view));
    format.setForeground(QColor(QRgb(kPageBlack)));
    return format;
}

// The character format of a span: its run's attributes and colour, without
// the colourings, which go into the layouts.
QTextCharFormat runFormat(const PageSpan& span, const QTextCharFormat& base, qreal zoom) {
    QTextCharFormat format = base;
    if (span.styled) {
        format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(span.italic);
        format.setFontUnderline(span.underline);
        setSize(format, span.size, zoom);
        format.setForeground(QColor(span.runColour));
    }
    return format;
}

bool sameRunLook(const PageSpan& a, const PageSpan& b) {
    return a.styled == b.styled && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.size == b.size && a.runColour == b.runColour;
}

// The view's text with every line end made a paragraph separator of its own.
// QTextCursor::insertText would take "\r\n" as one break; mapping each of
// the two characters keeps one position per character.
QString viewText(const QString& text) {
    QString mapped = text;
    for (QChar& c : mapped) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QChar::ParagraphSeparator;
    }
    return mapped;
}

// Empties the document and sets the base style where text will be typed or
// inserted. Clearing drops every block together with its layout, and so
// the colourings of the page shown before. Run inside the edit block that
// fills the page again, the whole replacement reaches the view as one new
// document, which it lays out lazily, page by page as it is shown, rather
// than all at once.
void resetDocument(QTextDocument* document, QTextCursor& cursor, const QTextCharFormat& base) {
    document->clear();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(base);
    cursor.setCharFormat(base);
}

// Inserts the text stretch by stretch, each in the character format of its
// run. Neighbouring spans that differ only by a colouring go in together:
// a long page takes a few dozen insertions, not one per keyword.
void insertRuns(QTextCursor& cursor, const QString& text, const QVector<PageSpan>& spans,
                const QTextCharFormat& base, qreal zoom) {
    qsizetype i = 0;
    while (i < spans.size()) {
        const PageSpan& first = spans[i];
        qsizetype next = i + 1;
        int end = first.start + first.length;
        while (next < spans.size() && sameRunLook(spans[next], first)) {
            end = spans[next].start + spans[next].length;
            ++next;
        }
        cursor.insertText(text.mid(first.start, end - first.start), runFormat(first, base, zoom));
        i = next;
    }
}

// The colourings of a page, laid over the runs as formats of the blocks'
// layouts, with positions relative to each block and only the colour set,
// so that the character format below keeps size, weight and underline. A
// block's line end counts as its last character. The layouts keep these
// formats when the view lays the block out again (on resizing, say).
//
// Laid block by block as the blocks come near the view, not all at once: a
// long page's colourings number thousands, each block with some needs a
// layout of its own and a look-up of its formats, and most of a long page
// is never shown.
class PageColouring {
public:
    explicit PageColouring(const QVector<PageSpan>& spans) {
        for (const PageSpan& span : spans) {
            if (span.colour != span.runColour)
                m_spans.push_back({span.start, span.start + span.length, span.colour});
        }
    }

    bool hasColourings() const { return !m_spans.isEmpty(); }

    // Colours the blocks in [from, to) that are not yet, and gives the
    // positions [first, last) of those that got colourings (first == last
    // when none did).
    std::pair<int, int> colour(QTextDocument* document, int from, int to) {
        std::pair<int, int> changed{0, 0};
        if (m_spans.isEmpty())
            return changed;
        if (m_coloured.empty())
            m_coloured.assign(size_t(document->blockCount()), false);
        QTextBlock block = document->findBlock(from);
        if (!block.isValid())
            return changed;
        size_t number = size_t(block.blockNumber());
        // The first colouring that ends past the block's start.
        auto span = std::partition_point(
            m_spans.cbegin(), m_spans.cend(),
            [start = block.position()](const Colouring& c) { return c.end <= start; });
        for (; block.isValid() && block.position() < to && number < m_coloured.size();
             block = block.next(), ++number) {
            const int start = block.position();
            const int end = start + block.length();
            while (span != m_spans.cend() && span->end <= start)
                ++span;
            if (m_coloured[number])
                continue;
            m_coloured[number] = true;
            QList<QTextLayout::FormatRange> ranges;
            QRgb lastColour = 0;
            for (auto c = span; c != m_spans.cend() && c->start < end; ++c) {
                const int rangeFrom = std::max(c->start, start) - start;
                const int rangeTo = std::min(c->end, end) - start;
                if (!ranges.isEmpty() && lastColour == c->colour &&
                    ranges.last().start + ranges.last().length == rangeFrom) {
                    ranges.last().length = rangeTo - ranges.last().start;
                } else {
                    ranges.push_back({rangeFrom, rangeTo - rangeFrom, formatFor(c->colour)});
                    lastColour = c->colour;
                }
            }
            if (ranges.isEmpty())
                continue;
            block.layout()->setFormats(ranges);
            if (changed.first == changed.second)
                changed.first = start;
            changed.second = end;
        }
        return changed;
    }

private:
    struct Colouring {
        int start;
        int end;
        QRgb colour;
    };

    // One shared format per colour: the layouts store it by index in the
    // document's format collection, found faster for a format already there.
    const QTextCharFormat& formatFor(QRgb colour) {
        for (const auto& entry : m_formats) {
            if (entry.first == colour)
                return entry.second;
        }
        QTextCharFormat format;
        format.setForeground(QColor(colour));
        m_formats.push_back({colour, format});
        return m_formats.last().second;
    }

    QVector<Colouring> m_spans;
    // Which blocks, by number, have been coloured.
    std::vector<bool> m_coloured;
    QVector<QPair<QRgb, QTextCharFormat>> m_formats;
};

// How much of a page is coloured as it is filled in, before the view lays
// out its first screens: more than those screens hold, so that the first
// paint finds them coloured.
constexpr int kColouredWithThePage = 4096;

// The rest of a page's colourings, laid over the blocks near the view before
// the view paints them. Dropped when the page is replaced or its text
// changes; a change of formats alone (a zoom) keeps the text, its offsets
// and so the colourings still to come.
class PendingColours : public QObject {
public:
    static PendingColours* of(QTextEdit* view) {
        if (auto* pending = view->findChild<PendingColours*>(QStringLiteral("PendingColours"),
                                                             Qt::FindDirectChildrenOnly))
            return pending;
        return new PendingColours(view);
    }

    void set(std::optional<PageColouring> colouring) {
        disconnect(m_textChanged);
        m_colouring = std::move(colouring);
        if (m_colouring && !m_colouring->hasColourings())
            m_colouring.reset();
        if (!m_colouring)
            return;
        m_document = m_view->document();
        m_textChanged = connect(m_document, &QTextDocument::contentsChange, this,
                                [this](int, int removed, int added) {
                                    if (removed != added)
                                        set(std::nullopt);
                                });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_colouring) {
            if (m_view->document() != m_document) {
                set(std::nullopt);
            } else if (const std::optional<std::pair<int, int>> near = positionsNearView(m_view)) {
                const auto [first, last] =
                    m_colouring->colour(m_document, near->first, near->second);
                // A block laid out before it was coloured is laid out again
                // with its colourings (new formats drop its shaped text);
                // told now, outside any edit, and for these blocks alone.
                if (last > first)
                    m_document->markContentsDirty(first, last - first);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit PendingColours(QTextEdit* view) : QObject(view), m_view(view) {
        setObjectName(QStringLiteral("PendingColours"));
        view->viewport()->installEventFilter(this);
    }

    QTextEdit* m_view;
    QTextDocument* m_document = nullptr;
    std::optional<PageColouring> m_colouring;
    QMetaObject::Connection m_textChanged;
};

// Syntax and examples are code: their columns line up only in a fixed-width
// font. Only the family changes; size, weight and colour stay the runs'.
void setCodeFont(QTextCursor& cursor, const QVector<TextRange>& ranges) {
    QTextCharFormat code;
    code.setFontFamilies(platform::codeFontFamilies());
    code.setFontFixedPitch(true);
    for (const TextRange& range : ranges) {
        if (range.length <= 0)
            continue;
        cursor.setPosition(range.start);
        cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(code);
    }
    cursor.clearSelection();
}

} // namespace

void showCommandPage(QTextEdit* view, const CommandPage& page) {
    // Marks on the page before would be carried along with every insertion.
    PageMarks::of(view)->pageReplaced();
    PendingColours::of(view)->set(std::nullopt);
    QTextDocument* document = view->document();
    document->setUndoRedoEnabled(false);
    const QTextCharFormat base = baseFormat(view);
    const QString text = viewText(page.text);
    const QVector<PageSpan> spans = pageSpans(page);

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    resetDocument(document, cursor, base);
    insertRuns(cursor, text, spans, base, pageZoom(view));
    setCodeFont(cursor, {page.structureText, page.exampleText});
    PageColouring colouring(spans);
    colouring.colour(document, 0, kColouredWithThePage);
    // The insertions carried the view's caret along to the end of the page.
    // Put it back to the start while the page is still unlaid: moved later,
    // the view would first lay out the whole page to find where the caret was.
    view->setTextCursor(QTextCursor(document));
    cursor.endEditBlock();
    PendingColours::of(view)->set(std::move(colouring));
    view->setCurrentCharFormat(base);
}

void clearCommandPage(QTextEdit* view) {
    PageMarks::of(view)->pageReplaced();
    PendingColours::of(view)->set(std::nullopt);
    QTextDocument* document = view->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    resetDocument(document, cursor, baseFormat(view));
    cursor.endEditBlock();
    view->setCurrentCharFormat(baseFormat(view));
}

qreal pageZoom(const QTextEdit* view) {
    bool set = false;
    const qreal factor = view->property(kZoomProperty).toReal(&set);
    return set && factor > 0 ? factor : 1.0;
}

void setPageZoom(QTextEdit* view, qreal factor) {
    view->setProperty(kZoomProperty, factor);
    QTextDocument* document = view->document();
    // Collected first: changing a format may join fragments and so move
    // the ones still to be visited.
    struct Resize {
        int start;
        int length;
        qreal composed;
    };
    QVector<Resize> fragments;
    QVector<Resize> blocks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat blockFormat = block.charFormat();
        if (blockFormat.hasProperty(kComposedSize))
            blocks.push_back({block.position(), 0, blockFormat.doubleProperty(kComposedSize)});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.hasProperty(kComposedSize))
                fragments.push_back(
                    {fragment.position(), fragment.length(), format.doubleProperty(kComposedSize)});
        }
    }
    // Only the size changes: the characters keep their other attributes
    // and the blocks' layouts keep the colourings.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const Resize& fragment : fragments) {
        cursor.setPosition(fragment.start);
        cursor.setPosition(fragment.start + fragment.length, QTextCursor::KeepAnchor);
        QTextCharFormat size;
        size.setFontPointSize(fragment.composed * factor);
        cursor.mergeCharFormat(size);
    }
    for (const Resize& block : blocks) {
        cursor.setPosition(block.start);
        QTextCharFormat format = cursor.blockCharFormat();
        format.setFontPointSize(block.composed * factor);
        cursor.setBlockCharFormat(format);
    }
    cursor.endEditBlock();
    // With a selection the view would give the whole selection this one
    // format; the selected characters have just been resized anyway.
    QTextCharFormat typing = view->currentCharFormat();
    if (!view->textCursor().hasSelection() && typing.hasProperty(kComposedSize)) {
        typing.setFontPointSize(typing.doubleProperty(kComposedSize) * factor);
        view->setCurrentCharFormat(typing);
    }
}

} // namespace reference
