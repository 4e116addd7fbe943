// The search row and the command list: the statement built from the popups
// and the typed text, the rows it lists from a real database, the rebuild on
// every change, the stripes and the sort that survives a rebuild.

#include "checkedcall.h"
#include "commandlistdelegate.h"
#include "commandlistmodel.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "searchstatement.h"
#include "windowcontrols.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

// The part that every statement expected from searchStatement starts with. An empty search text
// must yield exactly this and no WHERE clause.
const QString kBase = QStringLiteral("SELECT CommandID, Name FROM ROBOBASIC_COMMAND");

// Commands in CommandID order; names chosen for the matching cases.
QList<CommandFixture> searchFixture() {
    // The position in this list decides the CommandID: the tests expect index + 1, so A_C at index
    // 2 has the ID 3. A row put in the middle shifts the IDs behind it, and a repeated name would
    // break the lookup by name in listsRows. A new text can also match searches already listed in
    // listsRows_data.
    QList<CommandFixture> commands;
    // Columns left out stay null strings, so a row fills only the columns its search cases need.
    auto add = [&](const QString& name, const QString& classify = {}, const QString& abstract = {},
                   const QString& structure = {}, const QString& explanation = {},
                   const QString& exsample = {}) {
        CommandFixture c;
        c.name = name;
        c.classify = classify;
        c.abstract = abstract;
        c.structure = structure;
        c.explanation = explanation;
        c.exsample = exsample;
        commands << c;
    };
    add(QStringLiteral("DIM...AS"), QStringLiteral("宣言"), QStringLiteral("変数を宣言します。"),
        QStringLiteral("DIM [変数名] AS [変数型]"), QStringLiteral("変数を確保します。"),
        QStringLiteral("DIM A AS BYTE"));
    // ABC and A_C differ only where the underscore stands. A search for "a_c" must list A_C alone;
    // were the underscore a LIKE wildcard, ABC would match as well.
    add(QStringLiteral("ABC"), QStringLiteral("Other"), {}, QStringLiteral("ABC(x)"));
    add(QStringLiteral("A_C"), QStringLiteral("Other"));
    add(QStringLiteral("IT'S"), QStringLiteral("It's"), QStringLiteral("it's here"));
    add(QStringLiteral("GO TO"), QStringLiteral("制御"), {}, QStringLiteral("GO TO label"), {},
        QStringLiteral("go to start"));
    // Full-width letters are other characters than ASCII ones, so "dim" must not find this row and
    // "ｄｉｍ" must not find DIM...AS.
    add(QStringLiteral("ＤＩＭ"), QStringLiteral("全角"));
    // The name holds a capital É and the explanation a small one. Typing "é" against the name and
    // "CAFÉ" against the explanation checks that both the typed text and the column value are
    // folded beyond ASCII.
    add(QStringLiteral("CAFÉ"), QStringLiteral("Other"), {}, {}, QStringLiteral("Un café"));
    add(QStringLiteral("100%"), QStringLiteral("Other"));
    add(QStringLiteral("50%_OFF"), QStringLiteral("記号"));
    add(QStringLiteral("%X"), QStringLiteral("記号"));
    add(QStringLiteral("C:\\Q"), QStringLiteral("記号"));
    add(QStringLiteral("IT'%"), QStringLiteral("記号"));
    // Long texts as stored: every line ends with a carriage return.
    add(QStringLiteral("LINES"), QStringLiteral("Lines"), QStringLiteral("要約\r"),
        QStringLiteral("LINES(a)\r\n\r"), QStringLiteral("一行目\r説明の行\r"),
        QStringLiteral("LINES 1\r"));
    return commands;
}

// The whole list in CommandID order, as expected when nothing is searched and no sort is set.
QStringList allFixtureNames() {
    QStringList names;
    for (const CommandFixture& c : searchFixture())
        names << c.name;
    return names;
}

// Gives -1 when the query yields no number, so a lost table can't pass for an empty one, nor match
// the size of a fixture.
int tableRowCount(const QString& path) {
    bool ok = false;
    const int count =
        testsupport::queryValue(path, QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND"))
            .toInt(&ok);
    return ok ? count : -1;
}

// QFAIL only returns from this function, so a caller has to look for the failure itself; the calls
// here go through TAMSA_CHECKED for that. Two calls on the same path build on each other: the
// second one inserts into the table that the first created.
void runSql(const QString& path, const char* sql) {
    store::Database db;
    db.setDatabaseFile(path);
    if (!db.createDatabaseFile() || !db.sqlExecute(QString::fromUtf8(sql)))
        QFAIL(qPrintable(db.errorMessage()));
}

// findText gives -1 for an unknown text, and setCurrentIndex(-1) would quietly empty the popup, so
// that case fails here and names the item. Like runSql, it is called through TAMSA_CHECKED,
// because QVERIFY2 leaves only this function.
void choose(QComboBox* popup, const QString& item) {
    const int index = popup->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    popup->setCurrentIndex(index);
}

// The image has to be a grab of the list's viewport, because visualRect answers in viewport
// coordinates. Those are logical pixels while the image holds device pixels: at a ratio of 2 the
// point (100, 25) is read at (200, 50).
QColor pixelOfRow(RbCmdRfcWin* window, const QImage& image, int row) {
    const QRect rect = CommandLB(window)->visualRect(
        qobject_cast<reference::CommandListModel*>(CommandLB(window)->model())->index(row, 0));
    const qreal scale = image.devicePixelRatio();
    // Right of the text, clear of the focus frame.
    const QPoint point(rect.right() - 6, rect.center().y());
    return image.pixelColor(QPoint(int(point.x() * scale), int(point.y() * scale)));
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each test the rows of the slot
// with the same name plus "_data". Tests that need a window build their own from a fixture, so
// none relies on rows, popups or a selection left behind by another.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void statement_data();
    void statement();
    void escape_data();
    void escape();
    void listsRows_data();
    void listsRows();
    void emptyTextListsAllWhateverThePopups();
    void popupChangeRebuilds();
    void rebuildClearsSelectionOnce();
    void typingDiscardsAnEdit();
    void typingListsOnlyTheNewestText();
    void clearButtonEmptiesSearch();
    void failingQueryLeavesList_data();
    void failingQueryLeavesList();
    void scanFailingHalfwayShowsNoPart();
    void opensWithFirstRowSelected();
    void emptyTableSelectsNothing();
    void stripesUnderSelection();
    void sortSurvivesRebuild();
    void replacedRowsAreFreed();
};

// The first two columns are popup texts as shown. The fields are 名称 Name, 分類 Classify, 要約
// Abstract, 構文 Structure, 説明 Explanation, 例 Exsample and すべて for all six. The modes are 含む
// contains, 一致 equals, 先頭が begins with and 末尾が ends with. The statements are compared character by
// character, so spacing and letter case count too.
void TestSearch::statement_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name contains") << "名称"
                                   << "含む"
                                   << "dim" << kBase + " WHERE upper(Name) LIKE '%DIM%'";
    QTest::newRow("classify equals apostrophe")
        << "分類"
        << "一致"
        << "it's" << kBase + " WHERE upper(Classify) = 'IT''S'";
    // The example column is one of the three with long texts, yet it is not trimmed here: a line
    // end at the end of a value can't change how it begins.
    QTest::newRow("example begins") << "例"
                                    << "先頭が"
                                    << "go" << kBase + " WHERE upper(Exsample) LIKE 'GO%'";
    // Structure, Explanation and Exsample lose their trailing line ends before an "ends with" or
    // "equals" comparison. Without that, a stored "LINES(a)\r\n\r" would end in "\r" and the typed
    // ")" would never match it.
    QTest::newRow("structure ends")
        << "構文"
        << "末尾が"
        << ")" << kBase + " WHERE upper(rtrim(Structure, char(13, 10))) LIKE '%)'";
    QTest::newRow("example equals")
        << "例"
        << "一致"
        << "it's" << kBase + " WHERE upper(rtrim(Exsample, char(13, 10))) = 'IT''S'";
    // A text copied with its line end matches the line it was copied from.
    QTest::newRow("example equals, copied with its line end")
        << "例"
        << "一致"
        << "GOTO L1\r\n"
        << kBase + " WHERE upper(rtrim(Exsample, char(13, 10))) = 'GOTO L1'";
    QTest::newRow("explanation ends, copied with its line end")
        << "説明"
        << "末尾が"
        << "\u2261\r" << kBase + " WHERE upper(rtrim(Explanation, char(13, 10))) LIKE '%\u2261'";
    // Name is compared untrimmed, and then the typed text keeps its line end as well. Column and
    // text have to be treated alike, or a value could fail to equal its own copy.
    QTest::newRow("name keeps a line end") << "名称"
                                           << "一致"
                                           << "X\r" << kBase + " WHERE upper(Name) = 'X\r'";
    QTest::newRow("abstract") << "要約"
                              << "含む"
                              << "x" << kBase + " WHERE upper(Abstract) LIKE '%X%'";
    QTest::newRow("explanation") << "説明"
                                 << "含む"
                                 << "x" << kBase + " WHERE upper(Explanation) LIKE '%X%'";
    // An empty text drops the condition whatever the popups say, instead of producing LIKE '%'.
    QTest::newRow("empty text") << "説明"
                                << "末尾が"
                                << "" << kBase;
    QTest::newRow("spaces kept") << "名称"
                                 << "一致"
                                 << "  a " << kBase + " WHERE upper(Name) = '  A '";
    // "%", "_" and the escape character stand for themselves: escaped, with
    // an ESCAPE clause only then; "=" needs no escaping.
    QTest::newRow("wildcards escaped")
        << "名称"
        << "含む"
        << "a_%" << kBase + " WHERE upper(Name) LIKE '%A\\_\\%%' ESCAPE '\\'";
    // The typed percent becomes \% and the wildcard of "begins with" follows it, so the pattern
    // reads \%%: one literal percent, then anything.
    QTest::newRow("percent begins") << "名称"
                                    << "先頭が"
                                    << "%" << kBase + " WHERE upper(Name) LIKE '\\%%' ESCAPE '\\'";
    QTest::newRow("underscore ends")
        << "構文"
        << "末尾が"
        << "_" << kBase + " WHERE upper(rtrim(Structure, char(13, 10))) LIKE '%\\_' ESCAPE '\\'";
    // A typed backslash is doubled in the pattern; a single one would escape the B after it
    // instead of standing for itself.
    QTest::newRow("escape character itself")
        << "名称"
        << "含む"
        << "a\\b" << kBase + " WHERE upper(Name) LIKE '%A\\\\B%' ESCAPE '\\'";
    QTest::newRow("wildcards equal") << "名称"
                                     << "一致"
                                     << "a_%\\" << kBase + " WHERE upper(Name) = 'A_%\\'";
    // Two rules meet in one text: the apostrophe is doubled for the SQL literal and the percent
    // escaped for LIKE, so "'%" turns into ''\%.
    QTest::newRow("quote and wildcard")
        << "要約"
        << "含む"
        << "'%" << kBase + " WHERE upper(Abstract) LIKE '%''\\%%' ESCAPE '\\'";
    // Every column, joined with OR, each as its own popup item would search it.
    QTest::newRow("all columns contain")
        << "すべて"
        << "含む"
        << "x"
        << kBase + " WHERE upper(Name) LIKE '%X%' OR upper(Classify) LIKE '%X%' OR "
                   "upper(Abstract) LIKE '%X%' OR upper(Structure) LIKE '%X%' OR "
                   "upper(Explanation) LIKE '%X%' OR upper(Exsample) LIKE '%X%'";
    // Under すべて each column keeps its own rule: the three short columns are compared as stored,
    // the three long ones trimmed.
    QTest::newRow("all columns equal")
        << "すべて"
        << "一致"
        << "x"
        << kBase + " WHERE upper(Name) = 'X' OR upper(Classify) = 'X' OR upper(Abstract) = 'X' OR "
                   "upper(rtrim(Structure, char(13, 10))) = 'X' OR "
                   "upper(rtrim(Explanation, char(13, 10))) = 'X' OR "
                   "upper(rtrim(Exsample, char(13, 10))) = 'X'";
    // The typed text is folded to upper case before it goes into the statement, while the column
    // is folded by SQL. Both have to agree on letters such as "é" and "ｄ", or a row would not
    // match its own text.
    QTest::newRow("unicode upper") << "名称"
                                   << "含む"
                                   << "ｄｉｍé" << kBase + " WHERE upper(Name) LIKE '%ＤＩＭÉ%'";
    // The three apostrophes are the opening quote and the doubled typed one. The literal therefore
    // runs to the last quote, and the semicolons and dashes in it are plain data.
    QTest::newRow("injection stays a literal")
        << "名称"
        << "一致"
        << "'; DROP TABLE ROBOBASIC_COMMAND; --"
        << kBase + " WHERE upper(Name) = '''; DROP TABLE ROBOBASIC_COMMAND; --'";
}

void TestSearch::statement() {
    QFETCH(QString, field);
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(reference::searchStatement(field, mode, typed), expected);
}

// escapeSqlData doubles apostrophes and leaves percent, underscore and double quotes alone; the
// escaping for LIKE is a separate step. It must be applied just once: a second pass would turn
// it''s into it''''s.
void TestSearch::escape_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain") << "DIM % _ \"x\""
                           << "DIM % _ \"x\"";
    QTest::newRow("one") << "it's"
                         << "it''s";
    QTest::newRow("two in a row") << "''"
                                  << "''''";
    QTest::newRow("edges") << "'a'"
                           << "''a''";
}

void TestSearch::escape() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(reference::escapeSqlData(text), expected);
}

// These rows run the same popup texts against the rows of searchFixture. The expected names stand
// in CommandID order, since no sort is set.
void TestSearch::listsRows_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    QTest::newRow("any case") << "名称"
                              << "含む"
                              << "dim" << QStringList{"DIM...AS"};
    QTest::newRow("equals whole value") << "名称"
                                        << "一致"
                                        << "dim" << none;
    QTest::newRow("begins") << "名称"
                            << "先頭が"
                            << "di" << QStringList{"DIM...AS"};
    QTest::newRow("ends") << "名称"
                          << "末尾が"
                          << "as" << QStringList{"DIM...AS"};
    // Spaces count as typed. "DIM...AS" does not begin with a space, so trimming the text would
    // wrongly list it here.
    QTest::newRow("leading space") << "名称"
                                   << "先頭が"
                                   << " dim" << none;
    // A lone space is a search like any other, not an empty text: it finds the one name with a
    // space in it.
    QTest::newRow("spaces only") << "名称"
                                 << "含む"
                                 << " " << QStringList{"GO TO"};
    QTest::newRow("apostrophe") << "名称"
                                << "含む"
                                << "it's" << QStringList{"IT'S"};
    QTest::newRow("apostrophe equals") << "分類"
                                       << "一致"
                                       << "it's" << QStringList{"IT'S"};
    QTest::newRow("lone apostrophe") << "要約"
                                     << "含む"
                                     << "'" << QStringList{"IT'S"};
    QTest::newRow("drop table") << "名称"
                                << "含む"
                                << "'; DROP TABLE ROBOBASIC_COMMAND; --" << none;
    QTest::newRow("drop table equals") << "名称"
                                       << "一致"
                                       << "x'; DROP TABLE ROBOBASIC_COMMAND; --" << none;
    // The whole text is looked up as one name and found nowhere. If the first apostrophe ended the
    // literal, the condition would hold for every row and list them all.
    QTest::newRow("or true") << "名称"
                             << "一致"
                             << "' OR '1'='1" << none;
    // The LIKE wildcards and the escape character match themselves, in
    // every mode, quotes beside them too.
    QTest::newRow("percent contains") << "名称"
                                      << "含む"
                                      << "%" << QStringList{"100%", "50%_OFF", "%X", "IT'%"};
    QTest::newRow("percent begins") << "名称"
                                    << "先頭が"
                                    << "%" << QStringList{"%X"};
    // "50%_OFF" has a percent but does not end in one, and "%X" only begins with one.
    QTest::newRow("percent ends") << "名称"
                                  << "末尾が"
                                  << "%" << QStringList{"100%", "IT'%"};
    QTest::newRow("percent alone equals") << "名称"
                                          << "一致"
                                          << "%" << none;
    QTest::newRow("underscore contains") << "名称"
                                         << "含む"
                                         << "_" << QStringList{"A_C", "50%_OFF"};
    QTest::newRow("underscore begins") << "名称"
                                       << "先頭が"
                                       << "a_" << QStringList{"A_C"};
    QTest::newRow("underscore ends") << "名称"
                                     << "末尾が"
                                     << "_c" << QStringList{"A_C"};
    QTest::newRow("escape character contains") << "名称"
                                               << "含む"
                                               << "\\" << QStringList{"C:\\Q"};
    QTest::newRow("escape character begins") << "名称"
                                             << "先頭が"
                                             << "c:\\" << QStringList{"C:\\Q"};
    QTest::newRow("escape character ends") << "名称"
                                           << "末尾が"
                                           << "\\q" << QStringList{"C:\\Q"};
    QTest::newRow("escape character equals") << "名称"
                                             << "一致"
                                             << "c:\\q" << QStringList{"C:\\Q"};
    QTest::newRow("quote and percent") << "名称"
                                       << "含む"
                                       << "'%" << QStringList{"IT'%"};
    QTest::newRow("quote and percent equals") << "名称"
                                              << "一致"
                                              << "it'%" << QStringList{"IT'%"};
    QTest::newRow("quote and underscore ends") << "名称"
                                               << "末尾が"
                                               << "'s" << QStringList{"IT'S"};
    // Every column at once.
    QTest::newRow("all columns") << "すべて"
                                 << "含む"
                                 << "café" << QStringList{"CAFÉ"};
    QTest::newRow("all columns, example") << "すべて"
                                          << "先頭が"
                                          << "go" << QStringList{"GO TO"};
    QTest::newRow("all columns, long text equals") << "すべて"
                                                   << "一致"
                                                   << "lines 1" << QStringList{"LINES"};
    QTest::newRow("all columns, wildcard") << "すべて"
                                           << "含む"
                                           << "_" << QStringList{"A_C", "50%_OFF"};
    QTest::newRow("percent itself") << "名称"
                                    << "一致"
                                    << "100%" << QStringList{"100%"};
    QTest::newRow("underscore no wildcard") << "名称"
                                            << "含む"
                                            << "a_c" << QStringList{"A_C"};
    QTest::newRow("underscore itself") << "名称"
                                       << "一致"
                                       << "a_c" << QStringList{"A_C"};
    QTest::newRow("japanese") << "分類"
                              << "含む"
                              << "宣" << QStringList{"DIM...AS"};
    QTest::newRow("full-width letters") << "名称"
                                        << "含む"
                                        << "ｄｉｍ" << QStringList{"ＤＩＭ"};
    QTest::newRow("accented letter") << "名称"
                                     << "末尾が"
                                     << "é" << QStringList{"CAFÉ"};
    QTest::newRow("accented in text") << "説明"
                                      << "含む"
                                      << "CAFÉ" << QStringList{"CAFÉ"};
    // ABC(x) ends in ")" as stored; LINES(a) does so only once its "\r\n\r" is trimmed.
    QTest::newRow("structure column") << "構文"
                                      << "末尾が"
                                      << ")" << QStringList{"ABC", "LINES"};
    // The long texts compare their ends without the line ends there.
    QTest::newRow("structure equals") << "構文"
                                      << "一致"
                                      << "lines(a)" << QStringList{"LINES"};
    QTest::newRow("explanation ends") << "説明"
                                      << "末尾が"
                                      << "の行" << QStringList{"LINES"};
    QTest::newRow("example equals") << "例"
                                    << "一致"
                                    << "lines 1" << QStringList{"LINES"};
    QTest::newRow("example ends") << "例"
                                  << "末尾が"
                                  << "1" << QStringList{"LINES"};
    // Trimming works at the end of the value only. "一行目\r説明の行" keeps its first line and the "\r"
    // after it, so it does not equal the second line, although "ends with" finds it.
    QTest::newRow("inner line end kept") << "説明"
                                         << "一致"
                                         << "説明の行" << none;
    // The abstract is not among the trimmed columns: the stored value is 要約 with a "\r" behind it,
    // which is not equal to the typed text.
    QTest::newRow("abstract as stored") << "要約"
                                        << "一致"
                                        << "要約" << none;
    QTest::newRow("example column") << "例"
                                    << "先頭が"
                                    << "GO" << QStringList{"GO TO"};
}

void TestSearch::listsRows() {
    QFETCH(QString, field);
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    platform::ScriptedPersonGuard person;
    ReferenceWindow window(searchFixture());
    TAMSA_CHECKED(choose(SearchBy(window), field));
    TAMSA_CHECKED(choose(SearchOption(window), mode));
    CommandSearchFor(window)->setText(typed);
    QCOMPARE(window.listedNames(), expected);
    // Every listed row carries its CommandID, and the table is untouched.
    for (int row = 0; row < window->rowCount(); ++row)
        QCOMPARE(testsupport::rowTag(window, row),
                 QString::number(allFixtureNames().indexOf(window->rowText(row)) + 1));
    QCOMPARE(tableRowCount(window.databaseFile()), int(searchFixture().size()));
    // The scripted person records what is asked or shown; an empty log means the search ran
    // without a dialog.
    QVERIFY(person->log.isEmpty());
}

void TestSearch::emptyTextListsAllWhateverThePopups() {
    ReferenceWindow window(searchFixture());
    for (const char* field : {"分類", "例"}) {
        for (const char* mode : {"一致", "末尾が"}) {
            // Taken literally, 一致 with no text would compare with '' and lose GO TO, whose
            // classification and example are both filled. The full list shows that the popups are
            // not applied.
            TAMSA_CHECKED(choose(SearchBy(window), QString::fromUtf8(field)));
            TAMSA_CHECKED(choose(SearchOption(window), QString::fromUtf8(mode)));
            QCOMPARE(window.listedNames(), allFixtureNames());
        }
    }
}

void TestSearch::popupChangeRebuilds() {
    ReferenceWindow window(searchFixture());
    CommandSearchFor(window)->setText(QStringLiteral("other"));
    // No name contains "other", but four classifications equal it. Each popup change below has to
    // search again with the text already typed, as no key is pressed and setText is not called in
    // between.
    QCOMPARE(window.listedNames(), QStringList{});
    TAMSA_CHECKED(choose(SearchBy(window), QStringLiteral("分類")));
    QCOMPARE(window.listedNames(), (QStringList{"ABC", "A_C", "CAFÉ", "100%"}));
    TAMSA_CHECKED(choose(SearchOption(window), QStringLiteral("先頭が")));
    QCOMPARE(window.listedNames(), (QStringList{"ABC", "A_C", "CAFÉ", "100%"}));
    // "ther" tells the last two modes apart: no classification begins with it, while the four
    // "Other" rows end with it.
    CommandSearchFor(window)->setText(QStringLiteral("ther"));
    QCOMPARE(window.listedNames(), QStringList{});
    TAMSA_CHECKED(choose(SearchOption(window), QStringLiteral("末尾が")));
    QCOMPARE(window.listedNames(), (QStringList{"ABC", "A_C", "CAFÉ", "100%"}));
}

void TestSearch::rebuildClearsSelectionOnce() {
    ReferenceWindow window(searchFixture());
    QCOMPARE(window->selectedRow(), 0);
    QCOMPARE(NameEF(window)->text(), QStringLiteral("DIM...AS"));
    QVERIFY(EditCmd(window)->isEnabled());
    // Set up after the window has opened, so the selection of the first row made on opening is not
    // counted. Qt's own reset of a selection model emits no signal, so the change counted after a
    // key has to come from clearing the selection explicitly.
    QSignalSpy changes(CommandLB(window)->selectionModel(), &QItemSelectionModel::selectionChanged);

    QTest::keyClick(CommandSearchFor(window), Qt::Key_D);
    QTRY_VERIFY(!window->searchPending());
    QCOMPARE(changes.size(), 1);
    // DIM...AS stands in row 0 before and after this search, yet the selection is not carried
    // over. The detail fields empty and editing is disabled along with it.
    QCOMPARE(window->selectedRow(), -1);
    QCOMPARE(window.listedNames(), QStringList{"DIM...AS"});
    QVERIFY(NameEF(window)->text().isEmpty());
    QVERIFY(StatCommandNumber(window)->text().isEmpty());
    QVERIFY(!EditCmd(window)->isEnabled());

    // Without a selection a rebuild changes no selection.
    QTest::keyClick(CommandSearchFor(window), Qt::Key_I);
    QTRY_VERIFY(!window->searchPending());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(CommandSearchFor(window)->text(), QStringLiteral("di"));

    // Selecting a row again makes the count 2, and the rebuild after the Backspace makes it 3: one
    // change for each selection that is lost.
    window->selectRow(0);
    QCOMPARE(changes.size(), 2);
    QTest::keyClick(CommandSearchFor(window), Qt::Key_Backspace);
    QTRY_VERIFY(!window->searchPending());
    QCOMPARE(changes.size(), 3);
    QCOMPARE(window->selectedRow(), -1);
    QCOMPARE(window.listedNames(), (QStringList{"DIM...AS"}));
}

void TestSearch::typingDiscardsAnEdit() {
    ReferenceWindow window(searchFixture());
    platform::ScriptedPersonGuard person;
    // The answer has to be queued before the key is typed, because the question is asked while
    // that key is being handled.
    person->confirmAnswers << platform::Answer::Action;
    QTest::mouseClick(EditCmd(window), Qt::LeftButton);
    NameEF(window)->setText(QStringLiteral("unsaved"));
    QVERIFY(SaveCmd(window)->isEnabled());
    QTest::keyClick(CommandSearchFor(window), Qt::Key_A);
    // Asked first, and the edit thrown away as the person chose once the
    // list of what was typed is in.
    QCOMPARE(person->confirmations.size(), 1);
    QTRY_VERIFY(!window->searchPending());
    // The window is never shown in this test, so isVisible() would be false for every control.
    // isVisibleTo() tells whether a control would be visible if the window were, which is enough
    // to see that the edit controls gave way to the plain view.
    QVERIFY(CmdEF(window)->isVisibleTo(window.window()));
    QVERIFY(!ReferenceGroupBox(window)->isVisibleTo(window.window()));
    QVERIFY(NameEF(window)->isReadOnly());
    QVERIFY(NameEF(window)->text().isEmpty());
    QVERIFY(!SaveCmd(window)->isEnabled());
}

void TestSearch::typingListsOnlyTheNewestText() {
    ReferenceWindow window(searchFixture());
    QAbstractItemModel* model = CommandLB(window)->model();
    // Each fill of the list is one model reset, so this spy counts the searches that reached the
    // list, not those started.
    QSignalSpy refills(model, &QAbstractItemModel::modelReset);
    CommandSearchFor(window)->setFocus();
    // Three keys before the window's loop runs again: the queries of the
    // first two are stopped or dropped, and the list is filled once.
    QTest::keyClicks(CommandSearchFor(window), QStringLiteral("dim"));
    QCOMPARE(CommandSearchFor(window)->text(), QStringLiteral("dim"));
    // The search must leave the field alone while the person types: the caret stays behind the
    // third letter.
    QCOMPARE(CommandSearchFor(window)->cursorPosition(), 3);
    QVERIFY(window->searchPending());
    QTRY_VERIFY(!window->searchPending());
    QCOMPARE(refills.size(), 1);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("DIM...AS"));

    // A text the program sets is listed before setText returns.
    CommandSearchFor(window)->setText(QStringLiteral("goto"));
    QVERIFY(!window->searchPending());
    QCOMPARE(refills.size(), 2);
    QCOMPARE(model->rowCount(), 0);
}

void TestSearch::clearButtonEmptiesSearch() {
    ReferenceWindow window(searchFixture());
    CommandSearchFor(window)->setText(QStringLiteral("dim"));
    window->selectRow(0);
    // No wait is needed before the checks: the button empties the field from the program, and such
    // a change is listed at once. The full list comes back without a selection, although the same
    // list opens with row 0 selected.
    QTest::mouseClick(BevelButton1(window), Qt::LeftButton);
    QVERIFY(CommandSearchFor(window)->text().isEmpty());
    QCOMPARE(window.listedNames(), allFixtureNames());
    QCOMPARE(window->selectedRow(), -1);
}

void TestSearch::failingQueryLeavesList_data() {
    QTest::addColumn<bool>("dropTable");
    QTest::newRow("table without the column") << false;
    QTest::newRow("table dropped") << true;
}

void TestSearch::failingQueryLeavesList() {
    QFETCH(bool, dropTable);
    platform::ScriptedPersonGuard person;
    // The callback prepares the database file before the window opens it. The table has only three
    // columns, so searches by name work and one by example fails.
    ReferenceWindow window([](const QString& path) {
        TAMSA_CHECKED(
            runSql(path, "create table ROBOBASIC_COMMAND (CommandID integer NOT NULL PRIMARY KEY, "
                         "Name varchar NOT NULL, Classify varchar)"));
        TAMSA_CHECKED(runSql(path,
                             "insert into ROBOBASIC_COMMAND (Name, Classify) values ('DIM', 'x'), "
                             "('GOTO', 'y')"));
    });
    // Finding GOTO shows that the popups open on 名称 and 含む, since "o" is in neither
    // classification. The tests that never touch the popups rely on that.
    CommandSearchFor(window)->setText(QStringLiteral("o"));
    QCOMPARE(window.listedNames(), QStringList{"GOTO"});
    window->selectRow(0);
    QSignalSpy changes(CommandLB(window)->selectionModel(), &QItemSelectionModel::selectionChanged);
    if (dropTable)
        QVERIFY(RbDB::gRbDB->sqlExecute(QStringLiteral("DROP TABLE ROBOBASIC_COMMAND")));
    else
        TAMSA_CHECKED(choose(SearchBy(window), QStringLiteral("例"))); // no Exsample column
    // In the case without the column, the popup change has already run one failing search for "o";
    // this key runs a second one for "ot".
    QTest::keyClick(CommandSearchFor(window), Qt::Key_T);
    QTRY_VERIFY(!window->searchPending());
    QCOMPARE(CommandSearchFor(window)->text(), QStringLiteral("ot"));
    QCOMPARE(window.listedNames(), QStringList{"GOTO"});
    // GOTO contains "OT" too, so the list alone would look the same after a successful search. The
    // selection tells them apart: a rebuild would have cleared it and raised a change, whereas a
    // failed query leaves both the row and the count of 0.
    QCOMPARE(window->selectedRow(), 0);
    QCOMPARE(changes.size(), 0);
    QVERIFY(EditCmd(window)->isEnabled());
    QVERIFY(person->log.isEmpty());
}

void TestSearch::scanFailingHalfwayShowsNoPart() {
    // A file whose table pages are damaged past the first rows: the scan
    // yields rows, then fails. The list shows none of them.
    platform::ScriptedPersonGuard person;
    ReferenceWindow window([](const QString& path) {
        QList<CommandFixture> commands;
        // 400 rows with 1500 characters each make well over half a megabyte, so the table spreads
        // over many pages and leaves room for readable rows before the damaged stretch.
        for (int i = 0; i < 400; ++i) {
            CommandFixture c;
            c.name = QStringLiteral("CMD%1").arg(i);
            c.explanation = QString(1500, QLatin1Char('x'));
            commands << c;
        }
        testsupport::createCommandDatabase(path, commands);
        QByteArray bytes = testsupport::readAll(path);
        const int pageSize = 4096;
        // Picks a stretch two thirds into the file. With 150 pages that is page 100, counted from
        // 0, and the bytes 409600 to 413695 are overwritten. The start of the file stays intact,
        // so the database still opens and the scan can begin.
        const int page = int(bytes.size() / pageSize) * 2 / 3;
        for (int i = 0; i < pageSize; ++i)
            bytes[page * pageSize + i] = char(0xA5);
        testsupport::writeAll(path, bytes);

        // The damage must lie behind rows that the scan reaches first.
        store::Database db;
        db.setDatabaseFile(path);
        QVERIFY(db.connect());
        auto scan = db.sqlSelect(QStringLiteral("SELECT CommandID, Name FROM ROBOBASIC_COMMAND"));
        QVERIFY(scan);
        int rows = 0;
        // The loop ends at the end of the rows or at an error. The checks after it need both some
        // rows and the Corrupt code; a scan failing on its very first row would not show what
        // happens to a partial result.
        while (!scan->eof() && !db.error()) {
            ++rows;
            scan->moveNext();
        }
        QVERIFY(rows > 0);
        QCOMPARE(db.errorCode(), store::ResultCode::Corrupt);
    });
    // The opening search hits the same damage. The rows read before the error are dropped, nothing
    // is selected and no dialog appears.
    QCOMPARE(window->rowCount(), 0);
    QCOMPARE(window->selectedRow(), -1);
    QVERIFY(person->log.isEmpty());
}

void TestSearch::opensWithFirstRowSelected() {
    ReferenceWindow window(searchFixture());
    // The heading counts the listed commands.
    QCOMPARE(CommandLB(window)->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("コマンド (%1)").arg(searchFixture().size()));
    QCOMPARE(window.listedNames(), allFixtureNames());
    // Selecting the first row belongs to opening the window; later searches leave the list without
    // a selection. The number field shows the CommandID of that row, which is 1 here.
    QCOMPARE(window->selectedRow(), 0);
    QCOMPARE(testsupport::rowTag(window, 0), QStringLiteral("1"));
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("1"));
    QVERIFY(CmdEF(window)->toPlainText().contains(QStringLiteral("DIM...AS")));
    CommandSearchFor(window)->setText(QStringLiteral("dim"));
    QCOMPARE(CommandLB(window)->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("コマンド (1)"));
    CommandSearchFor(window)->setText(QStringLiteral("nothing like it"));
    QCOMPARE(CommandLB(window)->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("コマンド (0)"));
}

void TestSearch::emptyTableSelectsNothing() {
    ReferenceWindow window(QList<CommandFixture>{});
    QCOMPARE(window->rowCount(), 0);
    // Opening selects the first row only if there is one; with an empty table, editing stays
    // disabled.
    QCOMPARE(window->selectedRow(), -1);
    QVERIFY(!EditCmd(window)->isEnabled());
}

void TestSearch::stripesUnderSelection() {
    ReferenceWindow window(searchFixture());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.window()));
    // Row 2 is even and would be striped, so it shows that the highlight wins over the stripe. Its
    // neighbours 1 and 3 show that the highlight stays inside its row.
    window->selectRow(2);
    QCoreApplication::processEvents();
    const QImage image = CommandLB(window)->viewport()->grab().toImage();

    const QColor stripe(0xED, 0xF3, 0xFE);
    const QColor base = CommandLB(window)->palette().color(QPalette::Base);
    // If the theme's base colour were the stripe colour, the comparisons below could not tell
    // painted rows from unpainted ones.
    QVERIFY(base != stripe);
    QCOMPARE(pixelOfRow(window.window(), image, 0), stripe);
    QCOMPARE(pixelOfRow(window.window(), image, 1), base);
    QCOMPARE(pixelOfRow(window.window(), image, 3), base);
    QCOMPARE(pixelOfRow(window.window(), image, 4), stripe);
    const QColor selected = pixelOfRow(window.window(), image, 2);
    const QPalette palette = CommandLB(window)->palette();
    // Which highlight is drawn depends on whether the window is active, and that is up to the
    // platform, so either one is accepted.
    QVERIFY2(selected == palette.color(QPalette::Active, QPalette::Highlight) ||
                 selected == palette.color(QPalette::Inactive, QPalette::Highlight),
             qPrintable(selected.name()));

    // The handler itself: even rows painted, odd rows and negative rows not,
    // and never reported as fully painted.
    auto* rows = qobject_cast<reference::CommandListDelegate*>(CommandLB(window)->itemDelegate());
    QVERIFY(rows);
    QImage cell(20, 10, QImage::Format_RGB32);
    // -2 is here because -2 % 2 is 0 in C++: a test for even numbers alone would paint it.
    // Negative rows need a check of their own.
    for (int row : {-2, -1, 0, 1, 6, 7}) {
        cell.fill(Qt::white);
        QPainter painter(&cell);
        QVERIFY(!rows->backgroundPainter()(&painter, cell.rect(), row, 3));
        painter.end();
        const bool striped = row >= 0 && row % 2 == 0;
        // The last pixel of the 20 by 10 image, so the stripe has to fill the rectangle right into
        // its corner.
        QCOMPARE(cell.pixelColor(19, 9), striped ? stripe : QColor(Qt::white));
    }
}

void TestSearch::sortSurvivesRebuild() {
    QList<CommandFixture> commands;
    for (const char* name : {"GOTO", "ABS", "RETURN", "DIM...AS", "END"}) {
        CommandFixture c;
        c.name = QString::fromLatin1(name);
        commands << c;
    }
    ReferenceWindow window(commands);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.window()));
    QCOMPARE(window.listedNames(), (QStringList{"GOTO", "ABS", "RETURN", "DIM...AS", "END"}));

    QHeaderView* header = CommandLB(window)->header();
    // The header has its real geometry only once the window is shown. The click lands 20 pixels
    // inside the first column and goes to the header's viewport, which is what receives mouse
    // events.
    const QPoint heading(header->sectionViewportPosition(0) + 20, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    QVERIFY(qobject_cast<reference::CommandListModel*>(CommandLB(window)->model())->isSorted());
    const QStringList ascending{"ABS", "DIM...AS", "END", "GOTO", "RETURN"};
    QCOMPARE(window.listedNames(), ascending);

    CommandSearchFor(window)->setText(QStringLiteral("t"));
    QCOMPARE(window.listedNames(), (QStringList{"GOTO", "RETURN"}));
    // Emptying the text runs the plain statement, which lists the rows in table order. The list
    // has to sort them again, or GOTO would come first.
    CommandSearchFor(window)->setText(QString());
    QCOMPARE(window.listedNames(), ascending);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(window.listedNames(), descending);
    CommandSearchFor(window)->setText(QStringLiteral("e"));
    QCOMPARE(window.listedNames(), (QStringList{"RETURN", "END"}));
    // Tags follow their rows through the sort.
    QCOMPARE(testsupport::rowTag(window, 0), QStringLiteral("3"));
}

// A refill frees the rows it replaced after the list has its new ones, and
// a model that goes first frees them with itself: none are kept.
void TestSearch::replacedRowsAreFreed() {
    // Names with data of their own, to see when nothing else holds them.
    const QString first = QStringLiteral("GOTO%1").arg(1);
    const QString second = QStringLiteral("GOSUB%1").arg(2);
    auto model = std::make_unique<reference::CommandListModel>();
    // The row shares its data with the string above. Once the model has let go of every copy, that
    // string is the sole owner again and isDetached() turns true.
    model->setRows({{1, first}});
    model->setRows({{2, second}});
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->row(0).text, second);
    // Replaced rows may be freed by a posted event. No event loop runs in this test, so the
    // pending events are delivered by hand.
    QCoreApplication::sendPostedEvents();
    QVERIFY(first.isDetached());

    model->setRows({{3, QStringLiteral("END")}});
    // No events are delivered between this refill and the end of the model, so the rows just
    // replaced must be freed by its destruction and not wait for an event.
    model.reset();
    QVERIFY(second.isDetached());
}

QTEST_MAIN(TestSearch)
#include "test_search.moc"
