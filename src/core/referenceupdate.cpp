/*
 * Decides, by name and content hash, what a newer shipped reference may add to or replace in a
 * user's entries; it only builds lists and writes nothing. shippedVersionOf works out which
 * version the user's entries match best, fingerprintsUpTo cuts the fingerprint list at such a
 * version, and the result can serve as the `earlier` list of planReferenceUpdate.
 */
#include "referenceupdate.h"

#include <QHash>
#include <QSet>

namespace reference {

ReferenceUpdatePlan planReferenceUpdate(const QList<Command>& user,
                                        const QList<Command>& shippedTemplate,
                                        const QList<ShippedFingerprint>& earlier) {
    // Counted before the main loop, because a name held twice has to be known as such when its
    // first entry is reached.
    QHash<QString, int> templateCount;
    for (const Command& entry : shippedTemplate)
        ++templateCount[entry.name];
    QSet<QString> userNames;
    for (const Command& entry : user)
        userNames.insert(entry.name);
    QSet<QString> earlierNames;
    QSet<QPair<QString, QByteArray>> earlierEntries;
    for (const ShippedFingerprint& fingerprint : earlier) {
        earlierNames.insert(fingerprint.name);
        earlierEntries.insert({fingerprint.name, fingerprint.hash});
    }

    ReferenceUpdatePlan plan;
    // Points into shippedTemplate, so that list must not change while the plan is built; the plan
    // itself holds copies.
    QHash<QString, const Command*> templateByName;
    for (const Command& entry : shippedTemplate) {
        if (templateCount.value(entry.name) != 1)
            continue;
        templateByName.insert(entry.name, &entry);
        if (!userNames.contains(entry.name) && !earlierNames.contains(entry.name)) {
            Command addition = entry;
            // The template's number could already belong to another entry of the user's.
            addition.commandId.reset();
            plan.additions << addition;
        }
    }
    for (const Command& entry : user) {
        const Command* shipped = templateByName.value(entry.name);
        if (!shipped || !entry.commandId)
            continue;
        const QByteArray fingerprint = commandFingerprint(entry);
        // An entry equal to the template needs nothing, and one whose hash is not listed under its
        // name is the user's own text. With h1 listed and h3 in the template, an entry hashing to
        // h1 is updated, while h2 and h3 are left.
        if (fingerprint == commandFingerprint(*shipped) ||
            !earlierEntries.contains({entry.name, fingerprint}))
            continue;
        Command update = *shipped;
        update.commandId = entry.commandId;
        plan.updates << update;
    }
    return plan;
}

QList<ShippedFingerprint> fingerprintsUpTo(const QList<ShippedFingerprint>& all,
                                           const QString& version, bool inclusive) {
    if (!shippedVersions(all).contains(version))
        return all;
    // Each version's lines follow one another: the list is appended to one
    // version at a time.
    QList<ShippedFingerprint> upTo;
    bool reached = false;
    for (const ShippedFingerprint& fingerprint : all) {
        if (fingerprint.version == version) {
            // For versions 1, 1, 2, 2, 3 and `version` 2, the exclusive list ends here with two
            // lines; the inclusive one goes on to four.
            if (!inclusive)
                break;
            reached = true;
        } else if (reached) {
            break;
        }
        upTo << fingerprint;
    }
    return upTo;
}

QString shippedVersionOf(const QList<Command>& user, const QList<ShippedFingerprint>& all) {
    QSet<QPair<QString, QByteArray>> held;
    for (const Command& entry : user)
        held.insert({entry.name, commandFingerprint(entry)});
    QHash<QString, int> count;
    for (const ShippedFingerprint& fingerprint : all)
        if (held.contains({fingerprint.name, fingerprint.hash}))
            ++count[fingerprint.version];
    QString best;
    int most = 0;
    for (const QString& version : shippedVersions(all)) {
        // Strictly greater, so the earlier version keeps a tie: counts of 5, 7 and 7 give the
        // second version. A count of 0 never wins, which leaves the result empty.
        if (count.value(version) > most) {
            most = count.value(version);
            best = version;
        }
    }
    return best;
}

} // namespace reference
