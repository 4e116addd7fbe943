#include "referenceupdatecheck.h"

#include "beldbutil.h"
#include "database.h"
#include "language.h"
#include "person.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referenceupdate.h"
#include "referenceupdatestore.h"
#include "resourcefolder.h"
#include "restoredialog.h"
#include "shippedentryrestore.h"
#include "shippedfingerprints.h"

#include <QCoreApplication>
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

void CheckForReferenceUpdate(bool fromMenu) {
    store::Database* database = RbDB::gRbDB.get();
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

    const std::optional<QList<reference::Command>> shipped = templateCommands();
    if (!shipped || shipped->isEmpty())
        return tellUpToDate(fromMenu);
    const std::optional<QList<reference::Command>> user = store::readAllCommands(*database);
    if (!user) {
        BelDbUtil::DisplayDatabaseError(false, *database);
        return;
    }
    // A name that the version the database has taken already had, and that
    // the user no longer has, was deleted by the user; a name new since then
    // is offered. A database from before the program recorded its version is
    // told by its entries.
    QString taken = settings.value(kTakenKey).toString();
    if (!versions.contains(taken))
        taken = reference::shippedVersionOf(*user, fingerprints);
    const QList<reference::ShippedFingerprint> earlier =
        taken.isEmpty() ? reference::fingerprintsUpTo(fingerprints, version, false)
                        : reference::fingerprintsUpTo(fingerprints, taken, true);
    const reference::ReferenceUpdatePlan plan =
        reference::planReferenceUpdate(*user, *shipped, earlier);
    if (plan.isEmpty()) {
        settings.setValue(kTakenKey, version);
        return tellUpToDate(fromMenu);
    }

    platform::ChoiceRequest request;
    request.message = QCoreApplication::translate("ReferenceUpdate",
                                                  "参照データの新しいバージョン %1 があります。")
                          .arg(version);
    request.explanation = QCoreApplication::translate(
                              "ReferenceUpdate", "追加される項目: %1 件\n更新される項目: %2 件\n\n"
                                                 "変更・追加・削除した項目はそのまま残ります。")
                              .arg(plan.additions.size())
                              .arg(plan.updates.size());
    request.captions = {applyCaption(), laterCaption(), restoreCaption(),
                        notForThisVersionCaption()};
    // The captions in the order of the Choice values.
    const int answer = platform::person().choose(request);
    if (answer == Restore) {
        // Nothing of the offer is answered: it comes again at the next start.
        RestoreShippedEntries();
        return;
    }
    if (answer == NotForThisVersion) {
        settings.setValue(kDismissedKey, version);
        return;
    }
    if (answer != Apply)
        return;
    if (!store::applyReferenceUpdate(*database, *shipped, earlier)) {
        // The whole update has been rolled back; the report tells why.
        BelDbUtil::DisplayDatabaseError(false, *database);
        return;
    }
    settings.setValue(kTakenKey, version);
    if (RbCmdRfcWin* window = RbCmdRfcWin::existing())
        window->UpdateCommandList();
}

void RestoreShippedEntries() {
    store::Database* database = RbDB::gRbDB.get();
    if (!database || !database->isConnected())
        return;
    const std::optional<QList<reference::Command>> shipped =
        store::ShippedEntryRestore::readShipped(templateFile());
    if (!shipped || shipped->isEmpty()) {
        platform::person().message(noShippedReferenceText());
        return;
    }
    store::ShippedEntryRestore restore(*database, *shipped, shippedFingerprints());
    RestoreDialog dialog(*database, restore, RbCmdRfcWin::existing());
    QObject::connect(&dialog, &RestoreDialog::restored, &dialog, [] {
        if (RbCmdRfcWin* window = RbCmdRfcWin::existing())
            window->UpdateCommandList();
    });
    dialog.exec();
}

} // namespace ReferenceUpdate
