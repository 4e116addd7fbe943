/*
 * Splits the reference entries into the two narrower lists that the checker and the word
 * resolution are built from, keeps summaries and names by commandId, and tells which entry a word
 * of a program leads to.
 */
#include "programreference.h"

namespace reference {

namespace {

QVector<CheckedCommand> checked(const QVector<ReferenceEntry>& entries) {
    QVector<CheckedCommand> out;
    out.reserve(entries.size());
    for (const ReferenceEntry& entry : entries)
        out.push_back({entry.name, entry.mrc3000, entry.mrc2000});
    return out;
}

QVector<NamedEntry> named(const QVector<ReferenceEntry>& entries) {
    QVector<NamedEntry> out;
    out.reserve(entries.size());
    for (const ReferenceEntry& entry : entries)
        out.push_back({entry.commandId, entry.name});
    return out;
}

} // namespace

ProgramReference::ProgramReference(const QVector<ReferenceEntry>& entries)
    : m_checker(checked(entries)), m_words(named(entries)) {
    for (const ReferenceEntry& entry : entries) {
        // insert() replaces, so of two entries with the same commandId the later one gives both
        // summary and name.
        m_abstracts.insert(entry.commandId, entry.abstract);
        m_names.insert(entry.commandId, entry.name);
    }
}

std::optional<qint64> ProgramReference::entryFor(QStringView word) const {
    // The word is tried as written first; the apostrophe is dropped only when that finds nothing.
    QVector<qint64> ids = m_words.resolveIds(word);
    // A directive is written with its apostrophe; the resolution takes the
    // word from "$" on.
    if (ids.isEmpty() && word.startsWith(u'\''))
        ids = m_words.resolveIds(word.mid(1));
    if (ids.isEmpty())
        return std::nullopt;
    return ids.constFirst();
}

} // namespace reference
