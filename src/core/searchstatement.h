#pragma once

#include <QString>
#include <QStringList>

namespace reference {

// The items of the search-field popup and of the match-mode popup, in the
// order they are offered. The field popup ends with "すべて", every column.
QStringList searchFieldItems();
QString allFieldsItem();
QStringList matchModeItems();
// What a popup shows for one of those items: the item in the user's
// language (the item itself when no translation is loaded).
QString searchItemCaption(const QString& item);

// The column that an item of the search-field popup searches ("名称" Name,
// "分類" Classify, "要約" Abstract, "構文" Structure, "説明" Explanation,
// "例" Exsample); empty for a text that is none of them ("すべて" too).
QString searchColumn(const QString& fieldItem);

// The condition that an item of the match-mode popup puts behind the searched
// expression, with `pattern` (already upper-cased and escaped) in its place:
// "含む" contains, "一致" equals, "先頭が" begins with, "末尾が" ends with.
// Empty for a text that is none of them.
QString matchCondition(const QString& modeItem, const QString& pattern);

// Doubles every apostrophe, so that the text can stand between the
// apostrophes of an SQL text literal. Nothing else changes.
QString escapeSqlData(const QString& text);

// Puts the LIKE escape character (a backslash) before every "%", "_" and the escape
// character itself, so that each stands for itself in a pattern written
// with an ESCAPE clause naming the backslash.
QString escapeLikePattern(const QString& text);

// The query that lists the commands for the search row: the typed text is
// upper-cased and escaped but not trimmed, and an empty text lists every
// command whatever the popups say. "%", "_" and the backslash in the typed text stand
// for themselves: a LIKE condition escapes them and then carries an ESCAPE
// clause (only then, so any other search keeps its statement). "すべて"
// joins the conditions on all six columns with OR. The popup items are
// recognised by their texts; should either be unknown, the list is not
// filtered.
QString searchStatement(const QString& fieldItem, const QString& modeItem, const QString& typed);

// The same search selecting whole rows ("SELECT *"), which a scan gives in
// the list's order: what the export writes of the listed commands.
QString searchRowsStatement(const QString& fieldItem, const QString& modeItem,
                            const QString& typed);

} // namespace reference
