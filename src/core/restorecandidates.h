#pragma once

#include "command.h"
#include "shippedfingerprints.h"

#include <QList>

#include <optional>

// Getting shipped entries back: which entries of the shipped reference the
// user's database lacks or holds with other text, told by the same
// fingerprints as the reference update. Unlike the update, nothing here is
// decided for the user: the user picks what comes back, and a changed entry
// is the user's text until the user agrees to replace it.
namespace reference {

struct RestoreCandidate {
    enum class Kind {
        Missing, // the user's database has no entry of this name
        Changed, // it has one whose text is not the shipped entry's
    };
    Kind kind = Kind::Missing;
    // The shipped entry, without a CommandID.
    Command shipped;
    // Its CommandID in the shipped reference: where a missing entry goes
    // back to when no row of the user's holds that id.
    std::optional<qint64> shippedId;
    // The user's entry that a restore replaces, with its CommandID; only for
    // Changed.
    std::optional<Command> user;
    // The user's entry is as an earlier version shipped it (a correction the
    // user has not taken yet), not text the user wrote.
    bool userHasEarlierShipped = false;

    QString name() const { return shipped.name; }
};

// The shipped entries that differ from the user's database, in the order of
// the shipped reference. A name the shipped reference holds more than once is
// left out, as the update leaves it: which entry is meant is not known. When
// the user holds a name more than once and none of them is the shipped
// entry, the one with the lowest CommandID is the one offered for
// replacement; the others stay as they are. `earlier` holds the fingerprints
// of every shipped version. A shipped entry whose name the user's database
// lacks but holds under a name it had before a rename (`renames`) is that
// entry, offered as changed: restoring it renames the user's row.
QList<RestoreCandidate> listRestoreCandidates(const QList<Command>& user,
                                              const QList<Command>& shipped,
                                              const QList<ShippedFingerprint>& earlier,
                                              const QList<ShippedRename>& renames = {});

// Whether two candidates are the same offer: the same name, kind, shipped
// text and user entry (CommandID and text). A candidate chosen from an
// earlier listing is restored only while it is still the same offer.
bool sameRestoreCandidate(const RestoreCandidate& a, const RestoreCandidate& b);

} // namespace reference
