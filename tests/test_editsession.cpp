// The edit session on a real database file, answered by a scripted person,
// without a window: what counts as an unsaved edit, the question before one
// is thrown away, and the writes of a save and a delete.
#include "database.h"
#include "editsession.h"
#include "scriptedperson.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using platform::Answer;
using reference::Command;

namespace {
const QString kDiscardQuestion =
    QStringLiteral("confirmDiscard:変更が保存されていません。変更を破棄しますか？");
} // namespace

class TestEditSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_file;
    store::Database m_database;
    // What the window's fields hold.
    Command m_fields;

    Command stored(qint64 id) {
        for (const Command& command : testsupport::commandsOf(m_file)) {
            if (command.commandId == id)
                return command;
        }
        return {};
    }

private slots:
    void init() {
        m_file = m_folder.filePath(QStringLiteral("%1.rsd").arg(QTest::currentTestFunction()));
        QFile::remove(m_file);
        testsupport::createCommandDatabase(m_file, {{"GOTO", "分岐", "飛ぶ"}, {"MOVE"}});
        m_database.close();
        m_database.setDatabaseFile(m_file);
        QVERIFY(m_database.connect());
        m_fields = stored(1);
        QCOMPARE(m_fields.name, QStringLiteral("GOTO"));
    }

    void editsAreMeasuredFromWhereEditingBegan() {
        reference::EditSession session([this] { return m_fields; });
        m_fields.name = QStringLiteral("GOTO2");
        // Browse mode has nothing to lose.
        QVERIFY(!session.editing());
        QVERIFY(!session.hasUnsavedEdits());
        QCOMPARE(session.commandId(), std::nullopt);

        session.begin();
        QVERIFY(session.editing());
        QCOMPARE(session.commandId(), std::optional<qint64>(1));
        QVERIFY(!session.hasUnsavedEdits());
        m_fields.mrc2000 = false;
        QVERIFY(session.hasUnsavedEdits());
        // Beginning again does not move the mark.
        session.begin();
        QVERIFY(session.hasUnsavedEdits());
        // Typed back as it was: nothing to lose.
        m_fields.mrc2000 = true;
        QVERIFY(!session.hasUnsavedEdits());
        session.end();
        m_fields.name = QStringLiteral("other");
        QVERIFY(!session.hasUnsavedEdits());
    }

    void theDiscardQuestion() {
        platform::ScriptedPersonGuard person;
        reference::EditSession session([this] { return m_fields; });
        session.begin();
        // Nothing changed: nothing asked.
        QVERIFY(session.askToDiscardEdits());
        QVERIFY(person->log.isEmpty());

        m_fields.explanation = QStringLiteral("書きかけ");
        person->confirmAnswers << Answer::Cancel;
        QVERIFY(!session.askToDiscardEdits());
        QVERIFY(session.hasUnsavedEdits());
        person->confirmAnswers << Answer::Action;
        QVERIFY(session.askToDiscardEdits());
        QCOMPARE(person->log, (QStringList{kDiscardQuestion, kDiscardQuestion}));
        // Given up: the next action asks no second time.
        QVERIFY(!session.hasUnsavedEdits());
        QVERIFY(session.askToDiscardEdits());
        QCOMPARE(person->log.size(), 2);
        // Nothing was written either way.
        QCOMPARE(stored(1).explanation, QString());
    }

    void savingWritesWhatTheFieldsHold() {
        platform::ScriptedPersonGuard person;
        reference::EditSession session([this] { return m_fields; });
        session.begin();
        m_fields.name = QStringLiteral("GOTO 改");
        m_fields.exsample = QStringLiteral("GOTO L1\r");
        QCOMPARE(session.save(m_database), std::optional<qint64>(1));
        QCOMPARE(stored(1), m_fields);
        QVERIFY(!session.hasUnsavedEdits());

        // A new command: no CommandID in the fields.
        m_fields = Command();
        session.end();
        session.begin();
        QCOMPARE(session.commandId(), std::nullopt);
        m_fields.name = QStringLiteral("新しい");
        const std::optional<qint64> id = session.save(m_database);
        QVERIFY(id);
        QCOMPARE(stored(*id).name, QStringLiteral("新しい"));
        QCOMPARE(testsupport::commandsOf(m_file).size(), 3);
        QVERIFY(person->log.isEmpty());
    }

    void savingACommandDeletedMeanwhile_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("save as new") << Answer::Action;
        QTest::newRow("keep editing") << Answer::Cancel;
    }
    void savingACommandDeletedMeanwhile() {
        QFETCH(Answer, answer);
        platform::ScriptedPersonGuard person;
        reference::EditSession session([this] { return m_fields; });
        session.begin();
        m_fields.name = QStringLiteral("GOTO2");
        QVERIFY(m_database.sqlExecute(
            QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE CommandID = 1")));
        person->confirmAnswers << answer;

        const std::optional<qint64> saved = session.save(m_database);

        QCOMPARE(person->confirmations.size(), 1);
        QVERIFY(person->confirmations[0].message.contains(QStringLiteral("(number 1)")));
        const QList<Command> all = testsupport::commandsOf(m_file);
        if (answer == Answer::Action) {
            QVERIFY(saved && *saved != 1);
            QCOMPARE(all.size(), 2);
            QCOMPARE(stored(*saved).name, QStringLiteral("GOTO2"));
            QVERIFY(!session.hasUnsavedEdits());
        } else {
            QCOMPARE(saved, std::nullopt);
            QCOMPARE(all.size(), 1);
            // What was typed is still to be saved.
            QVERIFY(session.hasUnsavedEdits());
        }
    }

    // Two programs on one file: a save notices that the command changed in
    // the file since it was shown, and writes over that change only when
    // the person says so; what was typed stays either way.
    void savingACommandChangedElsewhere_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("overwrite") << Answer::Action;
        QTest::newRow("cancel") << Answer::Cancel;
    }
    void savingACommandChangedElsewhere() {
        QFETCH(Answer, answer);
        platform::ScriptedPersonGuard person;
        // Program A on a connection of its own; this test's fields are B's.
        store::Database other;
        other.setDatabaseFile(m_file);
        QVERIFY(other.connect());
        Command fieldsA = stored(1);
        reference::EditSession sessionA([&] { return fieldsA; });
        reference::EditSession sessionB([this] { return m_fields; });
        sessionA.shown(stored(1));
        sessionB.shown(stored(1));
        sessionB.begin();
        m_fields.explanation = QStringLiteral("EDIT-B");
        sessionA.begin();
        fieldsA.explanation = QStringLiteral("EDIT-A");
        QCOMPARE(sessionA.save(other), std::optional<qint64>(1));
        QVERIFY(person->log.isEmpty());

        person->confirmAnswers << answer;
        const std::optional<qint64> saved = sessionB.save(m_database);

        QCOMPARE(person->confirmations.size(), 1);
        QCOMPARE(person->confirmations[0].message,
                 QStringLiteral("このコマンドはほかで変更されています。上書きしますか？"));
        QCOMPARE(person->confirmations[0].actionCaption, QStringLiteral("上書き"));
        QCOMPARE(person->confirmations[0].cancelCaption, QStringLiteral("キャンセル"));
        QCOMPARE(m_fields.explanation, QStringLiteral("EDIT-B"));
        QVERIFY(!m_database.inTransaction());
        QVERIFY(!other.inTransaction());
        if (answer == Answer::Cancel) {
            QCOMPARE(saved, std::nullopt);
            QCOMPARE(stored(1).explanation, QStringLiteral("EDIT-A"));
            QVERIFY(sessionB.editing());
            QVERIFY(sessionB.hasUnsavedEdits());
            // Asked again on the next try: the change is still not B's.
            person->confirmAnswers << Answer::Action;
            QCOMPARE(sessionB.save(m_database), std::optional<qint64>(1));
            QCOMPARE(person->confirmations.size(), 2);
        } else {
            QCOMPARE(saved, std::optional<qint64>(1));
        }
        QCOMPARE(stored(1).explanation, QStringLiteral("EDIT-B"));
        QVERIFY(!sessionB.hasUnsavedEdits());
        // B's own save is what B compares with now: saving again asks nothing.
        m_fields.explanation = QStringLiteral("EDIT-B2");
        QCOMPARE(sessionB.save(m_database), std::optional<qint64>(1));
        QCOMPARE(stored(1).explanation, QStringLiteral("EDIT-B2"));
        // And A, whose shown command is now old, is asked in turn.
        fieldsA.explanation = QStringLiteral("EDIT-A2");
        person->confirmAnswers << Answer::Cancel;
        QCOMPARE(sessionA.save(other), std::nullopt);
        QCOMPARE(person->confirmations.size(), answer == Answer::Cancel ? 3 : 2);
        QCOMPARE(stored(1).explanation, QStringLiteral("EDIT-B2"));
    }

    // A command saved without having been shown from the file (typed in
    // over a blank page) has nothing to compare with and is just written;
    // an unchanged file asks nothing.
    void anUnchangedCommandSavesWithoutAQuestion() {
        platform::ScriptedPersonGuard person;
        reference::EditSession session([this] { return m_fields; });
        session.shown(stored(1));
        session.begin();
        m_fields.name = QStringLiteral("GOTO 改");
        // Another command's change is not this one's.
        QVERIFY(m_database.sqlExecute(
            QStringLiteral("UPDATE ROBOBASIC_COMMAND SET Name = 'MOVE2' WHERE CommandID = 2")));
        QCOMPARE(session.save(m_database), std::optional<qint64>(1));
        QVERIFY(person->log.isEmpty());
        QCOMPARE(stored(1).name, QStringLiteral("GOTO 改"));
    }

    void aFailedSaveKeepsTheEdits() {
        platform::ScriptedPersonGuard person;
        reference::EditSession session([this] { return m_fields; });
        session.begin();
        m_fields.name = QStringLiteral("GOTO2");
        QVERIFY(m_database.sqlExecute(QStringLiteral("DROP TABLE ROBOBASIC_COMMAND")));
        QCOMPARE(session.save(m_database), std::nullopt);
        QCOMPARE(person->log.size(), 1);
        QVERIFY(person->log[0].startsWith(QStringLiteral("message:")));
        QVERIFY(person->log[0].contains(QStringLiteral("What you typed is still in the fields.")));
        QVERIFY(session.editing());
        QVERIFY(session.hasUnsavedEdits());
    }

    // A save after the file was taken away says so, naming the file, rather
    // than the engine's "readonly database".
    void aSaveAfterTheFileWasRemovedSaysSo() {
        platform::ScriptedPersonGuard person;
        reference::EditSession session([this] { return m_fields; });
        session.begin();
        m_fields.name = QStringLiteral("GOTO2");
        QVERIFY(QFile::remove(m_file));
        QCOMPARE(session.save(m_database), std::nullopt);
        QCOMPARE(person->log.size(), 1);
        QVERIFY2(
            person->log[0].contains(QStringLiteral("The command database \"%1\" is no longer there")
                                        .arg(QDir::toNativeSeparators(m_file))),
            qPrintable(person->log[0]));
        QVERIFY(person->log[0].endsWith(QStringLiteral("What you typed is still in the fields.")));
        QVERIFY(session.hasUnsavedEdits());
    }

    void deleting() {
        platform::ScriptedPersonGuard person;
        reference::EditSession session([this] { return m_fields; });
        session.begin();
        m_fields.name = QStringLiteral("typed, then deleted");
        QVERIFY(session.remove(m_database, 1));
        QCOMPARE(testsupport::commandsOf(m_file).size(), 1);
        QVERIFY(!session.hasUnsavedEdits());
        QVERIFY(person->log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEditSession)
#include "test_editsession.moc"
