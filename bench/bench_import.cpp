// The tagged-text import: a file of 10,000 entries read through the
// reference window's Load button into a fresh database, against the limit of
// inserting the same records in one transaction with bare SQLite calls.

#include "benchmark.h"
#include "windowcontrols.h"

#include "barelimit.h"
#include "commandstore.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "taggedtextparser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEntries = 10000;
// Odd, for a true median; the two sides take turns, so a change in the
// machine's load falls on both.
constexpr int kRepeats = 9;

// Entries shaped like the shipped reference: a few lines of syntax, a
// Japanese explanation and a commented example.
QByteArray taggedText(int entries) {
    QString text;
    for (int i = 0; i < entries; ++i) {
        text +=
            QStringLiteral(
                "<COMMAND>\nCMD%1\nモーター・サーボ制御\nコマンド %1 の働きを一行で説明します。\n"
                "<STRACTURE>\nCMD%1 [グループ], [角度], [角度], ...\n3000\n"
                "<EXPLANATION>\n"
                "複数のサーボを一度に目標の角度へ動かします。角度は 10～190 で指定します。\n"
                "コンマの間を空けたサーボは、今の角度のまま動きません。\n"
                "動作は次の命令と並行して進むので、動き終わるのを待つには WAIT を使います。\n"
                "<EXSAMPLE>\n'$DEVICE MRC3024\nSPEED 5\n"
                "CMD%1 G6A, 100, 76, 145, 93, 100, 100  ' サーボ 0～5 を動かす\n"
                "WAIT                     ' 動き終わるまで待つ\n<----\n")
                .arg(i);
    }
    return text.toUtf8();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString freshDatabase(const QTemporaryDir& dir, int run) {
    QString path = dir.filePath(QStringLiteral("run%1.rsd").arg(run));
    store::Database database;
    database.setDatabaseFile(path);
    database.createDatabaseFile();
    static_cast<void>(database.sqlExecute(store::kCreateTableStatement));
    return path;
}

// Our import: the Load button of the real window, the file dialog answered
// by a scripted person, into a database already open in gRbDB.
double importThroughWindow(const QTemporaryDir& dir, const QString& file, int run) {
    const QString path = freshDatabase(dir, 2 * run);
    platform::ScriptedPersonGuard person;
    RbDB::gRbDB = std::make_unique<store::Database>();
    RbDB::gRbDB->setDatabaseFile(path);
    RbDB::gRbDB->connect();
    QPointer<RbCmdRfcWin> window = RbCmdRfcWin::instance();
    person->fileAnswers.enqueue(file);

    QElapsedTimer timer;
    timer.start();
    PushButton1(window)->click();
    const double ms = double(timer.nsecsElapsed()) / 1e6;

    if (!person->log.filter(QStringLiteral("message:")).isEmpty())
        std::fprintf(stderr, "import failed: %s\n", qPrintable(person->log.join(u'\n')));
    window->close();
    delete window;
    RbDB::gRbDB.reset();
    return ms;
}

// The limit: the same records inserted in one transaction through one
// prepared statement.
double insertWithBareSqlite(const QTemporaryDir& dir, const std::vector<barelimit::Row>& rows,
                            int run) {
    const QString path = freshDatabase(dir, 2 * run + 1);
    barelimit::File file(path);
    QElapsedTimer timer;
    timer.start();
    file.insert(rows);
    return double(timer.nsecsElapsed()) / 1e6;
}

void run() {
    QTemporaryDir dir;
    const QByteArray bytes = taggedText(kEntries);
    const QString file = dir.filePath(QStringLiteral("commands.txt"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return;
    }
    out.close();
    std::fprintf(stderr, "# tagged text: %lld bytes\n", static_cast<long long>(bytes.size()));

    const std::vector<barelimit::Row> rows = barelimit::rowsOf(reference::parseTaggedText(bytes));
    std::vector<double> ours;
    std::vector<double> limit;
    for (int run = 0; run < kRepeats; ++run) {
        limit.push_back(insertWithBareSqlite(dir, rows, run));
        ours.push_back(importThroughWindow(dir, file, run));
    }
    bench::printRow(QStringLiteral("import-tagged-text"), kEntries, median(ours), median(limit));
}

const bench::Group group("import", run);

} // namespace
