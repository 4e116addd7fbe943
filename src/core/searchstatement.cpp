#include "searchstatement.h"

#include "command.h"

namespace reference {

namespace {

// The items of the two popups in the order they are offered, with what each
// stands for.
const struct {
    const char16_t* item;
    Column column;
} kFields[] = {
    {u"名称", Column::Name},      {u"分類", Column::Classify},    {u"要約", Column::Abstract},
    {u"構文", Column::Structure}, {u"説明", Column::Explanation}, {u"例", Column::Exsample},
};

// Each condition is the text before the pattern and the text after it.
const struct {
    const char16_t* item;
    const char* before;
    const char* after;
} kModes[] = {
    {u"含む", " LIKE '%", "%'"},
    {u"一致", " = '", "'"},
    {u"先頭が", " LIKE '", "%'"},
    {u"末尾が", " LIKE '%", "'"},
};

} // namespace

QStringList searchFieldItems() {
    QStringList items;
    for (const auto& entry : kFields)
        items << QString::fromUtf16(entry.item);
    return items;
}

QStringList matchModeItems() {
    QStringList items;
    for (const auto& entry : kModes)
        items << QString::fromUtf16(entry.item);
    return items;
}

QString searchColumn(const QString& fieldItem) {
    for (const auto& entry : kFields) {
        if (fieldItem == QStringView(entry.item))
            return columnName(entry.column);
    }
    return {};
}

QString matchCondition(const QString& modeItem, const QString& pattern) {
    for (const auto& entry : kModes) {
        if (modeItem == QStringView(entry.item))
            return QLatin1String(entry.before) + pattern + QLatin1String(entry.after);
    }
    return {};
}

namespace {
QString withoutTrailingLineEnds(QString text) {
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
} // namespace

QString escapeSqlData(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString searchStatement(const QString& fieldItem, const QString& modeItem, const QString& typed) {
    QString statement = QLatin1String("SELECT ") + columnName(Column::CommandID) +
                        QLatin1String(", ") + columnName(Column::Name) + QLatin1String(" FROM ") +
                        kCommandTable;
    const QString pattern = escapeSqlData(typed.toUpper());
    if (pattern.isEmpty())
        return statement;
    const QString column = searchColumn(fieldItem);
    // Every stored line of the long texts ends with a carriage return, the
    // last one too, so their ends are compared without the line ends there;
    // and so is the end of a searched text copied with its line end.
    const bool comparesEnd = modeItem == u"一致" || modeItem == u"末尾が";
    const bool lineEnded = column == columnName(Column::Structure) ||
                           column == columnName(Column::Explanation) ||
                           column == columnName(Column::Exsample);
    const bool withoutLineEnds = comparesEnd && lineEnded;
    const QString condition =
        matchCondition(modeItem, withoutLineEnds ? withoutTrailingLineEnds(pattern) : pattern);
    if (column.isEmpty() || condition.isEmpty())
        return statement;
    const QString expression =
        withoutLineEnds ? QLatin1String("rtrim(") + column + QLatin1String(", char(13, 10))")
                        : column;
    statement += QLatin1String(" WHERE upper(") + expression + QLatin1Char(')') + condition;
    return statement;
}

QString searchRowsStatement(const QString& fieldItem, const QString& modeItem,
                            const QString& typed) {
    const QString listed = searchStatement(fieldItem, modeItem, typed);
    const QString selected = QLatin1String("SELECT ") + columnName(Column::CommandID) +
                             QLatin1String(", ") + columnName(Column::Name);
    return QLatin1String("SELECT *") + listed.mid(selected.size());
}

} // namespace reference
