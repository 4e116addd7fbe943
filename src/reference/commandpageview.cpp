#include "commandpageview.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace reference {

namespace {

QTextCharFormat baseFormat(const QTextDocument* document) {
    QTextCharFormat format;
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    const qreal size = document->defaultFont().pointSizeF();
    if (size > 0)
        format.setFontPointSize(size);
    format.setForeground(QColor(QRgb(kPageBlack)));
    return format;
}

QTextCharFormat spanFormat(const PageSpan& span, const QTextCharFormat& base) {
    QTextCharFormat format = base;
    if (span.styled) {
        format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(span.italic);
        format.setFontUnderline(span.underline);
        format.setFontPointSize(span.size);
    }
    format.setForeground(QColor(span.colour));
    return format;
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
// inserted. Run inside the edit block that fills the page again, the whole
// replacement reaches the view as one new document, which it lays out
// lazily, page by page as it is shown, rather than all at once.
void resetDocument(QTextDocument* document, QTextCursor& cursor) {
    document->clear();
    const QTextCharFormat base = baseFormat(document);
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(base);
    cursor.setCharFormat(base);
}

} // namespace

void showCommandPage(QTextEdit* view, const CommandPage& page) {
    QTextDocument* document = view->document();
    document->setUndoRedoEnabled(false);
    const QTextCharFormat base = baseFormat(document);
    const QString text = viewText(page.text);
    const QVector<PageSpan> spans = pageSpans(page);

    // Formats are built once per distinct look; a long page with thousands
    // of keyword hits uses only a handful.
    struct Look {
        PageSpan span;
        QTextCharFormat format;
    };
    QVector<Look> looks;
    auto formatFor = [&](const PageSpan& span) -> const QTextCharFormat& {
        for (const Look& look : looks) {
            const PageSpan& s = look.span;
            if (s.styled == span.styled && s.bold == span.bold && s.italic == span.italic &&
                s.underline == span.underline && s.size == span.size && s.colour == span.colour)
                return look.format;
        }
        looks.push_back({span, spanFormat(span, base)});
        return looks.last().format;
    };

    // The whole text goes in at once in the base style; then only the spans
    // that look different get their format. That is cheaper than inserting
    // span by span: most of a long page is base text between keywords.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    resetDocument(document, cursor);
    cursor.insertText(text, base);
    for (const PageSpan& span : spans) {
        if (!span.styled && span.colour == kPageBlack)
            continue;
        cursor.setPosition(span.start);
        cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(formatFor(span));
    }
    // The insertions carried the view's caret along to the end of the page.
    // Put it back to the start while the page is still unlaid: moved later,
    // the view would first lay out the whole page to find where the caret was.
    view->setTextCursor(QTextCursor(document));
    cursor.endEditBlock();
    view->setCurrentCharFormat(base);
}

void clearCommandPage(QTextEdit* view) {
    QTextDocument* document = view->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    resetDocument(document, cursor);
    cursor.endEditBlock();
    view->setCurrentCharFormat(baseFormat(document));
}

} // namespace reference
