#pragma once

#include "command.h"
#include "shippedfingerprints.h"

#include <QList>

// What a newer shipped reference may change in a user's database, decided
// from the user's entries, the shipped template's and the fingerprints of
// the versions shipped before. Only entries the user left exactly as a
// version shipped them are updated, and only names no earlier version had
// are added: whatever the user changed, added or deleted stays as it is.
namespace reference {

struct ReferenceUpdatePlan {
    // Entries of the template to insert.
    QList<Command> additions;
    // The template's entries, each with the CommandID of the user's entry it
    // replaces.
    QList<Command> updates;
    // The user's entries under a name the template has renamed, each with
    // its CommandID and the new name: the template's entry where the user
    // left it as shipped, the user's own text under the new name where the
    // user changed it.
    QList<Command> renames;

    bool isEmpty() const { return additions.isEmpty() && updates.isEmpty() && renames.isEmpty(); }
};

// `earlier` holds the fingerprints of the versions the user's database may
// have come from, `renames` the names the shipped versions changed; a
// rename of a version among `earlier`'s has been taken already. A name that
// the template holds more than once is left alone: which of the user's
// entries would take which is not known. A renamed entry the user deleted
// is not added back, and a new name the user already has is left alone.
ReferenceUpdatePlan planReferenceUpdate(const QList<Command>& user,
                                        const QList<Command>& shippedTemplate,
                                        const QList<ShippedFingerprint>& earlier,
                                        const QList<ShippedRename>& renames = {});

// The fingerprints of the versions listed before `version`, and of `version`
// itself when `inclusive`; every listed one when `version` is not listed.
QList<ShippedFingerprint> fingerprintsUpTo(const QList<ShippedFingerprint>& all,
                                           const QString& version, bool inclusive);

// The shipped version the user's database was made from or last brought up
// to, for a database whose version the program has not recorded: the one of
// whose entries it holds the most exactly as that version shipped them. Of
// versions that hold as many, the earliest, so that what a later version
// added is offered rather than taken for deleted by the user. Empty when the
// database holds no entry as any version shipped it.
QString shippedVersionOf(const QList<Command>& user, const QList<ShippedFingerprint>& all);

} // namespace reference
