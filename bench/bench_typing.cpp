// Typing "motor" into the search text of a real window on 100,000 and on a
// million commands, a key every 10 ms as a quick typist would: from the
// moment of the last key to the list of "motor" shown, against one bare
// query for "motor" on the same file.

#include "benchmark.h"
#include "benchsupport.h"
#include "windowcontrols.h"

#include "barelimit.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "searchstatement.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kTyped = QStringLiteral("motor");
constexpr int kKeyGapMs = 10;

void runEventsFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        int(std::max<qint64>(1, milliseconds - timer.elapsed())));
}

void typeKey(QWidget* field, QChar letter) {
    const auto key = Qt::Key(Qt::Key_A + (letter.toUpper().unicode() - u'A'));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(field, &release);
}

void typingRow(const QTemporaryDir& dir, int commands, const QString& caseName, int repeats) {
    const QString path = dir.filePath(QStringLiteral("typing-%1.rsd").arg(commands));
    QElapsedTimer build;
    build.start();
    bench::writeCommandDatabase(path, commands);
    std::fprintf(stderr, "# %d commands written in %lld ms\n", commands, qint64(build.elapsed()));
    RbCmdRfcWin* window = bench::openWindow(path);
    QLineEdit* field = CommandSearchFor(window);
    SearchBy(window)->setCurrentIndex(SearchBy(window)->findText(QStringLiteral("名称")));
    SearchOption(window)->setCurrentIndex(SearchOption(window)->findText(QStringLiteral("含む")));
    QApplication::setActiveWindow(window);
    field->setFocus();

    const QByteArray sql = reference::searchStatement(reference::SearchField::Name,
                                                      reference::MatchMode::Contains, kTyped)
                               .toUtf8();
    std::vector<double> ours;
    std::vector<double> limit;
    int listed = 0;
    double keysMs = 0;
    for (int round = 0; round < repeats; ++round) {
        field->setText(QString());
        QCoreApplication::processEvents();
        // The keys come on the typist's clock, key i at 10 i ms, whether or
        // not the window has caught up: a key the window is still busy for
        // waits, as a real one would in the queue.
        QElapsedTimer keys;
        keys.start();
        qint64 lastKeyNs = 0;
        for (int i = 0; i < int(kTyped.size()); ++i) {
            lastKeyNs = qint64(i) * kKeyGapMs * 1000000;
            runEventsFor(int(std::max<qint64>(0, lastKeyNs / 1000000 - keys.elapsed())));
            typeKey(field, kTyped[i]);
        }
        keysMs = std::max(keysMs, double(keys.nsecsElapsed()) / 1e6);
        while (window->searchPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ours.push_back(double(keys.nsecsElapsed() - lastKeyNs) / 1e6);
        listed = window->rowCount();
        QCoreApplication::processEvents();

        QElapsedTimer bare;
        bare.start();
        barelimit::query(*RbDB::gRbDB, sql);
        limit.push_back(double(bare.nsecsElapsed()) / 1e6);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(limit.begin(), limit.end());
    std::fprintf(stderr, "# %s: \"%s\" lists %d rows; the keys took up to %.1f ms\n",
                 qPrintable(caseName), qPrintable(field->text()), listed, keysMs);
    bench::printRow(caseName, commands, ours[ours.size() / 2], limit[limit.size() / 2]);
    bench::closeWindow(window);
}

void run() {
    QTemporaryDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    typingRow(dir, 100000, QStringLiteral("typing-100k"), 9);
    typingRow(dir, 1000000, QStringLiteral("typing-1m"), 3);
    qputenv("HOME", oldHome);
}

const bench::Group group("typing", run);

} // namespace
