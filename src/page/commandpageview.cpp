#include "commandpageview.h"

#include "layoutfont.h"
#include "pagemarks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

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

// Lays the colourings over the runs as formats of the blocks' layouts, with
// positions relative to each block and only the colour set, so that the
// character format below keeps size, weight and underline. A block's line
// end counts as its last character. The layouts keep these formats when the
// view lays the block out again (on resizing, say); setting them inside the
// edit block adds them to the one change the view sees when it ends.
void colourBlocks(QTextDocument* document, const QVector<PageSpan>& spans) {
    // One shared format per colour: the layouts store it by index in the
    // document's format collection, found faster for a format already there.
    QVector<QPair<QRgb, QTextCharFormat>> colourFormats;
    auto formatFor = [&](QRgb colour) -> const QTextCharFormat& {
        for (const auto& entry : colourFormats) {
            if (entry.first == colour)
                return entry.second;
        }
        QTextCharFormat format;
        format.setForeground(QColor(colour));
        colourFormats.push_back({colour, format});
        return colourFormats.last().second;
    };

    QTextBlock block = document->begin();
    int blockStart = 0;
    QList<QTextLayout::FormatRange> ranges;
    QVector<QRgb> rangeColours;
    auto flush = [&] {
        if (!ranges.isEmpty()) {
            block.layout()->setFormats(ranges);
            ranges.clear();
            rangeColours.clear();
        }
    };
    for (const PageSpan& span : spans) {
        if (span.colour == span.runColour)
            continue;
        int from = span.start;
        const int to = span.start + span.length;
        while (from < to && block.isValid()) {
            if (from >= blockStart + block.length()) {
                flush();
                blockStart += block.length();
                block = block.next();
                continue;
            }
            const int end = std::min(to, blockStart + block.length());
            const int start = from - blockStart;
            if (!ranges.isEmpty() && rangeColours.last() == span.colour &&
                ranges.last().start + ranges.last().length == start) {
                ranges.last().length += end - from;
            } else {
                ranges.push_back({start, end - from, formatFor(span.colour)});
                rangeColours.push_back(span.colour);
            }
            from = end;
        }
    }
    flush();
}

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
    colourBlocks(document, spans);
    // The insertions carried the view's caret along to the end of the page.
    // Put it back to the start while the page is still unlaid: moved later,
    // the view would first lay out the whole page to find where the caret was.
    view->setTextCursor(QTextCursor(document));
    cursor.endEditBlock();
    view->setCurrentCharFormat(base);
}

void clearCommandPage(QTextEdit* view) {
    PageMarks::of(view)->pageReplaced();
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
