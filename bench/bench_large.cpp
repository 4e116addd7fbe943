// Large inputs on a real reference window, each against the bare limit of
// the same work: selecting a command whose explanation is 10 MB (against
// setting its page text unstyled into the same view), a search text of
// 10,000 characters (against the same statement stepped through with bare
// SQLite) and an import of 100,000 entries (against bare inserts of the same
// records in one transaction), and start-up on a database of 100,000
// commands (against opening it and reading the list's query bare). Each of
// ours is one event-loop turn of the window: the time it stays unresponsive.

#include "benchmark.h"
#include "benchsupport.h"
#include "windowcontrols.h"

#include "barelimit.h"
#include "commandpage.h"
#include "commandstore.h"
#include "pagelinks.h"
#include "pagenavigation.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "searchstatement.h"
#include "taggedtextparser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <vector>

namespace {

constexpr int kCommands = 300;
constexpr int kPageBytes = 10 * 1024 * 1024;
constexpr int kSearchCharacters = 10000;
constexpr int kImportEntries = 100000;

// An explanation of `bytes` bytes in UTF-8: lines of Japanese and RoboBASIC
// in which the command's own name comes back now and then.
QString tenMegabyteExplanation(int bytes) {
    const QStringList pool = {
        QStringLiteral("サーボを目標の角度へ動かします。"),
        QStringLiteral("SERVO 6, 100 で 6 番のサーボを 100 の角度にします。"),
        QStringLiteral("MOVE G6A, 100, 76, 145, 93, 100  ' 六つを一度に動かす"),
        QStringLiteral("動き終わるまで待つには WAIT を使います。"),
    };
    QString text;
    qint64 size = 0;
    for (int i = 0; size < bytes; ++i) {
        const QString& line = pool[i % pool.size()];
        text += line;
        text += QLatin1Char('\r');
        size += line.toUtf8().size() + 1;
    }
    return text;
}

void searchRow(RbCmdRfcWin* window, const QString& caseName, int commands, const QString& typed) {
    const QString field = QStringLiteral("説明");
    const QString mode = QStringLiteral("含む");
    SearchBy(window)->setCurrentIndex(SearchBy(window)->findText(field));
    SearchOption(window)->setCurrentIndex(SearchOption(window)->findText(mode));
    CommandSearchFor(window)->setText(typed);
    QCoreApplication::processEvents();
    const QByteArray sql = reference::searchStatement(field, mode, typed).toUtf8();
    qint64 sink = 0;
    const bench::Comparison result = bench::compare(
        5, {}, [&] { emit CommandSearchFor(window)->textChanged(typed); },
        [&] { sink += barelimit::query(*RbDB::gRbDB, sql); },
        [] { QCoreApplication::processEvents(); });
    std::fprintf(stderr, "# %s: %d rows listed%s\n", qPrintable(caseName), window->rowCount(),
                 sink < 0 ? " (bare query failed)" : "");
    bench::printRow(caseName, commands, result.oursMs, result.limitMs);
}

// Start-up's opening of a database of 100,000 commands, which reads the
// command table through before the window shows, against opening the file
// and stepping through the list's query with bare SQLite.
// The first page after the list changed (a save, a delete, an import) in a
// window of 100,000 commands whose names share keywords: the turn that shows
// it, with the names read for the page's links, against reading the same
// names bare. Making the index of names is not in the turn: it is made away
// from the window, and waited for between the rounds.
void pageAfterChangeRow(RbCmdRfcWin* window) {
    // Every command listed, as after the import.
    CommandSearchFor(window)->setText(QString());
    reference::PageNavigation* navigation = window->pageNavigation();
    const auto indexed = [navigation] {
        while (navigation->indexPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    int row = 0;
    const bench::Comparison result = bench::compare(
        5, [&] { row = (row + 1) % 2; },
        [&] {
            navigation->commandsChanged();
            window->selectRow(row);
        },
        [] { barelimit::query(*RbDB::gRbDB, "SELECT CommandID, Name FROM ROBOBASIC_COMMAND"); },
        [&] {
            indexed();
            QCoreApplication::processEvents();
        });
    bench::printRow(QStringLiteral("page-after-change-100k"), kImportEntries, result.oursMs,
                    result.limitMs);
}

// The index the page's links are found with, over 100,000 names of which
// thousands share each keyword (MOVE...SPEED, MOVE12, ...), against the bare
// work of keying every name: upper-casing it into a hash.
void linkIndexRow() {
    QVector<reference::LinkTarget> targets;
    targets.reserve(kImportEntries);
    for (int i = 0; i < kImportEntries; ++i)
        targets.push_back({i + 1, bench::syntheticCommand(i).name});
    const bench::Comparison result = bench::compare(
        5, {}, [&] { const reference::CommandLinkIndex index(targets); },
        [&] {
            QHash<QString, qint64> keys;
            keys.reserve(targets.size());
            for (const reference::LinkTarget& target : std::as_const(targets))
                keys.insert(target.name.toUpper(), target.commandId);
        });
    bench::printRow(QStringLiteral("link-index-100k"), kImportEntries, result.oursMs,
                    result.limitMs);
}

void openRow(const QString& path) {
    const bench::Comparison result =
        bench::compareStartUp(path, "SELECT CommandID, Name FROM ROBOBASIC_COMMAND");
    bench::printRow(QStringLiteral("large-open-100k"), kImportEntries, result.oursMs,
                    result.limitMs);
}

// Every column of every row, stepped through with bare SQLite; the bytes
// read.
qint64 readEveryColumn(const QString& path) {
    barelimit::File bare(path);
    return bare.readAll("SELECT * FROM ROBOBASIC_COMMAND");
}

// The export of all 100,000 commands from the File menu into a tagged-text
// file, against reading the same rows with bare SQLite and writing the same
// bytes to a file. The export saves as a careful program saves (into a new
// file, flushed to the disk, then put in place of the old one), so that a
// crash never leaves half a file where the last export was; the limit
// writes its bytes the same way, or the row would compare the disk's flush
// with nothing. A second row compares with a plain write that is not
// flushed.
void exportRow(const QTemporaryDir& dir, const QString& path) {
    RbCmdRfcWin* window = bench::openWindow(path);
    const QString file = dir.filePath(QStringLiteral("exported.txt"));
    const QString copy = dir.filePath(QStringLiteral("written.txt"));
    platform::ScriptedPersonGuard person;
    const auto exportAll = [&] {
        person->saveFileAnswers.enqueue(file);
        window->menuHandlers().handle(QStringLiteral("FileExport"));
    };
    exportAll();
    QByteArray bytes;
    {
        QFile written(file);
        if (written.open(QIODevice::ReadOnly))
            bytes = written.readAll();
    }
    qint64 sink = 0;
    const bench::Comparison saved = bench::compare(5, {}, exportAll, [&] {
        sink += readEveryColumn(path);
        QSaveFile out(copy);
        if (out.open(QIODevice::WriteOnly))
            sink += out.write(bytes) + out.commit();
    });
    const bench::Comparison plain = bench::compare(5, {}, exportAll, [&] {
        sink += readEveryColumn(path);
        QFile out(copy);
        if (out.open(QIODevice::WriteOnly))
            sink += out.write(bytes);
    });
    std::fprintf(stderr, "# exported %lld bytes; %s\n", qint64(bytes.size()),
                 qPrintable(person->log.filter(QStringLiteral("message:")).value(0)));
    bench::printRow(QStringLiteral("export-100k"), kImportEntries, saved.oursMs, saved.limitMs);
    bench::printRow(QStringLiteral("export-100k-unflushed-limit"), kImportEntries, plain.oursMs,
                    plain.limitMs);
    bench::closeWindow(window);
}

// A word typed into the page's find bar on the 10 MB page, in one go (as
// pasted): every match found, the first gone to and the marks near it
// painted, against finding every match in the page's text with bare
// QString, letter case ignored.
void findRow(RbCmdRfcWin* window) {
    const QString word = QStringLiteral("servo");
    window->menuHandlers().handle(QStringLiteral("EditFindInPage"));
    auto* typed = window->findChild<QLineEdit*>(QStringLiteral("PageFindText"));
    const QString text = CmdEF(window)->toPlainText();
    qint64 sink = 0;
    const bench::Comparison found = bench::compare(
        5, [&] { typed->clear(); }, [&] { typed->setText(word); },
        [&] {
            for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(word, at + 1, Qt::CaseInsensitive))
                ++sink;
        },
        [] { QCoreApplication::processEvents(); });
    const auto* count = window->findChild<QLabel*>(QStringLiteral("PageFindCount"));
    std::fprintf(stderr, "# \"%s\" in the bar: %s (%lld found by the limit in all its runs)\n",
                 qPrintable(word), count ? qPrintable(count->text()) : "?", sink);
    bench::printRow(QStringLiteral("large-find-10mb"), kCommands + 1, found.oursMs, found.limitMs);
    // The next rows see the page without the bar.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(typed, &escape);
}

void pageAndSearch(const QTemporaryDir& dir) {
    bench::SyntheticCommand servo;
    servo.name = QStringLiteral("SERVO");
    servo.classify = QStringLiteral("モーター制御");
    servo.abstract = QStringLiteral("サーボを動かします。");
    servo.structure = QStringLiteral("SERVO [番号], [角度]");
    servo.explanation = tenMegabyteExplanation(kPageBytes);
    servo.exsample = QStringLiteral("SERVO 6, 100  ' 6 番を 100 に");
    const QString path = dir.filePath(QStringLiteral("large.rsd"));
    bench::writeCommandDatabase(path, kCommands, {servo});
    RbCmdRfcWin* window = bench::openWindow(path);

    const reference::CommandPage page = reference::composeCommandPage(servo);
    std::fprintf(stderr, "# page of %lld characters, %lld keyword hits\n", qint64(page.text.size()),
                 qint64(page.keywords.size()));
    const bench::Comparison shown = bench::compare(
        5, [&] { window->selectRow(-1); }, [&] { window->selectRow(kCommands); },
        [&] {
            // The page's link marks go first, as before any page is shown:
            // kept, each would be moved along through every insertion.
            CmdEF(window)->setExtraSelections({});
            CmdEF(window)->setPlainText(page.text);
        },
        [] { QCoreApplication::processEvents(); });
    bench::printRow(QStringLiteral("large-page-10mb"), kCommands + 1, shown.oursMs, shown.limitMs);
    findRow(window);

    // A stretch from the middle of the long explanation: it has to be found
    // in 10 MB of text.
    const QString typed = servo.explanation.mid(servo.explanation.size() / 2, kSearchCharacters);
    searchRow(window, QStringLiteral("large-search-10k"), kCommands + 1, typed);
    bench::closeWindow(window);

    // The user's own database of 100,000 commands, where start-up finds it.
    QDir().mkpath(RbDB::userDataFolder());
    const QString many = RbDB::databaseFilePath();
    bench::writeCommandDatabase(many, kImportEntries);
    window = bench::openWindow(many);
    searchRow(window, QStringLiteral("large-search-10k-100k"), kImportEntries, typed);
    pageAfterChangeRow(window);
    bench::closeWindow(window);
    linkIndexRow();
    openRow(many);
    exportRow(dir, many);
}

QByteArray taggedText(int entries) {
    QByteArray text;
    for (int i = 0; i < entries; ++i) {
        const bench::SyntheticCommand c = bench::syntheticCommand(i);
        QString entry = QStringLiteral("<COMMAND>\n") + c.name + u'\n' + c.classify + u'\n' +
                        c.abstract + QStringLiteral("\n<STRACTURE>\n") + c.structure + u'\n';
        if (!c.mrc2000)
            entry += QStringLiteral("3000\n");
        entry += QStringLiteral("<EXPLANATION>\n") + c.explanation +
                 QStringLiteral("\n<EXSAMPLE>\n") + c.exsample + QStringLiteral("\n<----\n");
        text += entry.replace(u'\r', u'\n').toUtf8();
    }
    return text;
}

QString freshDatabase(const QTemporaryDir& dir, int run) {
    QString path = dir.filePath(QStringLiteral("import%1.rsd").arg(run));
    QFile::remove(path);
    store::Database database;
    database.setDatabaseFile(path);
    database.createDatabaseFile();
    static_cast<void>(database.sqlExecute(store::kCreateTableStatement));
    return path;
}

// Lowers the peak to what is resident now, so that the next peak is the
// work's own; false where the system cannot.
bool resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double timedMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The import's peak memory, measured in a process of its own so that
// nothing done before (the other rows, the file written here) counts: how
// far the import raises the process's peak above what it held just before,
// against the file's size.
void importMemoryRow(const QTemporaryDir& dir, const QString& file, qint64 fileBytes) {
    const QString path = freshDatabase(dir, 100);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--import-peak"), file, path});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::fprintf(stderr, "import-memory child failed: %s\n",
                     child.readAllStandardError().constData());
        return;
    }
    const QList<QByteArray> kib = child.readAllStandardOutput().trimmed().split(' ');
    if (kib.size() != 2)
        return;
    const double growthMiB = (kib[1].toDouble() - kib[0].toDouble()) / 1024.0;
    std::fprintf(stderr, "# import memory: %s KiB resident before, %s KiB peak after\n",
                 kib[0].constData(), kib[1].constData());
    bench::printMemoryRow(QStringLiteral("import-100k-memory"), kImportEntries, growthMiB,
                          double(fileBytes) / (1024.0 * 1024.0));
}

void import(const QTemporaryDir& dir) {
    const QByteArray bytes = taggedText(kImportEntries);
    const QString file = dir.filePath(QStringLiteral("many.txt"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return;
    out.close();
    std::fprintf(stderr, "# tagged text of %d entries: %lld bytes\n", kImportEntries,
                 qint64(bytes.size()));

    const std::vector<barelimit::Row> rows = barelimit::rowsOf(reference::parseTaggedText(bytes));

    std::vector<double> ours, limit;
    for (int run = 0; run < 3; ++run) {
        {
            const QString path = freshDatabase(dir, 2 * run);
            barelimit::File bare(path);
            limit.push_back(timedMs([&] { bare.insert(rows); }));
        }
        {
            const QString path = freshDatabase(dir, 2 * run + 1);
            platform::ScriptedPersonGuard person;
            RbCmdRfcWin* window = bench::openWindow(path);
            person->fileAnswers.enqueue(file);
            ours.push_back(timedMs([&] { PushButton1(window)->click(); }));
            if (!person->log.filter(QStringLiteral("message:")).isEmpty())
                std::fprintf(stderr, "import failed: %s\n", qPrintable(person->log.join(u'\n')));
            bench::closeWindow(window);
        }
    }
    std::sort(ours.begin(), ours.end());
    std::sort(limit.begin(), limit.end());
    bench::printRow(QStringLiteral("large-import-100k"), kImportEntries, ours[1], limit[1]);
    importMemoryRow(dir, file, qint64(bytes.size()));
}

void run() {
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    pageAndSearch(dir);
    import(dir);
    qputenv("HOME", oldHome);
}

const bench::Group group("large", run);

} // namespace

namespace bench {

int importPeakChild(const QString& file, const QString& database) {
    platform::ScriptedPersonGuard person;
    RbCmdRfcWin* window = openWindow(database);
    person->fileAnswers.enqueue(file);
    if (!resetPeak())
        std::fprintf(stderr, "# the peak could not be reset: it may be an earlier one\n");
    const long before = bench::statusKiB("VmRSS");
    PushButton1(window)->click();
    const long peak = bench::statusKiB("VmHWM");
    if (!person->log.filter(QStringLiteral("message:")).isEmpty()) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(person->log.join(u'\n')));
        return 1;
    }
    std::printf("%ld %ld\n", before, peak);
    closeWindow(window);
    return 0;
}

} // namespace bench
