#include "commandpage.h"

#include <QCoreApplication>
#include <algorithm>

namespace reference {

namespace {

constexpr QChar kLineEnd = QLatin1Char('\r');

class PageWriter {
public:
    explicit PageWriter(CommandPage& page) : m_page(page) {}

    int length() const { return int(m_page.text.size()); }

    void append(const QString& text) { m_page.text += text; }
    void appendLineEnd() { m_page.text += kLineEnd; }

    void addRun(int start, int length, bool bold, bool underline, int size,
                PageColour colour = kPageBlack) {
        m_page.runs.push_back({start, length, bold, false, underline, size, colour});
    }

    // A header row: the text in its style, then a line end in the base style.
    void headerLine(const QString& text, bool bold, int size, PageColour colour = kPageBlack) {
        const int start = length();
        append(text);
        appendLineEnd();
        addRun(start, int(text.size()), bold, false, size, colour);
    }

    // A section: the heading word bold and underlined at 11 pt with a colon
    // after it in the base style, the body text in its size, and an empty
    // line after the section.
    void section(const QString& heading, const QString& body, int bodySize) {
        const int headingStart = length();
        append(heading);
        m_page.text += QLatin1Char(':');
        appendLineEnd();
        addRun(headingStart, int(heading.size()), true, true, 11);
        const int bodyStart = length();
        append(body);
        appendLineEnd();
        appendLineEnd();
        addRun(bodyStart, int(body.size()), false, false, bodySize);
    }

private:
    CommandPage& m_page;
};

// 0 for a character that is no part of a word; otherwise the script family
// whose words it continues: Latin and the other alphabets, or Japanese and
// the other scripts of East Asia. The page's links split words the same way.
int wordClass(QChar c) {
    if (!c.isLetterOrNumber() && c != u'_')
        return 0;
    return c.unicode() < 0x2E80 ? 1 : 2;
}

bool inRange(const TextRange& range, qsizetype position) {
    return position >= range.start && position < range.start + range.length;
}

void colourKeywords(CommandPage& page, const Command& fields) {
    // The search starts just before the end of the header texts (counted
    // without their line ends), so the name line itself is left alone.
    const qsizetype headerLength =
        fields.classify.size() + fields.name.size() + fields.abstract.size();
    const QString& text = page.text;
    for (const QString& keyword : commandKeywords(fields.name)) {
        const qsizetype length = keyword.size();
        const QString capitals = keyword.toUpper();
        const int firstClass = wordClass(keyword.front());
        const int lastClass = wordClass(keyword.back());
        qsizetype from = headerLength + length - 1;
        while (from <= text.size()) {
            const qsizetype found = text.indexOf(keyword, from, Qt::CaseInsensitive);
            if (found < 0)
                break;
            from = found + 1;
            // A whole word only: "AS" is no keyword in "RoboBASIC" or
            // "commas", nor "SERVO" in "FASTSERVO".
            if (firstClass != 0 && found > 0 && wordClass(text[found - 1]) == firstClass)
                continue;
            const qsizetype end = found + length;
            if (lastClass != 0 && end < text.size() && wordClass(text[end]) == lastClass)
                continue;
            // Code ignores letter case, as RoboBASIC does; prose names a
            // keyword as the reference writes keywords, in capitals, so an
            // English "motor number" or "wait" stays plain.
            const bool code =
                inRange(page.structureText, found) || inRange(page.exampleText, found);
            if (!code && QStringView(text).sliced(found, length) != capitals)
                continue;
            page.keywords.push_back({int(found), int(length)});
            from = end;
        }
    }
}

void colourComments(CommandPage& page) {
    const QString& text = page.text;
    const qsizetype example = text.indexOf(QCoreApplication::translate("CommandPage", "例:"));
    if (example < 0)
        return;
    qsizetype from = example + 2;
    for (;;) {
        const qsizetype apostrophe = text.indexOf(QLatin1Char('\''), from);
        if (apostrophe < 0)
            return;
        const qsizetype lineEnd = text.indexOf(kLineEnd, apostrophe + 1);
        if (lineEnd < 0)
            return;
        page.comments.push_back({int(apostrophe), int(lineEnd - apostrophe + 1)});
        from = lineEnd + 1;
    }
}

} // namespace

QStringList commandKeywords(const QString& name) {
    QString separated = name;
    separated.remove(QStringLiteral("()"));
    separated.replace(QStringLiteral("..."), QStringLiteral("&"));
    separated.replace(QLatin1Char('/'), QLatin1Char('&'));
    QStringList keywords;
    for (const QString& field : separated.split(QLatin1Char('&'))) {
        const QString keyword = field.trimmed();
        if (!keyword.isEmpty())
            keywords << keyword;
    }
    return keywords;
}

CommandPage composeCommandPage(const Command& fields) {
    CommandPage page;
    page.text.reserve(fields.classify.size() + fields.name.size() + fields.abstract.size() +
                      fields.structure.size() + fields.explanation.size() + fields.exsample.size() +
                      40);
    PageWriter writer(page);
    if (!fields.classify.isEmpty())
        writer.headerLine(fields.classify, true, 10);
    if (!fields.name.isEmpty())
        writer.headerLine(fields.name, true, 18);
    if (!fields.abstract.isEmpty())
        writer.headerLine(fields.abstract, true, 12);
    if (fields.mrc3000 != fields.mrc2000) {
        writer.headerLine(fields.mrc3000
                              ? QCoreApplication::translate("CommandPage", "MR-C3000 系のみ")
                              : QCoreApplication::translate("CommandPage", "MR-C2000 系のみ"),
                          true, 10, kPageRed);
    }
    writer.appendLineEnd();
    if (!fields.structure.isEmpty()) {
        writer.section(QCoreApplication::translate("CommandPage", "構文"), fields.structure, 11);
        page.structureText = {page.runs.last().start, page.runs.last().length};
    }
    if (!fields.explanation.isEmpty()) {
        writer.section(QCoreApplication::translate("CommandPage", "説明"), fields.explanation, 10);
        page.explanationText = {page.runs.last().start, page.runs.last().length};
    }
    if (!fields.exsample.isEmpty()) {
        writer.section(QCoreApplication::translate("CommandPage", "例"), fields.exsample, 10);
        page.exampleText = {page.runs.last().start, page.runs.last().length};
    }

    colourKeywords(page, fields);
    colourComments(page);
    return page;
}

QVector<PageSpan> pageSpans(const CommandPage& page) {
    const int length = int(page.text.size());
    QVector<PageSpan> spans;
    if (length == 0)
        return spans;

    // Which run (the last one to cover it) styles each character, and which
    // colouring lies over it: 0 none, 1 keyword, 2 comment.
    QVector<int> runOf(length, -1);
    QVector<quint8> colouring(length, 0);
    auto clip = [length](int start, int count, int& from, int& to) {
        from = std::clamp(start, 0, length);
        to = std::clamp(start + std::max(count, 0), from, length);
    };
    for (int i = 0; i < page.runs.size(); ++i) {
        int from, to;
        clip(page.runs[i].start, page.runs[i].length, from, to);
        std::fill(runOf.begin() + from, runOf.begin() + to, i);
    }
    for (const TextRange& range : page.keywords) {
        int from, to;
        clip(range.start, range.length, from, to);
        std::fill(colouring.begin() + from, colouring.begin() + to, quint8(1));
    }
    for (const TextRange& range : page.comments) {
        int from, to;
        clip(range.start, range.length, from, to);
        std::fill(colouring.begin() + from, colouring.begin() + to, quint8(2));
    }

    auto spanAt = [&](int position) {
        PageSpan span;
        span.start = position;
        if (const int run = runOf[position]; run >= 0) {
            const StyleRun& style = page.runs[run];
            span.styled = true;
            span.bold = style.bold;
            span.italic = style.italic;
            span.underline = style.underline;
            span.size = style.size;
            span.runColour = style.colour;
            span.colour = style.colour;
        }
        if (colouring[position] == 1)
            span.colour = kPageBlue;
        else if (colouring[position] == 2)
            span.colour = kPageRed;
        return span;
    };
    auto sameLook = [](const PageSpan& a, const PageSpan& b) {
        return a.styled == b.styled && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && a.size == b.size && a.runColour == b.runColour &&
               a.colour == b.colour;
    };

    int position = 0;
    while (position < length) {
        const int run = runOf[position];
        const quint8 colour = colouring[position];
        int end = position + 1;
        while (end < length && runOf[end] == run && colouring[end] == colour)
            ++end;
        PageSpan span = spanAt(position);
        span.length = end - position;
        if (!spans.isEmpty() && sameLook(spans.last(), span))
            spans.last().length += span.length;
        else
            spans.push_back(span);
        position = end;
    }
    return spans;
}

} // namespace reference
