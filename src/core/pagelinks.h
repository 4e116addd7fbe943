#pragma once

#include "commandpage.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>
#include <span>

// Cross-references on the command page: where the explanation and the
// example name another command, that stretch leads to it. Needs nothing but
// QtCore.
namespace reference {

struct LinkTarget {
    qint64 commandId = 0;
    QString name;
};

// A stretch of the page that leads to a command.
struct PageLink {
    int start = 0;
    int length = 0;
    qint64 commandId = 0;
    bool operator==(const PageLink&) const = default;
};

// What the page's words can lead to: the keywords of every command's name,
// split as the keyword colouring splits a name, and the whole names.
class CommandLinkIndex {
public:
    // The commands in the list's order. A keyword that several commands
    // share leads to the one whose whole name it is, else to the first.
    explicit CommandLinkIndex(const QVector<LinkTarget>& targets = {});

    // The command with exactly this name, if any (the first in order).
    std::optional<qint64> commandNamed(QStringView name) const;

    struct Keyword {
        QString upper; // the keyword in upper case
        qint64 commandId = 0;
    };
    // The keywords whose first word (upper case) is `word`, longest first;
    // empty when there are none.
    std::span<const Keyword> keywordsStartingWith(const QString& word) const;

private:
    // Where the keywords of one first word stand in m_keywords.
    struct Range {
        qsizetype begin = 0;
        qsizetype count = 0;
    };
    // All keywords in one array, those of a first word together: a million
    // names are a million keywords, and a list of its own for each would
    // cost more than the names.
    QVector<Keyword> m_keywords;
    QHash<QString, Range> m_byFirstWord;
    QHash<QString, qint64> m_byName;
};

// The links of a page, in page order, never overlapping and never to the
// command shown (`shown`). In the explanation and the example, each whole
// word sequence that is another command's keyword (in the explanation as
// keywords are written, in capitals; in the example code in any case):
// not inside a longer run of letters or digits of the same script (Latin
// beside Latin, Japanese beside Japanese), so "MOTOR" leads on in
// "MOTORで" but not in "MOTORS". In a line "関連項目: " each entry between
// "、" (in a line "See also: ", between ", ") that is a command's exact name is one link, whatever
// it is made of.
QVector<PageLink> pageLinks(const CommandPage& page, const CommandLinkIndex& index,
                            std::optional<qint64> shown);

// The same links found piece by piece from the page's top down, line by
// line, so that a long page costs only as far as it has been shown. The
// links found so far are those of pageLinks() that start before
// linkedUpTo(), in page order. Keeps a copy of the index (its tables are
// shared, not copied), so a later change of the index does not reach a
// page half linked.
class PageLinker {
public:
    PageLinker() = default;
    PageLinker(const CommandPage& page, const CommandLinkIndex& index, std::optional<qint64> shown);

    // Finds the links of every line that begins before `position`.
    void linkUpTo(int position);
    void linkAll();
    // Every link that starts before this offset has been found.
    int linkedUpTo() const;
    bool done() const { return m_stretch >= 2; }
    const QVector<PageLink>& links() const { return m_links; }

private:
    QString m_text;
    TextRange m_stretches[2];
    CommandLinkIndex m_index;
    std::optional<qint64> m_shown;
    // The stretch being linked (2 when all are) and the start of its next
    // line.
    int m_stretch = 2;
    int m_next = 0;
    QVector<PageLink> m_links;
};

} // namespace reference
