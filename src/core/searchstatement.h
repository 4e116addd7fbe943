#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace reference {

// What the search row searches and how: the program's own keys for the
// items of the two popups, which show the items' captions. The popups
// carry these, never their captions, so a translated caption cannot change
// what is searched.
enum class SearchField { Name, Classify, Abstract, Structure, Explanation, Exsample, All };
enum class MatchMode { Contains, Equals, BeginsWith, EndsWith };

// The popup item each key stands for ("名称" ... "すべて"; "含む", "一致",
// "先頭が", "末尾が"), and back; nothing for a text that is no item.
QString searchFieldItem(SearchField field);
QString matchModeItem(MatchMode mode);
std::optional<SearchField> searchFieldOf(const QString& fieldItem);
std::optional<MatchMode> matchModeOf(const QString& modeItem);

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
QString searchStatement(SearchField field, MatchMode mode, const QString& typed);
// The statement that lists every command (the search row with no text).
QString allCommandsStatement();

// The same search selecting whole rows ("SELECT *"), which a scan gives in
// the list's order: what the export writes of the listed commands.
QString searchRowsStatement(const QString& fieldItem, const QString& modeItem,
                            const QString& typed);
QString searchRowsStatement(SearchField field, MatchMode mode, const QString& typed);
// Every command's whole row, in the table's order.
QString allRowsStatement();

} // namespace reference
