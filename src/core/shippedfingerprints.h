#pragma once

#include "command.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fingerprints of every entry the program has ever shipped in its
// reference: for each shipped version of the reference, each entry's name and
// a hash of its eight content columns. They tell an entry the user left as it
// was shipped from one the user changed, and a name that shipped before (and
// may have been deleted on purpose) from a new one.
namespace reference {

// SHA-256, as 64 lower-case hex digits, of the eight content columns in
// table order, as they are stored: each text with its length, so no two
// different records give the same serialisation, and a column without a
// value told apart from an empty text.
QByteArray commandFingerprint(const Command& command);

struct ShippedFingerprint {
    QString version;
    QString name;
    QByteArray hash;
    bool operator==(const ShippedFingerprint&) const = default;
};

// The fingerprints file: one line per entry, "version<TAB>name<TAB>hash",
// versions in the order they shipped (the file is only ever appended to);
// lines starting with '#' and empty lines are comments. Nothing when a line
// is malformed.
std::optional<QList<ShippedFingerprint>> parseShippedFingerprints(QByteArrayView text);
// The lines of one version's entries, ready to be appended. Nothing when a
// name cannot be written on one line of the file (a tab or a line break).
std::optional<QByteArray> formatShippedFingerprints(const QString& version,
                                                    const QList<Command>& entries);
// The versions of the list, in the order they first appear.
QStringList shippedVersions(const QList<ShippedFingerprint>& fingerprints);

// An entry that a shipped version gave another name: the same page, so a
// user's entry under the old name is that version's entry, not one the
// user made, and the new name is no addition.
struct ShippedRename {
    QString version; // the first version that ships the new name
    QString from;
    QString to;
    bool operator==(const ShippedRename&) const = default;
};

// The renames file, beside the fingerprints: one line per rename,
// "version<TAB>old name<TAB>new name"; lines starting with '#' and empty
// lines are comments. Nothing when a line is malformed.
std::optional<QList<ShippedRename>> parseShippedRenames(QByteArrayView text);

} // namespace reference
