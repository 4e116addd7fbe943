#include "commandpage.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

namespace reference {

namespace {

constexpr QChar kLineEnd = QLatin1Char('\r');

// Appends to a page it does not own; the page must outlive the writer. Text only grows at the end,
// which keeps the starts of earlier runs valid.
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
        // For heading 例 and body X at position 0 the text becomes "例:\rX\r\r", with runs at 0 and
        // 3, each of length 1. The body's run is added last, and composeCommandPage relies on
        // that.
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
    // Skips the two characters of the mark itself.
    qsizetype from = example + 2;
    for (;;) {
        const qsizetype apostrophe = text.indexOf(QLatin1Char('\''), from);
        if (apostrophe < 0)
            return;
        const qsizetype lineEnd = text.indexOf(kLineEnd, apostrophe + 1);
        if (lineEnd < 0)
            return;
        // The range takes in the line end: an apostrophe at 20 with its line end at 22 gives
        // length 3, and the search resumes at 23. Further apostrophes on that line belong to the
        // same comment.
        page.comments.push_back({int(apostrophe), int(lineEnd - apostrophe + 1)});
        from = lineEnd + 1;
    }
}

} // namespace

QStringList commandKeywords(const QString& name) {
    // Every separator is first turned into "&", so a single split is enough: "IF...THEN/ELSE"
    // becomes "IF&THEN&ELSE". Only an empty pair "()" is removed; brackets with something between
    // them stay in the keyword.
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
    // Equal flags, both set or both clear, give no controller line.
    if (fields.mrc3000 != fields.mrc2000) {
        writer.headerLine(fields.mrc3000
                              ? QCoreApplication::translate("CommandPage", "MR-C3000 系のみ")
                              : QCoreApplication::translate("CommandPage", "MR-C2000 系のみ"),
                          true, 10, kPageRed);
    }
    // Written even when there is no header, so a command without any text still gives a page of
    // one line end.
    writer.appendLineEnd();
    if (!fields.structure.isEmpty()) {
        writer.section(QCoreApplication::translate("CommandPage", "構文"), fields.structure, 11);
        // The last run is the body's, not the heading's; it must be read before another section
        // adds its own.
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

    // Both searches record positions in the finished text, so they come after the last section.
    colourKeywords(page, fields);
    colourComments(page);
    return page;
}

QVector<PageSpan> pageSpans(const CommandPage& page) {
    const int length = int(page.text.size());
    QVector<PageSpan> spans;
    if (length == 0)
        return spans;

    // Swept from boundary to boundary rather than character by character: a
    // long page is a hundred thousand characters and more, its runs and
    // colourings a few thousand. Between two neighbouring boundaries the
    // same runs and colourings cover every character. Each edge is packed
    // into one number, its position above, so that numbers order them:
    // below, what begins or ends there (0 a keyword, 1 a comment, 2 on the
    // runs by index) and whether it begins. The keywords and comments come
    // in page order, so that their edges need no sort, only a merge.
    constexpr quint64 kKeyword = 0;
    constexpr quint64 kComment = 1;
    constexpr quint64 kFirstRun = 2;
    auto edgesOf = [length](const auto& ranges, auto kindOf) {
        std::vector<quint64> edges;
        edges.reserve(2 * size_t(ranges.size()));
        for (qsizetype i = 0; i < ranges.size(); ++i) {
            const int from = std::clamp(ranges[i].start, 0, length);
            const int to =
                std::clamp(ranges[i].start + std::max(ranges[i].length, 0), from, length);
            if (from < to) {
                edges.push_back(quint64(from) << 32 | kindOf(i) << 1 | 1);
                edges.push_back(quint64(to) << 32 | kindOf(i) << 1);
            }
        }
        if (!std::is_sorted(edges.begin(), edges.end()))
            std::sort(edges.begin(), edges.end());
        return edges;
    };
    const std::vector<quint64> runEdges =
        edgesOf(page.runs, [](qsizetype i) { return kFirstRun + quint64(i); });
    const std::vector<quint64> keywordEdges =
        edgesOf(page.keywords, [](qsizetype) { return kKeyword; });
    const std::vector<quint64> commentEdges =
        edgesOf(page.comments, [](qsizetype) { return kComment; });
    std::vector<quint64> colouringEdges(keywordEdges.size() + commentEdges.size());
    std::merge(keywordEdges.begin(), keywordEdges.end(), commentEdges.begin(), commentEdges.end(),
               colouringEdges.begin());
    std::vector<quint64> edges(runEdges.size() + colouringEdges.size());
    std::merge(runEdges.begin(), runEdges.end(), colouringEdges.begin(), colouringEdges.end(),
               edges.begin());
    auto positionOf = [](quint64 edge) { return int(edge >> 32); };

    // How many times each run covers the stretch (ranges may overlap), and
    // how many keywords and comments do.
    std::vector<int> runCover(size_t(page.runs.size()), 0);
    int keywords = 0;
    int comments = 0;
    auto spanOver = [&](int from, int to) {
        PageSpan span;
        span.start = from;
        span.length = to - from;
        // The last run to cover it styles it.
        int run = int(runCover.size()) - 1;
        while (run >= 0 && runCover[run] == 0)
            --run;
        if (run >= 0) {
            const StyleRun& style = page.runs[run];
            span.styled = true;
            span.bold = style.bold;
            span.italic = style.italic;
            span.underline = style.underline;
            span.size = style.size;
            span.runColour = style.colour;
            span.colour = style.colour;
        }
        // Comments are coloured after the keywords, over them.
        if (comments > 0)
            span.colour = kPageRed;
        else if (keywords > 0)
            span.colour = kPageBlue;
        return span;
    };
    auto sameLook = [](const PageSpan& a, const PageSpan& b) {
        return a.styled == b.styled && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && a.size == b.size && a.runColour == b.runColour &&
               a.colour == b.colour;
    };

    spans.reserve(qsizetype(edges.size()) + 1);
    // The span being made, kept apart until the next one differs.
    PageSpan current;
    int position = 0;
    size_t next = 0;
    while (position < length) {
        while (next < edges.size() && positionOf(edges[next]) == position) {
            const quint64 edge = edges[next++];
            const int step = (edge & 1) ? 1 : -1;
            const quint64 kind = (edge & 0xFFFFFFFFu) >> 1;
            if (kind == kKeyword)
                keywords += step;
            else if (kind == kComment)
                comments += step;
            else
                runCover[int(kind - kFirstRun)] += step;
        }
        const int end = next < edges.size() ? positionOf(edges[next]) : length;
        const PageSpan span = spanOver(position, end);
        if (position > 0 && sameLook(current, span)) {
            current.length += span.length;
        } else {
            if (position > 0)
                spans.push_back(current);
            current = span;
        }
        position = end;
    }
    spans.push_back(current);
    return spans;
}

} // namespace reference
