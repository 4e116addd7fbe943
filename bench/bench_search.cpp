// A keystroke in the search text: the list rebuilt from a fresh query on a
// real reference window, against the same statement stepped through with
// bare SQLite calls on the same connection.

#include "benchmark.h"
#include "benchsupport.h"
#include "windowcontrols.h"

#include "barelimit.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "searchstatement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct SearchCase {
    const char* name;
    const char* field;
    const char* mode;
    const char* typed;
};

// What a person types, one case per searchable field with "contains", and
// the other three modes on the name.
const SearchCase kCases[] = {
    {"search-name-contains", "名称", "含む", "e"},
    {"search-classify-contains", "分類", "含む", "制御"},
    {"search-abstract-contains", "要約", "含む", "ます"},
    {"search-structure-contains", "構文", "含む", "[値"},
    {"search-explanation-contains", "説明", "含む", "servo"},
    {"search-example-contains", "例", "含む", "delay"},
    {"search-name-equals", "名称", "一致", nullptr}, // an existing name, typed in lower case
    {"search-name-begins", "名称", "先頭が", "s"},
    {"search-name-ends", "名称", "末尾が", "0"},
};

// A search that lists most of 100,000 commands, after the full list: the
// rebuild with the list's layout and paint that follow it, until the window
// is idle again, against the same statement stepped through bare.
void listRefillRow(RbCmdRfcWin* window, int commands) {
    SearchBy(window)->setCurrentIndex(SearchBy(window)->findText(QStringLiteral("名称")));
    SearchOption(window)->setCurrentIndex(SearchOption(window)->findText(QStringLiteral("含む")));
    const QString typed = QStringLiteral("e");
    const QByteArray sql = reference::searchStatement(reference::SearchField::Name,
                                                      reference::MatchMode::Contains, typed)
                               .toUtf8();
    qint64 sink = 0;
    const bench::Comparison result = bench::compare(
        5,
        [&] {
            CommandSearchFor(window)->setText(QString());
            QCoreApplication::processEvents();
        },
        [&] {
            CommandSearchFor(window)->setText(typed);
            QCoreApplication::processEvents();
            // Painted now, whatever the loop left for later: a paint lays
            // out what it shows first.
            CommandLB(window)->viewport()->repaint();
        },
        [&] { sink += barelimit::query(*RbDB::gRbDB, sql); });
    const int listed = window->rowCount();
    std::fprintf(stderr, "# list-refill: %d rows listed%s\n", listed,
                 sink < 0 ? " (bare query failed)" : "");
    bench::printRow(QStringLiteral("list-refill-%1k").arg(listed / 1000), commands, result.oursMs,
                    result.limitMs);
}

void runSize(const QTemporaryDir& dir, int commands) {
    const QString path = dir.filePath(QStringLiteral("search-%1.rsd").arg(commands));
    QElapsedTimer build;
    build.start();
    bench::writeCommandDatabase(path, commands);
    std::fprintf(stderr, "# %d commands written in %lld ms\n", commands, qint64(build.elapsed()));

    RbCmdRfcWin* window = bench::openWindow(path);
    const QString existingName = bench::syntheticCommand(commands / 2 / 3 * 3).name.toLower();
    const int repeats = commands > 1000 ? 9 : 41;
    for (const SearchCase& c : kCases) {
        const QString field = QString::fromUtf8(c.field);
        const QString mode = QString::fromUtf8(c.mode);
        const QString typed = c.typed ? QString::fromUtf8(c.typed) : existingName;
        SearchBy(window)->setCurrentIndex(SearchBy(window)->findText(field));
        SearchOption(window)->setCurrentIndex(SearchOption(window)->findText(mode));
        CommandSearchFor(window)->setText(typed);
        QCoreApplication::processEvents();

        const QByteArray sql = reference::searchStatement(field, mode, typed).toUtf8();
        qint64 sink = 0;
        double settleMs = 0;
        const bench::Comparison result = bench::compare(
            repeats, {}, [&] { emit CommandSearchFor(window)->textChanged(typed); },
            [&] { sink += barelimit::query(*RbDB::gRbDB, sql); },
            [&] {
                // The list lays out and paints its new rows once the handler
                // has returned; outside the measured keystroke, but shown.
                QElapsedTimer timer;
                timer.start();
                QCoreApplication::processEvents();
                settleMs = qMax(settleMs, double(timer.nsecsElapsed()) / 1e6);
            });
        std::fprintf(stderr, "# %s: %d rows listed, later layout and paint up to %.3f ms%s\n",
                     c.name, window->rowCount(), settleMs, sink < 0 ? " (bare query failed)" : "");
        bench::printRow(QString::fromUtf8(c.name), commands, result.oursMs, result.limitMs);
    }
    if (commands >= 100000)
        listRefillRow(window, commands);
    bench::closeWindow(window);
}

void run() {
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    for (int commands : {300, 100000})
        runSize(dir, commands);
    qputenv("HOME", oldHome);
}

const bench::Group group("search", run);

} // namespace
