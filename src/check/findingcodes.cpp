/*
 * Looks up the explanation page of a finding code and builds the texts shown around it. The codes
 * come from the rule table, while the pages are parsed from one text resource per language and
 * kept for the life of the process. A look-up first checks the code against the rules, then takes
 * the page from the language's table. Two further functions work on text alone: one makes the
 * comment that disables a code at a line, the other writes out a shortened example.
 */
#include "findingcodes.h"

#include "programlexer.h"
#include "programrules.h"

#include <QFile>
#include <QHash>

namespace reference {

namespace {

using Pages = QHash<QString, FindingCodePage>;

// A resource that cannot be opened gives an empty table, so each look-up in it finds no page. When
// a code has two pages, the later one replaces the earlier.
Pages readPages(const QString& resource) {
    Pages pages;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    for (const FindingCodePage& page : parseFindingCodePages(QString::fromUtf8(file.readAll())))
        pages.insert(page.code, page);
    return pages;
}

const Pages& pagesIn(QStringView language) {
    // Both tables are read on the first call, whichever language it asks for. Any language other
    // than "en" gets the Japanese pages.
    static const Pages japanese = readPages(QStringLiteral(":/tamsa/finding-codes-ja.txt"));
    static const Pages english = readPages(QStringLiteral(":/tamsa/finding-codes-en.txt"));
    return language == u"en" ? english : japanese;
}

// The block a line starts ("text:"), or none.
QString* blockOf(FindingCodePage& page, QStringView line) {
    if (line == u"text:")
        return &page.text;
    if (line == u"wrong:")
        return &page.wrong;
    if (line == u"right:")
        return &page.right;
    return nullptr;
}

void trimBlock(QString& block) {
    while (block.endsWith(u'\n'))
        block.chop(1);
}

} // namespace

QStringList findingCodes() {
    QStringList codes;
    for (const rules::Rule& rule : rules::allRules())
        codes << QLatin1String(rule.code);
    return codes;
}

bool isFindingCode(QStringView word) {
    // The cheap test on length and prefix comes first, so most words are turned down without a
    // copy or a walk through the rules.
    if (word.size() != 5 || !word.startsWith(QLatin1String("RB"), Qt::CaseInsensitive))
        return false;
    const QString upper = word.toString().toUpper();
    for (const rules::Rule& rule : rules::allRules()) {
        if (upper == QLatin1String(rule.code))
            return true;
    }
    return false;
}

std::optional<FindingCodePage> findingCodePage(QStringView code, QStringView language) {
    if (!isFindingCode(code))
        return std::nullopt;
    const Pages& pages = pagesIn(language);
    const auto it = pages.constFind(code.toString().toUpper());
    // A code can be in the rules and still have no page in this language.
    if (it == pages.constEnd())
        return std::nullopt;
    return *it;
}

QVector<FindingCodePage> parseFindingCodePages(QStringView text) {
    QVector<FindingCodePage> pages;
    QString* block = nullptr;
    lexer::ProgramLines lines(text);
    while (!lines.atEnd()) {
        const QStringView line = lines.next();
        // A bracketed word that is no known code starts no page: inside a block it stays as text.
        if (line.size() > 2 && line.startsWith(u'[') && line.endsWith(u']') &&
            isFindingCode(line.sliced(1, line.size() - 2))) {
            // The block points into the last page, and adding a page may move them all, so it is
            // trimmed before and cleared after.
            if (!pages.isEmpty() && block)
                trimBlock(*block);
            pages.push_back({});
            pages.back().code = line.sliced(1, line.size() - 2).toString().toUpper();
            block = nullptr;
            continue;
        }
        if (pages.isEmpty())
            continue;
        FindingCodePage& page = pages.back();
        if (QString* next = blockOf(page, line)) {
            if (block)
                trimBlock(*block);
            block = next;
            continue;
        }
        // Tested before the comment, title and entries lines: once a block is open, such lines and
        // blank ones belong to it, so title and entries must stand above the page's first block.
        if (block) {
            *block += line.toString() + u'\n';
            continue;
        }
        if (line.startsWith(u'#') || line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1String("title:"))) {
            page.title = line.mid(6).trimmed().toString();
        } else if (line.startsWith(QLatin1String("entries:"))) {
            for (const QStringView name : line.mid(8).split(u'|')) {
                if (!name.trimmed().isEmpty())
                    page.entries << name.trimmed().toString();
            }
        }
    }
    if (block)
        trimBlock(*block);
    return pages;
}

DisableComment disableComment(QStringView program, int line, QStringView code) {
    DisableComment comment;
    comment.beforeLine = line;
    comment.wholeFile = true;
    lexer::ProgramLines lines(program);
    lexer::LineReader reader;
    QStringView indent;
    for (int number = 1; !lines.atEnd() && number <= line; ++number) {
        const QStringView text = lines.next();
        if (number == line) {
            qsizetype spaces = 0;
            while (spaces < text.size() && (text[spaces] == u' ' || text[spaces] == u'\t'))
                ++spaces;
            // The comment takes the indent of the line it goes above.
            indent = text.first(spaces);
        } else if (comment.wholeFile && !reader.read(text).empty()) {
            comment.wholeFile = false;
        }
    }
    comment.text = indent.toString() + QStringLiteral("' tamsa: disable=") + code.toString();
    return comment;
}

QString findingCodeExample(QStringView example) {
    QStringList lines;
    for (const QStringView line : example.split(u'\n')) {
        if (!line.endsWith(QLatin1String(", ..."))) {
            lines << line.toString();
            continue;
        }
        // Drops the five characters of ", ...". From "f a, b, ..." remains "f a, b", whose last
        // item " b" is repeated with its space: "f a, b, b, b" and on. Without a comma the whole
        // start is the item.
        const QStringView start = line.chopped(5);
        const qsizetype comma = start.lastIndexOf(u',');
        const QString item = start.mid(comma + 1).toString();
        QString written = start.toString();
        // Every repetition adds a comma and the item: two tokens at least.
        written.reserve(start.size() + (kMaxLineTokens / 2 + 1) * (item.size() + 1));
        // With a limit of 10 this would add 6 items, 12 tokens or more, so the line always passes
        // the limit.
        for (qsizetype i = 0; i <= kMaxLineTokens / 2; ++i)
            written += u',' + item;
        lines << written;
    }
    return lines.join(u'\n');
}

} // namespace reference
