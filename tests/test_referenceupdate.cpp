// Bringing a newer shipped reference into a user's database: the
// fingerprints of every shipped version, the comparison that decides what may
// be added and updated, and the one-transaction write, on real files without
// a window.

#include "commandimport.h"
#include "commandstore.h"
#include "database.h"
#include "referenceupdate.h"
#include "referenceupdatestore.h"
#include "shippedfingerprints.h"
#include "taggedtextparser.h"
#include "testfiles.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using reference::Command;
using reference::ReferenceUpdatePlan;
using reference::ShippedFingerprint;

namespace {

// The folders come from macros set by the build, so the tests find their files whatever folder
// they are started in. This constant must stay above the paths made from it: within one source
// file, such objects are initialised in the order they are written.
const QString kSourceDir = QStringLiteral(TAMSA_SOURCE_DIR);
const QString kFingerprints = kSourceDir + QStringLiteral("/resources/shipped-fingerprints.tsv");
const QString kReference100 = kSourceDir + QStringLiteral("/tests/fixtures/reference-1.0.0.txt");
const QString kReference120 = kSourceDir + QStringLiteral("/tests/fixtures/reference-1.2.0.txt");
const QString kCurrentReference =
    kSourceDir + QStringLiteral("/resources/robobasic_reference_jp.txt");
// The one path into the build folder: the finished template database, where the others are source
// texts and lists.
const QString kTemplate =
    QStringLiteral(TAMSA_BUILD_RESOURCES) + QStringLiteral("/ROBOBASIC_COMMAND_JP.rsd");
const QString kEnglishReference130 =
    kSourceDir + QStringLiteral("/tests/fixtures/reference-en-1.3.0.txt");
const QString kCurrentEnglishReference =
    kSourceDir + QStringLiteral("/resources/robobasic_reference_en.txt");
const QString kEnglishFingerprints =
    kSourceDir + QStringLiteral("/resources/shipped-fingerprints-en.tsv");
const QString kEnglishRenames = kSourceDir + QStringLiteral("/resources/shipped-renames-en.tsv");
const QString kRenames = kSourceDir + QStringLiteral("/resources/shipped-renames.tsv");

// A file that does not parse gives an empty list here, the same as a list without renames.
QList<reference::ShippedRename> renamesOf(const QString& path) {
    return reference::parseShippedRenames(testsupport::readAll(path))
        .value_or(QList<reference::ShippedRename>());
}

QList<Command> parseFile(const QString& path) {
    return reference::parseTaggedText(testsupport::readAll(path));
}

// A list that does not parse comes back empty; everyShippedEntryIsListed fails on that at once.
QList<ShippedFingerprint> shippedList() {
    const auto list = reference::parseShippedFingerprints(testsupport::readAll(kFingerprints));
    return list.value_or(QList<ShippedFingerprint>());
}

// With the default id the entry has no CommandID, like one read from a reference text; with an id
// of 0 or more it stands for a row in a user's database. Classify is the same for all, so entries
// differ just by what a test passes.
Command entry(const QString& name, const QString& explanation, qint64 id = -1) {
    Command command;
    if (id >= 0)
        command.commandId = id;
    command.name = name;
    command.classify = QStringLiteral("分類");
    command.explanation = explanation;
    return command;
}

// Builds the line that the list would hold for this entry, with the fingerprint computed by the
// code under test rather than written out.
ShippedFingerprint shipped(const QString& version, const Command& command) {
    return {version, command.name, reference::commandFingerprint(command)};
}

// Rows read from a database have a CommandID and shipped entries have none, so the id is dropped
// before the two are compared. It works on a copy; the caller's entry keeps its id.
Command withoutId(Command command) {
    command.commandId.reset();
    return command;
}

// Returns the first entry of that name, or null. The pointer leads into the list passed in, so
// that list must outlive it and stay unchanged; do not pass a temporary and keep the result.
const Command* byName(const QList<Command>& commands, const QString& name) {
    for (const Command& command : commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

} // namespace

class TestReferenceUpdate : public QObject {
    Q_OBJECT

private slots:
    // Any difference in any content column gives another fingerprint; the
    // CommandID does not count.
    void fingerprintTellsRecordsApart_data() {
        // The number picks the case in the switch of the test, so a new row needs a new case
        // there; without one, both entries would stay equal and the check would fail.
        QTest::addColumn<int>("change");
        QTest::newRow("name") << 0;
        QTest::newRow("classify") << 1;
        QTest::newRow("abstract null against empty") << 2;
        QTest::newRow("mrc3000") << 3;
        QTest::newRow("mrc2000") << 4;
        QTest::newRow("text moved between columns") << 5;
        QTest::newRow("explanation line end") << 6;
        QTest::newRow("exsample") << 7;
    }
    void fingerprintTellsRecordsApart() {
        QFETCH(int, change);
        Command base = entry(QStringLiteral("MOVE"), QStringLiteral("a\rb"));
        // Gives the column a text that case 5 can divide.
        base.structure = QStringLiteral("ab");
        Command other = base;
        switch (change) {
        case 0:
            other.name = QStringLiteral("MOVE ");
            break;
        case 1:
            other.classify = QStringLiteral("分類2");
            break;
        case 2:
            // The text stays empty on both sides; what changes is that the column has no value at
            // all. NULL and an empty string must not share a fingerprint.
            other.setHasValue(reference::Column::Abstract, false);
            break;
        case 3:
            other.mrc3000 = false;
            break;
        case 4:
            other.mrc2000 = false;
            break;
        case 5:
            // Put end to end, the two columns read the same before and after: "ab" and "a\rb", or
            // "a" and "ba\rb", both give "aba\rb". A fingerprint over the joined text alone,
            // without marking where a column ends, would miss the change.
            other.structure = QStringLiteral("a");
            other.explanation = QStringLiteral("b") + base.explanation;
            break;
        case 6:
            // Carriage return against line feed: line ends are not evened out before the
            // fingerprint is taken.
            other.explanation = QStringLiteral("a\nb");
            break;
        case 7:
            other.exsample = QStringLiteral(" ");
            break;
        }
        QVERIFY(reference::commandFingerprint(base) != reference::commandFingerprint(other));
        // The counterpart to the checks above: an id must make no difference, or a row in a
        // database could not be matched with a shipped entry, which has none.
        Command sameWithId = base;
        sameWithId.commandId = 42;
        QCOMPARE(reference::commandFingerprint(sameWithId), reference::commandFingerprint(base));
        QCOMPARE(reference::commandFingerprint(base).size(), 64);
    }

    void fingerprintsFileRoundTripAndRefusals() {
        const QList<Command> entries{entry(QStringLiteral("A"), QStringLiteral("x")),
                                     entry(QStringLiteral("B/C"), QStringLiteral("y"))};
        const auto lines = reference::formatShippedFingerprints(QStringLiteral("1.0.0"), entries);
        QVERIFY(lines);
        // The comment line and the empty line must be skipped. The second version is simply
        // appended to the first, and the parts add up to 2 + 1 = 3 fingerprints.
        const auto parsed = reference::parseShippedFingerprints(
            QByteArray("# header\n\n") + *lines +
            *reference::formatShippedFingerprints(QStringLiteral("1.1.0"), {entries[0]}));
        QVERIFY(parsed);
        QCOMPARE(parsed->size(), 3);
        QCOMPARE(parsed->at(1), shipped(QStringLiteral("1.0.0"), entries[1]));
        // Each version is named once, in the order of the list, although 1.0.0 has two lines.
        QCOMPARE(reference::shippedVersions(*parsed),
                 (QStringList{QStringLiteral("1.0.0"), QStringLiteral("1.1.0")}));

        // Tabs separate the fields and line feeds the lines, so a name holding either could not be
        // read back. The formatter refuses the whole list rather than write such a line.
        QVERIFY(!reference::formatShippedFingerprints(QStringLiteral("1.0.0"),
                                                      {entry(QStringLiteral("A\tB"), QString())}));
        QVERIFY(!reference::formatShippedFingerprints(QStringLiteral("1.0.0"),
                                                      {entry(QStringLiteral("A\nB"), QString())}));
        // Malformed lines make the parser give up instead of skipping them: here the fingerprint
        // is missing, and below it is too short to be one.
        QVERIFY(!reference::parseShippedFingerprints("1.0.0\tA\n"));
        QVERIFY(!reference::parseShippedFingerprints("1.0.0\tA\tabc\n"));
    }

    // The list starts with version 1.0.0, exactly as it shipped, and its last
    // version is the template the build makes now, entry for entry.
    void everyShippedEntryIsListed() {
        const QList<ShippedFingerprint> list = shippedList();
        QVERIFY(!list.isEmpty());
        const QStringList versions = reference::shippedVersions(list);
        QCOMPARE(versions.first(), QStringLiteral("1.0.0"));

        // Collects name and fingerprint as pairs in a set, so the order of the lines in the file
        // does not matter.
        const auto ofVersion = [&list](const QString& version) {
            QSet<QPair<QString, QByteArray>> entries;
            for (const ShippedFingerprint& fingerprint : list)
                if (fingerprint.version == version)
                    entries.insert({fingerprint.name, fingerprint.hash});
            return entries;
        };
        QSet<QPair<QString, QByteArray>> first;
        for (const Command& command : parseFile(kReference100))
            first.insert({command.name, reference::commandFingerprint(command)});
        // Equality of the sets works both ways: a line of 1.0.0 that was changed, removed or added
        // fails here, so a released version cannot be altered unnoticed.
        QCOMPARE(ofVersion(QStringLiteral("1.0.0")), first);

        // The template as stored in the database the program copies.
        const QList<Command> shippedTemplate = testsupport::commandsOf(kTemplate);
        QVERIFY(!shippedTemplate.isEmpty());
        // "Latest" is the version listed last, so a new version's lines belong at the end of the
        // file.
        const QSet<QPair<QString, QByteArray>> latest = ofVersion(versions.last());
        for (const Command& command : shippedTemplate) {
            const QPair<QString, QByteArray> key{command.name,
                                                 reference::commandFingerprint(command)};
            // Entries are looked up one at a time, so that a failure can name the entry and say
            // how to bring the list up to date.
            if (!latest.contains(key))
                QFAIL(qPrintable(QStringLiteral("the template's entry \"%1\" is not in %2 under "
                                                "its latest version: append the new version "
                                                "with tools/addfingerprints")
                                     .arg(command.name, kFingerprints)));
        }
        // All the template's entries were found above. With equal counts, and no entry in the
        // template twice, the list has none under this version that the template lacks.
        QCOMPARE(latest.size(), shippedTemplate.size());
    }

    void shippedVersionOf_data() {
        QTest::addColumn<QList<Command>>("user");
        QTest::addColumn<QString>("version");
        const Command oldA = entry(QStringLiteral("A"), QStringLiteral("old"));
        const Command newA = entry(QStringLiteral("A"), QStringLiteral("new"));
        const Command b = entry(QStringLiteral("B"), QStringLiteral("b"));
        const Command c = entry(QStringLiteral("C"), QStringLiteral("c"));
        const Command mine = entry(QStringLiteral("A"), QStringLiteral("mine"));
        // The version with the most matching entries wins. Here 1.0.0 matches both A and B, while
        // 1.1.0 matches B alone.
        QTest::newRow("first version") << QList<Command>{oldA, b} << QStringLiteral("1.0.0");
        QTest::newRow("brought up to the second")
            << QList<Command>{newA, b, c} << QStringLiteral("1.1.0");
        // The user's own A matches no version. B and C count 2 for 1.1.0 against 1 for 1.0.0, so
        // one edited entry does not spoil the answer.
        QTest::newRow("second, its correction changed by the user")
            << QList<Command>{mine, b, c} << QStringLiteral("1.1.0");
        // Just B matches, once in each version. On a tie the earlier version is taken.
        QTest::newRow("as many of each: the earliest")
            << QList<Command>{b, mine} << QStringLiteral("1.0.0");
        // Without a single match the answer is an empty string, not the first version.
        QTest::newRow("nothing as shipped") << QList<Command>{mine} << QString();
    }
    void shippedVersionOf() {
        QFETCH(QList<Command>, user);
        QFETCH(QString, version);
        const Command oldA = entry(QStringLiteral("A"), QStringLiteral("old"));
        const Command newA = entry(QStringLiteral("A"), QStringLiteral("new"));
        const Command b = entry(QStringLiteral("B"), QStringLiteral("b"));
        const Command c = entry(QStringLiteral("C"), QStringLiteral("c"));
        // The same entries as in the data function, built again because its locals are not visible
        // here. The texts must stay alike in both places, or the fingerprints no longer match.
        const QList<ShippedFingerprint> all{
            shipped(QStringLiteral("1.0.0"), oldA), shipped(QStringLiteral("1.0.0"), b),
            shipped(QStringLiteral("1.1.0"), newA), shipped(QStringLiteral("1.1.0"), b),
            shipped(QStringLiteral("1.1.0"), c)};
        QCOMPARE(reference::shippedVersionOf(user, all), version);
    }

    void plan_data() {
        QTest::addColumn<QList<Command>>("user");
        QTest::addColumn<QList<Command>>("shippedTemplate");
        QTest::addColumn<QList<ShippedFingerprint>>("earlier");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QList<qint64>>("updated");

        const Command oldA = entry(QStringLiteral("A"), QStringLiteral("old"));
        const Command newA = entry(QStringLiteral("A"), QStringLiteral("new"));
        const Command oldB = entry(QStringLiteral("B"), QStringLiteral("b"));
        const Command newC = entry(QStringLiteral("C"), QStringLiteral("c"));
        const Command userA = entry(QStringLiteral("A"), QStringLiteral("mine"));
        const auto withId = [](Command command, qint64 id) {
            command.commandId = id;
            return command;
        };
        // What version 1.0.0 shipped: the old A, and B. This list is how the planner tells a text
        // the user never touched from one the user wrote, and a deleted name from a new one.
        const QList<ShippedFingerprint> v1{shipped(QStringLiteral("1.0.0"), oldA),
                                           shipped(QStringLiteral("1.0.0"), oldB)};

        // Row 1 has the fingerprint of the shipped A and the template has another text, so it is
        // updated. B is the same in both. C is in neither the user's list nor the earlier
        // versions, so it is new and added.
        QTest::newRow("unchanged entry updated, new name added")
            << QList<Command>{withId(oldA, 1), withId(oldB, 2)} << QList<Command>{newA, oldB, newC}
            << v1 << QStringList{QStringLiteral("C")} << QList<qint64>{1};
        // "mine" matches no shipped fingerprint of A, so the text is the user's and the template's
        // correction is not forced on it.
        QTest::newRow("changed by the user: left alone")
            << QList<Command>{withId(userA, 1), withId(oldB, 2)} << QList<Command>{newA, oldB} << v1
            << QStringList() << QList<qint64>();
        // A was shipped earlier and is missing now, which can only mean that the user removed it.
        // Without the earlier list it would look like a new name.
        QTest::newRow("deleted by the user: not added back")
            << QList<Command>{withId(oldB, 2)} << QList<Command>{newA, oldB} << v1 << QStringList()
            << QList<qint64>();
        // C was not shipped before, so it would be added but for the user's own entry of that
        // name. That entry is not updated either, as its text was never shipped.
        QTest::newRow("new name the user already has: left alone")
            << QList<Command>{withId(oldA, 1), withId(entry(QStringLiteral("C"), "own"), 3)}
            << QList<Command>{oldA, newC} << v1 << QStringList() << QList<qint64>();
        QTest::newRow("a later version's text, same as the template's: nothing")
            << QList<Command>{withId(newA, 1), withId(oldB, 2), withId(newC, 3)}
            << QList<Command>{newA, oldB, newC}
            << (v1 + QList<ShippedFingerprint>{shipped(QStringLiteral("1.1.0"), newA)})
            << QStringList() << QList<qint64>();
        // Row 7 matches 1.0.0 although 1.1.0 is also listed: a text from any earlier version
        // counts as untouched, not just one from the last.
        QTest::newRow("an older version's text, two versions back: updated")
            << QList<Command>{withId(oldA, 7)}
            << QList<Command>{entry(QStringLiteral("A"), QStringLiteral("newest"))}
            << (v1 + QList<ShippedFingerprint>{shipped(QStringLiteral("1.1.0"), newA)})
            << QStringList() << QList<qint64>{7};
        // B was shipped and is unchanged, but the template no longer has it; the planner never
        // deletes, so it stays beside the user's Z.
        QTest::newRow("user's own entries and names gone from the template: left alone")
            << QList<Command>{withId(oldB, 2), withId(entry(QStringLiteral("Z"), "z"), 9)}
            << QList<Command>{newC} << v1 << QStringList{QStringLiteral("C")} << QList<qint64>();
        // With two template entries of one name there is no telling which text belongs to the row,
        // so A is not updated and C is not added.
        QTest::newRow("a name the template holds twice: left alone")
            << QList<Command>{withId(oldA, 1)} << QList<Command>{newA, newA, newC, newC} << v1
            << QStringList() << QList<qint64>();
        // Both rows have the shipped text, so each gets an update of its own, under its own
        // CommandID.
        QTest::newRow("a shipped entry the user keeps twice: both updated")
            << QList<Command>{withId(oldA, 1), withId(oldA, 5)} << QList<Command>{newA} << v1
            << QStringList() << QList<qint64>{1, 5};
    }
    void plan() {
        QFETCH(QList<Command>, user);
        QFETCH(QList<Command>, shippedTemplate);
        QFETCH(QList<ShippedFingerprint>, earlier);
        QFETCH(QStringList, added);
        QFETCH(QList<qint64>, updated);
        const ReferenceUpdatePlan plan =
            reference::planReferenceUpdate(user, shippedTemplate, earlier);
        QStringList addedNames;
        for (const Command& addition : plan.additions) {
            // Additions carry no id, which leaves the numbering of new rows to the database.
            QVERIFY(!addition.commandId);
            addedNames << addition.name;
            QVERIFY(shippedTemplate.contains(addition));
        }
        QCOMPARE(addedNames, added);
        QList<qint64> updatedIds;
        for (const Command& update : plan.updates) {
            // An update without an id would show up as -1 and fail the comparison below, instead
            // of reading an empty optional.
            updatedIds << update.commandId.value_or(-1);
            // An update is the template's entry with the user's CommandID added: apart from the
            // id, it must equal the template's in all columns.
            QVERIFY(shippedTemplate.contains(withoutId(update)));
        }
        // The ids are compared in order, which is the order of the user's rows.
        QCOMPARE(updatedIds, updated);
        QCOMPARE(plan.isEmpty(), added.isEmpty() && updated.isEmpty());
    }

    // A page the template gives a new name is the user's entry under the old
    // one: renamed in place, never added beside it.
    void renamesTakeTheUsersEntry_data() {
        QTest::addColumn<QList<Command>>("user");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("renamedTexts"); // explanation of each renamed entry
        const Command oldP = entry(QStringLiteral("ページ"), QStringLiteral("old"));
        const Command mine = entry(QStringLiteral("ページ"), QStringLiteral("mine"));
        const auto withId = [](Command command, qint64 id) {
            command.commandId = id;
            return command;
        };
        // The row matches the page as 1.3.0 shipped it, so it gets both the new name and the new
        // text, in one step.
        QTest::newRow("left as shipped: renamed and updated")
            << QList<Command>{withId(oldP, 1)} << QStringList() << QStringList{"new"};
        // The text is not the shipped one, so just the name changes.
        QTest::newRow("changed by the user: renamed, the user's text kept")
            << QList<Command>{withId(mine, 1)} << QStringList() << QStringList{"mine"};
        // "Page" is in no earlier version and would pass for a new entry. The rename list ties it
        // to the old name, which the user deleted.
        QTest::newRow("deleted by the user: not added back")
            << QList<Command>() << QStringList() << QStringList();
        // Renaming row 1 would give two entries called "Page", so both rows stay as they are.
        QTest::newRow("the new name the user already has: left alone")
            << QList<Command>{withId(oldP, 1), withId(entry(QStringLiteral("Page"), "own"), 2)}
            << QStringList() << QStringList();
        // Two rows under the old name leave open which of them is the page. Neither is renamed,
        // and "Page" is not added beside them.
        QTest::newRow("the old name kept twice: neither renamed")
            << QList<Command>{withId(oldP, 1), withId(mine, 2)} << QStringList() << QStringList();
    }
    void renamesTakeTheUsersEntry() {
        QFETCH(QList<Command>, user);
        QFETCH(QStringList, added);
        QFETCH(QStringList, renamedTexts);
        const Command oldP = entry(QStringLiteral("ページ"), QStringLiteral("old"));
        const Command newP = entry(QStringLiteral("Page"), QStringLiteral("new"));
        // The earlier versions end at 1.3.0 and the rename belongs to 1.4.0, so for this database
        // it is still to be done.
        const QList<ShippedFingerprint> earlier{shipped(QStringLiteral("1.3.0"), oldP)};
        const QList<reference::ShippedRename> renames{
            {QStringLiteral("1.4.0"), QStringLiteral("ページ"), QStringLiteral("Page")}};
        const ReferenceUpdatePlan plan =
            reference::planReferenceUpdate(user, {newP}, earlier, renames);
        QStringList addedNames;
        for (const Command& addition : plan.additions)
            addedNames << addition.name;
        QCOMPARE(addedNames, added);
        // A renamed page that also gets new text is listed under the renames alone; it must not be
        // written a second time as an update.
        QVERIFY(plan.updates.isEmpty());
        QStringList texts;
        for (const Command& rename : plan.renames) {
            QCOMPARE(rename.name, QStringLiteral("Page"));
            // The rows that expect a rename have a single user entry, so the first one is the page
            // concerned. For an empty list the loop does not run.
            QCOMPARE(rename.commandId, user.first().commandId);
            texts << rename.explanation;
        }
        QCOMPARE(texts, renamedTexts);
        // A database that took the renaming version has nothing to rename.
        const QList<ShippedFingerprint> taken =
            earlier + QList<ShippedFingerprint>{shipped(QStringLiteral("1.4.0"), newP)};
        // Once 1.4.0 is among the earlier versions its rename counts as done. An entry that still
        // has the old name is then the user's choice and is not renamed again.
        QVERIFY(reference::planReferenceUpdate(user, {newP}, taken, renames).renames.isEmpty());
    }

    // An English database copied from 1.3.0, whose pages had the Japanese
    // reference's names, brought to the current English reference: its
    // pages are renamed in place, one the user changed keeps the user's
    // text, one the user deleted stays deleted, and no page comes twice.
    void englishDatabaseOf130TakesTheRenames() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("user.rsd"));
        const QList<Command> version130 = parseFile(kEnglishReference130);
        const QList<Command> current = parseFile(kCurrentEnglishReference);
        const auto renames = reference::parseShippedRenames(testsupport::readAll(kEnglishRenames));
        // Demands a fair number of renames, since with an empty list the loops below would check
        // nothing and still pass.
        QVERIFY(renames && renames->size() >= 10);
        const auto list =
            reference::parseShippedFingerprints(testsupport::readAll(kEnglishFingerprints));
        QVERIFY(list);
        testsupport::createImportedDatabase(path, version130);

        // Both names must be among the old names in the rename list: one page is edited and one
        // deleted before the update, and the loop at the end looks for them there.
        const QString edited = QStringLiteral("サーボ番号と角度");
        const QString deleted = QStringLiteral("数値の書き方");
        QString editedText;
        {
            store::Database database;
            database.setDatabaseFile(path);
            QVERIFY(database.connect());
            store::CommandStore commands(database);
            const QList<Command> all = *store::readAllCommands(database);
            Command mine = *byName(all, edited);
            mine.explanation += QStringLiteral("\rMy note: servo 11 is the head.");
            // Kept to show later that the user's text came through the rename unchanged.
            editedText = mine.explanation;
            QCOMPARE(commands.update(mine), store::CommandStore::Outcome::Done);
            QVERIFY(commands.remove(*byName(all, deleted)->commandId));
        }
        const QList<Command> before = testsupport::commandsOf(path);
        // One edited and one deleted page do not hide the version: 1.3.0 still has the most
        // matches.
        QCOMPARE(reference::shippedVersionOf(before, *list), QStringLiteral("1.3.0"));
        // With true, the database's own version counts as one of the earlier ones, so its texts
        // are known as shipped and its missing pages as deleted.
        const QList<ShippedFingerprint> earlier =
            reference::fingerprintsUpTo(*list, QStringLiteral("1.3.0"), true);

        const ReferenceUpdatePlan plan =
            reference::planReferenceUpdate(before, current, earlier, *renames);
        // One fewer than the list: the deleted page has no row to rename. The edited one is
        // renamed like the rest.
        QCOMPARE(plan.renames.size(), renames->size() - 1);
        QSet<QString> newNames;
        for (const reference::ShippedRename& rename : *renames)
            newNames << rename.to;
        // A renamed page that was also offered as new would come twice, and the deleted one would
        // come back under its new name.
        for (const Command& addition : plan.additions)
            QVERIFY2(!newNames.contains(addition.name), qPrintable(addition.name));
        {
            store::Database database;
            database.setDatabaseFile(path);
            QVERIFY(database.connect());
            // This form takes the reference rather than a finished plan, plans from the rows it
            // finds when it writes, and returns what it wrote. Nothing has touched the file since
            // the plan above, so the counts must agree.
            const auto written = store::applyReferenceUpdate(database, current, earlier, *renames);
            QVERIFY(written);
            QCOMPARE(written->renames.size(), plan.renames.size());
        }

        const QList<Command> after = testsupport::commandsOf(path);
        for (const reference::ShippedRename& rename : *renames) {
            QVERIFY2(!byName(after, rename.from), qPrintable(rename.from));
            const Command* renamed = byName(after, rename.to);
            // The deleted page must be missing under both names.
            if (rename.from == deleted) {
                QVERIFY(!renamed);
                continue;
            }
            QVERIFY2(renamed, qPrintable(rename.to));
            // The same row, under its new name.
            QCOMPARE(renamed->commandId, byName(before, rename.from)->commandId);
            // The edited page keeps the user's text, note included. The others equal the current
            // reference in everything but the CommandID.
            if (rename.from == edited)
                QCOMPARE(renamed->explanation, editedText);
            else
                QCOMPARE(withoutId(*renamed), *byName(current, rename.to));
        }
        // A rename changes a row without making one, so the file grows by the additions alone.
        QCOMPARE(after.size(), before.size() + plan.additions.size());
        // Planning again with the same earlier list finds nothing, so a second run would not
        // repeat a rename or touch the user's text.
        QVERIFY(reference::planReferenceUpdate(after, current, earlier, *renames).isEmpty());
    }

    void versionsUpTo() {
        const Command a = entry(QStringLiteral("A"), QStringLiteral("a"));
        const QList<ShippedFingerprint> all{shipped("1.0.0", a), shipped("1.1.0", a),
                                            shipped("1.2.0", a)};
        const auto versions = [](const QList<ShippedFingerprint>& list) {
            return reference::shippedVersions(list);
        };
        // The flag says whether the named version itself is included: "1.2.0" with false stops
        // after 1.1.0, while "1.1.0" with true gives the same two versions.
        QCOMPARE(versions(reference::fingerprintsUpTo(all, "1.2.0", false)),
                 (QStringList{"1.0.0", "1.1.0"}));
        QCOMPARE(versions(reference::fingerprintsUpTo(all, "1.1.0", true)),
                 (QStringList{"1.0.0", "1.1.0"}));
        // Nothing comes before the first version, so leaving it out leaves an empty list.
        QCOMPARE(versions(reference::fingerprintsUpTo(all, "1.0.0", false)), QStringList());
        // A version the list does not know cuts nothing off: the whole list comes back.
        QCOMPARE(reference::fingerprintsUpTo(all, "9.9.9", false), all);
    }

    // A user's database made from an earlier Japanese template (the first and
    // the last before the current one), with one entry changed, one deleted
    // and one added, brought to the current template.
    void applyToAnEarlierDatabase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::newRow("1.0.0") << kReference100 << QStringLiteral("1.0.0");
        QTest::newRow("1.2.0") << kReference120 << QStringLiteral("1.2.0");
    }
    void applyToAnEarlierDatabase() {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("user.rsd"));
        const QList<Command> earlierVersion = parseFile(text);
        const QList<Command> current = parseFile(kCurrentReference);
        const QList<reference::ShippedRename> renames = renamesOf(kRenames);
        testsupport::createImportedDatabase(path, earlierVersion);
        // Entries that are the same in both versions, and ones that changed.
        QStringList same, changed;
        for (const Command& old : earlierVersion) {
            // Entries whose name is gone from the current reference, among them the renamed ones,
            // go into neither list; they are checked separately at the end.
            const Command* now = byName(current, old.name);
            if (now)
                (*now == old ? same : changed) << old.name;
        }
        // One changed entry is edited below and one deleted, so at least three are needed for one
        // to be left that the update has to write.
        QVERIFY(changed.size() >= 3);
        const QString userChanged = changed[0], userDeleted = changed[1];
        {
            store::Database database;
            database.setDatabaseFile(path);
            QVERIFY(database.connect());
            store::CommandStore commands(database);
            QList<Command> all = *store::readAllCommands(database);
            Command edited = *byName(all, userChanged);
            edited.explanation += QStringLiteral("\r私のメモ");
            QCOMPARE(commands.update(edited), store::CommandStore::Outcome::Done);
            QVERIFY(commands.remove(*byName(all, userDeleted)->commandId));
            // A name that is in neither reference, so the update has no reason to touch it.
            QVERIFY(commands.insert(entry(QStringLiteral("MYCMD"), QStringLiteral("mine"))));
        }
        const QList<Command> before = testsupport::commandsOf(path);

        // Names new in any version since the database's are offered, however
        // many versions came between.
        const QList<ShippedFingerprint> list = shippedList();
        QCOMPARE(reference::shippedVersionOf(before, list), version);
        const QList<ShippedFingerprint> earlier = reference::fingerprintsUpTo(list, version, true);
        const ReferenceUpdatePlan plan =
            reference::planReferenceUpdate(before, current, earlier, renames);
        QCOMPARE(plan.renames.size(), renames.size());
        // Two changed entries are not updated: the edited one is the user's now, and the deleted
        // one has no row.
        QCOMPARE(plan.updates.size(), changed.size() - 2);
        QVERIFY(!plan.additions.isEmpty());
        {
            store::Database database;
            database.setDatabaseFile(path);
            QVERIFY(database.connect());
            // This form writes the plan it is given, without planning again from the rows.
            QVERIFY(store::applyReferenceUpdate(database, plan));
        }

        const QList<Command> after = testsupport::commandsOf(path);
        // Compared with its CommandID, so the user's entry must be the same row with the same
        // text.
        QCOMPARE(*byName(after, userChanged), *byName(before, userChanged));
        QVERIFY(!byName(after, userDeleted));
        QCOMPARE(*byName(after, QStringLiteral("MYCMD")), *byName(before, QStringLiteral("MYCMD")));
        for (const Command& now : current) {
            // These two differ from the current reference on purpose and were checked above.
            if (now.name == userChanged || now.name == userDeleted)
                continue;
            const Command* stored = byName(after, now.name);
            QVERIFY2(stored, qPrintable(now.name));
            QCOMPARE(withoutId(*stored), now);
        }
        // The ones that were already current keep their rows.
        for (const QString& name : same)
            QCOMPARE(byName(after, name)->commandId, byName(before, name)->commandId);
        // A renamed entry keeps its row under the new name; names the new
        // template no longer has stay as the user has them.
        for (const reference::ShippedRename& rename : renames) {
            QVERIFY(!byName(after, rename.from));
            QCOMPARE(byName(after, rename.to)->commandId, byName(before, rename.from)->commandId);
        }
        // Leaves out old names that a rename took away. The rest, the user's own entry included,
        // must be unchanged down to the CommandID.
        for (const Command& old : before)
            if (!byName(current, old.name) && byName(after, old.name))
                QCOMPARE(*byName(after, old.name), old);
        QCOMPARE(after.size(), before.size() + plan.additions.size());
        // Nothing more to do afterwards.
        QVERIFY(reference::planReferenceUpdate(after, current, earlier, renames).isEmpty());
        // No table, column or row of its own.
        QCOMPARE(testsupport::queryValue(path, QStringLiteral("SELECT group_concat(sql, '|') FROM "
                                                              "sqlite_master"))
                     .toLower(),
                 store::kCreateTableStatement.toLower());
    }

    // The offer was made from the rows as they were; another program on the
    // same file changes an entry the offer would update before 適用 is
    // pressed. The update is planned again as it is written: the change
    // counts as the user's and stays.
    void anEntryChangedAfterTheOfferStaysTheUsers() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("user.rsd"));
        const QList<Command> version100 = parseFile(kReference100);
        const QList<Command> current = parseFile(kCurrentReference);
        testsupport::createImportedDatabase(path, version100);
        const QList<ShippedFingerprint> earlier =
            reference::fingerprintsUpTo(shippedList(), QStringLiteral("1.0.0"), true);
        // Stays open from the offer to the write, like a program waiting for the user's answer.
        store::Database offering;
        offering.setDatabaseFile(path);
        QVERIFY(offering.connect());
        const ReferenceUpdatePlan offered =
            reference::planReferenceUpdate(*store::readAllCommands(offering), current, earlier);
        // Two updates at least: the first is taken over by the other program's edit, and the
        // second shows that the rest is still written.
        QVERIFY(offered.updates.size() >= 2);
        const QString name = offered.updates[0].name;

        // The other program's save.
        Command edited;
        {
            // A second connection to the same file plays the other program. Its block ends before
            // the write, so it holds no lock by then.
            store::Database other;
            other.setDatabaseFile(path);
            QVERIFY(other.connect());
            const QList<Command> all = *store::readAllCommands(other);
            edited = *byName(all, name);
            edited.explanation += QStringLiteral("\rB のメモ");
            QCOMPARE(store::CommandStore(other).update(edited), store::CommandStore::Outcome::Done);
        }

        const std::optional<ReferenceUpdatePlan> written =
            store::applyReferenceUpdate(offering, current, earlier);
        QVERIFY(written);
        // On success the transaction is finished, and the connection can be used for the next one.
        QVERIFY(!offering.inTransaction());
        // The edited entry no longer has a shipped fingerprint and drops out of the new plan; the
        // offer had counted it. The additions do not depend on it and stay the same.
        QCOMPARE(written->updates.size(), offered.updates.size() - 1);
        QCOMPARE(written->additions.size(), offered.additions.size());
        const QList<Command> after = testsupport::commandsOf(path);
        // The other program's note is still there. Writing the offered plan as it stood would have
        // replaced it.
        QCOMPARE(*byName(after, name), edited);
        // The others were brought up to date.
        const Command* second = byName(after, offered.updates[1].name);
        QVERIFY(second);
        QCOMPARE(withoutId(*second), withoutId(offered.updates[1]));
    }

    // A write that fails half way leaves the file exactly as it was.
    void refusedWriteLeavesTheFileUntouched() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("user.rsd"));
        const Command a = entry(QStringLiteral("A"), QStringLiteral("a"), 1);
        testsupport::createImportedDatabase(path, {a});
        // Taken before the failed write, to compare with the file afterwards.
        const QByteArray bytes = testsupport::readAll(path);

        ReferenceUpdatePlan plan;
        // Carries id 1, that of the stored row, so this part of the plan could be written by
        // itself.
        Command newA = entry(QStringLiteral("A"), QStringLiteral("new"), 1);
        plan.updates << newA;
        plan.additions << entry(QStringLiteral("B"), QStringLiteral("b"));
        Command nameless = entry(QString(), QStringLiteral("c"));
        nameless.setHasValue(reference::Column::Name, false); // NOT NULL refuses it
        // Put last, behind an update and an addition that are both valid, so that there is earlier
        // work to undo when this one is refused.
        plan.additions << nameless;
        {
            store::Database database;
            database.setDatabaseFile(path);
            QVERIFY(database.connect());
            QVERIFY(!store::applyReferenceUpdate(database, plan));
            // The error must still be readable after the rollback, since the caller needs it for
            // its message.
            QVERIFY(database.error());
            QVERIFY2(database.errorMessage().contains(QStringLiteral("NOT NULL")),
                     qPrintable(database.errorMessage()));
            QVERIFY(!database.inTransaction());
        }
        // Compares the bytes rather than the rows, so even a change in the file's header would
        // count as a trace of the failed write.
        QCOMPARE(testsupport::readAll(path), bytes);
    }
};

// Nothing here opens a window, so the tests run with a core application and need no display.
QTEST_GUILESS_MAIN(TestReferenceUpdate)
#include "test_referenceupdate.moc"
