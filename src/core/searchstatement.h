#pragma once

#include <QString>
#include <QStringList>

namespace reference {

// The items of the search-field popup and of the match-mode popup, in the
// order they are offered.
QStringList searchFieldItems();
QStringList matchModeItems();

// The column that an item of the search-field popup searches ("名称" Name,
// "分類" Classify, "要約" Abstract, "構文" Structure, "説明" Explanation,
// "例" Exsample); empty for a text that is none of them.
QString searchColumn(const QString& fieldItem);

// The condition that an item of the match-mode popup puts behind the searched
// expression, with `pattern` (already upper-cased and escaped) in its place:
// "含む" contains, "一致" equals, "先頭が" begins with, "末尾が" ends with.
// Empty for a text that is none of them.
QString matchCondition(const QString& modeItem, const QString& pattern);

// Doubles every apostrophe, so that the text can stand between the
// apostrophes of an SQL text literal. Nothing else changes.
QString escapeSqlData(const QString& text);

// The query that lists the commands for the search row: the typed text is
// upper-cased and escaped but not trimmed, and an empty text lists every
// command whatever the popups say. The LIKE wildcards "%" and "_" in the
// typed text keep their meaning. The popup items are recognised by their
// texts; should either be unknown, the list is not filtered.
QString searchStatement(const QString& fieldItem, const QString& modeItem, const QString& typed);

// The same search selecting whole rows ("SELECT *"), which a scan gives in
// the list's order: what the export writes of the listed commands.
QString searchRowsStatement(const QString& fieldItem, const QString& modeItem,
                            const QString& typed);

} // namespace reference
