#include "pagelinks.h"

#include "wordresolution.h"

#include <algorithm>
#include <limits>

namespace reference {

namespace {

// The related-entries lines: the Japanese reference's and the English
// one's, each with the text between its entries. Either reference may be
// shown whatever language the program speaks.
const struct {
    QStringView prefix;
    QStringView separator;
} kRelatedLines[] = {
    {u"関連項目: ", u"、"},
    {u"See also: ", u", "},
};

// 0 for a character that is no part of a word; otherwise the script family
// whose words it continues: Latin and the other alphabets, or Japanese and
// the other scripts of East Asia (full-width letters included).
int wordClass(QChar c) {
    if (!c.isLetterOrNumber() && c != u'_')
        return 0;
    return c.unicode() < 0x2E80 ? 1 : 2;
}

// The first run of word characters of one class at the start of `text`.
QStringView firstWord(QStringView text) {
    if (text.isEmpty())
        return {};
    const int cls = wordClass(text[0]);
    if (cls == 0)
        return {};
    qsizetype end = 1;
    while (end < text.size() && wordClass(text[end]) == cls)
        ++end;
    return text.first(end);
}

} // namespace

CommandLinkIndex::CommandLinkIndex(const QVector<LinkTarget>& targets) {
    // A keyword leads where the word resolution puts it first: to the
    // command whose whole name it is, else to the first made of it. Only
    // those two firsts are kept, not every command a keyword is part of
    // (thousands share MOVE), so the index grows with the names alone.
    struct Leads {
        qint64 firstHolder = 0;
        qint64 wholeName = 0;
        bool named = false;
    };
    QHash<QString, Leads> leads;
    QStringList keywordOrder;
    leads.reserve(targets.size());
    m_byName.reserve(targets.size());
    for (const LinkTarget& target : targets) {
        if (!m_byName.contains(target.name))
            m_byName.insert(target.name, target.commandId);
        const QString nameKey = resolutionKey(target.name);
        const auto keep = [&](QString key) {
            if (key.isEmpty() || leads.contains(key))
                return;
            leads.insert(key, {target.commandId, 0, false});
            keywordOrder << std::move(key);
        };
        // Most names are one keyword: nothing to split them at.
        const bool separated = std::any_of(target.name.cbegin(), target.name.cend(), [](QChar c) {
            return c == u'(' || c == u'.' || c == u'/' || c == u'&';
        });
        if (!separated) {
            keep(nameKey);
        } else {
            for (const QString& keyword : commandKeywords(target.name))
                keep(resolutionKey(keyword));
        }
        if (!nameKey.isEmpty()) {
            // Only the names that are keywords matter here. A name that is
            // anyone's keyword is its own command's keyword too (a keyword
            // holds none of the separators), so it is among the leads by
            // now, and the first command of that name in order is met first.
            const auto it = leads.find(nameKey);
            if (it != leads.end() && !it->named) {
                it->wholeName = target.commandId;
                it->named = true;
            }
        }
    }
    // The keywords grouped by their first word, in the order met: counted,
    // given their places, then put there.
    const auto firstWordKey = [](const QString& upper) {
        const QStringView first = firstWord(upper);
        return first.size() == upper.size() ? upper : first.toString();
    };
    for (const QString& upper : std::as_const(keywordOrder)) {
        if (!firstWord(upper).isEmpty())
            ++m_byFirstWord[firstWordKey(upper)].count;
    }
    qsizetype next = 0;
    for (Range& range : m_byFirstWord) {
        range.begin = next;
        next += range.count;
        range.count = 0;
    }
    m_keywords.resize(next);
    for (const QString& upper : std::as_const(keywordOrder)) {
        if (firstWord(upper).isEmpty())
            continue;
        const Leads& lead = leads[upper];
        Range& range = m_byFirstWord[firstWordKey(upper)];
        m_keywords[range.begin + range.count++] = {upper,
                                                   lead.named ? lead.wholeName : lead.firstHolder};
    }
    for (const Range& range : std::as_const(m_byFirstWord)) {
        const auto begin = m_keywords.begin() + range.begin;
        std::stable_sort(begin, begin + range.count, [](const Keyword& a, const Keyword& b) {
            return a.upper.size() > b.upper.size();
        });
    }
}

std::optional<qint64> CommandLinkIndex::commandNamed(QStringView name) const {
    const auto it = m_byName.constFind(name.toString());
    if (it == m_byName.constEnd())
        return std::nullopt;
    return *it;
}

std::span<const CommandLinkIndex::Keyword>
CommandLinkIndex::keywordsStartingWith(const QString& word) const {
    const auto it = m_byFirstWord.constFind(word);
    if (it == m_byFirstWord.constEnd())
        return {};
    return {m_keywords.constData() + it->begin, std::size_t(it->count)};
}

namespace {

// The word in upper case into `upper`, without a new string, when it is all
// ASCII (most words of a page); false otherwise.
bool asciiUpper(QStringView word, QString& upper) {
    for (const QChar c : word) {
        if (c.unicode() >= 0x80)
            return false;
    }
    upper.resize(word.size());
    QChar* out = upper.data();
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        *out++ = QChar(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
    }
    return true;
}

// `anyCase`: in code, where RoboBASIC ignores letter case. In prose a
// keyword counts only as the reference writes keywords, in capitals: an
// English explanation is full of "for", "to", "and" and "wait".
void keywordLinks(const QString& text, int from, int to, const CommandLinkIndex& index,
                  std::optional<qint64> shown, bool anyCase, QVector<PageLink>& links) {
    // Each word is looked up in upper case; a long page has tens of
    // thousands, so the ASCII ones share one buffer.
    QString upperWord;
    upperWord.reserve(64);
    QString otherWord;
    int i = from;
    while (i < to) {
        const int cls = wordClass(text[i]);
        if (cls == 0 || (i > 0 && wordClass(text[i - 1]) == cls)) {
            ++i;
            continue;
        }
        const QStringView word = firstWord(QStringView(text).sliced(i, to - i));
        bool linked = false;
        const QString* upper = &upperWord;
        if (!asciiUpper(word, upperWord)) {
            otherWord = word.toString().toUpper();
            upper = &otherWord;
        }
        {
            for (const CommandLinkIndex::Keyword& keyword : index.keywordsStartingWith(*upper)) {
                const int length = int(keyword.upper.size());
                if (i + length > to)
                    continue;
                const QStringView found = QStringView(text).sliced(i, length);
                if (found.compare(keyword.upper,
                                  anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0)
                    continue;
                const int end = i + length;
                const int lastClass = wordClass(text[end - 1]);
                if (end < int(text.size()) && lastClass != 0 && wordClass(text[end]) == lastClass)
                    continue;
                if (keyword.commandId != shown)
                    links.push_back({i, length, keyword.commandId});
                i = end;
                linked = true;
                break;
            }
        }
        if (!linked)
            i += int(word.size());
    }
}

// The links of one line of a stretch that ends at `end`; returns where the
// next line begins. A related-entries line links its entries by whole name
// first.
int lineLinks(const QString& text, int line, int end, const CommandLinkIndex& index,
              std::optional<qint64> shown, bool anyCase, QVector<PageLink>& links) {
    {
        int lineEnd = line;
        while (lineEnd < end && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
            ++lineEnd;
        const QStringView lineText = QStringView(text).sliced(line, lineEnd - line);
        const auto* related =
            std::find_if(std::begin(kRelatedLines), std::end(kRelatedLines),
                         [&](const auto& kind) { return lineText.startsWith(kind.prefix); });
        if (related != std::end(kRelatedLines)) {
            const QStringView separator = related->separator;
            int entry = line + int(related->prefix.size());
            while (entry <= lineEnd) {
                int entryEnd = entry;
                while (
                    entryEnd < lineEnd &&
                    !QStringView(text).sliced(entryEnd, lineEnd - entryEnd).startsWith(separator))
                    ++entryEnd;
                const QStringView name = QStringView(text).sliced(entry, entryEnd - entry);
                const std::optional<qint64> named = index.commandNamed(name);
                if (named) {
                    if (*named != shown)
                        links.push_back({entry, int(name.size()), *named});
                } else {
                    keywordLinks(text, entry, entryEnd, index, shown, anyCase, links);
                }
                entry = entryEnd + int(separator.size());
            }
        } else {
            keywordLinks(text, line, lineEnd, index, shown, anyCase, links);
        }
        return lineEnd + 1;
    }
}

} // namespace

QVector<PageLink> pageLinks(const CommandPage& page, const CommandLinkIndex& index,
                            std::optional<qint64> shown) {
    PageLinker linker(page, index, shown);
    linker.linkAll();
    return linker.links();
}

PageLinker::PageLinker(const CommandPage& page, const CommandLinkIndex& index,
                       std::optional<qint64> shown)
    : m_text(page.text), m_stretches{page.explanationText, page.exampleText}, m_index(index),
      m_shown(shown), m_stretch(0), m_next(page.explanationText.start) {}

void PageLinker::linkUpTo(int position) {
    while (m_stretch < 2) {
        const TextRange& stretch = m_stretches[m_stretch];
        const int end = stretch.start + stretch.length;
        if (m_next >= end) {
            // The example is linked in any case: it is code.
            if (++m_stretch < 2)
                m_next = m_stretches[m_stretch].start;
            continue;
        }
        if (m_next >= position)
            return;
        m_next = lineLinks(m_text, m_next, end, m_index, m_shown, m_stretch == 1, m_links);
    }
}

void PageLinker::linkAll() {
    linkUpTo(std::numeric_limits<int>::max());
}

int PageLinker::linkedUpTo() const {
    return m_stretch < 2 ? m_next : std::numeric_limits<int>::max();
}

} // namespace reference
