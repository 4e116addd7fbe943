/*
 * Compares the shipped entries with the user's by name and fingerprint and lists those a restore
 * could bring back. The user's entries are first indexed by name, along with the earlier
 * fingerprints and the renames. One pass over the shipped list then either skips an entry or adds
 * a candidate, so the result keeps that list's order. The index holds pointers into the caller's
 * list, while candidates hold copies and can outlive it. A second function compares two candidates
 * by content, so offers from separate listings can be matched.
 */
#include "restorecandidates.h"

#include <QHash>
#include <QSet>

namespace reference {

QList<RestoreCandidate> listRestoreCandidates(const QList<Command>& user,
                                              const QList<Command>& shipped,
                                              const QList<ShippedFingerprint>& earlier,
                                              const QList<ShippedRename>& renames) {
    QHash<QString, int> shippedCount;
    for (const Command& entry : shipped)
        ++shippedCount[entry.name];

    // The user's entries by name, lowest CommandID first.
    QHash<QString, QList<const Command*>> userByName;
    for (const Command& entry : user) {
        QList<const Command*>& named = userByName[entry.name];
        qsizetype at = 0;
        // Insertion sort: ids 7, 3, 5 end up as 3, 5, 7. Equal ids keep their list order, and an
        // entry without an id counts as 0.
        while (at < named.size() &&
               named.at(at)->commandId.value_or(0) <= entry.commandId.value_or(0))
            ++at;
        named.insert(at, &entry);
    }
    QSet<QPair<QString, QByteArray>> earlierEntries;
    for (const ShippedFingerprint& fingerprint : earlier)
        earlierEntries.insert({fingerprint.name, fingerprint.hash});

    QHash<QString, QString> renamedFrom;
    for (const ShippedRename& rename : renames)
        renamedFrom.insert(rename.to, rename.from);

    QList<RestoreCandidate> candidates;
    for (const Command& entry : shipped) {
        if (shippedCount.value(entry.name) != 1)
            continue;
        RestoreCandidate candidate;
        candidate.shipped = entry;
        candidate.shippedId = entry.commandId;
        candidate.shipped.commandId.reset();
        QList<const Command*> named = userByName.value(entry.name);
        // The same page under the name it had before: the user's one entry
        // there, unless the shipped reference still uses that name too.
        const QString oldName = renamedFrom.value(entry.name);
        if (named.isEmpty() && !oldName.isEmpty() && !shippedCount.contains(oldName) &&
            userByName.value(oldName).size() == 1)
            named = userByName.value(oldName);
        if (named.isEmpty()) {
            candidate.kind = RestoreCandidate::Kind::Missing;
            candidates << candidate;
            continue;
        }
        const QByteArray fingerprint = commandFingerprint(entry);
        bool asShipped = false;
        // One matching entry is enough: further entries of the same name with other text do not
        // cause an offer.
        for (const Command* mine : named)
            asShipped = asShipped || commandFingerprint(*mine) == fingerprint;
        if (asShipped)
            continue;
        const Command* replaced = named.first();
        // A replacement is tied to the CommandID of the user's row, so without one nothing is
        // offered.
        if (!replaced->commandId)
            continue;
        candidate.kind = RestoreCandidate::Kind::Changed;
        candidate.user = *replaced;
        // Looked up under the user's own name, which after a rename is the old one that earlier
        // versions were listed with.
        candidate.userHasEarlierShipped =
            earlierEntries.contains({replaced->name, commandFingerprint(*replaced)});
        candidates << candidate;
    }
    return candidates;
}

bool sameRestoreCandidate(const RestoreCandidate& a, const RestoreCandidate& b) {
    if (a.kind != b.kind || a.shipped.name != b.shipped.name ||
        commandFingerprint(a.shipped) != commandFingerprint(b.shipped) ||
        a.user.has_value() != b.user.has_value())
        return false;
    // Both have a user entry or neither has, as checked above, so testing one makes both
    // dereferences below valid.
    if (!a.user)
        return true;
    return a.user->commandId == b.user->commandId &&
           commandFingerprint(*a.user) == commandFingerprint(*b.user);
}

} // namespace reference
