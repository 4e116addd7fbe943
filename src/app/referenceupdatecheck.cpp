#include "referenceupdatecheck.h"

#include "beldbutil.h"
#include "database.h"
#include "language.h"
#include "person.h"
#include "rbdb.h"
#include "referenceupdate.h"
#include "referenceupdatestore.h"
#include "resourcefolder.h"
#include "restoredialog.h"
#include "shippedentryrestore.h"
#include "shippedfingerprints.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace ReferenceUpdate {

namespace {

// The language of the reference the user's database was copied from: the
// settings say so since the English reference ships; a database from
// before then was copied from the Japanese one.
QString referenceLanguage() {
    return QSettings().value(kReferenceLanguageKey).toString() == u"en" ? QStringLiteral("en")
                                                                        : QStringLiteral("ja");
}

QList<reference::ShippedFingerprint> shippedFingerprints() {
    QFile file(referenceLanguage() == u"en" ? QStringLiteral(":/tamsa/shipped-fingerprints-en.tsv")
                                            : QStringLiteral(":/tamsa/shipped-fingerprints.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return reference::parseShippedFingerprints(file.readAll())
        .value_or(QList<reference::ShippedFingerprint>());
}

// The entries the shipped reference of the database's language renamed.
QList<reference::ShippedRename> shippedRenames() {
    QFile file(referenceLanguage() == u"en" ? QStringLiteral(":/tamsa/shipped-renames-en.tsv")
                                            : QStringLiteral(":/tamsa/shipped-renames.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return reference::parseShippedRenames(file.readAll())
        .value_or(QList<reference::ShippedRename>());
}

QString templateFile() {
    return RbDB::templateFile(referenceLanguage());
}

// The template's entries as the first run would have copied them; nothing
// when there is no template or it cannot be read.
std::optional<QList<reference::Command>> templateCommands() {
    const QString path = templateFile();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    store::Database database;
    database.setDatabaseFile(path);
    if (!database.connect())
        return std::nullopt;
    return store::readAllCommands(database);
}

void tellUpToDate(bool fromMenu) {
    if (fromMenu)
        platform::person().message(upToDateText());
}

} // namespace

QString shippedVersion() {
    const QStringList versions = reference::shippedVersions(shippedFingerprints());
    return versions.isEmpty() ? QString() : versions.last();
}

void RecordFirstRun() {
    // The first run copied the reference of the language the program speaks.
    const QString language = RbDB::referenceLanguageFor(platform::language::installed());
    QSettings settings;
    if (language == u"en")
        settings.setValue(kReferenceLanguageKey, language);
    else
        settings.remove(kReferenceLanguageKey);
    const QString version = shippedVersion();
    if (!version.isEmpty() && QFileInfo::exists(templateFile()))
        settings.setValue(kTakenKey, version);
}

namespace {

// What an update would do to the open database: the shipped entries, the
// fingerprints of the versions the database has taken, and the plan.
struct Prepared {
    QList<reference::Command> shipped;
    QList<reference::ShippedFingerprint> earlier;
    QList<reference::ShippedRename> renames;
    reference::ReferenceUpdatePlan plan;
};

// Compares the database with the shipped reference. Nothing when there is
// no shipped reference to compare with (`failed` stays false) or the
// database could not be read (`failed` set, after the report).
std::optional<Prepared> prepare(store::Database& database,
                                const QList<reference::ShippedFingerprint>& fingerprints,
                                const QString& version, bool& failed) {
    failed = false;
    std::optional<QList<reference::Command>> shipped = templateCommands();
    if (!shipped || shipped->isEmpty())
        return std::nullopt;
    // Entries are matched by name: only the user's rows under a name the
    // shipped reference has, or had, count, and only they are read.
    QStringList names;
    for (const reference::Command& entry : *shipped)
        names << entry.name;
    for (const reference::ShippedFingerprint& fingerprint : fingerprints)
        names << fingerprint.name;
    Prepared prepared;
    prepared.renames = shippedRenames();
    const std::optional<QList<reference::Command>> user = store::readCommandsNamed(database, names);
    if (!user) {
        BelDbUtil::DisplayDatabaseError(false, database);
        failed = true;
        return std::nullopt;
    }
    // A name that the version the database has taken already had, and that
    // the user no longer has, was deleted by the user; a name new since then
    // is offered. A database from before the program recorded its version is
    // told by its entries.
    QString taken = QSettings().value(kTakenKey).toString();
    if (!reference::shippedVersions(fingerprints).contains(taken))
        taken = reference::shippedVersionOf(*user, fingerprints);
    prepared.earlier = taken.isEmpty() ? reference::fingerprintsUpTo(fingerprints, version, false)
                                       : reference::fingerprintsUpTo(fingerprints, taken, true);
    prepared.plan =
        reference::planReferenceUpdate(*user, *shipped, prepared.earlier, prepared.renames);
    prepared.shipped = std::move(*shipped);
    return prepared;
}

// The database file as it stands, for telling whether it changed since an
// offer was made: the shipped version and reference language the offer was
// for, the file's size, its last change and SQLite's change counter (the
// header's bytes 24 to 27, which every committed write raises). Any save
// changes it.
QString databaseStamp(const store::Database& database, const QString& version) {
    const QFileInfo info(database.databaseFile());
    QFile file(info.filePath());
    QByteArray counter;
    if (file.open(QIODevice::ReadOnly) && file.seek(24))
        counter = file.read(4).toHex();
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(version, referenceLanguage())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(QString::fromLatin1(counter));
}

// The entries an update adds and updates, by name, in the plan's order.
struct EntryNames {
    QStringList added;
    QStringList updated;
};

EntryNames entryNames(const reference::ReferenceUpdatePlan& plan) {
    EntryNames names;
    for (const reference::Command& entry : plan.additions)
        names.added << entry.name;
    for (const QList<reference::Command>* changed : {&plan.updates, &plan.renames}) {
        for (const reference::Command& entry : *changed)
            names.updated << entry.name;
    }
    return names;
}

QStringList storedEntries(const QString& stamp, const EntryNames& names) {
    QStringList stored{stamp};
    for (const QString& name : names.added)
        stored << QLatin1Char('+') + name;
    for (const QString& name : names.updated)
        stored << QLatin1Char('*') + name;
    return stored;
}

std::optional<EntryNames> readStoredEntries(const QStringList& stored, const QString& stamp) {
    if (stored.isEmpty() || stored.first() != stamp)
        return std::nullopt;
    EntryNames names;
    for (const QString& item : stored.mid(1)) {
        if (item.startsWith(QLatin1Char('+')))
            names.added << item.mid(1);
        else if (item.startsWith(QLatin1Char('*')))
            names.updated << item.mid(1);
    }
    return names;
}

// The list the person can open below the question.
QString entryList(const EntryNames& names) {
    QStringList lines;
    const auto section = [&lines](const QString& heading, const QStringList& entries) {
        if (entries.isEmpty())
            return;
        if (!lines.isEmpty())
            lines << QString();
        lines << heading;
        for (const QString& name : entries)
            lines << QStringLiteral("  ") + name;
    };
    section(QCoreApplication::translate("ReferenceUpdate", "追加される項目:"), names.added);
    section(QCoreApplication::translate("ReferenceUpdate", "更新される項目:"), names.updated);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void CheckForReferenceUpdate(store::Database* database, bool fromMenu) {
    if (!database || !database->isConnected())
        return;
    const QList<reference::ShippedFingerprint> fingerprints = shippedFingerprints();
    const QStringList versions = reference::shippedVersions(fingerprints);
    if (versions.isEmpty())
        return tellUpToDate(fromMenu);
    const QString& version = versions.last();
    QSettings settings;
    if (!fromMenu && settings.value(kDismissedKey).toString() == version)
        return;
    // A database that has taken the shipped version has nothing of it left
    // to take: the start-up decides that from the settings alone, without
    // reading a command (a large database would otherwise be read whole on
    // every start). The menu still compares the entries.
    if (!fromMenu && settings.value(kTakenKey).toString() == version)
        return;

    // An offer left unanswered (後で) comes again at every start; while the
    // database is unchanged since it was worked out, its counts are taken
    // from the settings rather than from a pass over the whole database.
    const QString stamp = databaseStamp(*database, version);
    qsizetype additions = 0;
    qsizetype updates = 0;
    std::optional<Prepared> prepared;
    std::optional<EntryNames> names;
    const QStringList due = settings.value(kDueKey).toString().split(QLatin1Char(';'));
    if (!fromMenu && due.size() == 3 && due[0] == stamp)
        names = readStoredEntries(settings.value(kDueEntriesKey).toStringList(), stamp);
    if (names) {
        additions = due[1].toLongLong();
        updates = due[2].toLongLong();
    } else {
        bool failed = false;
        prepared = prepare(*database, fingerprints, version, failed);
        if (failed)
            return;
        if (!prepared || prepared->plan.isEmpty()) {
            settings.remove(kDueKey);
            settings.remove(kDueEntriesKey);
            if (prepared)
                settings.setValue(kTakenKey, version);
            return tellUpToDate(fromMenu);
        }
        additions = prepared->plan.additions.size();
        // A renamed entry is an updated one to the user: the same page,
        // under its new name.
        updates = prepared->plan.updates.size() + prepared->plan.renames.size();
        settings.setValue(kDueKey,
                          QStringLiteral("%1;%2;%3").arg(stamp).arg(additions).arg(updates));
        names = entryNames(prepared->plan);
        settings.setValue(kDueEntriesKey, storedEntries(stamp, *names));
    }

    platform::ChoiceRequest request;
    // The number is the reference's own, which need not be the program's.
    request.message =
        QCoreApplication::translate("ReferenceUpdate",
                                    "新しい参照データがあります（参照データのバージョン %1）。")
            .arg(version);
    request.explanation = QCoreApplication::translate(
                              "ReferenceUpdate", "追加される項目: %1 件\n更新される項目: %2 件\n\n"
                                                 "変更・追加・削除した項目はそのまま残ります。")
                              .arg(additions)
                              .arg(updates);
    request.captions = {applyCaption(), laterCaption(), restoreCaption(),
                        notForThisVersionCaption()};
    request.details = entryList(*names);
    // The captions in the order of the Choice values.
    const int answer = platform::person().choose(request);
    if (answer == Restore) {
        // Nothing of the offer is answered: it comes again at the next start.
        RestoreShippedEntries(database);
        return;
    }
    if (answer == NotForThisVersion) {
        settings.setValue(kDismissedKey, version);
        return;
    }
    if (answer != Apply)
        return;
    if (!prepared) {
        bool failed = false;
        prepared = prepare(*database, fingerprints, version, failed);
        if (!prepared)
            return;
    }
    // The update works its plan out afresh inside its transaction, so an
    // entry changed meanwhile (by another instance too) stays the user's.
    if (!store::applyReferenceUpdate(*database, prepared->shipped, prepared->earlier,
                                     prepared->renames)) {
        // The whole update has been rolled back; the report tells why.
        BelDbUtil::DisplayDatabaseError(false, *database);
        return;
    }
    settings.remove(kDueKey);
    settings.remove(kDueEntriesKey);
    settings.setValue(kTakenKey, version);
    platform::person().message(
        QCoreApplication::translate(
            "ReferenceUpdate",
            "参照データをバージョン %1 に更新しました（追加 %2 件、更新 %3 件）。")
            .arg(version)
            .arg(additions)
            .arg(updates));
}

void RestoreShippedEntries(store::Database* database) {
    if (!database || !database->isConnected())
        return;
    const std::optional<QList<reference::Command>> shipped =
        store::ShippedEntryRestore::readShipped(templateFile());
    if (!shipped || shipped->isEmpty()) {
        platform::person().message(noShippedReferenceText());
        return;
    }
    store::ShippedEntryRestore restore(*database, *shipped, shippedFingerprints(),
                                       shippedRenames());
    RestoreDialog dialog(*database, restore, QApplication::activeWindow());
    dialog.exec();
}

} // namespace ReferenceUpdate
