// Start-up's checks of the user's database of 100,000 commands (the schema,
// the list's read of the command table and SQLite's quick check of every
// page) against opening the file and reading the whole table through with
// bare SQLite. A line beside the row gives the quick check alone.
//
// The same start with the reference update's check, while an offer is due
// and left unanswered (後で): the database holds the 1.0.0 reference beside
// the user's own commands, so every start compares it with the shipped one.

#include "benchmark.h"
#include "benchsupport.h"

#include "barelimit.h"
#include "rbdb.h"
#include "referenceupdatecheck.h"
#include "resourcefolder.h"
#include "scriptedperson.h"
#include "taggedtextparser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kCommands = 100000;

void run() {
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    QDir().mkpath(RbDB::userDataFolder());
    const QString path = RbDB::databaseFilePath();
    bench::writeCommandDatabase(path, kCommands);

    const bench::Comparison result = bench::compareStartUp(path, "SELECT * FROM ROBOBASIC_COMMAND");

    const double checkMs = bench::medianMs(5, [&] {
        barelimit::File bare(path);
        bare.query("PRAGMA quick_check");
    });
    std::fprintf(stderr, "# %s: %lld bytes; the quick check alone, bare: %.3f ms\n",
                 qPrintable(QDir::toNativeSeparators(path)), qint64(QFileInfo(path).size()),
                 checkMs);
    bench::printRow(QStringLiteral("startup-check-100k"), kCommands, result.oursMs, result.limitMs);
    qputenv("HOME", oldHome);
}

void runUpdateCheck() {
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(".config"));
    platform::setResourceFolderOverride(QStringLiteral(TAMSA_BUILD_RESOURCES));
    QDir().mkpath(RbDB::userDataFolder());
    const QString path = RbDB::databaseFilePath();
    QFile earlier(QStringLiteral(TAMSA_SOURCE_DIR "/tests/fixtures/reference-1.0.0.txt"));
    if (!earlier.open(QIODevice::ReadOnly))
        return;
    bench::writeCommandDatabase(path, kCommands, reference::parseTaggedText(earlier.readAll()));

    platform::ScriptedPersonGuard person;
    QSettings().clear();
    const bench::Comparison result = bench::compare(
        5,
        // 後で leaves the offer due: it comes at every start.
        [&] { person->choiceAnswers.enqueue(ReferenceUpdate::Later); },
        [] {
            static_cast<void>(RbDB::Initialize());
            ReferenceUpdate::CheckForReferenceUpdate(RbDB::gRbDB.get(), false);
            RbDB::gRbDB.reset();
        },
        [&] {
            barelimit::File bare(path);
            bare.query("SELECT * FROM ROBOBASIC_COMMAND");
        });
    const qsizetype offers = person->log.filter(QStringLiteral("choose:")).size();
    std::fprintf(stderr, "# the update offered in %lld of the timed starts\n",
                 static_cast<long long>(offers));
    bench::printRow(QStringLiteral("startup-update-check-100k"), kCommands, result.oursMs,
                    result.limitMs);
    platform::setResourceFolderOverride(QString());
    qputenv("HOME", oldHome);
}

const bench::Group group("startup", [] {
    run();
    runUpdateCheck();
});

} // namespace
