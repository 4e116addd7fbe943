// The dialog that brings shipped entries back: what it lists and shows side
// by side, the second question before a changed entry is replaced, and what
// reaches the database, driven offscreen with the scripted person.

#include "database.h"
#include "restoredialog.h"
#include "scriptedperson.h"
#include "shippedentryrestore.h"
#include "shippedfingerprints.h"
#include "testfiles.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using reference::Command;
using testsupport::CommandFixture;

namespace {

// Builds an entry as the shipped reference would hold it: commandId stays unset, and the three
// long texts end with a carriage return. Only name and explanation vary, so two entries with the
// same arguments are equal.
Command shippedEntry(const QString& name, const QString& explanation) {
    Command command;
    command.name = name;
    command.classify = QStringLiteral("分類");
    command.abstract = QStringLiteral("要約");
    command.structure = name + QLatin1Char('\r');
    command.explanation = explanation + QLatin1Char('\r');
    command.exsample = QStringLiteral("' 例\r");
    return command;
}

// Returns a pointer into the caller's list, or null when no entry has that name. The list must
// therefore outlive the pointer, which is why the tests keep their before and after lists in
// locals.
const Command* named(const QList<Command>& commands, const QString& name) {
    for (const Command& command : commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

// The shipped reference holds A, B and C. The user changed A, deleted B,
// kept C and added MINE.
struct Setup {
    // Members are built in this order and destroyed in reverse: path needs dir to exist, and
    // database is gone before dir removes the folder.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("user.rsd"));
    QList<Command> shipped{shippedEntry(QStringLiteral("A"), QStringLiteral("参照データの A")),
                           shippedEntry(QStringLiteral("B"), QStringLiteral("参照データの B")),
                           shippedEntry(QStringLiteral("C"), QStringLiteral("参照データの C"))};
    store::Database database;

    // A is written with a new explanation, B is left out and MINE has no shipped counterpart. That
    // yields one changed, one missing, one equal and one foreign entry.
    Setup() {
        Command mineA = shipped[0];
        mineA.explanation = QStringLiteral("自分で書き直した A\r");
        testsupport::createCommandDatabase(
            path, {CommandFixture(mineA), CommandFixture(shipped[2]),
                   CommandFixture(QStringLiteral("MINE"), QStringLiteral("自分"),
                                  QStringLiteral("自分の項目"))});
        database.setDatabaseFile(path);
        // The result is dropped because a constructor cannot fail a test; each test checks
        // isConnected() first instead.
        static_cast<void>(database.connect());
    }
    // Formats the unmodified shipped list as a 1.0.0 fingerprint text and parses it back, so the
    // restore gets its fingerprints in the form the parser delivers. The user's edit of A is not
    // part of them.
    QList<reference::ShippedFingerprint> fingerprints() const {
        return *reference::parseShippedFingerprints(
            *reference::formatShippedFingerprints(QStringLiteral("1.0.0"), shipped));
    }
};

// Sets the tick from code, without a mouse click; the dialog has to notice it through the list's
// own signals. The row must exist, because item() gives null outside the list.
void tick(QListWidget* list, int row) {
    list->item(row)->setCheckState(Qt::Checked);
}

} // namespace

class TestRestoreDialog : public QObject {
    Q_OBJECT

private slots:
    void listsAndShowsSideBySide();
    void restoresAfterTheSecondQuestion_data();
    void restoresAfterTheSecondQuestion();
    void nothingToRestore();
};

// Selecting a row and ticking it are separate here: the current row decides which texts are shown,
// the ticks decide what the button would restore.
void TestRestoreDialog::listsAndShowsSideBySide() {
    Setup setup;
    QVERIFY(setup.database.isConnected());
    platform::ScriptedPersonGuard person;
    store::ShippedEntryRestore restore(setup.database, setup.shipped, setup.fingerprints());
    RestoreDialog dialog(setup.database, restore);
    dialog.show();

    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("RestoreList"));
    QVERIFY(list);
    // Only A and B qualify. C equals its shipped form, and MINE is not in the shipped list, so
    // neither may appear.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), RestoreDialog::changedEntry().arg(QStringLiteral("A")));
    QCOMPARE(list->item(1)->text(), RestoreDialog::missingEntry().arg(QStringLiteral("B")));
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);

    auto* mine = dialog.findChild<QPlainTextEdit*>(QStringLiteral("RestoreUserText"));
    auto* shipped = dialog.findChild<QPlainTextEdit*>(QStringLiteral("RestoreShippedText"));
    QVERIFY(mine && shipped);
    // Each change of the current row must refill both panes. Row 0 has a text on both sides, row 1
    // only on the shipped side.
    list->setCurrentRow(0);
    QVERIFY(mine->toPlainText().contains(QStringLiteral("自分で書き直した A")));
    QVERIFY(shipped->toPlainText().contains(QStringLiteral("参照データの A")));
    list->setCurrentRow(1);
    // The user has no B, so text left over from row 0 would show here as an "A".
    QVERIFY(!mine->toPlainText().contains(QStringLiteral("A")));
    QVERIFY(shipped->toPlainText().contains(QStringLiteral("参照データの B")));

    // Nothing ticked, nothing to do.
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("RestoreButton"));
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    tick(list, 1);
    QVERIFY(button->isEnabled());
    // Browsing and ticking alone must not ask or report anything.
    QCOMPARE(person->log, QStringList());
}

// Each row pairs the scripted reply with whether A ends up replaced; B returns in both cases.
void TestRestoreDialog::restoresAfterTheSecondQuestion_data() {
    QTest::addColumn<platform::Answer>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("restore") << platform::Answer::Action << true;
    QTest::newRow("cancel") << platform::Answer::Cancel << false;
}

// Both ticked: the question names A, the changed entry; B, the deleted one,
// comes back without one. A is replaced only when the answer is 復元. The
// user's own entry and the untouched shipped one stay as they are.
void TestRestoreDialog::restoresAfterTheSecondQuestion() {
    QFETCH(platform::Answer, answer);
    QFETCH(bool, replaced);
    Setup setup;
    QVERIFY(setup.database.isConnected());
    // Read from the file before the dialog touches it, as the measure for what must stay the same.
    const QList<Command> before = testsupport::commandsOf(setup.path);
    platform::ScriptedPersonGuard person;
    // The reply has to be queued before the click, since the question comes up while the click is
    // being handled.
    person->confirmAnswers << answer;
    store::ShippedEntryRestore restore(setup.database, setup.shipped, setup.fingerprints());
    RestoreDialog dialog(setup.database, restore);
    dialog.show();
    // Starts at -1 so that a signal that never came differs from one that reported 0 entries.
    int signalled = -1;
    connect(&dialog, &RestoreDialog::restored, this,
            [&signalled](int count) { signalled = count; });

    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("RestoreList"));
    tick(list, 0);
    tick(list, 1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("RestoreButton")),
                      Qt::LeftButton);

    // The whole log is compared, so a question about B or a closing message would fail here too.
    QCOMPARE(person->log, QStringList{QStringLiteral("confirm:") +
                                      RestoreDialog::replaceQuestion().arg(QStringLiteral("A"))});
    QCOMPARE(person->confirmations.first().actionCaption, RestoreDialog::restoreCaption());
    // With the question confirmed A and B count, giving 2; with it cancelled only B does, giving
    // 1.
    QCOMPARE(signalled, replaced ? 2 : 1);

    const QList<Command> after = testsupport::commandsOf(setup.path);
    // The three entries become four through B alone. A is updated in its own row, never added a
    // second time.
    QCOMPARE(after.size(), before.size() + 1);
    const Command* a = named(after, QStringLiteral("A"));
    QVERIFY(a);
    // A must keep its CommandID even when its content is replaced.
    QCOMPARE(a->commandId, named(before, QStringLiteral("A"))->commandId);
    // Fingerprints are compared because the shipped entry has no commandId while the stored one
    // does, so == would fail on equal content. After a cancel the measure is the user's own A from
    // before.
    QCOMPARE(reference::commandFingerprint(*a),
             reference::commandFingerprint(replaced ? setup.shipped[0]
                                                    : *named(before, QStringLiteral("A"))));
    QVERIFY(named(after, QStringLiteral("B")));
    QCOMPARE(reference::commandFingerprint(*named(after, QStringLiteral("B"))),
             reference::commandFingerprint(setup.shipped[1]));
    // Here the whole entries are compared, CommandID included, since these rows must not have been
    // written differently at all.
    for (const QString& name : {QStringLiteral("C"), QStringLiteral("MINE")})
        QCOMPARE(*named(after, name), *named(before, name));

    // The list now offers only what is still different.
    QCOMPARE(list->count(), replaced ? 0 : 1);
}

void TestRestoreDialog::nothingToRestore() {
    Setup setup;
    QVERIFY(setup.database.isConnected());
    platform::ScriptedPersonGuard person;
    // Only C is offered as shipped, while the fingerprints still cover A, B and C. The changed A
    // and the missing B must not be listed on the strength of their fingerprints alone.
    store::ShippedEntryRestore restore(setup.database, {setup.shipped[2]}, setup.fingerprints());
    RestoreDialog dialog(setup.database, restore);
    dialog.show();
    QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("RestoreList"))->count(), 0);
    // isVisible() is true only when the parents are visible too, hence the show() above.
    QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("RestoreNothing"))->isVisible());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("RestoreButton"))->isEnabled());
}

// Supplies main() with a QApplication, which the widgets need; the generated moc file is included
// below because the test class is declared in a source file.
QTEST_MAIN(TestRestoreDialog)
#include "test_restoredialog.moc"
