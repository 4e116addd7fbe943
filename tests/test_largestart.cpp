// The window opening on a large table: the list's first rows and the first
// command's page are there at once, the rest of the list joins them when it
// has been read, and whatever needs the whole list takes it in first.

#include "commandlistmodel.h"
#include "pagenavigation.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "testfiles.h"
#include "windowcontrols.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

using testsupport::ReferenceWindow;

namespace {

QString nameOf(int index) {
    return QStringLiteral("CMD%1").arg(index, 5, 10, QLatin1Char('0'));
}

// `count` commands CMD00000, CMD00001, ... in that order; each page names
// the next command, which the page's links find.
void writeCommands(const QString& path, int count) {
    QList<reference::Command> commands;
    commands.reserve(count);
    for (int i = 0; i < count; ++i) {
        reference::Command command;
        command.name = nameOf(i);
        command.classify = QStringLiteral("分類");
        command.explanation = QStringLiteral("Then ") + nameOf(i + 1) + QStringLiteral(".");
        commands << command;
    }
    testsupport::createImportedDatabase(path, commands);
}

QString heading(const ReferenceWindow& window) {
    return CommandLB(window)->model()->headerData(0, Qt::Horizontal).toString();
}

int modelRows(const ReferenceWindow& window) {
    return CommandLB(window)->model()->rowCount();
}

constexpr int kLarge = RbCmdRfcWin::kListAtOnceUpTo + 1500;

} // namespace

class TestLargeStart : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFirstRowsThenTakesTheRest_data();
    void opensOnTheFirstRowsThenTakesTheRest();
    void whatNeedsTheWholeListTakesItFirst_data();
    void whatNeedsTheWholeListTakesItFirst();
    void aSortMadeMeanwhileTakesTheRestIn();
};

void TestLargeStart::opensOnTheFirstRowsThenTakesTheRest_data() {
    QTest::addColumn<int>("commands");
    QTest::newRow("as many as are listed at once") << RbCmdRfcWin::kListAtOnceUpTo;
    QTest::newRow("one more: the first rows, then the rest") << RbCmdRfcWin::kListAtOnceUpTo + 1;
    QTest::newRow("many more") << kLarge;
}

void TestLargeStart::opensOnTheFirstRowsThenTakesTheRest() {
    QFETCH(int, commands);
    const bool rest = commands > RbCmdRfcWin::kListAtOnceUpTo;
    ReferenceWindow window([commands](const QString& path) { writeCommands(path, commands); });
    window->show();
    QVERIFY(window->isVisible());

    // Shown, and the event loop has not run since it opened: the first rows
    // are listed, the first selected, its page and fields filled.
    QCOMPARE(window->searchPending(), rest);
    QCOMPARE(modelRows(window), std::min(commands, int(RbCmdRfcWin::kListAtOnceUpTo)));
    QCOMPARE(window->selectedRow(), 0);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QCOMPARE(NameEF(window)->text(), nameOf(0));
    QVERIFY(CmdEF(window)->toPlainText().contains(nameOf(0)));
    // The count is given once the list is whole.
    QCOMPARE(heading(window),
             rest ? QStringLiteral("コマンド") : QStringLiteral("コマンド (%1)").arg(commands));
    QCOMPARE(window->pageNavigation()->indexPending(), rest);
    const int pageRevision = CmdEF(window)->document()->revision();
    QSignalSpy resets(CommandLB(window)->model(), &QAbstractItemModel::modelReset);

    QTRY_VERIFY(!window->searchPending());
    QCOMPARE(modelRows(window), commands);
    QCOMPARE(window->rowCount(), commands);
    QCOMPARE(window->rowText(commands - 1), nameOf(commands - 1));
    QCOMPARE(heading(window), QStringLiteral("コマンド (%1)").arg(commands));
    // The rest joined the first rows: no rebuild, the same row selected and
    // the same page, never composed again.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(window->selectedRow(), 0);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QCOMPARE(CmdEF(window)->document()->revision(), pageRevision);
    // The page's link to the next command, from the whole list's names.
    QTRY_VERIFY(!window->pageNavigation()->indexPending());
    const QVector<reference::PageLink>& links = window->pageNavigation()->links();
    QVERIFY(std::any_of(links.begin(), links.end(),
                        [](const reference::PageLink& link) { return link.commandId == 2; }));
}

void TestLargeStart::whatNeedsTheWholeListTakesItFirst_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expectedFirstAndLast");
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<int>("expectedSelected");
    QTest::newRow("End in the list")
        << QStringLiteral("end") << QStringList{nameOf(0), nameOf(kLarge - 1)} << kLarge
        << kLarge - 1;
    QTest::newRow("an edit saved")
        << QStringLiteral("save") << QStringList{QStringLiteral("EDITED"), nameOf(kLarge - 1)}
        << kLarge << 0;
    // The typed search's rows come instead of the rest.
    QTest::newRow("a search typed")
        << QStringLiteral("type") << QStringList{nameOf(5990), nameOf(5999)} << 10 << -1;
}

void TestLargeStart::whatNeedsTheWholeListTakesItFirst() {
    QFETCH(QString, action);
    QFETCH(QStringList, expectedFirstAndLast);
    QFETCH(int, expectedRows);
    QFETCH(int, expectedSelected);
    platform::ScriptedPersonGuard person;
    ReferenceWindow window([](const QString& path) { writeCommands(path, kLarge); });
    window->show();
    QVERIFY(window->searchPending());

    if (action == QLatin1String("end")) {
        CommandLB(window)->setFocus();
        QTest::keyClick(CommandLB(window), Qt::Key_End);
    } else if (action == QLatin1String("save")) {
        EditCmd(window)->click();
        NameEF(window)->setText(QStringLiteral("EDITED"));
        SaveCmd(window)->click();
    } else {
        CommandSearchFor(window)->setFocus();
        QTest::keyClicks(CommandSearchFor(window), QStringLiteral("cmd0599"));
        QTRY_VERIFY(!window->searchPending());
    }
    // Read from the list as it stands, without waiting for anything.
    QCOMPARE(modelRows(window), expectedRows);
    QCOMPARE(window->selectedRow(), expectedSelected);
    const QAbstractItemModel* model = CommandLB(window)->model();
    QCOMPARE((QStringList{model->index(0, 0).data().toString(),
                          model->index(expectedRows - 1, 0).data().toString()}),
             expectedFirstAndLast);
    QVERIFY(!window->searchPending());
    QCOMPARE(person->log, QStringList());
}

void TestLargeStart::aSortMadeMeanwhileTakesTheRestIn() {
    ReferenceWindow window([](const QString& path) { writeCommands(path, kLarge); });
    window->show();
    QVERIFY(window->searchPending());
    // The user sorts the first rows by their name, last first.
    CommandLB(window)->header()->setSortIndicator(0, Qt::DescendingOrder);
    QCOMPARE(window->selectedRow(), RbCmdRfcWin::kListAtOnceUpTo - 1);

    QTRY_VERIFY(!window->searchPending());
    const QAbstractItemModel* model = CommandLB(window)->model();
    QCOMPARE(model->rowCount(), kLarge);
    QCOMPARE(model->index(0, 0).data().toString(), nameOf(kLarge - 1));
    QCOMPARE(model->index(kLarge - 1, 0).data().toString(), nameOf(0));
    // The selected command moved with the sort and is still on show.
    QCOMPARE(window->selectedRow(), kLarge - 1);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestLargeStart)
#include "test_largestart.moc"
