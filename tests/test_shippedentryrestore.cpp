// Getting shipped entries back: which entries of the shipped reference a
// user's database lacks or holds changed, and the one-transaction restore of
// the chosen ones, on real files without a window.

#include "commandimport.h"
#include "commandstore.h"
#include "database.h"
#include "restorecandidates.h"
#include "shippedentryrestore.h"
#include "shippedfingerprints.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

using reference::Command;
using reference::RestoreCandidate;
using reference::ShippedFingerprint;
using Kind = reference::RestoreCandidate::Kind;

namespace {

// Adjacent literals are joined at compile time, so TAMSA_BUILD_RESOURCES has to expand to a string
// literal, not to a variable or a call.
const QString kTemplate =
    QStringLiteral(TAMSA_BUILD_RESOURCES) + QStringLiteral("/ROBOBASIC_COMMAND_JP.rsd");

// A negative id leaves commandId unset, which is how the shipped side of the candidates rows is
// written. The fixed classify makes two entries of the same name differ by explanation alone.
Command entry(const QString& name, const QString& explanation, qint64 id = -1) {
    Command command;
    if (id >= 0)
        command.commandId = id;
    command.name = name;
    command.classify = QStringLiteral("分類");
    command.explanation = explanation;
    return command;
}

// Goes through the text form and back, so the tests compare against what the parser yields from a
// formatted file. Both results are dereferenced unchecked: pass only entries that the formatter
// and the parser accept.
QList<ShippedFingerprint> fingerprints(const QString& version, const QList<Command>& entries) {
    return *reference::parseShippedFingerprints(
        *reference::formatShippedFingerprints(version, entries));
}

// Returns the first match as a pointer into the caller's list, so it is good only while that list
// lives and is not modified. Null when no entry has the name.
const Command* named(const QList<Command>& commands, const QString& name) {
    for (const Command& command : commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

// Keeps the order of the list, so a direct comparison with expected names checks the order as
// well. Tests that don't care about the order sort both sides.
QStringList namesOf(const QList<RestoreCandidate>& candidates, Kind kind) {
    QStringList names;
    for (const RestoreCandidate& candidate : candidates)
        if (candidate.kind == kind)
            names << candidate.name();
    return names;
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// The result follows the order of candidates, not of names, and a name that was not listed is
// skipped without notice. A caller that needs a certain order or count has to see to it itself.
QList<RestoreCandidate> chosen(const QList<RestoreCandidate>& candidates,
                               const QStringList& names) {
    QList<RestoreCandidate> picked;
    for (const RestoreCandidate& candidate : candidates)
        if (names.contains(candidate.name()))
            picked << candidate;
    return picked;
}

// The names the restore test works with: new in the current version, changed
// by it, and left alone by it.
const QStringList kNewInCurrent{QStringLiteral("FILL"), QStringLiteral("OFFSET")};
const QStringList kCorrectedByCurrent{QStringLiteral("MOTOR"), QStringLiteral("PRINT")};
// This name and the next must stay out of the two lists above: an entry missing from the earlier
// database could not be deleted or changed there, and a corrected one would mix two reasons for
// being listed.
const QString kDeletedByUser = QStringLiteral("WAIT");
const QString kChangedByUser = QStringLiteral("DELAY");

} // namespace

// Each test that touches a file makes its own temporary directory, so the tests share no state and
// can run alone or in any order. candidates() works on lists in memory only.
class TestShippedEntryRestore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with candidates() by the _data suffix and runs that test once for each
    // row; renaming one means renaming both.
    void candidates_data();
    void candidates();

    void restoresTheChosenEntriesOfAnEarlierVersionsDatabase();
    void entryEditedAfterListingIsNotOverwritten();
    void deletedEntryReturnsToItsPlace();
    void failedWriteKeepsNothing();
    void missingTemplateIsNotRead();

private:
    // A database as version "1.1.0" shipped it, taken by a user who then
    // deleted one shipped entry, changed another and added one of their own;
    // the shipped reference is the current template, "1.2.0".
    struct Scenario {
        // As read from the template, with the CommandIDs it has there.
        QList<Command> shipped;
        // Both versions' fingerprints, 1.1.0 and 1.2.0. The older ones are what lets an untouched
        // 1.1.0 text be told from one the user wrote.
        QList<ShippedFingerprint> fingerprints;
        qint64 ownId = 0;
        // Carries the CommandID the insert gave it, so the test can look for the same row and not
        // just the same text.
        Command own;
        // The row of the entry the user changed. A restore has to write into this row, not add
        // another.
        qint64 changedId = 0;
    };
    // Returns a value, so it cannot use QVERIFY, which leaves with a bare return. It records
    // failures with qFail, which does not stop the caller: check QTest::currentTestFailed() before
    // using the result.
    Scenario makeScenario(const QString& path);
};

// The columns missing and changed hold names in the order they are listed. The columns replaced
// and earlierShipped run parallel to changed, one value for each changed name.
void TestShippedEntryRestore::candidates_data() {
    QTest::addColumn<QList<Command>>("user");
    QTest::addColumn<QList<Command>>("shipped");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QList<qint64>>("replaced");
    QTest::addColumn<QList<bool>>("earlierShipped");

    const Command a = entry(QStringLiteral("A"), QStringLiteral("a"));
    const Command b = entry(QStringLiteral("B"), QStringLiteral("b"));
    const Command oldB = entry(QStringLiteral("B"), QStringLiteral("old b"));
    const Command c = entry(QStringLiteral("C"), QStringLiteral("c"));
    // Takes the entry by value, so the shared constants keep no id and can still stand on the
    // shipped side of a row.
    const auto withId = [](Command command, qint64 id) {
        command.commandId = id;
        return command;
    };
    const Command mineA = entry(QStringLiteral("A"), QStringLiteral("mine"));

    QTest::newRow("as shipped: nothing")
        << QList<Command>{withId(a, 1), withId(b, 2)} << QList<Command>{a, b} << QStringList()
        << QStringList() << QList<qint64>() << QList<bool>();
    // A reads "mine", which no version shipped, so its flag is false. B reads "old b", which
    // candidates() fingerprints as 1.0.0's text, so its flag is true. C has no row at all and is
    // missing.
    QTest::newRow("deleted, changed by the user, an earlier version's text")
        << QList<Command>{withId(mineA, 4), withId(oldB, 5)} << QList<Command>{a, b, c}
        << QStringList{"C"} << QStringList{"A", "B"} << QList<qint64>{4, 5}
        << QList<bool>{false, true};
    QTest::newRow("the user's own entries are never offered")
        << QList<Command>{withId(a, 1), withId(entry("MINE", "x"), 2)} << QList<Command>{a}
        << QStringList() << QStringList() << QList<qint64>() << QList<bool>();
    // Row 2 equals the shipped A, so the user already has it, and the different text in row 1 does
    // not make A changed.
    QTest::newRow("a name kept twice, one of them as shipped: nothing")
        << QList<Command>{withId(mineA, 1), withId(a, 2)} << QList<Command>{a} << QStringList()
        << QStringList() << QList<qint64>() << QList<bool>();
    // Rows 9 and 2 are both called A. Row 9 comes first in the list, yet 2 is expected, so the
    // choice goes by id and not by position. Row 3 is a B, which this reference does not ship.
    QTest::newRow("a name kept twice, both changed: the lowest CommandID")
        << QList<Command>{withId(mineA, 9), withId(oldB, 3), withId(entry("A", "also"), 2)}
        << QList<Command>{a} << QStringList() << QStringList{"A"} << QList<qint64>{2}
        << QList<bool>{false};
    // candidates() passes a rename from OLD A to A. Row 6 therefore counts as the user's version
    // of A: A is changed, under its new name, and not missing.
    QTest::newRow("a page renamed since: the user's entry under the old name")
        << QList<Command>{withId(entry("OLD A", "mine"), 6)} << QList<Command>{a} << QStringList()
        << QStringList{"A"} << QList<qint64>{6} << QList<bool>{false};
    // Row 7 has the current name and wins over row 6, though 6 is the lower id: the rename is
    // followed only when no row has the new name.
    QTest::newRow("a page renamed since, the new name already the user's: that one")
        << QList<Command>{withId(entry("OLD A", "mine"), 6), withId(mineA, 7)} << QList<Command>{a}
        << QStringList() << QStringList{"A"} << QList<qint64>{7} << QList<bool>{false};
    // With two shipped versions of A there is no single one to put back, so A is neither missing
    // nor changed although the user's text differs. C shows that the rest of the list is still
    // worked out.
    QTest::newRow("a name the shipped reference holds twice: left out")
        << QList<Command>{withId(mineA, 1)} << QList<Command>{a, a, c} << QStringList{"C"}
        << QStringList() << QList<qint64>() << QList<bool>();
}

void TestShippedEntryRestore::candidates() {
    QFETCH(QList<Command>, user);
    QFETCH(QList<Command>, shipped);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, changed);
    QFETCH(QList<qint64>, replaced);
    QFETCH(QList<bool>, earlierShipped);

    // Has to match the oldB of candidates_data() in name and text; it is the only entry the 1.0.0
    // fingerprints know, and the true flag depends on it.
    const Command oldB = entry(QStringLiteral("B"), QStringLiteral("old b"));
    const QList<RestoreCandidate> list = reference::listRestoreCandidates(
        user, shipped, fingerprints(QStringLiteral("1.0.0"), {oldB}),
        {{QStringLiteral("1.1.0"), QStringLiteral("OLD A"), QStringLiteral("A")}});
    QCOMPARE(namesOf(list, Kind::Missing), missing);
    QCOMPARE(namesOf(list, Kind::Changed), changed);
    QList<qint64> ids;
    QList<bool> earlier;
    for (const RestoreCandidate& candidate : list) {
        // The shipped entries here were built without an id, so an id on this side could only have
        // come from a user's row.
        QVERIFY(!candidate.shipped.commandId);
        // A missing entry has no user's version to show and a changed one must have it; the
        // dereferences below rely on that.
        QCOMPARE(candidate.user.has_value(), candidate.kind == Kind::Changed);
        if (candidate.kind != Kind::Changed)
            continue;
        ids << *candidate.user->commandId;
        earlier << candidate.userHasEarlierShipped;
        // The user's version, side by side with the shipped one.
        const Command* mine = nullptr;
        // Looked up by id because the name does not settle it: a renamed page is still OLD A in
        // the user's list, and a name kept twice has two rows with different text.
        for (const Command& command : user)
            if (command.commandId == candidate.user->commandId)
                mine = &command;
        QVERIFY(mine);
        QCOMPARE(reference::commandFingerprint(*candidate.user),
                 reference::commandFingerprint(*mine));
        // candidate.name() is the shipped name even for a renamed page, so it can be found in the
        // shipped list.
        QCOMPARE(reference::commandFingerprint(candidate.shipped),
                 reference::commandFingerprint(*named(shipped, candidate.name())));
    }
    QCOMPARE(ids, replaced);
    QCOMPARE(earlier, earlierShipped);
}

TestShippedEntryRestore::Scenario TestShippedEntryRestore::makeScenario(const QString& path) {
    Scenario scenario;
    const std::optional<QList<Command>> shipped =
        store::ShippedEntryRestore::readShipped(kTemplate);
    // An empty list is refused too, since the steps below need the named entries to be there.
    if (!shipped || shipped->isEmpty()) {
        QTest::qFail("the template cannot be read: build tamsa_resources", __FILE__, __LINE__);
        return scenario;
    }
    scenario.shipped = *shipped;

    // "1.1.0": the current reference without its new entries and with other
    // text in the entries it corrects.
    QList<Command> earlier;
    for (Command command : std::as_const(scenario.shipped)) {
        if (kNewInCurrent.contains(command.name))
            continue;
        // The entries go in without the template's CommandIDs, so the ids used later are read back
        // from the database.
        command.commandId.reset();
        if (kCorrectedByCurrent.contains(command.name))
            command.explanation = QStringLiteral("1.1.0 の説明\r");
        earlier << command;
    }
    // Checks the six names the tests rely on against the real template, so that a template which
    // drops one is reported by that name.
    for (const QString& name :
         kNewInCurrent + kCorrectedByCurrent + QStringList{kDeletedByUser, kChangedByUser})
        if (!named(scenario.shipped, name))
            QTest::qFail(qPrintable("the template has no entry " + name), __FILE__, __LINE__);
    // MOTOR and PRINT in the user's database match the 1.1.0 half. The rewritten DELAY matches
    // neither half, and that is what marks it as the user's own change.
    scenario.fingerprints = fingerprints(QStringLiteral("1.1.0"), earlier) +
                            fingerprints(QStringLiteral("1.2.0"), scenario.shipped);
    testsupport::createImportedDatabase(path, earlier);

    // What the user did with it.
    store::Database database;
    database.setDatabaseFile(path);
    if (!database.connect()) {
        QTest::qFail("cannot open the user's database", __FILE__, __LINE__);
        return scenario;
    }
    store::CommandStore commands(database);
    const QList<Command> taken = testsupport::commandsOf(path);
    Command changed = *named(taken, kChangedByUser);
    changed.explanation = QStringLiteral("自分で書き直した説明\r");
    scenario.changedId = *changed.commandId;
    // The deletion is not tried if the update fails; either failure is reported together with that
    // of the insert below.
    const bool written = commands.update(changed) == store::CommandStore::Outcome::Done &&
                         commands.remove(*named(taken, kDeletedByUser)->commandId);
    scenario.own = entry(QStringLiteral("MYWALK"), QStringLiteral("自分の命令\r"));
    scenario.own.exsample = QStringLiteral("' 自分の例\r");
    const std::optional<qint64> ownId = commands.insert(scenario.own);
    if (!written || !ownId)
        QTest::qFail("cannot change the user's database", __FILE__, __LINE__);
    // qFail above does not return, so an insert that failed still gets here; 0 stands in for the
    // id instead of dereferencing an empty optional.
    scenario.ownId = ownId.value_or(0);
    scenario.own.commandId = scenario.ownId;
    return scenario;
}

// The case the feature is for: a database from 1.1.0 with one shipped entry
// deleted and one changed. Both come back, as shipped; the user's own entry,
// the earlier version's entries the user did not choose and the new entries
// not chosen stay as they are.
void TestShippedEntryRestore::restoresTheChosenEntriesOfAnEarlierVersionsDatabase() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ROBOBASIC_COMMAND.rsd"));
    const Scenario scenario = makeScenario(path);
    // A failure inside makeScenario() does not end this test by itself, and the scenario may be
    // only partly filled.
    if (QTest::currentTestFailed())
        return;
    const QList<Command> before = testsupport::commandsOf(path);

    store::Database database;
    database.setDatabaseFile(path);
    QVERIFY(database.connect());
    store::ShippedEntryRestore restore(database, scenario.shipped, scenario.fingerprints);
    const std::optional<QList<RestoreCandidate>> listed = restore.candidates();
    QVERIFY(listed);
    // Expected are WAIT, which the user deleted, and FILL and OFFSET, which 1.1.0 did not have. To
    // the listing they are the same case: shipped, but not in the database.
    QCOMPARE(sorted(namesOf(*listed, Kind::Missing)),
             sorted(QStringList{kDeletedByUser} + kNewInCurrent));
    QStringList changed = namesOf(*listed, Kind::Changed);
    changed.sort();
    QStringList expectedChanged = kCorrectedByCurrent + QStringList{kChangedByUser};
    expectedChanged.sort();
    QCOMPARE(changed, expectedChanged);
    for (const RestoreCandidate& candidate : *listed) {
        // MOTOR and PRINT still hold the text 1.1.0 shipped, so their flag is true; only DELAY was
        // written by the user.
        if (candidate.kind == Kind::Changed)
            QCOMPARE(candidate.userHasEarlierShipped, candidate.name() != kChangedByUser);
    }

    QCOMPARE(restore.restore(chosen(*listed, {kDeletedByUser, kChangedByUser})),
             store::ShippedEntryRestore::Outcome::Done);
    // Closed before reading back, so a write left uncommitted would not be there to be counted.
    database.close();

    const QList<Command> after = testsupport::commandsOf(path);
    // One row more, not two: WAIT is inserted again, while DELAY is rewritten in the row it has.
    QCOMPARE(after.size(), before.size() + 1);
    for (const QString& name : {kDeletedByUser, kChangedByUser}) {
        const Command* back = named(after, name);
        QVERIFY2(back, qPrintable(name));
        QCOMPARE(reference::commandFingerprint(*back),
                 reference::commandFingerprint(*named(scenario.shipped, name)));
    }
    // The changed entry is restored in its own row.
    QCOMPARE(*named(after, kChangedByUser)->commandId, scenario.changedId);
    // Everything else is as it was, row for row.
    for (const Command& command : before) {
        if (command.name == kChangedByUser)
            continue;
        // Matched by CommandID, not by name, so a row deleted and written again under another id
        // would be noticed.
        const Command* now = nullptr;
        for (const Command& candidate : after)
            if (candidate.commandId == command.commandId)
                now = &candidate;
        QVERIFY2(now, qPrintable(command.name));
        QCOMPARE(reference::commandFingerprint(*now), reference::commandFingerprint(command));
    }
    const Command* own = named(after, scenario.own.name);
    QVERIFY(own);
    QCOMPARE(own->commandId, scenario.own.commandId);
    QCOMPARE(reference::commandFingerprint(*own), reference::commandFingerprint(scenario.own));
    for (const QString& name : kNewInCurrent)
        QVERIFY2(!named(after, name), qPrintable(name + " was not chosen"));

    // Listed again, the restored entries are no longer offered.
    QVERIFY(database.connect());
    // The same restore object is used after the database was closed and opened again, and it has
    // to read the rows afresh instead of repeating its first list.
    const std::optional<QList<RestoreCandidate>> again = restore.candidates();
    QVERIFY(again);
    QCOMPARE(sorted(namesOf(*again, Kind::Missing)), sorted(kNewInCurrent));
    // The list of changed entries is not empty here: MOTOR and PRINT were not chosen and are still
    // offered. Only DELAY has to be gone.
    QVERIFY(!namesOf(*again, Kind::Changed).contains(kChangedByUser));
}

// A shipped entry the user deleted comes back under its shipped CommandID,
// so the list (in CommandID order) has it where it always was, not at the
// end; where another row holds that id, it gets a new one and the other row
// stays as it is.
void TestShippedEntryRestore::deletedEntryReturnsToItsPlace() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ROBOBASIC_COMMAND.rsd"));
    const std::optional<QList<Command>> shipped =
        store::ShippedEntryRestore::readShipped(kTemplate);
    // The test picks entries 5 and 7 by position, so the template must be long enough for both.
    QVERIFY(shipped && shipped->size() > 10);
    testsupport::createImportedDatabase(path, *shipped);
    const QList<Command> taken = testsupport::commandsOf(path);
    QCOMPARE(taken.size(), shipped->size());
    const Command& deleted = taken.at(5);
    // Here the import is given the shipped ids, unlike in makeScenario(). The test means nothing
    // unless the row really has its shipped id before it is deleted.
    QCOMPARE(deleted.commandId, shipped->at(5).commandId);

    store::Database database;
    database.setDatabaseFile(path);
    QVERIFY(database.connect());
    store::CommandStore commands(database);
    QVERIFY(commands.remove(*deleted.commandId));
    store::ShippedEntryRestore restore(database, *shipped,
                                       fingerprints(QStringLiteral("1.2.0"), *shipped));
    const std::optional<QList<RestoreCandidate>> listed = restore.candidates();
    QVERIFY(listed);
    QCOMPARE(namesOf(*listed, Kind::Missing), QStringList{deleted.name});
    QCOMPARE(restore.restore(*listed), store::ShippedEntryRestore::Outcome::Done);

    QList<Command> after = testsupport::commandsOf(path);
    // Sorted by id to get the order of the list. Had the entry come back under a new id at the
    // end, position 5 would hold the entry that used to follow it.
    std::sort(after.begin(), after.end(),
              [](const Command& a, const Command& b) { return a.commandId < b.commandId; });
    QCOMPARE(after.size(), taken.size());
    QCOMPARE(after.at(5).name, deleted.name);
    QCOMPARE(after.at(5).commandId, deleted.commandId);

    // An id another row holds: a new one, and the holder untouched.
    Command again = shipped->at(7);
    // The new name tells the copy from the row that holds the id: if the insert replaced that row,
    // the lookup below would find "COPY OF ..." there.
    again.name = QStringLiteral("COPY OF ") + again.name;
    const std::optional<qint64> id = commands.insertKeepingId(again);
    QVERIFY(id && *id != *again.commandId);
    const store::CommandStore::Found holder = commands.find(*again.commandId);
    QCOMPARE(holder.outcome, store::CommandStore::Outcome::Done);
    QCOMPARE(holder.command.name, shipped->at(7).name);
}

// The user edits an offered entry (in the window, say) between the listing
// and the restore: the restore writes nothing, not even the other choices.
void TestShippedEntryRestore::entryEditedAfterListingIsNotOverwritten() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ROBOBASIC_COMMAND.rsd"));
    const Scenario scenario = makeScenario(path);
    if (QTest::currentTestFailed())
        return;

    store::Database database;
    database.setDatabaseFile(path);
    QVERIFY(database.connect());
    store::ShippedEntryRestore restore(database, scenario.shipped, scenario.fingerprints);
    // The list holds the user's DELAY as it is now; the edit below makes that copy out of date.
    const std::optional<QList<RestoreCandidate>> listed = restore.candidates();
    QVERIFY(listed);

    store::CommandStore commands(database);
    Command edited = commands.find(scenario.changedId).command;
    edited.explanation = QStringLiteral("もう一度書き直した説明\r");
    QCOMPARE(commands.update(edited), store::CommandStore::Outcome::Done);
    // Taken after the edit, so the comparison at the end shows both that the edit survived and
    // that WAIT was not inserted.
    const QList<Command> before = testsupport::commandsOf(path);

    // WAIT is still missing and could be restored by itself; it is chosen along with DELAY to show
    // that one outdated choice stops them all.
    QCOMPARE(restore.restore(chosen(*listed, {kDeletedByUser, kChangedByUser})),
             store::ShippedEntryRestore::Outcome::Stale);
    QCOMPARE(testsupport::commandsOf(path), before);
    // The refusal has to end its transaction as well; left open, it would take in whatever is
    // written next on this connection.
    QVERIFY(!database.inTransaction());
}

// A write that fails half-way leaves the database as it was.
void TestShippedEntryRestore::failedWriteKeepsNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ROBOBASIC_COMMAND.rsd"));
    const Scenario scenario = makeScenario(path);
    if (QTest::currentTestFailed())
        return;

    store::Database database;
    database.setDatabaseFile(path);
    // The TEMP trigger made next belongs to this connection alone and is not stored in the file.
    // It takes effect because the restore below writes through the same Database object, and it
    // refuses only an insert named WAIT.
    QVERIFY(database.connect());
    // The last of the chosen writes is refused.
    QVERIFY(database.sqlExecute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON ROBOBASIC_COMMAND "
                       "WHEN NEW.Name = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(kDeletedByUser)));
    const QList<Command> before = testsupport::commandsOf(path);
    store::ShippedEntryRestore restore(database, scenario.shipped, scenario.fingerprints);
    const std::optional<QList<RestoreCandidate>> listed = restore.candidates();
    QVERIFY(listed);
    // Two calls put DELAY before WAIT whatever order the listing has, so there is a write to undo
    // when the insert is refused.
    QList<RestoreCandidate> picked = chosen(*listed, {kChangedByUser});
    picked += chosen(*listed, {kDeletedByUser});
    // chosen() drops names it does not find; with only one of the two picked, the test would not
    // show a failure half-way.
    QCOMPARE(picked.size(), 2);

    QCOMPARE(restore.restore(picked), store::ShippedEntryRestore::Outcome::Failed);
    QVERIFY(database.error());
    // DELAY must still have the user's text: its update belongs to the same transaction as the
    // refused insert and is rolled back with it.
    QCOMPARE(testsupport::commandsOf(path), before);
}

// The result must hold no value. An optional holding an empty list would count as true here and
// fail the checks.
void TestShippedEntryRestore::missingTemplateIsNotRead() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!store::ShippedEntryRestore::readShipped(dir.filePath(QStringLiteral("none.rsd"))));
    // This path exists but is a directory, so testing for existence alone would not be enough to
    // pass.
    QVERIFY(!store::ShippedEntryRestore::readShipped(dir.path()));
}

// Supplies main() and runs the private slots as tests. The .moc include is needed because the
// Q_OBJECT class is declared in a .cpp file, and it must come after the class.
QTEST_MAIN(TestShippedEntryRestore)
#include "test_shippedentryrestore.moc"
