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
#include "pagenavigation.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "referenceupdatecheck.h"
#include "resourcefolder.h"
#include "scriptedperson.h"
#include "taggedtextparser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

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

constexpr int kLargeCommands = 1000000;
// The rows the list shows on its first screen, about.
constexpr int kFirstScreenRows = 40;

// The start on a million commands as far as the window's first screen:
// opening the database, the list, the first page, the first paint; against
// reading the first screen's rows bare plus the quick check start-up runs.
void runLarge() {
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    QDir().mkpath(RbDB::userDataFolder());
    const QString path = RbDB::databaseFilePath();
    bench::writeCommandDatabase(path, kLargeCommands);

    platform::ScriptedPersonGuard person;
    const bench::Comparison result = bench::compare(
        3, {},
        [] {
            if (!RbDB::OpenRbDBWindow())
                return;
            QCoreApplication::processEvents();
        },
        [&] {
            barelimit::File bare(path);
            bare.query("PRAGMA quick_check");
            bare.query(QByteArray("SELECT CommandID, Name FROM ROBOBASIC_COMMAND LIMIT ") +
                       QByteArray::number(kFirstScreenRows));
        },
        [] {
            // The rest of the list and the index the first page's links
            // wait for come meanwhile, untimed: the row ends at the first
            // screen. The window goes before the next start.
            RbCmdRfcWin* window = RbCmdRfcWin::existing();
            while (window && (window->searchPending() || window->pageNavigation()->indexPending()))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (window) {
                std::fprintf(stderr, "# startup-1m: %d rows listed, %lld characters on the page\n",
                             window->rowCount(),
                             qint64(window->findChild<QTextEdit*>(QStringLiteral("CmdEF"))
                                        ->document()
                                        ->characterCount()));
                bench::closeWindow(window);
            }
        });
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!person->log.isEmpty())
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(person->log.join(u'\n')));
    bench::printRow(QStringLiteral("startup-1m"), kLargeCommands, result.oursMs, result.limitMs);

    // The peak in a process of its own, so that nothing before counts.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-peak")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "startup-memory child failed: %s\n",
                     child.readAllStandardError().constData());
    } else {
        const QList<QByteArray> kib = child.readAllStandardOutput().trimmed().split(' ');
        if (kib.size() == 2) {
            std::fprintf(stderr, "# start-up memory: %s KiB resident before, %s KiB peak after\n",
                         kib[0].constData(), kib[1].constData());
            bench::printMemoryRow(QStringLiteral("startup-1m-memory"), kLargeCommands,
                                  (kib[1].toDouble() - kib[0].toDouble()) / 1024.0,
                                  double(QFileInfo(path).size()) / (1024.0 * 1024.0));
        }
    }
    qputenv("HOME", oldHome);
}

const bench::Group group("startup", [] {
    run();
    runUpdateCheck();
    runLarge();
});

} // namespace

namespace bench {

int startupPeakChild() {
    platform::ScriptedPersonGuard person;
    const long before = bench::statusKiB("VmRSS");
    if (!RbDB::OpenRbDBWindow())
        return 1;
    QCoreApplication::processEvents();
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    // The peak counts the whole list and the links' index, made after the
    // first screen.
    while (window && (window->searchPending() || window->pageNavigation()->indexPending()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const long peak = bench::statusKiB("VmHWM");
    std::printf("%ld %ld\n", before, peak);
    if (window)
        closeWindow(window);
    return 0;
}

} // namespace bench
