// Cross-references on the command page: which words lead where (without a
// window), and following them, hovering over them and going back and forward
// in the reference window.

#include "checkedcall.h"
#include "commandpage.h"
#include "commandpageview.h"
#include "database.h"
#include "pageformat.h"
#include "pagelinks.h"
#include "pagenavigation.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeView>

using reference::PageLink;

namespace {

const QVector<reference::LinkTarget> kTargets{
    {1, "MOVE"},       {2, "MOTOR"},     {3, "ON...GOTO"},
    {4, "GOTO"},       {5, "GOTO AUTO"}, {6, "プログラムの基本構成"},
    {7, "'$DEVICE"},   {8, "DIM...AS"},  {9, "<</>>"},
    {10, "REMOCON()"},
};

// The linked texts of a page with where they lead, as "text>id".
QStringList linked(const reference::Command& command, std::optional<qint64> shown) {
    const reference::CommandPage page = reference::composeCommandPage(command);
    QStringList out;
    for (const PageLink& link :
         reference::pageLinks(page, reference::CommandLinkIndex(kTargets), shown))
        out << page.text.mid(link.start, link.length) + QLatin1Char('>') +
                   QString::number(link.commandId);
    return out;
}

reference::Command withTexts(const QString& name, const QString& explanation,
                             const QString& example) {
    reference::Command c;
    c.name = name;
    c.classify = QStringLiteral("MOTOR");
    c.abstract = QStringLiteral("MOTOR");
    c.structure = QStringLiteral("MOTOR\r");
    c.explanation = explanation;
    c.exsample = example;
    return c;
}

const QList<testsupport::CommandFixture> kWindowCommands{
    {"MOVE", "モーター", "サーボを動かす。", true, true, "MOVE G6A,...\r",
     "MOTOR で使うと決めたサーボを動かします。\r関連項目: MOTOR、SPEED\r",
     "MOTOR G6A\rMOVE G6A,100\r"},
    {"MOTOR", "モーター", "サーボを使う。", true, true, "MOTOR 群\r", "MOVE の前に。\r", ""},
    {"SPEED", "モーター", "速さ。", true, true, "SPEED n\r", "", ""},
};

// A page navigation over a view and a list of its own, the commands read
// from `table` with the reads counted, and a MOVE page that leads to MOTOR
// twice (and to SERVO, when the table has it).
struct CountedNavigation {
    explicit CountedNavigation(reference::CommandRows rows) : table(std::move(rows)) {}
    qsizetype shownLinks() {
        reference::showCommandPage(view, page);
        navigation.pageShown(page, 1);
        return navigation.links().size();
    }

    reference::CommandRows table;
    int reads = 0;
    QWidget window;
    QTextEdit* view = new QTextEdit(&window);
    QTreeView* list = new QTreeView(&window);
    reference::PageNavigation navigation{&window, view, list,
                                         [this]() -> std::optional<reference::CommandRows> {
                                             ++reads;
                                             return table;
                                         },
                                         [](qint64) { return true; }};
    reference::CommandPage page = reference::composeCommandPage(
        withTexts("MOVE", "MOTOR を使う。\r", "MOTOR G6A\rSERVO 1\r"));
};

// The middle of a link as drawn on the page, in viewport coordinates.
QPoint pointOf(QTextEdit* view, const PageLink& link) {
    QTextCursor cursor(view->document());
    cursor.setPosition(link.start + link.length / 2);
    return view->cursorRect(cursor).center() + QPoint(1, 0);
}

std::optional<PageLink> linkTo(RbCmdRfcWin* window, qint64 id) {
    for (const PageLink& link : window->pageNavigation()->links()) {
        if (link.commandId == id)
            return link;
    }
    return std::nullopt;
}

void activate(RbCmdRfcWin* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

class TestPageLinks : public QObject {
    Q_OBJECT
private slots:
    void linksOfAPage_data();
    void linksOfAPage();
    void clickShowsTheCommand_data();
    void clickShowsTheCommand();
    void hoverUnderlinesAndPointsWithoutRecolouring();
    void backAndForward();
    void aLargeListLinksThePageWhenItsIndexIsReady();
    void theListedCommandsSpareASecondRead();
    void aRefillOfAnUnchangedTableKeepsTheIndex();
    void aSearchAfterAnotherProgramsWriteLinksItsCommand();
    void aLongPageMarksTheLinksInView();
    void aLongPageIsLinkedAsFarAsItIsShown();
};

void TestPageLinks::linksOfAPage_data() {
    QTest::addColumn<reference::Command>("command");
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("another command's keyword, not the command's own, not the header")
        << withTexts("MOVE", "MOTOR を使う MOVE\r", "MOTOR G6A\rmove G6A\r") << qint64(1)
        << QStringList{"MOTOR>2", "MOTOR>2"};
    QTest::newRow("whole words: beside Japanese, not inside longer words")
        << withTexts("X", "MOTORで MOTORS XMOTOR MOTOR1 MOTOR_ (MOTOR)\r", "") << qint64(0)
        << QStringList{"MOTOR>2", "MOTOR>2"};
    // English prose is full of words that are keywords in lower case: they
    // lead on only in capitals, as the reference writes keywords; code
    // ignores case, as RoboBASIC does.
    QTest::newRow("prose in capitals only, code in any case")
        << withTexts("X", "Wait for the motor to move, then GOTO on.\r", "motor g6a\rGoto L\r")
        << qint64(0) << QStringList{"GOTO>4", "motor>2", "Goto>4"};
    QTest::newRow("shared keyword goes to the command named so; longest first")
        << withTexts("X", "ON N GOTO A / GOTO AUTO\r", "") << qint64(0)
        << QStringList{"ON>3", "GOTO>4", "GOTO AUTO>5"};
    QTest::newRow("keywords of a split name")
        << withTexts("X", "DIM A AS BYTE, REMOCON(1)\r", "") << qint64(0)
        << QStringList{"DIM>8", "AS>8", "REMOCON>10"};
    QTest::newRow("related entries by whole name")
        << withTexts(
               "X",
               "説明。\r関連項目: プログラムの基本構成、'$DEVICE、DIM...AS、<</>>、NONE MOTOR\r",
               "")
        << qint64(0)
        << QStringList{"プログラムの基本構成>6", "'$DEVICE>7", "DIM...AS>8", "<</>>>9", "MOTOR>2"};
    QTest::newRow("Japanese names only as whole words")
        << withTexts("X", "新しいプログラムの基本構成を見る\r", "") << qint64(0) << QStringList{};
}

void TestPageLinks::linksOfAPage() {
    QFETCH(reference::Command, command);
    QFETCH(qint64, shown);
    QFETCH(QStringList, links);
    QCOMPARE(linked(command, shown), links);

    // Found piece by piece, a character further each time, the page gets
    // the same links; at every step those found are all that start above.
    const reference::CommandPage page = reference::composeCommandPage(command);
    const reference::CommandLinkIndex index(kTargets);
    const QVector<PageLink> whole = reference::pageLinks(page, index, shown);
    reference::PageLinker linker(page, index, shown);
    for (int position = 0; position <= int(page.text.size()); ++position) {
        linker.linkUpTo(position);
        QVERIFY(linker.linkedUpTo() >= position);
        QVector<PageLink> above;
        for (const PageLink& link : whole) {
            if (link.start < linker.linkedUpTo())
                above << link;
        }
        QCOMPARE(linker.links(), above);
    }
    QVERIFY(linker.done());
    QCOMPARE(linker.links(), whole);
}

void TestPageLinks::clickShowsTheCommand_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("searchAfter");
    QTest::newRow("listed") << QString() << QString();
    QTest::newRow("hidden by the search") << "MOV" << QString();
}

void TestPageLinks::clickShowsTheCommand() {
    QFETCH(QString, search);
    QFETCH(QString, searchAfter);
    testsupport::ReferenceWindow window(kWindowCommands);
    TAMSA_CHECKED(activate(window.window()));
    CommandSearchFor(window)->setText(search);
    window->selectRow(0);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    const QList<PageLink> links = window->pageNavigation()->links();
    QCOMPARE(links.size(), 4); // MOTOR twice, SPEED, MOTOR in the example
    const std::optional<PageLink> motor = linkTo(window.window(), 2);
    QVERIFY(motor);

    QTest::mouseClick(CmdEF(window)->viewport(), Qt::LeftButton, {},
                      pointOf(CmdEF(window), *motor));

    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("2"));
    QCOMPARE(window->rowText(window->selectedRow()), QStringLiteral("MOTOR"));
    QCOMPARE(CommandSearchFor(window)->text(), searchAfter);
}

void TestPageLinks::hoverUnderlinesAndPointsWithoutRecolouring() {
    testsupport::ReferenceWindow window(kWindowCommands);
    TAMSA_CHECKED(activate(window.window()));
    window->selectRow(0);
    const PageLink motor = *linkTo(window.window(), 2);
    const QTextCharFormat before = testsupport::effectiveFormatAt(CmdEF(window), motor.start);
    QVERIFY(!before.fontUnderline());

    QTest::mouseMove(CmdEF(window)->viewport(), pointOf(CmdEF(window), motor));
    QTRY_VERIFY(window->pageNavigation()->hoveredLink().has_value());
    QCOMPARE(CmdEF(window)->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // Every link keeps its quiet dotted mark; the hovered one is underlined
    // fully on top of it.
    const qsizetype links = window->pageNavigation()->links().size();
    const QList<QTextEdit::ExtraSelection> extra = CmdEF(window)->extraSelections();
    QCOMPARE(extra.size(), links + 1);
    QCOMPARE(extra.last().format.underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(extra.last().cursor.selectionStart(), motor.start);
    QCOMPARE(extra.last().cursor.selectionEnd(), motor.start + motor.length);
    // The page's own look stays as composed.
    const QTextCharFormat during = testsupport::effectiveFormatAt(CmdEF(window), motor.start);
    QCOMPARE(during.foreground().color(), before.foreground().color());
    QCOMPARE(during.fontPointSize(), before.fontPointSize());

    // Off the link: no underline, the page's own pointer.
    QTest::mouseMove(CmdEF(window)->viewport(), QPoint(2, 2));
    QTRY_VERIFY(!window->pageNavigation()->hoveredLink().has_value());
    QCOMPARE(CmdEF(window)->extraSelections().size(), links);
    for (const QTextEdit::ExtraSelection& mark : CmdEF(window)->extraSelections())
        QCOMPARE(mark.format.underlineStyle(), QTextCharFormat::DotLine);
    QVERIFY(CmdEF(window)->viewport()->cursor().shape() != Qt::PointingHandCursor);

    // The next page is written with no mark of this one left on it: each
    // would be carried along through every insertion of a long page.
    reference::showCommandPage(CmdEF(window),
                               reference::composeCommandPage(withTexts("X", "MOTOR\r", "")));
    QVERIFY(CmdEF(window)->extraSelections().isEmpty());
}

void TestPageLinks::backAndForward() {
    testsupport::ReferenceWindow window(kWindowCommands);
    TAMSA_CHECKED(activate(window.window()));
    window->selectRow(0);                                                      // MOVE
    window->pageNavigation()->followLinkAt(linkTo(window.window(), 2)->start); // MOTOR
    window->selectRow(2);                                                      // SPEED
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("3"));

    QTest::keyClick(window.window(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("2"));
    QTest::mouseClick(CmdEF(window)->viewport(), Qt::BackButton);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QVERIFY(!window->pageNavigation()->canGoBack());
    QTest::keyClick(window.window(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));

    QTest::keyClick(window.window(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("2"));
    QTest::mouseClick(CmdEF(window)->viewport(), Qt::ForwardButton);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("3"));
    QVERIFY(!window->pageNavigation()->canGoForward());

    // A new command shown after going back drops the way forward.
    QTest::keyClick(window.window(), Qt::Key_Left, Qt::AltModifier);
    window->pageNavigation()->followLinkAt(linkTo(window.window(), 1)->start); // MOVE
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QVERIFY(!window->pageNavigation()->canGoForward());

    // Back to a command hidden by the search empties the search.
    CommandSearchFor(window)->setText("SPE");
    window->selectRow(0);
    QTest::keyClick(window.window(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QCOMPARE(CommandSearchFor(window)->text(), QString());
}

void TestPageLinks::aLargeListLinksThePageWhenItsIndexIsReady() {
    // Every list counts as large: the index is made away from the window.
    reference::PageNavigation::setBackgroundIndexFrom(1);
    const auto restore = qScopeGuard([] { reference::PageNavigation::setBackgroundIndexFrom(-1); });
    testsupport::ReferenceWindow window(kWindowCommands);
    TAMSA_CHECKED(activate(window.window()));
    reference::PageNavigation* navigation = window->pageNavigation();
    window->selectRow(0); // MOVE
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QTRY_VERIFY(!navigation->indexPending());
    QTRY_COMPARE(navigation->links().size(), 4); // MOTOR twice, SPEED, MOTOR in the example
    QCOMPARE(CmdEF(window)->extraSelections().size(), 4);
    QVERIFY(linkTo(window.window(), 2));

    // MOTOR goes while a new index is being made: the page is linked from
    // the list as it is now, not from the index that was under way.
    navigation->commandsChanged();
    window->selectRow(1);
    window->selectRow(0);
    QVERIFY(navigation->indexPending());
    QVERIFY(navigation->links().isEmpty());
    QVERIFY(RbDB::gRbDB->sqlExecute(
        QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE CommandID = 2")));
    navigation->commandsChanged();
    QTRY_VERIFY(!navigation->indexPending());
    QTRY_COMPARE(navigation->links().size(), 1);
    QVERIFY(linkTo(window.window(), 3)); // SPEED
    QVERIFY(!linkTo(window.window(), 2));

    // A page shown after the index is ready is linked at once.
    window->selectRow(1); // SPEED
    window->selectRow(0);
    QCOMPARE(navigation->links().size(), 1);
}

void TestPageLinks::theListedCommandsSpareASecondRead() {
    // The index of names comes from the rows the list holds when it holds
    // every command; only a change that brings none reads the table.
    const reference::CommandRows table{{1, "MOVE"}, {2, "MOTOR"}};
    CountedNavigation counted(table);
    reference::PageNavigation& navigation = counted.navigation;
    const int& reads = counted.reads;
    const auto shownLinks = [&counted] { return counted.shownLinks(); };

    navigation.commandsListed(table);
    QCOMPARE(shownLinks(), 2);
    QCOMPARE(reads, 0);
    // The index made from them stays while the list does not change.
    QCOMPARE(shownLinks(), 2);
    QCOMPARE(reads, 0);
    // Listed rows are what the index is made of: a SERVO among them links.
    navigation.commandsListed({{1, "MOVE"}, {3, "SERVO"}});
    QCOMPARE(shownLinks(), 1);
    QCOMPARE(navigation.links().constFirst().commandId, 3);
    QCOMPARE(reads, 0);
    // A change after them makes them stale: the table is read.
    navigation.commandsListed(table);
    navigation.commandsChanged();
    QCOMPARE(shownLinks(), 2);
    QCOMPARE(reads, 1);
}

void TestPageLinks::aRefillOfAnUnchangedTableKeepsTheIndex() {
    // A search's rows refill the list at every keystroke; the names are
    // read again only when the table's stamp says it may have changed.
    CountedNavigation counted({{1, "MOVE"}, {2, "MOTOR"}});
    reference::PageNavigation& navigation = counted.navigation;
    reference::CommandRows& table = counted.table;
    const int& reads = counted.reads;
    const auto shownLinks = [&counted] { return counted.shownLinks(); };
    std::optional<reference::PageNavigation::TableStamp> stamp =
        reference::PageNavigation::TableStamp{1, 0, 7};
    navigation.setTableStamper([&] { return stamp; });

    QCOMPARE(shownLinks(), 2);
    QCOMPARE(reads, 1);
    navigation.listRefilled();
    QCOMPARE(shownLinks(), 2);
    QCOMPARE(reads, 1);
    // Another program added SERVO: its commit changes the stamp.
    table.push_back({3, "SERVO"});
    stamp = reference::PageNavigation::TableStamp{2, 0, 7};
    navigation.listRefilled();
    QCOMPARE(shownLinks(), 3);
    QCOMPARE(reads, 2);
    // Nothing to tell by: the names are read at every refill.
    stamp.reset();
    navigation.listRefilled();
    QCOMPARE(shownLinks(), 3);
    QCOMPARE(reads, 3);
    // A change said in so many words goes whatever the stamp.
    stamp = reference::PageNavigation::TableStamp{2, 0, 7};
    navigation.listRefilled();
    navigation.commandsChanged();
    QCOMPARE(shownLinks(), 3);
    QCOMPARE(reads, 4);
    // Listed rows keep their index through a refill only with the stamp
    // taken before they were read: rows read elsewhere may be older than
    // the stamp is now.
    navigation.commandsListed(table);
    navigation.listRefilled();
    QCOMPARE(shownLinks(), 3);
    QCOMPARE(reads, 5);
    navigation.commandsListed(table, stamp);
    navigation.listRefilled();
    QCOMPARE(shownLinks(), 3);
    QCOMPARE(reads, 5);
}

void TestPageLinks::aSearchAfterAnotherProgramsWriteLinksItsCommand() {
    // The table's stamp as SQLite keeps it: a command another program adds
    // and a command this window saves are both linked after the next search.
    testsupport::ReferenceWindow window(kWindowCommands);
    TAMSA_CHECKED(activate(window.window()));
    CommandSearchFor(window)->setText("MOVE");
    window->selectRow(0);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QVERIFY(!linkTo(window.window(), 4));
    {
        store::Database other;
        other.setDatabaseFile(window.databaseFile());
        QVERIFY(other.connect());
        QVERIFY(other.sqlExecute(
            QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (CommandID, Name) VALUES (4, 'G6A')")));
    }
    CommandSearchFor(window)->setText("MOV");
    window->selectRow(0);                    // MOVE
    QTRY_VERIFY(linkTo(window.window(), 4)); // G6A in the example
    // A write on the window's own connection, which announces nothing.
    QVERIFY(RbDB::gRbDB->sqlExecute(
        QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE CommandID = 4")));
    CommandSearchFor(window)->setText("MOVE");
    window->selectRow(0);
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QVERIFY(linkTo(window.window(), 2));
    QVERIFY(!linkTo(window.window(), 4));
}

// The window's commands with a first explanation of two thousand lines that
// each lead to MOTOR.
QList<testsupport::CommandFixture> longMotorPage() {
    QList<testsupport::CommandFixture> commands = kWindowCommands;
    QString explanation;
    for (int i = 0; i < 2000; ++i)
        explanation += QStringLiteral("%1 行目: MOTOR を先に。\r").arg(i);
    commands[0].explanation = explanation;
    return commands;
}

void TestPageLinks::aLongPageMarksTheLinksInView() {
    // Two thousand lines that each lead to MOTOR: the marks follow the view
    // instead of covering the whole page.
    testsupport::ReferenceWindow window(longMotorPage());
    TAMSA_CHECKED(activate(window.window()));
    window->selectRow(0);
    // Finding what is near the view lays the page out no further than that:
    // the middle of the page waits for the view's own lazy layout.
    const QTextDocument* document = CmdEF(window)->document();
    QCOMPARE(document->findBlockByNumber(document->blockCount() / 2).layout()->lineCount(), 0);
    const QVector<PageLink> links = window->pageNavigation()->links();
    QVERIFY(links.size() > 2000);
    const auto marked = [&] {
        QList<int> starts;
        for (const QTextEdit::ExtraSelection& mark : CmdEF(window)->extraSelections())
            starts << mark.cursor.selectionStart();
        return starts;
    };
    QVERIFY(!marked().isEmpty());
    QVERIFY(marked().size() < 500);
    QVERIFY(marked().contains(links.first().start));
    QVERIFY(!marked().contains(links.last().start));

    QScrollBar* scroll = CmdEF(window)->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    QTRY_VERIFY(marked().contains(links.last().start));
    QVERIFY(!marked().contains(links.first().start));
    QVERIFY(marked().size() < 500);

    // A link hovered down there is underlined on top of the marks.
    const PageLink last = links.last();
    QTest::mouseMove(CmdEF(window)->viewport(), pointOf(CmdEF(window), last));
    QTRY_COMPARE(window->pageNavigation()->hoveredLink(), std::optional<PageLink>(last));
    QCOMPARE(CmdEF(window)->extraSelections().last().format.underlineStyle(),
             QTextCharFormat::SingleUnderline);
}

void TestPageLinks::aLongPageIsLinkedAsFarAsItIsShown() {
    // Two thousand lines that each lead to MOTOR: the words are looked up
    // near the view when the page shows, further down as it is scrolled.
    testsupport::ReferenceWindow window(longMotorPage());
    TAMSA_CHECKED(activate(window.window()));
    window->selectRow(0);
    reference::PageNavigation* navigation = window->pageNavigation();
    const int pageLength = int(CmdEF(window)->document()->characterCount());
    QVERIFY(navigation->linkedUpTo() > 0);
    QVERIFY(navigation->linkedUpTo() < pageLength / 4);

    // Scrolled to the end: the links there are marked, and the last one
    // leads on when clicked, without anything asking for every link.
    QScrollBar* scroll = CmdEF(window)->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    // The explanation's last MOTOR.
    const int motorAt =
        int(CmdEF(window)->toPlainText().lastIndexOf(QStringLiteral("1999 行目: MOTOR"))) + 9;
    const auto marked = [&] {
        QList<int> starts;
        for (const QTextEdit::ExtraSelection& mark : CmdEF(window)->extraSelections())
            starts << mark.cursor.selectionStart();
        return starts;
    };
    QTRY_VERIFY(marked().contains(motorAt));
    QVERIFY(navigation->linkedUpTo() > motorAt);
    QTest::mouseClick(CmdEF(window)->viewport(), Qt::LeftButton, {},
                      pointOf(CmdEF(window), PageLink{motorAt, 5, 2}));
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("2"));

    // A position far below what was shown is linked when asked about.
    window->selectRow(0);
    QVERIFY(navigation->linkedUpTo() < pageLength / 4);
    QVERIFY(navigation->followLinkAt(motorAt));
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("2"));
}

QTEST_MAIN(TestPageLinks)
#include "test_pagelinks.moc"
