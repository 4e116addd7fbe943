/*
 * Builds the SQL text of a command search from two list items and the typed words.
 * searchStatement() escapes the text, then joins a column and a condition found by the other
 * functions; an unknown item gives an empty string there and so a search without a filter.
 */
#include "searchstatement.h"

namespace reference {

QString searchColumn(const QString& fieldItem) {
    static const struct {
        const char16_t* item;
        const char* column;
    } columns[] = {
        {u"名称", "Name"},      {u"分類", "Classify"},    {u"要約", "Abstract"},
        {u"構文", "Structure"}, {u"説明", "Explanation"}, {u"例", "Exsample"},
    };
    for (const auto& entry : columns) {
        if (fieldItem == QStringView(entry.item))
            return QLatin1String(entry.column);
    }
    return {};
}

// `pattern` goes between quotes as it is, so its own quotes must be doubled beforehand. The
// leading space parts the condition from the column before it: 含む with MOVE gives " LIKE
// '%MOVE%'".
QString matchCondition(const QString& modeItem, const QString& pattern) {
    if (modeItem == u"含む")
        return QLatin1String(" LIKE '%") + pattern + QLatin1String("%'");
    if (modeItem == u"一致")
        return QLatin1String(" = '") + pattern + QLatin1Char('\'');
    if (modeItem == u"先頭が")
        return QLatin1String(" LIKE '") + pattern + QLatin1String("%'");
    if (modeItem == u"末尾が")
        return QLatin1String(" LIKE '%") + pattern + QLatin1Char('\'');
    return {};
}

QString escapeSqlData(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString searchStatement(const QString& fieldItem, const QString& modeItem, const QString& typed) {
    QString statement = QStringLiteral("SELECT CommandID, Name FROM ROBOBASIC_COMMAND");
    const QString pattern = escapeSqlData(typed.toUpper());
    if (pattern.isEmpty())
        return statement;
    const QString column = searchColumn(fieldItem);
    const QString condition = matchCondition(modeItem, pattern);
    if (column.isEmpty() || condition.isEmpty())
        return statement;
    // Both sides are in capitals, so case does not matter for ASCII letters. 名称, 先頭が and "mo" give
    // WHERE upper(Name) LIKE 'MO%'.
    statement += QLatin1String(" WHERE upper(") + column + QLatin1Char(')') + condition;
    return statement;
}

} // namespace reference
