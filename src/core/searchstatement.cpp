#include "searchstatement.h"

#include "command.h"

#include <QCoreApplication>

#include <iterator>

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

// The last item of the field popup: every one of the columns above.
constexpr char16_t kAllFieldsItem[] = u"すべて";

// The character that makes a LIKE wildcard in the typed text stand for
// itself, as the ESCAPE clause names it.
constexpr char16_t kLikeEscape = u'\\';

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

// The same items for the translations, which show each in the user's
// language; the statement is always built from the items above.
[[maybe_unused]] const char* const kItemTexts[] = {
    QT_TRANSLATE_NOOP("SearchStatement", "名称"),   QT_TRANSLATE_NOOP("SearchStatement", "分類"),
    QT_TRANSLATE_NOOP("SearchStatement", "要約"),   QT_TRANSLATE_NOOP("SearchStatement", "構文"),
    QT_TRANSLATE_NOOP("SearchStatement", "説明"),   QT_TRANSLATE_NOOP("SearchStatement", "例"),
    QT_TRANSLATE_NOOP("SearchStatement", "すべて"), QT_TRANSLATE_NOOP("SearchStatement", "含む"),
    QT_TRANSLATE_NOOP("SearchStatement", "一致"),   QT_TRANSLATE_NOOP("SearchStatement", "先頭が"),
    QT_TRANSLATE_NOOP("SearchStatement", "末尾が"),
};

} // namespace

QString searchFieldItem(SearchField field) {
    const int index = int(field);
    return index < int(std::size(kFields)) ? QString::fromUtf16(kFields[index].item)
                                           : QString::fromUtf16(kAllFieldsItem);
}

QString matchModeItem(MatchMode mode) {
    return QString::fromUtf16(kModes[int(mode)].item);
}

std::optional<SearchField> searchFieldOf(const QString& fieldItem) {
    for (std::size_t index = 0; index < std::size(kFields); ++index) {
        if (fieldItem == QStringView(kFields[index].item))
            return SearchField(index);
    }
    if (fieldItem == QStringView(kAllFieldsItem))
        return SearchField::All;
    return std::nullopt;
}

std::optional<MatchMode> matchModeOf(const QString& modeItem) {
    for (std::size_t index = 0; index < std::size(kModes); ++index) {
        if (modeItem == QStringView(kModes[index].item))
            return MatchMode(index);
    }
    return std::nullopt;
}

QString searchItemCaption(const QString& item) {
    return QCoreApplication::translate("SearchStatement", item.toUtf8().constData());
}

QStringList searchFieldItems() {
    QStringList items;
    for (const auto& entry : kFields)
        items << QString::fromUtf16(entry.item);
    items << QString::fromUtf16(kAllFieldsItem);
    return items;
}

QString allFieldsItem() {
    return QString::fromUtf16(kAllFieldsItem);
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

QString escapeLikePattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == kLikeEscape)
            escaped += kLikeEscape;
        escaped += c;
    }
    return escaped;
}

namespace {

// The condition on one column: its upper-cased text against the pattern.
QString columnCondition(Column column, const QString& modeItem, const QString& pattern) {
    const QString name = columnName(column);
    // Every stored line of the long texts ends with a carriage return, the
    // last one too, so their ends are compared without the line ends there;
    // and so is the end of a searched text copied with its line end.
    const bool comparesEnd = modeItem == u"一致" || modeItem == u"末尾が";
    const bool lineEnded =
        column == Column::Structure || column == Column::Explanation || column == Column::Exsample;
    const bool withoutLineEnds = comparesEnd && lineEnded;
    const QString expression =
        withoutLineEnds ? QLatin1String("rtrim(") + name + QLatin1String(", char(13, 10))") : name;
    return QLatin1String("upper(") + expression + QLatin1Char(')') +
           matchCondition(modeItem, withoutLineEnds ? withoutTrailingLineEnds(pattern) : pattern);
}

} // namespace

QString searchStatement(const QString& fieldItem, const QString& modeItem, const QString& typed) {
    QString statement = QLatin1String("SELECT ") + columnName(Column::CommandID) +
                        QLatin1String(", ") + columnName(Column::Name) + QLatin1String(" FROM ") +
                        kCommandTable;
    const QString upper = typed.toUpper();
    if (upper.isEmpty())
        return statement;
    const bool all = fieldItem == allFieldsItem();
    const QString column = searchColumn(fieldItem);
    if ((column.isEmpty() && !all) || matchCondition(modeItem, QString()).isEmpty())
        return statement;
    // "=" compares the text as it is; LIKE would take "%" and "_" for
    // wildcards, so they are escaped, and the ESCAPE clause is written only
    // when there is something to escape: any other search keeps its
    // statement unchanged.
    const bool like = modeItem != u"一致";
    QString pattern = escapeSqlData(upper);
    QString escapeClause;
    if (like) {
        const QString escaped = escapeLikePattern(pattern);
        if (escaped != pattern) {
            pattern = escaped;
            escapeClause = QLatin1String(" ESCAPE '") + QChar(kLikeEscape) + QLatin1Char('\'');
        }
    }
    QStringList conditions;
    for (const auto& entry : kFields) {
        if (all || columnName(entry.column) == column)
            conditions << columnCondition(entry.column, modeItem, pattern) + escapeClause;
    }
    statement += QLatin1String(" WHERE ") + conditions.join(QLatin1String(" OR "));
    return statement;
}

QString searchStatement(SearchField field, MatchMode mode, const QString& typed) {
    return searchStatement(searchFieldItem(field), matchModeItem(mode), typed);
}

QString allCommandsStatement() {
    return searchStatement(QString(), QString(), QString());
}

QString searchRowsStatement(SearchField field, MatchMode mode, const QString& typed) {
    return searchRowsStatement(searchFieldItem(field), matchModeItem(mode), typed);
}

QString allRowsStatement() {
    return searchRowsStatement(QString(), QString(), QString());
}

QString searchRowsStatement(const QString& fieldItem, const QString& modeItem,
                            const QString& typed) {
    const QString listed = searchStatement(fieldItem, modeItem, typed);
    const QString selected = QLatin1String("SELECT ") + columnName(Column::CommandID) +
                             QLatin1String(", ") + columnName(Column::Name);
    return QLatin1String("SELECT *") + listed.mid(selected.size());
}

} // namespace reference
