#include "referenceupdate.h"

#include <QHash>
#include <QSet>

namespace reference {

ReferenceUpdatePlan planReferenceUpdate(const QList<Command>& user,
                                        const QList<Command>& shippedTemplate,
                                        const QList<ShippedFingerprint>& earlier,
                                        const QList<ShippedRename>& renames) {
    QHash<QString, int> templateCount;
    for (const Command& entry : shippedTemplate)
        ++templateCount[entry.name];
    QHash<QString, int> userCount;
    for (const Command& entry : user)
        ++userCount[entry.name];
    QSet<QString> earlierNames;
    QSet<QPair<QString, QByteArray>> earlierEntries;
    for (const ShippedFingerprint& fingerprint : earlier) {
        earlierNames.insert(fingerprint.name);
        earlierEntries.insert({fingerprint.name, fingerprint.hash});
    }
    // The renames the user's database has not taken: new name -> old name.
    const QStringList taken = shippedVersions(earlier);
    QHash<QString, QString> renamedFrom;
    for (const ShippedRename& rename : renames) {
        if (!taken.contains(rename.version))
            renamedFrom.insert(rename.to, rename.from);
    }

    ReferenceUpdatePlan plan;
    QHash<QString, const Command*> templateByName;
    // The user's old name -> the template's entry under the new one.
    QHash<QString, const Command*> renamedTo;
    for (const Command& entry : shippedTemplate) {
        if (templateCount.value(entry.name) != 1)
            continue;
        templateByName.insert(entry.name, &entry);
        if (userCount.contains(entry.name))
            continue;
        const QString oldName = renamedFrom.value(entry.name);
        if (!oldName.isEmpty() && (userCount.contains(oldName) || earlierNames.contains(oldName))) {
            // The same page under its old name: renamed where the user has it
            // once, left deleted where the user deleted it. Under an old name
            // the user keeps twice, which one to rename is not known.
            if (userCount.value(oldName) == 1 && !templateCount.contains(oldName))
                renamedTo.insert(oldName, &entry);
            continue;
        }
        if (!earlierNames.contains(entry.name)) {
            Command addition = entry;
            addition.commandId.reset();
            plan.additions << addition;
        }
    }
    for (const Command& entry : user) {
        if (!entry.commandId)
            continue;
        const QByteArray fingerprint = commandFingerprint(entry);
        if (const Command* renamed = renamedTo.value(entry.name)) {
            Command rename = *renamed;
            if (!earlierEntries.contains({entry.name, fingerprint})) {
                // Changed by the user: the user's text, under the new name.
                rename = entry;
                rename.name = renamed->name;
            }
            rename.commandId = entry.commandId;
            plan.renames << rename;
            continue;
        }
        const Command* shipped = templateByName.value(entry.name);
        if (!shipped)
            continue;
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
