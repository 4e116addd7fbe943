// Edits not yet saved: every action that would throw them away (an end by
// SIGTERM or SIGINT too) asks first; "キャンセル" leaves the window exactly as
// it was, "破棄" goes on, and without edits nothing is asked.

#include "checkedcall.h"
#include "editsession.h"
#include "endsignals.h"
#include "menubar1.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <csignal>

#include <unistd.h>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

// A log entry holds the kind of question before the colon and its message after it. The checks
// compare whole entries, so a delete confirmation, logged with "confirm:", is not mistaken for
// this question.
const QString kQuestion =
    QStringLiteral("confirmDiscard:変更が保存されていません。変更を破棄しますか？");
// Used twice: as the answer in the test table, where it is turned into Answer::Action, and as the
// caption expected on the button.
const QString kDiscard = QStringLiteral("破棄");
const QString kCancel = QStringLiteral("キャンセル");

// With the search text "O" the list shows GOTO, MOVE and SOUND.
QList<CommandFixture> unsavedFixture() {
    // DIM has no O in its name, so under that search GOTO is row 0, MOVE row 1 and SOUND row 2.
    // MOVE, the command being edited, therefore has a row below it to move to.
    return {{QStringLiteral("GOTO"), QStringLiteral("分岐"), QStringLiteral("飛ぶ")},
            {QStringLiteral("DIM"), QStringLiteral("宣言")},
            {QStringLiteral("MOVE"), QStringLiteral("動作"), QStringLiteral("動かす"), true, false,
             QStringLiteral("MOVE G6A"), QStringLiteral("説明"), QStringLiteral("MOVE 1")},
            {QStringLiteral("SOUND"), QStringLiteral("音")}};
}

// Reads the database file rather than the window, so a write shows up even if the fields look
// unchanged. The table's cases edit the name or the MRC2000 check box, and both columns are in the
// query. The order by CommandID makes two snapshots comparable as lists.
QStringList storedRows(const QString& file) {
    QStringList rows;
    for (const QStringList& row : testsupport::queryRows(
             file, QStringLiteral("SELECT Name, Classify, MRC2000 FROM ROBOBASIC_COMMAND "
                                  "ORDER BY CommandID")))
        rows << row.join(QLatin1Char('|'));
    return rows;
}

// Both signals take the same path in act() and are judged like closing the window afterwards.
bool isEndSignal(const QString& action) {
    return action == QLatin1String("SIGTERM") || action == QLatin1String("SIGINT");
}

// Does one action the way a person would and returns once its outcome can be checked. The caller
// queues the answer beforehand, because the question comes up while the action runs. The parameter
// said has to be the live log, not a copy, since the signal branch polls it.
void act(ReferenceWindow& w, const QString& action, const QStringList& said) {
    if (action == QLatin1String("click another row")) {
        // Row 2 is SOUND while "O" is searched for. The click goes to the viewport because
        // visualRect() gives viewport coordinates.
        const QModelIndex index = CommandLB(w)->model()->index(2, 0);
        QTest::mouseClick(CommandLB(w)->viewport(), Qt::LeftButton, {},
                          CommandLB(w)->visualRect(index).center());
    } else if (action == QLatin1String("down in the list")) {
        CommandLB(w)->setFocus();
        QTest::keyClick(CommandLB(w), Qt::Key_Down);
    } else if (action == QLatin1String("type a search")) {
        CommandSearchFor(w)->setFocus();
        // The cursor goes behind the "O", so that the typed letter makes "OU" and not "UO".
        CommandSearchFor(w)->end(false);
        QTest::keyClicks(CommandSearchFor(w), QStringLiteral("U"));
        // The search may still be pending after the key, so the question may not have been asked
        // yet either. Returning earlier would let the caller check too soon.
        QTRY_VERIFY(!w->searchPending());
    } else if (action == QLatin1String("choose a search field")) {
        // The index has to differ from the initial 0, as QComboBox emits currentIndexChanged only
        // on a real change.
        SearchBy(w)->setCurrentIndex(1);
    } else if (action == QLatin1String("choose a match mode")) {
        SearchOption(w)->setCurrentIndex(2);
    } else if (action == QLatin1String("the X button")) {
        QTest::mouseClick(BevelButton1(w), Qt::LeftButton);
    } else if (action == QLatin1String("escape in the search")) {
        CommandSearchFor(w)->setFocus();
        QTest::keyClick(CommandSearchFor(w), Qt::Key_Escape);
    } else if (action == QLatin1String("close the window")) {
        w->close();
    } else if (action == QLatin1String("quit")) {
        MenuBar1::instance()->findChild<QAction*>(QStringLiteral("FileQuit"))->trigger();
    } else if (isEndSignal(action)) {
        // Sent to this process, as `kill` sends it to the program; what it
        // does happens in the event loop.
        EndSignals::closeOnEndSignals(*QCoreApplication::instance());
        // The window deletes itself after closing, so the wait below needs a pointer that turns
        // null instead of dangling.
        const QPointer<RbCmdRfcWin> window = w.window();
        // The handlers have to be installed by now, since by default either signal would end the
        // test program. A result of 0 says just that the signal was sent, hence the wait that
        // follows: until a question is logged or the window is hidden or gone.
        QCOMPARE(::kill(::getpid(), action == QLatin1String("SIGTERM") ? SIGTERM : SIGINT), 0);
        QTRY_VERIFY(!said.isEmpty() || !window || !window->isVisible());
        // The test program itself still ends on them.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
    } else {
        // An action name misspelt in the table fails here instead of passing as an action that did
        // nothing.
        QFAIL(qPrintable(action));
    }
}

} // namespace

// Each test opens a window on its own fixture while a scripted person stands in for the dialogs:
// answers are queued first, the action runs, then the person's log shows what was asked. The table
// crosses 11 actions with 7 states of the edit, which makes 77 rows; the other tests cover edits
// undone, saved or deleted, and the wording of the question.
class TestUnsaved : public QObject {
    Q_OBJECT

private slots:
    // An empty answer means that no question may come, so none is queued for it.
    void discardingActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("edit");   // "existing" or "new"
        QTest::addColumn<QString>("change"); // "", "name", "check box"
        QTest::addColumn<QString>("answer"); // what the person answers, if asked

        // These names are matched literally in act() and again in the checks of
        // discardingActions(), so a name has to be changed in all these places together.
        const QStringList actions{"click another row",
                                  "down in the list",
                                  "type a search",
                                  "choose a search field",
                                  "choose a match mode",
                                  "the X button",
                                  "escape in the search",
                                  "close the window",
                                  "quit",
                                  "SIGTERM",
                                  "SIGINT"};
        for (const QString& action : actions) {
            // newRow() takes a plain C string and copies it, so the temporary built for each tag
            // may go at the end of the statement.
            const QByteArray a = action.toUtf8();
            QTest::newRow(a + ", no change") << action << "existing"
                                             << ""
                                             << "";
            QTest::newRow(a + ", changed name, cancel") << action << "existing"
                                                        << "name" << kCancel;
            QTest::newRow(a + ", changed name, discard") << action << "existing"
                                                         << "name" << kDiscard;
            QTest::newRow(a + ", changed check box, cancel") << action << "existing"
                                                             << "check box" << kCancel;
            // An empty form opened by the new button holds nothing to lose, so it counts as
            // unchanged.
            QTest::newRow(a + ", new command untouched") << action << "new"
                                                         << ""
                                                         << "";
            QTest::newRow(a + ", new command typed, cancel") << action << "new"
                                                             << "name" << kCancel;
            QTest::newRow(a + ", new command typed, discard") << action << "new"
                                                              << "name" << kDiscard;
        }
    }
    void discardingActions() {
        QFETCH(QString, action);
        QFETCH(QString, edit);
        QFETCH(QString, change);
        QFETCH(QString, answer);

        // Declared before the window and so destroyed after it: the window can still reach the
        // scripted person while it goes away.
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(unsavedFixture());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QPointer<RbCmdRfcWin> window = w.window();
        CommandSearchFor(w)->setText(QStringLiteral("O"));
        QCOMPARE(w.listedNames(), (QStringList{"GOTO", "MOVE", "SOUND"}));
        w->selectRow(1);
        QCOMPARE(NameEF(w)->text(), QStringLiteral("MOVE"));
        // Taken before the edit begins, so that any write from here on shows as a difference.
        const QStringList storedBefore = storedRows(w.databaseFile());

        QTest::mouseClick(edit == QLatin1String("new") ? NewCmd(w) : EditCmd(w), Qt::LeftButton);
        QVERIFY(ReferenceGroupBox(w)->isVisible());
        if (change == QLatin1String("name")) {
            NameEF(w)->setFocus();
            QTest::keyClicks(NameEF(w), QStringLiteral("X"));
        } else if (change == QLatin1String("check box")) {
            QTest::mouseClick(Mrc2000CB(w), Qt::LeftButton);
        }
        // Taken after the change, because a cancelled action has to leave the typed values in
        // place, not the stored ones.
        const reference::Command typed = testsupport::typedCommand(w);
        const QString searchBefore = CommandSearchFor(w)->text();
        if (!answer.isEmpty())
            person->confirmAnswers.enqueue(answer == kDiscard ? platform::Answer::Action
                                                              : platform::Answer::Cancel);

        // A failing check inside act() returns from act() alone, not from this test function, so
        // the call needs the macro around it.
        TAMSA_CHECKED(act(w, action, person->log));

        // Asked exactly when something was changed, and nothing is written
        // whatever the answer.
        QCOMPARE(person->log.contains(kQuestion), !change.isEmpty());
        // The check above would also pass if one action asked twice, for example once for the
        // search and once for the selection; the count rules that out.
        QCOMPARE(person->log.count(kQuestion), change.isEmpty() ? 0 : 1);
        // An answer left over would mean that the question was never put to the person.
        QVERIFY(person->confirmAnswers.isEmpty());
        QCOMPARE(storedRows(w.databaseFile()), storedBefore);

        // True for "破棄" and also for the empty answer, where nothing stood in the way of the
        // action.
        const bool goesOn = answer != kCancel;
        if (action == QLatin1String("close the window") || isEndSignal(action)) {
            // Closed, the window deletes itself once events run.
            QCOMPARE(!window || !window->isVisible(), goesOn);
            // The window may be deleted by now, so nothing after this point may touch it.
            if (goesOn)
                return;
        } else if (action == QLatin1String("quit")) {
            // Quitting is counted by the scripted person, and the test program itself runs on.
            QCOMPARE(person->quitCount, goesOn ? 1 : 0);
            if (goesOn)
                return;
        }

        if (!goesOn) {
            // Everything as it was: fields, selection, search, popups, mode.
            QCOMPARE(testsupport::typedCommand(w), typed);
            // Holds for a new command too: the new button keeps row 1 selected while its empty
            // form is open. A click or the down key that was heading for row 2 has to end up back
            // here.
            QCOMPARE(w->selectedRow(), 1);
            QCOMPARE(CommandSearchFor(w)->text(), searchBefore);
            QCOMPARE(SearchBy(w)->currentIndex(), 0);
            QCOMPARE(SearchOption(w)->currentIndex(), 0);
            QVERIFY(ReferenceGroupBox(w)->isVisible());
            QVERIFY(!CmdEF(w)->isVisible());
            QVERIFY(SaveCmd(w)->isEnabled());
            QCOMPARE(w.listedNames(), (QStringList{"GOTO", "MOVE", "SOUND"}));
            // And the edits can still be saved.
            QTest::mouseClick(SaveCmd(w), Qt::LeftButton);
            QVERIFY(CmdEF(w)->isVisible());
            // The fixture stores 4 commands, so saving a new one makes 5, while saving the edited
            // MOVE leaves 4.
            QCOMPARE(storedRows(w.databaseFile()).size(),
                     storedBefore.size() + (edit == QLatin1String("new") ? 1 : 0));
            return;
        }

        // The action went on as it does without edits: browse mode, and the
        // edits are gone.
        QVERIFY(!ReferenceGroupBox(w)->isVisible());
        QVERIFY(CmdEF(w)->isVisible());
        if (action == QLatin1String("click another row") ||
            action == QLatin1String("down in the list")) {
            QCOMPARE(w->selectedRow(), 2);
            QCOMPARE(NameEF(w)->text(), QStringLiteral("SOUND"));
        } else {
            // What is left here are the five actions on the search: text, field, mode, X button
            // and escape. After them no row is selected and the name field is empty.
            QCOMPARE(w->selectedRow(), -1);
            QCOMPARE(NameEF(w)->text(), QString());
        }
        if (action == QLatin1String("type a search"))
            QCOMPARE(CommandSearchFor(w)->text(), QStringLiteral("OU"));
        if (action == QLatin1String("the X button") ||
            action == QLatin1String("escape in the search"))
            QCOMPARE(CommandSearchFor(w)->text(), QString());
        if (action == QLatin1String("choose a search field"))
            QCOMPARE(SearchBy(w)->currentIndex(), 1);
        if (action == QLatin1String("choose a match mode"))
            QCOMPARE(SearchOption(w)->currentIndex(), 2);
    }

    // Unsaved means different from what was loaded, not merely touched: values put back by hand
    // count as no edit.
    void editsUndoneByHandAreNotAskedAbout() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(unsavedFixture());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QTest::mouseClick(EditCmd(w), Qt::LeftButton);
        NameEF(w)->setFocus();
        QTest::keyClicks(NameEF(w), QStringLiteral("X"));
        QVERIFY(w->editSession().hasUnsavedEdits());
        QTest::keyClick(NameEF(w), Qt::Key_Backspace);
        QTest::mouseClick(Mrc3000CB(w), Qt::LeftButton);
        // The second click restores the box, whatever state it was loaded with.
        QTest::mouseClick(Mrc3000CB(w), Qt::LeftButton);
        QVERIFY(!w->editSession().hasUnsavedEdits());
        // "編集" again keeps measuring against what was loaded.
        QTest::keyClicks(NameEF(w), QStringLiteral("Y"));
        // Had this click taken "Y" as the new starting point, the next check would find no edits
        // and the letter could be lost unasked.
        QTest::mouseClick(EditCmd(w), Qt::LeftButton);
        QVERIFY(w->editSession().hasUnsavedEdits());
        QTest::keyClick(NameEF(w), Qt::Key_Backspace);
        w->selectRow(2);
        // No answer is queued in this test, and the log must stay empty of any question, not just
        // of the one about discarding.
        QVERIFY(person->log.isEmpty());
        QCOMPARE(NameEF(w)->text(), w->rowText(2));
    }

    void savedAndDeletedEditsAreNotAskedAbout() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(unsavedFixture());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QTest::mouseClick(EditCmd(w), Qt::LeftButton);
        QTest::keyClicks(NameEF(w), QStringLiteral("X"));
        QTest::mouseClick(SaveCmd(w), Qt::LeftButton);
        // The keys went in before the loaded text, so "X" and GOTO were saved as XGOTO.
        QCOMPARE(NameEF(w)->text(), QStringLiteral("XGOTO"));
        QTest::mouseClick(EditCmd(w), Qt::LeftButton);
        QTest::keyClicks(NameEF(w), QStringLiteral("Z"));
        // This answer is meant for the delete confirmation, which comes while "Z" is still
        // unsaved.
        person->confirmAnswers.enqueue(platform::Answer::Action);
        QTest::mouseClick(DeleteCmd(w), Qt::LeftButton);
        // The next command takes the deleted one's row, and the page shows it.
        QCOMPARE(w->selectedRow(), 0);
        // The whole log is compared: deleting asks its own question and does not also ask about
        // the unsaved "Z", and the save before it asked nothing.
        QCOMPARE(person->log,
                 QStringList{QStringLiteral(
                     "confirm:Are you sure you want to delete the selected ROBOBASIC_COMMAND?")});
        // Nothing left to lose: closing asks nothing.
        w->close();
        QCOMPARE(person->log.size(), 1);
    }

    void theQuestionOffersDiscardAndCancel() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(unsavedFixture());
        w->show();
        QTest::mouseClick(NewCmd(w), Qt::LeftButton);
        QTest::keyClicks(NameEF(w), QStringLiteral("NEW"));
        // No answer is queued, and the call has to return false, meaning that the edits stay: a
        // question without an answer counts as cancel.
        QVERIFY(!w->editSession().askToDiscardEdits());
        QCOMPARE(person->confirmations.size(), 1);
        const platform::ConfirmRequest& asked = person->confirmations.first();
        // The request holds the bare message; the "confirmDiscard:" of kQuestion belongs to the
        // log entry.
        QCOMPARE(asked.message, QStringLiteral("変更が保存されていません。変更を破棄しますか？"));
        QCOMPARE(asked.actionCaption, kDiscard);
        QCOMPARE(asked.cancelCaption, kCancel);
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestUnsaved)
#include "test_unsaved.moc"
