// Start-up and the File menu bring a newer shipped reference into a user's
// database made from the 1.0.0 template, after asking, and leave alone what
// the user changed, added or deleted.

#include "app.h"
#include "commandimport.h"
#include "commandstore.h"
#include "menubar1.h"
#include "modalrun.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "referenceupdatecheck.h"
#include "referenceupdatestore.h"
#include "restoredialog.h"
#include "scriptedperson.h"
#include "shippedfingerprints.h"
#include "taggedtextparser.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <algorithm>

using reference::Command;

namespace {

const QString kTemplate =
    QStringLiteral(TAMSA_BUILD_RESOURCES) + QStringLiteral("/ROBOBASIC_COMMAND_JP.rsd");
const QString kReference100 =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/tests/fixtures/reference-1.0.0.txt");
const QString kEnglishTemplate =
    QStringLiteral(TAMSA_BUILD_RESOURCES) + QStringLiteral("/ROBOBASIC_COMMAND_EN.rsd");
const QString kEnglishReference130 =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/tests/fixtures/reference-en-1.3.0.txt");
const QString kEnglishReference140 =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/tests/fixtures/reference-en-1.4.0.txt");
const QString kEnglishRenames =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/resources/shipped-renames-en.tsv");
const QString kRenames =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/resources/shipped-renames.tsv");

const Command* byName(const QList<Command>& commands, const QString& name) {
    for (const Command& command : commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

// Adds a note of the user's own to one entry's explanation in the database
// file, as an edit through the window would; gives the new explanation.
QString addUsersNote(const QString& databaseFile, const QString& name) {
    store::Database database;
    database.setDatabaseFile(databaseFile);
    if (!database.connect())
        return {};
    const auto all = store::readAllCommands(database);
    const Command* found = all ? byName(*all, name) : nullptr;
    if (!found)
        return {};
    Command mine = *found;
    mine.explanation += QStringLiteral("\rMy note.");
    if (store::CommandStore(database).update(mine) != store::CommandStore::Outcome::Done)
        return {};
    return mine.explanation;
}

Command withoutId(Command command) {
    command.commandId.reset();
    return command;
}

int choices(const platform::ScriptedPerson& person) {
    return int(person.log.filter(QRegularExpression(QStringLiteral("^choose:"))).size());
}

// A home whose resource folder holds the template the build makes now and
// whose user database was made from the 1.0.0 template, then used: one
// shipped entry changed, one deleted, one of the user's own added.
struct UsedHome {
    testsupport::TempHome home;
    QString changed;
    QString deleted;
    QList<Command> before;

    UsedHome() {
        QFile::copy(kTemplate, home.templateFile());
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        const QList<Command> version100 =
            reference::parseTaggedText(testsupport::readAll(kReference100));
        const QList<Command> current = testsupport::commandsOf(kTemplate);
        QStringList differing;
        for (const Command& old : version100)
            if (const Command* now = byName(current, old.name); now && withoutId(*now) != old)
                differing << old.name;
        changed = differing.value(0);
        deleted = differing.value(1);

        store::Database database;
        database.setDatabaseFile(home.databaseFile());
        if (!database.createDatabaseFile() || !database.sqlExecute(store::kCreateTableStatement))
            return;
        qsizetype next = 0;
        if (store::importCommands(database, [&]() -> std::optional<reference::Utf8Command> {
                if (next == version100.size())
                    return std::nullopt;
                return reference::encodedCommand(version100[next++]);
            }).failed)
            return;
        store::CommandStore commands(database);
        QList<Command> all = store::readAllCommands(database).value_or(QList<Command>());
        if (const Command* edited = byName(all, changed)) {
            Command mine = *edited;
            mine.explanation += QStringLiteral("\r自分のメモ");
            static_cast<void>(commands.update(mine));
        }
        if (const Command* gone = byName(all, deleted))
            static_cast<void>(commands.remove(*gone->commandId));
        Command own;
        own.name = QStringLiteral("MYMACRO");
        own.explanation = QStringLiteral("自分の項目");
        static_cast<void>(commands.insert(own));
        database.close();
        before = testsupport::commandsOf(home.databaseFile());
    }
};

void closeAll() {
    delete RbCmdRfcWin::existing();
    RbDB::gRbDB.reset();
}

void chooseMenuItem(const char* name) {
    QAction* item = MenuBar1::instance()->findChild<QAction*>(QLatin1String(name));
    QVERIFY(item);
    item->trigger();
}

} // namespace

class TestReferenceUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() { closeAll(); }

    void applyAtStartUp() {
        UsedHome used;
        QVERIFY(!used.changed.isEmpty() && !used.deleted.isEmpty());
        QVERIFY(byName(used.before, used.changed));
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << ReferenceUpdate::Apply;

        App::instance()->Event_Open();

        QCOMPARE(choices(*person), 1);
        const platform::ChoiceRequest& asked = person->choices.first();
        QCOMPARE(asked.captions, (QStringList{QStringLiteral("適用"), QStringLiteral("後で"),
                                              QStringLiteral("参照データから復元..."),
                                              QStringLiteral("このバージョンでは表示しない")}));
        // The number is called the reference's version, not the program's.
        QVERIFY(asked.message.contains(
            QStringLiteral("参照データのバージョン %1").arg(ReferenceUpdate::shippedVersion())));
        // No error report; once applied, it says so, with what it did.
        QCOMPARE(person->log.size(), 2);

        const QList<Command> current = testsupport::commandsOf(kTemplate);
        const QList<Command> after = testsupport::commandsOf(used.home.databaseFile());
        QCOMPARE(*byName(after, used.changed), *byName(used.before, used.changed));
        QVERIFY(!byName(after, used.deleted));
        QCOMPARE(*byName(after, QStringLiteral("MYMACRO")),
                 *byName(used.before, QStringLiteral("MYMACRO")));
        // A renamed entry counts as updated: the same page under its new name.
        QHash<QString, QString> renamedFrom;
        for (const reference::ShippedRename& rename :
             reference::parseShippedRenames(testsupport::readAll(kRenames))
                 .value_or(QList<reference::ShippedRename>()))
            renamedFrom.insert(rename.to, rename.from);
        QVERIFY(!renamedFrom.isEmpty());
        int added = 0, updated = 0;
        QStringList addedNames, updatedNames;
        for (const Command& now : current) {
            if (now.name == used.changed || now.name == used.deleted)
                continue;
            const Command* stored = byName(after, now.name);
            QVERIFY2(stored, qPrintable(now.name));
            QCOMPARE(withoutId(*stored), withoutId(now));
            const Command* old = byName(used.before, renamedFrom.value(now.name, now.name));
            added += old ? 0 : 1;
            updated += old && *old != *stored ? 1 : 0;
            if (!old)
                addedNames << now.name;
            else if (*old != *stored)
                updatedNames << now.name;
        }
        QVERIFY(added > 0 && updated > 0);
        QVERIFY(asked.explanation.contains(QStringLiteral("追加される項目: %1 件").arg(added)));
        QVERIFY(asked.explanation.contains(QStringLiteral("更新される項目: %1 件").arg(updated)));
        // The list the person can open names every entry, under its heading.
        const QStringList details = asked.details.split(u'\n');
        const qsizetype addedAt = details.indexOf(QStringLiteral("追加される項目:"));
        const qsizetype updatedAt = details.indexOf(QStringLiteral("更新される項目:"));
        QVERIFY2(addedAt >= 0 && updatedAt > addedAt, qPrintable(asked.details));
        for (const QString& name : std::as_const(addedNames)) {
            const qsizetype at = details.indexOf(QStringLiteral("  ") + name);
            QVERIFY2(at > addedAt && at < updatedAt, qPrintable(name));
        }
        for (const QString& name : std::as_const(updatedNames))
            QVERIFY2(details.indexOf(QStringLiteral("  ") + name) > updatedAt, qPrintable(name));
        QCOMPARE(details.size(), 3 + added + updated);
        QCOMPARE(person->log.at(1),
                 QStringLiteral(
                     "message:参照データをバージョン %1 に更新しました（追加 %2 件、更新 %3 件）。")
                     .arg(ReferenceUpdate::shippedVersion())
                     .arg(added)
                     .arg(updated));
        // The list was refilled with what the database now holds.
        QCOMPARE(RbCmdRfcWin::existing()->rowCount(), after.size());

        // The next start finds nothing to ask.
        closeAll();
        const QByteArray bytes = testsupport::readAll(used.home.databaseFile());
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 1);
        QCOMPARE(testsupport::readAll(used.home.databaseFile()), bytes);
    }

    // The offer leads to the list of shipped entries the user deleted or
    // changed; choosing it answers nothing, so the next start asks again.
    void theOfferOpensTheRestoreList() {
        UsedHome used;
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << ReferenceUpdate::Restore;
        bool listed = false;
        // The list comes once start-up has shown what it shows first.
        const auto closeTheList = [&] {
            auto* dialog = qobject_cast<RestoreDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("RestoreList"));
            listed = list && list->count() > 0;
            dialog->reject();
        };
        QList<testsupport::ModalStep> steps;
        for (int at = 200; at <= 6000; at += 200)
            steps << testsupport::ModalStep{at, closeTheList};
        const testsupport::ModalResult result =
            testsupport::runModal([] { App::instance()->Event_Open(); }, steps);
        QVERIFY(!result.closedByGuard);
        QVERIFY(listed);
        QCOMPARE(choices(*person), 1);
        QCOMPARE(testsupport::commandsOf(used.home.databaseFile()), used.before);

        closeAll();
        person->choiceAnswers << ReferenceUpdate::Later;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 2);
    }

    // A database from 1.0.0 with one shipped entry changed and one deleted:
    // both come back, the changed one after the question that names it; the
    // user's own entry and everything not chosen stay as they were.
    void restoreBringsBackTheChosenEntries() {
        UsedHome used;
        QVERIFY(!used.changed.isEmpty() && !used.deleted.isEmpty());
        platform::ScriptedPersonGuard person;
        person->confirmAnswers << platform::Answer::Action;
        QVERIFY(RbDB::OpenRbDBWindow());

        bool ticked = false;
        const testsupport::ModalResult result = testsupport::runModal(
            [] { ReferenceUpdate::RestoreShippedEntries(RbDB::gRbDB.get()); },
            {{200, [&] {
                  auto* dialog = qobject_cast<RestoreDialog*>(QApplication::activeModalWidget());
                  if (!dialog)
                      return;
                  auto* list = dialog->findChild<QListWidget*>(QStringLiteral("RestoreList"));
                  const QStringList wanted{RestoreDialog::changedEntry().arg(used.changed),
                                           RestoreDialog::missingEntry().arg(used.deleted)};
                  int found = 0;
                  for (int row = 0; row < list->count(); ++row) {
                      if (wanted.contains(list->item(row)->text())) {
                          list->item(row)->setCheckState(Qt::Checked);
                          ++found;
                      }
                  }
                  ticked = found == 2;
                  dialog->findChild<QPushButton*>(QStringLiteral("RestoreButton"))->click();
                  dialog->accept();
              }}});
        QVERIFY(!result.closedByGuard);
        QVERIFY(ticked);
        QCOMPARE(person->log, QStringList{QStringLiteral("confirm:") +
                                          RestoreDialog::replaceQuestion().arg(used.changed)});

        const QList<Command> current = testsupport::commandsOf(kTemplate);
        const QList<Command> after = testsupport::commandsOf(used.home.databaseFile());
        QCOMPARE(after.size(), used.before.size() + 1);
        for (const QString& name : {used.changed, used.deleted}) {
            QVERIFY2(byName(after, name), qPrintable(name));
            QCOMPARE(withoutId(*byName(after, name)), withoutId(*byName(current, name)));
        }
        for (const Command& old : used.before)
            if (old.name != used.changed)
                QCOMPARE(*byName(after, old.name), old);
        QCOMPARE(RbCmdRfcWin::existing()->rowCount(), after.size());
    }

    void restoreWithoutTemplateSaysSo() {
        UsedHome used;
        platform::ScriptedPersonGuard person;
        QVERIFY(RbDB::OpenRbDBWindow());
        QVERIFY(QFile::remove(used.home.templateFile()));
        const QList<Command> before = testsupport::commandsOf(used.home.databaseFile());
        ReferenceUpdate::RestoreShippedEntries(RbDB::gRbDB.get());
        QCOMPARE(person->log, QStringList{QStringLiteral("message:") +
                                          ReferenceUpdate::noShippedReferenceText()});
        QCOMPARE(testsupport::commandsOf(used.home.databaseFile()), before);
    }

    void refusedWriteLeavesTheFileByteForByte() {
        UsedHome used;
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << ReferenceUpdate::Apply;
        QVERIFY(RbDB::OpenRbDBWindow());
        const QByteArray bytes = testsupport::readAll(used.home.databaseFile());
        // Refuses the additions, which come after the updates; a trigger of
        // the connection alone, not of the file.
        QVERIFY(RbDB::gRbDB->sqlExecute(
            QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON ROBOBASIC_COMMAND "
                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));

        ReferenceUpdate::CheckForReferenceUpdate(RbDB::gRbDB.get(), false);

        QCOMPARE(choices(*person), 1);
        QCOMPARE(person->log.size(), 2);
        QVERIFY2(person->log.last().startsWith(QStringLiteral("message:Database Error: 19")),
                 qPrintable(person->log.last()));
        QVERIFY(person->log.last().contains(QStringLiteral("refused by the test")));
        QVERIFY(!RbDB::gRbDB->inTransaction());
        closeAll();
        QCOMPARE(testsupport::readAll(used.home.databaseFile()), bytes);
    }

    void answersAndLaterStarts_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("later") << int(ReferenceUpdate::Later) << true;
        QTest::newRow("not for this version") << int(ReferenceUpdate::NotForThisVersion) << false;
    }
    void answersAndLaterStarts() {
        QFETCH(int, answer);
        QFETCH(bool, asksAgain);
        UsedHome used;
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << answer;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 1);
        QCOMPARE(testsupport::commandsOf(used.home.databaseFile()), used.before);

        closeAll();
        person->choiceAnswers << ReferenceUpdate::Later;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), asksAgain ? 2 : 1);

        // The menu asks whatever was answered at start-up.
        chooseMenuItem("FileCheckReferenceUpdate");
        QCOMPARE(choices(*person), asksAgain ? 3 : 2);

        // A later shipped version asks again: the answer was for this one.
        closeAll();
        QSettings().setValue(ReferenceUpdate::kDismissedKey, QStringLiteral("1.0.0"));
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), asksAgain ? 4 : 3);
        QCOMPARE(testsupport::commandsOf(used.home.databaseFile()), used.before);
    }

    // An offer left unanswered comes again at the next start without a
    // pass over the database while the file is unchanged; once the file
    // changes, the counts are worked out afresh, and 適用 always works from
    // what the database holds then.
    void anUnansweredOfferIsRepeatedFromWhatItSaid() {
        UsedHome used;
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << ReferenceUpdate::Later;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 1);

        // The offer's counts as kept for the unchanged file: a start shows
        // what was kept (here made recognisable) without comparing again.
        QStringList kept = QSettings().value(ReferenceUpdate::kDueKey).toString().split(u';');
        QCOMPARE(kept.size(), 3);
        kept[1] = QStringLiteral("77");
        QSettings().setValue(ReferenceUpdate::kDueKey, kept.join(u';'));
        closeAll();
        person->choiceAnswers << ReferenceUpdate::Later;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 2);
        QVERIFY(
            person->choices.last().explanation.contains(QStringLiteral("追加される項目: 77 件")));
        // The list of entries is kept with it.
        QVERIFY(!person->choices.first().details.isEmpty());
        QCOMPARE(person->choices.last().details, person->choices.first().details);

        // A save changes the file: the next start compares again.
        RbCmdRfcWin* window = RbCmdRfcWin::existing();
        QVERIFY(window);
        EditCmd(window)->click();
        NameEF(window)->setText(NameEF(window)->text() + QStringLiteral("_2"));
        SaveCmd(window)->click();
        closeAll();
        person->choiceAnswers << ReferenceUpdate::Apply;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 3);
        QVERIFY(!person->choices.last().explanation.contains(QStringLiteral("77")));
        QVERIFY(QSettings().value(ReferenceUpdate::kDueKey).toString().isEmpty());
        QCOMPARE(QSettings().value(ReferenceUpdate::kTakenKey).toString(),
                 ReferenceUpdate::shippedVersion());
    }

    // Once the database has taken the shipped version, a start decides from
    // the settings alone: nothing is compared and nothing asked; the menu
    // still compares the entries.
    void aStartAfterTheVersionWasTakenComparesNothing() {
        UsedHome used;
        QSettings().setValue(ReferenceUpdate::kTakenKey, ReferenceUpdate::shippedVersion());
        platform::ScriptedPersonGuard person;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 0);
        QCOMPARE(person->log, QStringList());

        person->choiceAnswers << ReferenceUpdate::Later;
        chooseMenuItem("FileCheckReferenceUpdate");
        QCOMPARE(choices(*person), 1);
        QCOMPARE(testsupport::commandsOf(used.home.databaseFile()), used.before);
    }

    // A database copied from the 1.3.0 English template, whose pages had the
    // Japanese reference's names, with one of them changed by the user: the
    // start-up offers the English names as updates of those entries, and
    // applying renames them in place, the user's text kept, no page twice.
    void englishDatabaseOf130IsOfferedTheRenames() {
        testsupport::TempHome home;
        QVERIFY(QFile::copy(kEnglishTemplate, RbDB::templateFile(QStringLiteral("en"))));
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::createImportedDatabase(
            home.databaseFile(),
            reference::parseTaggedText(testsupport::readAll(kEnglishReference130)));
        const QString edited = QStringLiteral("サーボ番号と角度");
        const QString editedText = addUsersNote(home.databaseFile(), edited);
        QVERIFY(!editedText.isEmpty());
        QSettings().setValue(ReferenceUpdate::kReferenceLanguageKey, QStringLiteral("en"));
        const QList<reference::ShippedRename> renames =
            reference::parseShippedRenames(testsupport::readAll(kEnglishRenames))
                .value_or(QList<reference::ShippedRename>());
        QVERIFY(!renames.isEmpty());
        const QList<Command> before = testsupport::commandsOf(home.databaseFile());

        platform::ScriptedPersonGuard person;
        person->choiceAnswers << ReferenceUpdate::Apply;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 1);
        QCOMPARE(person->log.size(), 2); // no error report, and the update told
        QVERIFY(person->log.at(1).startsWith(QStringLiteral("message:参照データをバージョン ")));

        const QList<Command> after = testsupport::commandsOf(home.databaseFile());
        const QList<Command> current = testsupport::commandsOf(kEnglishTemplate);
        int updated = 0;
        for (const reference::ShippedRename& rename : renames) {
            QVERIFY2(!byName(after, rename.from), qPrintable(rename.from));
            const Command* renamed = byName(after, rename.to);
            QVERIFY2(renamed, qPrintable(rename.to));
            QCOMPARE(renamed->commandId, byName(before, rename.from)->commandId);
            if (rename.from == edited)
                QCOMPARE(renamed->explanation, editedText);
            else
                QCOMPARE(withoutId(*renamed), withoutId(*byName(current, rename.to)));
            ++updated;
        }
        int added = 0;
        for (const Command& now : current) {
            qsizetype copies = 0;
            for (const Command& stored : after)
                copies += stored.name == now.name ? 1 : 0;
            QVERIFY2(copies == 1, qPrintable(now.name));
            if (!byName(before, now.name) &&
                std::none_of(renames.begin(), renames.end(),
                             [&now](const auto& rename) { return rename.to == now.name; }))
                ++added;
            else if (byName(before, now.name) &&
                     *byName(before, now.name) != *byName(after, now.name))
                ++updated;
        }
        const platform::ChoiceRequest& asked = person->choices.first();
        QVERIFY2(asked.explanation.contains(QStringLiteral("追加される項目: %1 件").arg(added)),
                 qPrintable(asked.explanation));
        QVERIFY2(asked.explanation.contains(QStringLiteral("更新される項目: %1 件").arg(updated)),
                 qPrintable(asked.explanation));
    }

    // A user of the 1.4.0 English reference, one of whose pages the user
    // changed: the start-up offers the pages whose wording 1.4.1 mends as
    // updates, applying takes the new text where the page was as shipped,
    // and the user's own page is kept.
    void englishDatabaseOf140TakesTheNewWording() {
        testsupport::TempHome home;
        QVERIFY(QFile::copy(kEnglishTemplate, RbDB::templateFile(QStringLiteral("en"))));
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::createImportedDatabase(
            home.databaseFile(),
            reference::parseTaggedText(testsupport::readAll(kEnglishReference140)));
        const QList<Command> shipped140 = testsupport::commandsOf(home.databaseFile());
        const QList<Command> current = testsupport::commandsOf(kEnglishTemplate);
        QStringList mended;
        for (const Command& now : current) {
            const Command* old = byName(shipped140, now.name);
            QVERIFY2(old, qPrintable(now.name));
            if (withoutId(*old) != withoutId(now))
                mended << now.name;
        }
        QVERIFY2(mended.size() >= 2, qPrintable(mended.join(u',')));
        const QString edited = mended.first();
        const QString editedText = addUsersNote(home.databaseFile(), edited);
        QVERIFY(!editedText.isEmpty());
        QSettings().setValue(ReferenceUpdate::kReferenceLanguageKey, QStringLiteral("en"));
        QSettings().setValue(ReferenceUpdate::kTakenKey, QStringLiteral("1.4.0"));

        platform::ScriptedPersonGuard person;
        person->choiceAnswers << ReferenceUpdate::Apply;
        App::instance()->Event_Open();
        QCOMPARE(choices(*person), 1);
        const platform::ChoiceRequest& asked = person->choices.first();
        QVERIFY2(asked.explanation.contains(
                     QStringLiteral("更新される項目: %1 件").arg(mended.size() - 1)),
                 qPrintable(asked.explanation));

        const QList<Command> after = testsupport::commandsOf(home.databaseFile());
        QCOMPARE(after.size(), current.size());
        for (const QString& name : std::as_const(mended)) {
            const Command* now = byName(after, name);
            QVERIFY2(now, qPrintable(name));
            if (name == edited)
                QCOMPARE(now->explanation, editedText);
            else
                QCOMPARE(withoutId(*now), withoutId(*byName(current, name)));
        }
    }

    // The first run copies the current template and asks nothing; the menu
    // then says that there is nothing to update, and a new entry the user
    // deletes afterwards is not offered again.
    void firstRunAndNothingToUpdate() {
        testsupport::TempHome home;
        QVERIFY(QFile::copy(kTemplate, home.templateFile()));
        platform::ScriptedPersonGuard person;
        App::instance()->Event_Open();
        QCOMPARE(person->log, QStringList());
        QCOMPARE(QSettings().value(ReferenceUpdate::kTakenKey).toString(),
                 ReferenceUpdate::shippedVersion());

        chooseMenuItem("FileCheckReferenceUpdate");
        QCOMPARE(person->log,
                 QStringList{QStringLiteral("message:") + ReferenceUpdate::upToDateText()});

        // "BIN" is new since 1.0.0.
        store::CommandStore commands(*RbDB::gRbDB);
        const QList<Command> all = *store::readAllCommands(*RbDB::gRbDB);
        QVERIFY(byName(all, QStringLiteral("BIN")));
        QVERIFY(commands.remove(*byName(all, QStringLiteral("BIN"))->commandId));
        closeAll();
        App::instance()->Event_Open();
        chooseMenuItem("FileCheckReferenceUpdate");
        QCOMPARE(choices(*person), 0);
        QVERIFY(!byName(testsupport::commandsOf(home.databaseFile()), QStringLiteral("BIN")));
    }
};

int main(int argc, char** argv) {
    App app(argc, argv);
    TestReferenceUpdateCheck test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_referenceupdatecheck.moc"
