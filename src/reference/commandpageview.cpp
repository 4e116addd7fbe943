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

void resetView(QTextEdit* view) {
    QTextDocument* document = view->document();
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(baseFormat(document));
    cursor.setCharFormat(baseFormat(document));
    view->setCurrentCharFormat(baseFormat(document));
}

} // namespace

void showCommandPage(QTextEdit* view, const CommandPage& page) {
    resetView(view);
    QTextDocument* document = view->document();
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

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const PageSpan& span : spans)
        cursor.insertText(QString::fromRawData(text.constData() + span.start, span.length),
                          formatFor(span));
    cursor.endEditBlock();
}

void clearCommandPage(QTextEdit* view) {
    resetView(view);
}

} // namespace reference
