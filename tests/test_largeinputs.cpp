// Large inputs through the real reference window: a 10 MB explanation saved,
// read back and shown, an import of 100,000 entries, and search texts of
// 10,000 characters. Correctness only; their speed is in the benchmark.

#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "referencefields.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Lines of Japanese, RoboBASIC and comments with the program's line end,
// until the text takes `bytes` bytes in UTF-8.
QString textOfBytes(qsizetype bytes) {
    const QString line =
        QStringLiteral("サーボを目標の角度へ動かします。MOVE G6A, 100, 76 ' コメント %1\r");
    QString text;
    qsizetype size = 0;
    for (int i = 0; size < bytes; ++i) {
        const QString next = line.arg(i);
        text += next;
        size += next.toUtf8().size();
    }
    return text;
}

qint64 countRows(const QString& path) {
    bool ok = false;
    const qint64 count =
        testsupport::queryValue(path, QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND"))
            .toLongLong(&ok);
    return ok ? count : -1;
}

// The user's database holding `commands`, opened by the program's start-up.
struct WindowFixture {
    testsupport::TempHome home;
    platform::ScriptedPersonGuard person;
    RbCmdRfcWin* window = nullptr;

    explicit WindowFixture(const QList<testsupport::CommandFixture>& commands) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::createCommandDatabase(home.databaseFile(), commands);
        if (RbDB::OpenRbDBWindow())
            window = RbCmdRfcWin::existing();
    }
    ~WindowFixture() {
        delete RbCmdRfcWin::existing();
        RbDB::gRbDB.reset();
    }
    void search(const QString& field, const QString& mode, const QString& text) {
        SearchBy(window)->setCurrentText(field);
        SearchOption(window)->setCurrentText(mode);
        CommandSearchFor(window)->setText(text);
    }
};

} // namespace

class TestLargeInputs : public QObject {
    Q_OBJECT

private slots:
    void tenMegabyteExplanationIsSavedAndShown();
    void hundredThousandEntryImport();
    void tenThousandCharacterSearch_data();
    void tenThousandCharacterSearch();
};

void TestLargeInputs::tenMegabyteExplanationIsSavedAndShown() {
    WindowFixture fixture(QList<testsupport::CommandFixture>{{QStringLiteral("GOTO")}});
    QVERIFY(fixture.window);
    RbCmdRfcWin& window = *fixture.window;
    const QString explanation = textOfBytes(10 * 1024 * 1024);

    NewCmd(window)->click();
    NameEF(window)->setText(QStringLiteral("MOVE"));
    reference::setFieldText(ExplanationEF(window), explanation);
    SaveCmd(window)->click();
    QCOMPARE(fixture.person->log, QStringList());

    // Saved, read back by the selection handler and shown.
    QCOMPARE(window.rowText(window.selectedRow()), QStringLiteral("MOVE"));
    QCOMPARE(reference::fieldText(ExplanationEF(window)), explanation);
    QVERIFY(CmdEF(window)->document()->characterCount() > explanation.size());
    // The page keeps its lines as paragraphs, which plain text gives as LF.
    QVERIFY(CmdEF(window)->toPlainText().contains(
        explanation.right(200).replace(QLatin1Char('\r'), QLatin1Char('\n'))));

    // And in the file exactly as typed.
    auto rows = RbDB::gRbDB->sqlSelect(
        QStringLiteral("SELECT Explanation FROM ROBOBASIC_COMMAND WHERE Name = 'MOVE'"));
    QVERIFY(rows && !rows->eof());
    QCOMPARE(rows->idxField(1).stringValue(), explanation);
}

void TestLargeInputs::hundredThousandEntryImport() {
    WindowFixture fixture(QList<testsupport::CommandFixture>{{QStringLiteral("BEFORE")}});
    QVERIFY(fixture.window);
    constexpr int kEntries = 100000;
    QByteArray text;
    text.reserve(kEntries * 110);
    for (int i = 0; i < kEntries; ++i) {
        text += QStringLiteral("<COMMAND>\nCMD%1\n分類\n要約\n<STRACTURE>\nCMD%1 [値]\n"
                               "<EXPLANATION>\n説明\n<EXSAMPLE>\nCMD%1 1\n<----\n")
                    .arg(i)
                    .toUtf8();
    }
    const QString file = QDir(fixture.home.path()).filePath(QStringLiteral("many.txt"));
    testsupport::writeAll(file, text);
    fixture.person->fileAnswers.enqueue(file);

    PushButton1(fixture.window)->click();

    QCOMPARE(fixture.person->log, QStringList{QStringLiteral("chooseFile:any")});
    QCOMPARE(countRows(fixture.home.databaseFile()), kEntries + 1);
    // The list shows them at its next refill.
    QCOMPARE(fixture.window->rowCount(), 1);
    fixture.search(QStringLiteral("名称"), QStringLiteral("先頭が"), QStringLiteral("cmd"));
    QCOMPARE(fixture.window->rowCount(), kEntries);
    QCOMPARE(fixture.window->rowText(0), QStringLiteral("CMD0"));
    QCOMPARE(fixture.window->rowText(kEntries - 1), QStringLiteral("CMD99999"));
}

void TestLargeInputs::tenThousandCharacterSearch_data() {
    QTest::addColumn<QString>("typed");
    // Apostrophes, which the statement doubles; LIKE wildcards, which keep
    // their meaning; characters of two and four UTF-8 bytes.
    QTest::newRow("Japanese and apostrophes")
        << QStringLiteral("角度を'指定'します。").repeated(1000).left(10000);
    QTest::newRow("apostrophes only") << QString(10000, u'\'');
    QTest::newRow("wildcards") << QStringLiteral("50%_OFF ").repeated(1250);
    QTest::newRow("outside the basic plane") << QStringLiteral("🤖xy").repeated(2500);
}

void TestLargeInputs::tenThousandCharacterSearch() {
    QFETCH(QString, typed);
    QCOMPARE(typed.size(), 10000);
    WindowFixture fixture(QList<testsupport::CommandFixture>{
        {QStringLiteral("GOTO")},
        {QStringLiteral("LONG"),
         {},
         {},
         true,
         true,
         {},
         QStringLiteral("前") + typed + QStringLiteral("後")},
        {QStringLiteral("EXACT"), {}, {}, true, true, {}, typed}});
    QVERIFY(fixture.window);

    fixture.search(QStringLiteral("説明"), QStringLiteral("含む"), typed);
    QCOMPARE(fixture.window->rowCount(), 2);
    QCOMPARE(fixture.window->rowText(0), QStringLiteral("LONG"));
    QCOMPARE(fixture.window->rowText(1), QStringLiteral("EXACT"));

    fixture.search(QStringLiteral("説明"), QStringLiteral("一致"), typed);
    QCOMPARE(fixture.window->rowCount(), 1);
    QCOMPARE(fixture.window->rowText(0), QStringLiteral("EXACT"));

    // Every field and mode takes the long text; none of the names match.
    for (const QString& field :
         {QStringLiteral("名称"), QStringLiteral("分類"), QStringLiteral("要約"),
          QStringLiteral("構文"), QStringLiteral("例")}) {
        for (const QString& mode : {QStringLiteral("含む"), QStringLiteral("一致"),
                                    QStringLiteral("先頭が"), QStringLiteral("末尾が")}) {
            fixture.search(field, mode, typed);
            QCOMPARE(fixture.window->rowCount(), 0);
        }
    }
    QCOMPARE(fixture.person->log, QStringList());
}

QTEST_MAIN(TestLargeInputs)
#include "test_largeinputs.moc"
