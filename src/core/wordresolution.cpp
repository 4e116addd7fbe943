#include "wordresolution.h"

#include "commandpage.h"

#include <QSet>

namespace reference {

QString resolutionKey(QStringView word) {
    return word.trimmed().toString().toUpper();
}

namespace {

// Appends to `found` the indexes of `more` it does not hold yet, in order.
// Each list holds an entry once, so a keyword that many entries share
// (thousands of names made with MOVE) costs one pass, not one search per
// holder.
void appendMissing(QVector<int>& found, const QVector<int>& more) {
    if (more.isEmpty())
        return;
    if (found.isEmpty()) {
        found = more;
        return;
    }
    const QSet<int> already(found.cbegin(), found.cend());
    for (const int index : more) {
        if (!already.contains(index))
            found.push_back(index);
    }
}

} // namespace

WordResolution::WordResolution(const QVector<NamedEntry>& entries) : m_entries(entries) {
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const QString& name = m_entries[i].name;
        const QString nameKey = resolutionKey(name);
        if (!nameKey.isEmpty())
            m_byName[nameKey].push_back(i);
        // The keywords as the page's keyword colouring splits a name.
        for (const QString& keyword : commandKeywords(name)) {
            const QString key = resolutionKey(keyword);
            QVector<int>& holders = m_byKeyword[key];
            if (holders.isEmpty())
                m_keywordOrder << key;
            if (holders.isEmpty() || holders.constLast() != i)
                holders.push_back(i);
        }
    }
}

void WordResolution::collect(const QString& key, QVector<int>& found) const {
    appendMissing(found, m_byName.value(key));
    // The keyword holders after every whole-name match, in list order.
    appendMissing(found, m_byKeyword.value(key));
}

std::optional<qint64> WordResolution::firstId(QStringView word) const {
    const QString key = resolutionKey(word);
    if (key.isEmpty())
        return std::nullopt;
    const auto first = [this](const QString& k) -> std::optional<qint64> {
        for (const QHash<QString, QVector<int>>* holders : {&m_byName, &m_byKeyword}) {
            const auto it = holders->constFind(k);
            if (it != holders->constEnd() && !it->isEmpty())
                return m_entries[it->constFirst()].id;
        }
        return std::nullopt;
    };
    if (std::optional<qint64> id = first(key))
        return id;
    if (key.startsWith(u'$'))
        return first(QLatin1Char('\'') + key);
    return std::nullopt;
}

QVector<NamedEntry> WordResolution::resolve(QStringView word) const {
    const QString key = resolutionKey(word);
    if (key.isEmpty())
        return {};
    QVector<int> found;
    collect(key, found);
    // A directive written without its apostrophe ("$DEVICE" for
    // "'$DEVICE"), as a word picked from a program by an editor often is.
    if (key.startsWith(u'$')) {
        QVector<int> quoted;
        collect(QLatin1Char('\'') + key, quoted);
        appendMissing(found, quoted);
    }
    QVector<NamedEntry> entries;
    entries.reserve(found.size());
    for (const int index : std::as_const(found))
        entries.push_back(m_entries[index]);
    return entries;
}

QVector<qint64> WordResolution::resolveIds(QStringView word) const {
    QVector<qint64> ids;
    for (const NamedEntry& entry : resolve(word))
        ids.push_back(entry.id);
    return ids;
}

bool WordResolution::names(QStringView word) const {
    const QString key = resolutionKey(word);
    if (key.isEmpty())
        return false;
    if (m_byName.contains(key) || m_byKeyword.contains(key))
        return true;
    if (key.startsWith(u'$')) {
        const QString quoted = QLatin1Char('\'') + key;
        return m_byName.contains(quoted) || m_byKeyword.contains(quoted);
    }
    return false;
}

} // namespace reference
