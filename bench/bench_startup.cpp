// Start-up's checks of the user's database of 100,000 commands (the schema,
// the list's read of the command table and SQLite's quick check of every
// page) against opening the file and reading the whole table through with
// bare SQLite. A line beside the row gives the quick check alone.

#include "benchmark.h"
#include "benchsupport.h"

#include "barelimit.h"
#include "rbdb.h"

#include <QDir>
#include <QFileInfo>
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

const bench::Group group("startup", run);

} // namespace
