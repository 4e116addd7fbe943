/*
 * Builds the lookup data a program window needs from the command table. ProgramReference::read
 * selects the rows, turns them into entries and passes them to the constructor, which gives one
 * reduced copy to the checker and another to the word resolution, and keeps names and summaries by
 * CommandID. entryFor then leads from a word to an id, and the id opens the two hashes.
 */
#include "programreference.h"

#include "database.h"
#include "rowset.h"
#include "statement.h"

namespace reference {

namespace {

QVector<CheckedCommand> checked(const QVector<ProgramReferenceEntry>& entries) {
    QVector<CheckedCommand> out;
    out.reserve(entries.size());
    for (const ProgramReferenceEntry& entry : entries)
        out.push_back({entry.name, entry.mrc3000, entry.mrc2000});
    return out;
}

QVector<NamedEntry> named(const QVector<ProgramReferenceEntry>& entries) {
    QVector<NamedEntry> out;
    out.reserve(entries.size());
    for (const ProgramReferenceEntry& entry : entries)
        out.push_back({entry.commandId, entry.name});
    return out;
}

} // namespace

ProgramReference::ProgramReference(const QVector<ProgramReferenceEntry>& entries)
    : m_checker(checked(entries)), m_words(named(entries)) {
    // insert replaces an earlier value, so of two entries with the same id the later one's name
    // and summary stay.
    for (const ProgramReferenceEntry& entry : entries) {
        m_abstracts.insert(entry.commandId, entry.abstract);
        m_names.insert(entry.commandId, entry.name);
    }
}

std::optional<ProgramReference> ProgramReference::read(store::Database& database) {
    std::unique_ptr<store::RowSet> rows = database.sqlSelect(
        QStringLiteral("SELECT CommandID, Name, Abstract, MRC3000, MRC2000 FROM %1 ORDER BY "
                       "CommandID")
            .arg(kCommandTable));
    if (!rows || database.error())
        return std::nullopt;
    QVector<ProgramReferenceEntry> entries;
    for (; !rows->eof(); rows->moveNext()) {
        // Fields count from 1 and follow the order of the SELECT list, so a change there must be
        // made here too.
        entries.push_back({rows->idxField(1).integerValue(), rows->idxField(2).stringValue(),
                           rows->idxField(3).stringValue(), rows->idxField(4).booleanValue(),
                           rows->idxField(5).booleanValue()});
    }
    // The loop also ends when reading breaks off, so the error is asked for again before a partial
    // list can pass as the whole table.
    if (database.error())
        return std::nullopt;
    return ProgramReference(entries);
}

std::optional<qint64> ProgramReference::entryFor(QStringView word) const {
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
