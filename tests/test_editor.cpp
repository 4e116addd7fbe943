// The command editor, driven through the real buttons of the real window.
#include "app.h"
#include "checkedcall.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencefields.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace {

// These tests click and type in the command window, then check three things against each other:
// the widgets, the rows on disk and the dialogs that were raised. Each test starts with three
// known commands and a fresh window, and a scripted person stands in for the user, giving queued
// answers to confirmations and logging what was asked or shown. The window works through the
// shared RbDB::gRbDB connection, while readStored() and storedCount() take the file path and query
// the file on their own. Refusals are provoked with temporary triggers on the shared connection,
// so the real error paths run.
struct ButtonStates {
    bool newCmd, editCmd, saveCmd, deleteCmd;
};

// Reads one command straight from the file through a connection of its own,
// so what it sees is what a save really left on disk.
struct StoredCommand {
    // The defaults describe a row that was not found: found is false and both flags are -1, which
    // matches neither a stored 0 nor a stored 1.
    bool found = false;
    QString name, classify, abstract, structure, explanation, exsample;
    int mrc3000 = -1, mrc2000 = -1;
};

// The condition is pasted into the SQL as it stands, so callers must quote text values themselves.
// Only the first matching row is returned. The order of the selected columns must stay in step
// with the indexes used below.
StoredCommand readStored(const QString& file, const QString& where) {
    StoredCommand result;
    const QList<QStringList> rows = testsupport::queryRows(
        file, QStringLiteral("SELECT Name, Classify, Abstract, Structure, Explanation, Exsample, "
                             "MRC3000, MRC2000 FROM ROBOBASIC_COMMAND WHERE ") +
                  where);
    if (rows.isEmpty() || rows.first().size() != 8)
        return result;
    const QStringList& row = rows.first();
    // A value that arrives as the word NULL is turned into an empty string, so an unset column
    // compares equal to an empty one.
    auto text = [&row](int i) { return row[i] == QLatin1String("NULL") ? QString() : row[i]; };
    result.found = true;
    result.name = text(0);
    result.classify = text(1);
    result.abstract = text(2);
    result.structure = text(3);
    result.explanation = text(4);
    result.exsample = text(5);
    result.mrc3000 = row[6].toInt();
    result.mrc2000 = row[7].toInt();
    return result;
}

// The line a refused save adds after the database's own.
const QString kNotSaved =
    QStringLiteral("The command was not saved. What you typed is still in the fields.");

// Returns -1 when no number could be read, so a failed query cannot pass for an empty table.
int storedCount(const QString& file) {
    bool ok = false;
    const int count =
        testsupport::queryValue(file, QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND"))
            .toInt(&ok);
    return ok ? count : -1;
}

} // namespace

// The members are set up by init() and taken down by cleanup() around each test, or each data row
// of a test, so no test sees another's rows, answers or window.
class TestEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TempHome> m_home;
    std::unique_ptr<platform::ScriptedPersonGuard> m_person;
    // Not owned here. init() fetches the window and cleanup() deletes it, so the pointer may be
    // used only between the two.
    RbCmdRfcWin* w = nullptr;

    // The first star reaches the guard through the unique_ptr, the second reaches the person
    // through the guard.
    platform::ScriptedPerson& person() { return **m_person; }
    QString file() const { return m_home->databaseFile(); }

    // A failing QCOMPARE returns from this helper only, not from the test that called it, so the
    // tests wrap each call in TAMSA_CHECKED. The same goes for the two helpers below.
    void verifyButtons(ButtonStates expected) {
        QCOMPARE(NewCmd(w)->isEnabled(), expected.newCmd);
        QCOMPARE(EditCmd(w)->isEnabled(), expected.editCmd);
        QCOMPARE(SaveCmd(w)->isEnabled(), expected.saveCmd);
        QCOMPARE(DeleteCmd(w)->isEnabled(), expected.deleteCmd);
    }
    // The group of input fields and the finished page take turns: one is visible while the other
    // is hidden. Name and Exsample stand for the single-line and the multi-line fields.
    // isVisible() is true only inside a shown window, which init() takes care of.
    void verifyEditMode(bool editing) {
        QCOMPARE(ReferenceGroupBox(w)->isVisible(), editing);
        QCOMPARE(CmdEF(w)->isVisible(), !editing);
        QCOMPARE(NameEF(w)->isReadOnly(), !editing);
        QCOMPARE(ExsampleEF(w)->isReadOnly(), !editing);
    }
    void click(QPushButton* button) {
        // A disabled button ignores the click without a word, and the test would then fail
        // somewhere far less clear.
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    // The order counts. The template database must exist before RbDB::Initialize(), the scripted
    // person must be in place before anything can ask a question, and the window comes last
    // because it lists the commands from the open database.
    void init() {
        m_home = std::make_unique<testsupport::TempHome>();
        // The commands get ids 1, 2 and 3 in this order, and the tests rely on it. Only GOTO has
        // all fields filled, with the carriage returns the database uses as line ends.
        testsupport::createCommandDatabase(
            m_home->templateFile(),
            {{QStringLiteral("GOTO"), QStringLiteral("分岐"), QStringLiteral("ラベルへ飛ぶ。"),
              true, true, QStringLiteral("GOTO [ラベル]\r"), QStringLiteral("無条件に飛ぶ。\r"),
              QStringLiteral("GOTO MAIN ' 戻る\r")},
             {QStringLiteral("DIM...AS"), QStringLiteral("宣言")},
             {QStringLiteral("PRINT()"), QStringLiteral("LCD表示")}});
        m_person = std::make_unique<platform::ScriptedPersonGuard>();
        QVERIFY(RbDB::Initialize());
        w = RbCmdRfcWin::instance();
        w->show();
        // Keyboard focus goes only to an active window, and some tests depend on where the focus
        // is.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->rowCount(), 3);
        QCOMPARE(w->selectedRow(), 0);
    }
    // Takes things down in the reverse order of init(): the window before the connection it uses,
    // and the temporary home last, because the database file lies in it.
    void cleanup() {
        delete RbCmdRfcWin::existing();
        RbDB::gRbDB.reset();
        m_person.reset();
        m_home.reset();
    }

    void startsInBrowseModeWithTheFirstCommand() {
        TAMSA_CHECKED(verifyButtons({true, true, false, false}));
        TAMSA_CHECKED(verifyEditMode(false));
        QCOMPARE(StatCommandNumber(w)->text(), QStringLiteral("1"));
        QCOMPARE(NameEF(w)->text(), QStringLiteral("GOTO"));
    }

    void newCommandEntersEditModeWithEmptyFields() {
        // GOTO has both boxes checked, so without this line the check further down could pass on
        // values merely left over from it.
        Mrc2000CB(w)->setChecked(false);
        TAMSA_CHECKED(click(NewCmd(w)));
        TAMSA_CHECKED(verifyButtons({false, false, true, false}));
        TAMSA_CHECKED(verifyEditMode(true));
        QCOMPARE(NameEF(w)->text(), QString());
        QCOMPARE(reference::fieldText(ExsampleEF(w)), QString());
        QVERIFY(Mrc3000CB(w)->isChecked() && Mrc2000CB(w)->isChecked());
        // A new command has no id until it is saved, so the number stays blank.
        QCOMPARE(StatCommandNumber(w)->text(), QString());
        // The highlighted row stays, and typing goes into the name.
        QCOMPARE(w->selectedRow(), 0);
        // The focus may arrive only after some events have been handled, so this waits for it. The
        // keys then go to whatever has the focus, which proves that the user can type the name at
        // once.
        QTRY_COMPARE(QApplication::focusWidget(), NameEF(w));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SOUND"));
        QCOMPARE(NameEF(w)->text(), QStringLiteral("SOUND"));
        QVERIFY(person().log.isEmpty());
    }

    void savingANewCommandStoresItAndShowsIt() {
        TAMSA_CHECKED(click(NewCmd(w)));
        QTest::keyClicks(NameEF(w), QStringLiteral("SOUND"));
        ClassifyEF(w)->setText(QStringLiteral("サウンド"));
        AbstractEF(w)->setPlainText(QStringLiteral("音を鳴らす。"));
        // Only this box is cleared and the other keeps the checked state New gave it, so the row
        // must hold 0 and 1, and the page must carry the note for MR-C2000 alone.
        Mrc3000CB(w)->setChecked(false);
        StructureEF(w)->setPlainText(QStringLiteral("SOUND [音程], [長さ]"));
        ExplanationEF(w)->setFocus();
        // Typed keys (Return included), then Japanese text as an input
        // method would commit it.
        QTest::keyClicks(ExplanationEF(w), QStringLiteral("first"));
        QTest::keyClick(ExplanationEF(w), Qt::Key_Return);
        QTest::keyClicks(ExplanationEF(w), QStringLiteral("it's"));
        ExplanationEF(w)->insertPlainText(QStringLiteral(" 二行目"));
        ExsampleEF(w)->setPlainText(QStringLiteral("SOUND 60, 90 ' 約 1 秒"));

        TAMSA_CHECKED(click(SaveCmd(w)));

        QVERIFY(person().log.isEmpty());
        // Three commands exist, so the new one gets id 4.
        const StoredCommand stored = readStored(file(), QStringLiteral("CommandID = 4"));
        QVERIFY(stored.found);
        QCOMPARE(stored.name, QStringLiteral("SOUND"));
        QCOMPARE(stored.classify, QStringLiteral("サウンド"));
        QCOMPARE(stored.abstract, QStringLiteral("音を鳴らす。"));
        QCOMPARE(stored.structure, QStringLiteral("SOUND [音程], [長さ]"));
        // The Return key gave a line break in the editor, and it must reach the file as a single
        // carriage return.
        QCOMPARE(stored.explanation, QStringLiteral("first\rit's 二行目"));
        QCOMPARE(stored.exsample, QStringLiteral("SOUND 60, 90 ' 約 1 秒"));
        QCOMPARE(stored.mrc3000, 0);
        QCOMPARE(stored.mrc2000, 1);

        QCOMPARE(w->rowCount(), 4);
        // Rows count from 0, so the fourth row is 3, while its tag holds the command's id, 4.
        QCOMPARE(w->selectedRow(), 3);
        QCOMPARE(testsupport::rowTag(w, 3), QStringLiteral("4"));
        QCOMPARE(StatCommandNumber(w)->text(), QStringLiteral("4"));
        TAMSA_CHECKED(verifyButtons({true, true, false, false}));
        TAMSA_CHECKED(verifyEditMode(false));
        QVERIFY(CmdEF(w)->toPlainText().contains(QStringLiteral("SOUND")));
        QVERIFY(CmdEF(w)->toPlainText().contains(QStringLiteral("MR-C2000 系のみ")));
    }

    void editingAndSavingUpdatesTheSameCommand() {
        w->selectRow(1);
        QCOMPARE(NameEF(w)->text(), QStringLiteral("DIM...AS"));
        TAMSA_CHECKED(click(EditCmd(w)));
        // Compared with a new command, Edit and Delete are enabled too, because there is a stored
        // row they can act on.
        TAMSA_CHECKED(verifyButtons({false, true, true, true}));
        TAMSA_CHECKED(verifyEditMode(true));
        // Edit stays enabled while editing. A second click must change nothing, neither leaving
        // edit mode nor altering the buttons.
        TAMSA_CHECKED(click(EditCmd(w)));
        TAMSA_CHECKED(verifyButtons({false, true, true, true}));
        TAMSA_CHECKED(verifyEditMode(true));

        NameEF(w)->setText(QStringLiteral("DIM...AS'"));
        Mrc2000CB(w)->setChecked(false);
        // The editor's line feed must be stored as a carriage return, as the check on the file
        // shows. The quote in the name and in the comment must survive the update as well.
        ExsampleEF(w)->setPlainText(QStringLiteral("DIM A AS BYTE\n' 変数"));
        TAMSA_CHECKED(click(SaveCmd(w)));

        QVERIFY(person().log.isEmpty());
        const StoredCommand stored = readStored(file(), QStringLiteral("CommandID = 2"));
        QCOMPARE(stored.name, QStringLiteral("DIM...AS'"));
        QCOMPARE(stored.classify, QStringLiteral("宣言"));
        QCOMPARE(stored.exsample, QStringLiteral("DIM A AS BYTE\r' 変数"));
        QCOMPARE(stored.mrc2000, 0);
        // Still three rows: the save updated command 2 and did not add a copy.
        QCOMPARE(storedCount(file()), 3);
        QCOMPARE(w->selectedRow(), 1);
        QCOMPARE(StatCommandNumber(w)->text(), QStringLiteral("2"));
        QCOMPARE(NameEF(w)->text(), QStringLiteral("DIM...AS'"));
        QVERIFY(!Mrc2000CB(w)->isChecked());
        TAMSA_CHECKED(verifyButtons({true, true, false, false}));
        TAMSA_CHECKED(verifyEditMode(false));
    }

    void deletionCancelledKeepsEverything() {
        TAMSA_CHECKED(click(EditCmd(w)));
        NameEF(w)->setText(QStringLiteral("typed"));
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is being handled.
        person().confirmAnswers.enqueue(platform::Answer::Cancel);
        TAMSA_CHECKED(click(DeleteCmd(w)));
        QCOMPARE(person().confirmations.size(), 1);
        const platform::ConfirmRequest& asked = person().confirmations.first();
        QCOMPARE(asked.message,
                 QStringLiteral("Are you sure you want to delete the selected ROBOBASIC_COMMAND?"));
        QCOMPARE(asked.explanation, QStringLiteral("This action cannot be undone."));
        QCOMPARE(asked.actionCaption, QStringLiteral("Delete"));
        QCOMPARE(asked.cancelCaption, QStringLiteral("Cancel"));
        QCOMPARE(storedCount(file()), 3);
        // Cancelling returns to the edit and not to browsing, with the typed name still in its
        // field.
        TAMSA_CHECKED(verifyButtons({false, true, true, true}));
        TAMSA_CHECKED(verifyEditMode(true));
        QCOMPARE(NameEF(w)->text(), QStringLiteral("typed"));
    }

    void deletionConfirmedRemovesTheCommand() {
        // The page is remembered before the deletion, so the test can show that it was redrawn and
        // does not still describe the deleted command.
        const QString page = CmdEF(w)->toPlainText();
        TAMSA_CHECKED(click(EditCmd(w)));
        person().confirmAnswers.enqueue(platform::Answer::Action);
        TAMSA_CHECKED(click(DeleteCmd(w)));
        // Compares the whole log, so an extra error message after the confirmation would fail the
        // test too.
        QCOMPARE(person().log,
                 QStringList{QStringLiteral(
                     "confirm:Are you sure you want to delete the selected ROBOBASIC_COMMAND?")});
        QCOMPARE(storedCount(file()), 2);
        QVERIFY(!readStored(file(), QStringLiteral("CommandID = 1")).found);
        QCOMPARE(w->rowCount(), 2);
        // The page shows the command that took the deleted one's row.
        QCOMPARE(w->selectedRow(), 0);
        TAMSA_CHECKED(verifyButtons({true, true, false, false}));
        TAMSA_CHECKED(verifyEditMode(false));
        // Row 0 is still selected but now holds the command with id 2, which moved up when command
        // 1 went.
        QCOMPARE(StatCommandNumber(w)->text(), QStringLiteral("2"));
        QVERIFY(CmdEF(w)->toPlainText() != page);
        QVERIFY(CmdEF(w)->toPlainText().contains(QLatin1String("DIM...AS")));
        QVERIFY(!RbDB::gRbDB->inTransaction());
    }

    void aRefusedInsertKeepsTheTypedCommand() {
        // A TEMP trigger exists only on the connection that made it and is not written to the
        // file, so the window's saves are refused while the file itself stays unchanged.
        // RAISE(ABORT) makes SQLite report a constraint failure, code 19, with the given text, and
        // the message checked below shows both.
        QVERIFY(
            RbDB::gRbDB->sqlExecute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON "
                                                   "ROBOBASIC_COMMAND BEGIN SELECT RAISE(ABORT, "
                                                   "'disk refused'); END")));
        QVERIFY(!RbDB::gRbDB->error());
        TAMSA_CHECKED(click(NewCmd(w)));
        NameEF(w)->setText(QStringLiteral("SOUND"));
        ExplanationEF(w)->setPlainText(QStringLiteral("大事な説明"));
        TAMSA_CHECKED(click(SaveCmd(w)));

        QCOMPARE(person().log,
                 QStringList{QStringLiteral("message:Database Error: 19\n\ndisk refused\n\n") +
                             kNotSaved});
        QCOMPARE(storedCount(file()), 3);
        TAMSA_CHECKED(verifyEditMode(true));
        // The buttons are still those of a new command. Had Edit or Delete become enabled, the
        // window would be treating the refused command as stored.
        TAMSA_CHECKED(verifyButtons({false, false, true, false}));
        QCOMPARE(NameEF(w)->text(), QStringLiteral("SOUND"));
        QCOMPARE(reference::fieldText(ExplanationEF(w)), QStringLiteral("大事な説明"));
        QCOMPARE(w->rowCount(), 3);

        // Once the cause is gone, the same typed command saves.
        QVERIFY(RbDB::gRbDB->sqlExecute(QStringLiteral("DROP TRIGGER refuse")));
        TAMSA_CHECKED(click(SaveCmd(w)));
        // The log still has only the message from the first attempt, so the second save raised
        // nothing. The command gets id 4, the same as if the refusal had not happened.
        QCOMPARE(person().log.size(), 1);
        QCOMPARE(readStored(file(), QStringLiteral("CommandID = 4")).explanation,
                 QStringLiteral("大事な説明"));
        TAMSA_CHECKED(verifyEditMode(false));
    }

    void aRefusedUpdateKeepsTheTypedChanges() {
        QVERIFY(
            RbDB::gRbDB->sqlExecute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON "
                                                   "ROBOBASIC_COMMAND BEGIN SELECT RAISE(ABORT, "
                                                   "'locked'); END")));
        TAMSA_CHECKED(click(EditCmd(w)));
        NameEF(w)->setText(QStringLiteral("GOTO2"));
        TAMSA_CHECKED(click(SaveCmd(w)));
        QCOMPARE(
            person().log,
            QStringList{QStringLiteral("message:Database Error: 19\n\nlocked\n\n") + kNotSaved});
        // The file keeps the old name while the field keeps the new one, so the user can try again
        // without retyping.
        QCOMPARE(readStored(file(), QStringLiteral("CommandID = 1")).name, QStringLiteral("GOTO"));
        TAMSA_CHECKED(verifyEditMode(true));
        // Unlike a refused insert, this leaves the buttons of an existing command, with Delete
        // still available.
        TAMSA_CHECKED(verifyButtons({false, true, true, true}));
        QCOMPARE(NameEF(w)->text(), QStringLiteral("GOTO2"));
    }

    // Runs the same scenario with both answers to the question, since the typed text must survive
    // each of them while the file ends up different.
    void savingACommandDeletedBehindTheWindowsBack_data() {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<bool>("savedAsNew");
        QTest::newRow("save as new") << platform::Answer::Action << true;
        QTest::newRow("keep editing") << platform::Answer::Cancel << false;
    }
    // The typed values are offered to be saved as a new command; they stay
    // whichever the user chooses.
    void savingACommandDeletedBehindTheWindowsBack() {
        QFETCH(platform::Answer, answer);
        QFETCH(bool, savedAsNew);
        TAMSA_CHECKED(click(EditCmd(w)));
        NameEF(w)->setText(QStringLiteral("GOTO2"));
        // The row is deleted through a second connection, so the window learns of it only when its
        // own save finds nothing to update.
        store::Database other;
        other.setDatabaseFile(file());
        QVERIFY(other.connect());
        QVERIFY(
            other.sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE CommandID = 1")));
        QVERIFY(!other.error());
        person().confirmAnswers.enqueue(answer);
        TAMSA_CHECKED(click(SaveCmd(w)));
        QCOMPARE(person().confirmations.size(), 1);
        const platform::ConfirmRequest asked = person().confirmations.first();
        QVERIFY(asked.message.contains(QStringLiteral("no longer exists")));
        QCOMPARE(asked.actionCaption, QStringLiteral("Save as New"));
        QCOMPARE(asked.cancelCaption, QStringLiteral("Keep Editing"));
        // The question is the only thing the user saw. No database error may be shown on top of
        // it.
        QCOMPARE(person().log.size(), 1);
        QCOMPARE(NameEF(w)->text(), QStringLiteral("GOTO2"));
        // Structure was loaded from the deleted row and not typed in this test. It must still be
        // in its field, because the database no longer has it.
        QCOMPARE(reference::fieldText(StructureEF(w)), QStringLiteral("GOTO [ラベル]\r"));
        if (savedAsNew) {
            // One of three rows was deleted and one added, which makes three again. The command
            // comes back under id 4, one above the highest id left, and not under its old id 1.
            QCOMPARE(storedCount(file()), 3);
            const StoredCommand stored = readStored(file(), QStringLiteral("Name = 'GOTO2'"));
            QVERIFY(stored.found);
            QCOMPARE(stored.explanation, QStringLiteral("無条件に飛ぶ。\r"));
            TAMSA_CHECKED(verifyEditMode(false));
            QCOMPARE(testsupport::rowTag(w, w->selectedRow()), QStringLiteral("4"));
        } else {
            QCOMPARE(storedCount(file()), 2);
            TAMSA_CHECKED(verifyEditMode(true));
            QVERIFY(SaveCmd(w)->isEnabled());
            // While the user keeps editing, the number still shows the id the command had,
            // although that row is gone.
            QCOMPARE(StatCommandNumber(w)->text(), QStringLiteral("1"));
        }
    }

    void aFailedDeletionIsRolledBack() {
        QVERIFY(
            RbDB::gRbDB->sqlExecute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON "
                                                   "ROBOBASIC_COMMAND BEGIN SELECT RAISE(ABORT, "
                                                   "'kept'); END")));
        TAMSA_CHECKED(click(EditCmd(w)));
        person().confirmAnswers.enqueue(platform::Answer::Action);
        bool transactionOpenDuringMessage = false;
        // Looks at the transaction at the very moment the message is shown. The deletion must
        // still be open then and be rolled back only afterwards, which the check after the click
        // confirms.
        person().onMessage = [&](const QString&) {
            transactionOpenDuringMessage = RbDB::gRbDB->inTransaction();
        };
        TAMSA_CHECKED(click(DeleteCmd(w)));
        // The confirmation is logged first, so the message is the last entry. It lacks the extra
        // line about typed text, which belongs to saving.
        QCOMPARE(person().log.last(), QStringLiteral("message:Database Error: 19\n\nkept"));
        QVERIFY(transactionOpenDuringMessage);
        QVERIFY(!RbDB::gRbDB->inTransaction());
        QCOMPARE(storedCount(file()), 3);
        TAMSA_CHECKED(verifyEditMode(true));
        TAMSA_CHECKED(verifyButtons({false, true, true, true}));
    }

    void aDeletionWhoseTransactionCannotBeginIsReported() {
        // A transaction left open on the connection: the deletion's own
        // cannot begin, and deleting inside the other one would hand the
        // deletion to whoever ends it.
        QVERIFY(RbDB::gRbDB->sqlExecute(QStringLiteral("begin transaction")));
        TAMSA_CHECKED(click(EditCmd(w)));
        person().confirmAnswers.enqueue(platform::Answer::Action);
        TAMSA_CHECKED(click(DeleteCmd(w)));
        QCOMPARE(person().log.last(),
                 QStringLiteral("message:Database Error: 1\n\ncannot start a transaction "
                                "within a transaction"));
        // The transaction that was already open must be gone as well. Left open, it would make the
        // next deletion fail in the same way, and later saves would stay uncommitted inside it.
        QVERIFY(!RbDB::gRbDB->inTransaction());
        QCOMPARE(storedCount(file()), 3);
        TAMSA_CHECKED(verifyEditMode(true));
    }

    void changingTheSelectionDiscardsTheEdits() {
        TAMSA_CHECKED(click(EditCmd(w)));
        NameEF(w)->setText(QStringLiteral("never saved"));
        // The edits go only once the user has agreed to lose them.
        person().confirmAnswers.enqueue(platform::Answer::Action);
        // Choosing another row during an edit raises the discard question, which takes the answer
        // queued above. The window then leaves edit mode and shows the chosen command.
        w->selectRow(2);
        TAMSA_CHECKED(verifyEditMode(false));
        TAMSA_CHECKED(verifyButtons({true, true, false, false}));
        QCOMPARE(NameEF(w)->text(), QStringLiteral("PRINT()"));
        QCOMPARE(readStored(file(), QStringLiteral("CommandID = 1")).name, QStringLiteral("GOTO"));
        // The discard question is logged under its own prefix, apart from ordinary confirmations,
        // and must be asked exactly once.
        QCOMPARE(person().log,
                 QStringList{QStringLiteral(
                     "confirmDiscard:変更が保存されていません。変更を破棄しますか？")});
    }

    void savingWhileTheFilterHidesTheCommand() {
        // Of the three commands only GOTO matches GO. SOUND does not match either, so after the
        // save the file has four rows while the list still shows one.
        CommandSearchFor(w)->setText(QStringLiteral("GO"));
        QCOMPARE(w->rowCount(), 1);
        TAMSA_CHECKED(click(NewCmd(w)));
        NameEF(w)->setText(QStringLiteral("SOUND"));
        TAMSA_CHECKED(click(SaveCmd(w)));
        QCOMPARE(storedCount(file()), 4);
        QCOMPARE(w->rowCount(), 1);
        // The saved command has no row to select, and the window must not pick some other one
        // instead. With nothing selected, Edit is disabled and only New remains.
        QCOMPARE(w->selectedRow(), -1);
        TAMSA_CHECKED(verifyEditMode(false));
        TAMSA_CHECKED(verifyButtons({true, false, false, false}));
    }

    void savingIntoASortedListSelectsTheSavedCommand() {
        // In descending order the list is PRINT(), GOTO, DIM...AS. HIGHSPEED belongs between the
        // first two, so selecting the last row after a save, which is right for an unsorted list,
        // would pick the wrong command here.
        CommandLB(w)->header()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(w->rowText(0), QStringLiteral("PRINT()"));
        TAMSA_CHECKED(click(NewCmd(w)));
        NameEF(w)->setText(QStringLiteral("HIGHSPEED"));
        TAMSA_CHECKED(click(SaveCmd(w)));
        const int row = w->selectedRow();
        QVERIFY(row >= 0);
        QCOMPARE(w->rowText(row), QStringLiteral("HIGHSPEED"));
        QCOMPARE(StatCommandNumber(w)->text(), QStringLiteral("4"));
        QCOMPARE(w->rowText(0), QStringLiteral("PRINT()"));
    }

    void savingIntoAnEmptyListSelectsTheNewCommand() {
        QVERIFY(RbDB::gRbDB->sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND")));
        // Deleting the rows directly does not tell the window, so the list is made to reload by
        // changing the filter. It takes two steps, because setting the empty field to empty again
        // would not count as a change.
        CommandSearchFor(w)->setText(QStringLiteral("x"));
        CommandSearchFor(w)->setText(QString());
        QCOMPARE(w->rowCount(), 0);
        TAMSA_CHECKED(click(NewCmd(w)));
        NameEF(w)->setText(QStringLiteral("END"));
        TAMSA_CHECKED(click(SaveCmd(w)));
        QCOMPARE(w->rowCount(), 1);
        // With no row selected beforehand, the save must still select and show the new command at
        // row 0.
        QCOMPARE(w->selectedRow(), 0);
        QCOMPARE(NameEF(w)->text(), QStringLiteral("END"));
    }
};

// Uses the program's own App instead of a QTest main macro, so the window runs under the same
// application object as in real use. App is created first and destroyed last, because widgets need
// a living application. The exit code is that of qExec(), zero when all tests pass.
int main(int argc, char** argv) {
    App app(argc, argv);
    TestEditor test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_editor.moc"
