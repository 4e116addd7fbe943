#pragma once

#include <QCoreApplication>
#include <QString>

// Bringing the corrections and new entries of a newer shipped reference into
// the user's database, which the first run copied from an earlier template
// and which is the user's own from then on: only entries the user left as
// they shipped are updated, only names no earlier version had are added, and
// only when the user agrees. Nothing of this is kept in the database file;
// what the user answered is remembered in the program's settings.
namespace store {
class Database;
}

namespace ReferenceUpdate {

inline QString applyCaption() {
    return QCoreApplication::translate("ReferenceUpdate", "適用");
}
inline QString laterCaption() {
    return QCoreApplication::translate("ReferenceUpdate", "後で");
}
inline QString notForThisVersionCaption() {
    return QCoreApplication::translate("ReferenceUpdate", "このバージョンでは表示しない");
}
// Opens the list of shipped entries the user deleted or changed, which the
// update never touches, to bring some back by hand.
inline QString restoreCaption() {
    return QCoreApplication::translate("ReferenceUpdate", "参照データから復元...");
}
// The answers of the update question, in the order of their buttons.
// The last is what Escape answers, as it did before the restore was offered.
enum Choice { Apply, Later, Restore, NotForThisVersion };

inline QString upToDateText() {
    return QCoreApplication::translate("ReferenceUpdate",
                                       "参照データは最新です。更新する項目はありません。");
}

// The settings keys: the shipped version whose question the user turned
// away, and the version the user's database has taken (copied on the first
// run or brought up to it), whose new names no longer count as new.
inline const QString kDismissedKey = QStringLiteral("ReferenceUpdate/dismissedVersion");
inline const QString kTakenKey = QStringLiteral("ReferenceUpdate/takenVersion");
// The language of the shipped reference the first run copied, "en" for the
// English one; absent for the Japanese (every database from before the
// English reference shipped).
inline const QString kReferenceLanguageKey = QStringLiteral("ReferenceUpdate/referenceLanguage");
// An offer made and left unanswered: the database as it stood then and what
// the update would add and change, so that the next start repeats it
// without reading the database again while the file has not changed.
inline const QString kDueKey = QStringLiteral("ReferenceUpdate/dueOffer");
// The same offer's entries by name, for its list: the database's stamp as in
// kDueKey first, then "+NAME" for each addition and "*NAME" for each update.
inline const QString kDueEntriesKey = QStringLiteral("ReferenceUpdate/dueOfferEntries");

// The shipped version of the reference the program carries: the last one
// in its fingerprints list; empty when the list cannot be read.
QString shippedVersion();

// The first run copied the current template: its entries are the user's now.
void RecordFirstRun();

// Compares the open database with the template in the resource
// folder and asks whether to apply what can be added and updated. At
// start-up nothing is said when there is nothing to do, or when the user
// turned this version's question away; from the menu the check always runs
// and says when there is nothing to update.
void CheckForReferenceUpdate(store::Database* database, bool fromMenu);

inline QString noShippedReferenceText() {
    return QCoreApplication::translate("ReferenceUpdate",
                                       "参照データが見つからないため、復元できません。");
}

// 参照データから復元...: the shipped entries the open database lacks or
// holds changed, in a dialog where the user picks the ones to bring back;
// the database tells the windows showing its commands after a restore. Says so when the template
// is missing or cannot be read.
void RestoreShippedEntries(store::Database* database);

} // namespace ReferenceUpdate
