#include "wordresolution.h"

#include "commandpage.h"

namespace reference {

QString resolutionKey(QStringView word) {
    return word.trimmed().toString().toUpper();
}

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
    const auto add = [&found](const QVector<int>& indexes) {
        for (const int index : indexes) {
            if (!found.contains(index))
                found.push_back(index);
        }
    };
    add(m_byName.value(key));
    // The keyword holders after every whole-name match, in list order.
    add(m_byKeyword.value(key));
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
        for (const int index : std::as_const(quoted)) {
            if (!found.contains(index))
                found.push_back(index);
        }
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
