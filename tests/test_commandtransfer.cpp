// The transfers between the database and tagged text files, without a
// window: a real database file, real files, a scripted person.
#include "commandtransfer.h"
#include "database.h"
#include "scriptedperson.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

using platform::Answer;

namespace {

QByteArray entry(const char* name, const char* example = "GOTO L1") {
    return QByteArray("<COMMAND>\n") + name + "\n分類\n要約\n<STRACTURE>\n" + name +
           "\n<EXPLANATION>\n説明\n<EXSAMPLE>\n" + example + "\n<----\n";
}

QStringList namesOf(const QString& file) {
    QStringList names;
    for (const reference::Command& command : testsupport::commandsOf(file))
        names << command.name;
    return names;
}

} // namespace

class TestCommandTransfer : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_file;
    store::Database m_database;

    QString textFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_folder.filePath(name);
        testsupport::writeAll(path, bytes);
        return path;
    }

private slots:
    void init() {
        m_file = m_folder.filePath(QStringLiteral("%1.rsd").arg(QTest::currentTestFunction()));
        QFile::remove(m_file);
        testsupport::createCommandDatabase(m_file, {{"GOTO"}});
        m_database.close();
        m_database.setDatabaseFile(m_file);
        QVERIFY(m_database.connect());
    }

    // The Load button says nothing on success; the menu's import counts
    // and names the first new command.
    void importingAFile() {
        platform::ScriptedPersonGuard person;
        const QString path = textFile("two.txt", entry("MOVE") + entry("WAIT"));
        reference::CommandTransfer(m_database).loadFile(path);
        QVERIFY(person->log.isEmpty());
        QCOMPARE(namesOf(m_file), (QStringList{"GOTO", "MOVE", "WAIT"}));

        const std::optional<reference::CommandTransfer::Imported> imported =
            reference::CommandTransfer(m_database).importFile(path);
        QVERIFY(imported);
        QCOMPARE(imported->added, 2);
        QCOMPARE(imported->firstCommandId, std::optional<qint64>(4));
        QCOMPARE(person->log.last(), QStringLiteral("message:2 件のコマンドを追加しました。"));
        QCOMPARE(person->progresses.size(), 1);
        QCOMPARE(person->progressValues.last(), QFileInfo(path).size());
        QCOMPARE(namesOf(m_file), (QStringList{"GOTO", "MOVE", "WAIT", "MOVE", "WAIT"}));
    }

    // Refused and cancelled imports leave the table as it was, and say why.
    void importsThatKeepNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("said");
        QByteArray many;
        for (int i = 0; i < 200; ++i)
            many += entry("MOVE");
        QTest::newRow("cancelled")
            << many << true << QStringLiteral("読み込みをキャンセルしました。");
        // Bytes that are neither UTF-8 nor Shift_JIS.
        QTest::newRow("undecodable")
            << QByteArray("<COMMAND>\n\x81\x7f\xff\n<----\n") << false << QString();
    }
    void importsThatKeepNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cancel);
        QFETCH(QString, said);
        platform::ScriptedPersonGuard person;
        if (cancel)
            person->cancelProgressAt = 1;
        const QString path = textFile("file.txt", bytes);
        QCOMPARE(reference::CommandTransfer(m_database).importFile(path), std::nullopt);
        QCOMPARE(namesOf(m_file), QStringList{"GOTO"});
        QVERIFY(person->log.last().startsWith(QStringLiteral("message:")));
        if (!said.isEmpty())
            QVERIFY(person->log.last().contains(said));
        QVERIFY(!person->log.last().contains(QStringLiteral("追加しました")));
    }

    void aMissingFileIsNamed() {
        platform::ScriptedPersonGuard person;
        const QString path = m_folder.filePath(QStringLiteral("no such file.txt"));
        reference::CommandTransfer(m_database).loadFile(path);
        QCOMPARE(reference::CommandTransfer(m_database).importFile(path), std::nullopt);
        QCOMPARE(person->log.size(), 2);
        for (const QString& line : std::as_const(person->log))
            QVERIFY(line.contains(QStringLiteral("no such file.txt")));
    }

    void theExportQuestionIsTyped_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<reference::CommandTransfer::ExportChoice>("choice");
        QTest::newRow("all") << 0 << reference::CommandTransfer::ExportChoice::All;
        QTest::newRow("listed") << 1 << reference::CommandTransfer::ExportChoice::Listed;
        QTest::newRow("cancel") << platform::kChoiceCancelled
                                << reference::CommandTransfer::ExportChoice::Cancelled;
    }
    void theExportQuestionIsTyped() {
        QFETCH(int, answer);
        QFETCH(reference::CommandTransfer::ExportChoice, choice);
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << answer;
        QCOMPARE(reference::CommandTransfer::askWhichToExport(3), choice);
        QCOMPARE(person->choices[0].captions, (QStringList{QStringLiteral("すべてのコマンド"),
                                                           QStringLiteral("一覧のコマンド")}));
        QVERIFY(person->choices[0].explanation.contains(QStringLiteral(" 3 件")));
    }

    // An export reads back as the same commands; a command the format cannot
    // carry is named and left out only when the person agrees.
    void exportingAndReadingBack_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("write the others") << Answer::Action;
        QTest::newRow("cancel") << Answer::Cancel;
    }
    void exportingAndReadingBack() {
        QFETCH(Answer, answer);
        platform::ScriptedPersonGuard person;
        QVERIFY(m_database.sqlExecute(QStringLiteral(
            "INSERT INTO ROBOBASIC_COMMAND (Name, Exsample) VALUES ('BAD\rNAME', 'x')")));
        const QString out = m_folder.filePath(QStringLiteral("out-%1.txt").arg(int(answer)));
        person->saveFileAnswers << out;
        person->confirmAnswers << answer;

        reference::CommandTransfer(m_database)
            .exportCommands(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));

        QCOMPARE(person->confirmations.size(), 1);
        QVERIFY(person->confirmations[0].message.contains(QStringLiteral("「BAD NAME」")));
        if (answer == Answer::Cancel) {
            QVERIFY(!QFile::exists(out));
            return;
        }
        QCOMPARE(person->log.last(), QStringLiteral("message:1 件のコマンドを書き出しました。"));
        const QString copy = m_folder.filePath(QStringLiteral("copy.rsd"));
        QFile::remove(copy);
        testsupport::createCommandDatabase(copy);
        store::Database other;
        other.setDatabaseFile(copy);
        QVERIFY(other.connect());
        reference::CommandTransfer(other).loadFile(out);
        const QList<reference::Command> original = testsupport::commandsOf(m_file);
        const QList<reference::Command> back = testsupport::commandsOf(copy);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].name, original[0].name);
        QCOMPARE(back[0].exsample, original[0].exsample);
    }
};

QTEST_GUILESS_MAIN(TestCommandTransfer)
#include "test_commandtransfer.moc"
