// A word brought from outside (the command line, a link, a second start):
// the window shows what the word names, and never throws unsaved edits away
// without asking.

#include "checkedcall.h"
#include "commandlineargument.h"
#include "commandlookup.h"
#include "editsession.h"
#include "lookuprequest.h"
#include "menubar1.h"
#include "pagecopymenu.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "requestdelivery.h"
#include "scriptedperson.h"
#include "singleinstance.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QUuid>

#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using reference::CommandLookup;
using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

// The order of the rows matters to the tests. GOTO is row 0, which they select as the page shown
// beforehand. The long IF name stands before ELSE, so a look-up of "else" has to select the second
// of its two matches and not simply the first. MOVE is there in ordinary and in full-width
// letters, so a look-up that treated the two widths as equal would find two commands instead of
// one.
QList<CommandFixture> lookupFixture() {
    return {{QStringLiteral("GOTO"), QStringLiteral("分岐")},
            {QStringLiteral("DIM...AS"), QStringLiteral("宣言")},
            {QStringLiteral("IN()"), QStringLiteral("入出力")},
            {QStringLiteral("IF...THEN...ELSEIF...ELSE...ENDIF"), QStringLiteral("分岐")},
            {QStringLiteral("'$DEVICE"), QStringLiteral("指示")},
            {QStringLiteral("MOVE"), QStringLiteral("動作")},
            {QStringLiteral("ELSE"), QStringLiteral("分岐")},
            {QStringLiteral("ＭＯＶＥ"), QStringLiteral("全角")}};
}

} // namespace

// Each test slot builds its own window over a small command table, or its own socket server, so no
// test depends on what another left behind. QtTest runs a slot once for each row that the slot of
// the same name ending in _data adds. The window tests put the window in a known state, hand it a
// word, and then read list, search row, fields and page. The other tests call the link reader, the
// argument classifier and the hand-over between processes directly.
class TestCommandLookup : public QObject {
    Q_OBJECT

private slots:
    // The columns follow the outcome. One match lists the whole table again and clears the search;
    // several matches list only those and leave the word in the search field; no match lists
    // nothing, also with the word in the field. An empty "shown" stands for no selected command.
    void showsWhatTheWordNames_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("shown"); // the name on the page
        QTest::addColumn<QString>("search");

        // The outcomes travel as plain int, a type QtTest can already store in a column and print
        // when a comparison fails.
        const auto one = static_cast<int>(CommandLookup::Outcome::One);
        const auto several = static_cast<int>(CommandLookup::Outcome::Several);
        const auto none = static_cast<int>(CommandLookup::Outcome::None);
        const QStringList all{"GOTO",     "DIM...AS", "IN()", "IF...THEN...ELSEIF...ELSE...ENDIF",
                              "'$DEVICE", "MOVE",     "ELSE", "ＭＯＶＥ"};
        QTest::newRow("whole name") << "GOTO" << one << all << "GOTO"
                                    << "";
        QTest::newRow("letter case") << "goto" << one << all << "GOTO"
                                     << "";
        QTest::newRow("keyword of a name") << "DIM" << one << all << "DIM...AS"
                                           << "";
        QTest::newRow("name with parentheses") << "in" << one << all << "IN()"
                                               << "";
        QTest::newRow("middle keyword")
            << "ELSEIF" << one << all << "IF...THEN...ELSEIF...ELSE...ENDIF"
            << "";
        QTest::newRow("directive without apostrophe") << "$DEVICE" << one << all << "'$DEVICE"
                                                      << "";
        QTest::newRow("directive") << "'$device" << one << all << "'$DEVICE"
                                   << "";
        // Letter case is ignored outside ASCII as well, but width is not: the word finds only the
        // full-width name although MOVE is in the table too.
        QTest::newRow("full-width letters") << "ｍｏｖｅ" << one << all << "ＭＯＶＥ"
                                            << "";
        // Several: the list is what the search row shows would list (名称,
        // 含む, the word), in the table's order, with the whole name selected.
        QTest::newRow("several") << "else" << several
                                 << QStringList{"IF...THEN...ELSEIF...ELSE...ENDIF", "ELSE"}
                                 << "ELSE"
                                 << "else";
        QTest::newRow("none") << "NOSUCH" << none << QStringList{} << ""
                              << "NOSUCH";
        // Wildcards and quotes are only text.
        QTest::newRow("quote and percent") << "'%" << none << QStringList{} << ""
                                           << "'%";
    }
    void showsWhatTheWordNames() {
        QFETCH(QString, word);
        QFETCH(int, outcome);
        QFETCH(QStringList, listed);
        QFETCH(QString, shown);
        QFETCH(QString, search);
        const auto several = static_cast<int>(CommandLookup::Outcome::Several);

        // The scripted person stands in for whoever would answer the dialogs and logs what was
        // asked. The log is checked to be empty later: with no unsaved edits, a look-up must
        // neither ask nor report anything.
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(lookupFixture());
        w->show();
        // Something else shown first, with a search that hides the answer,
        // on popups that are not the look-up's.
        SearchBy(w)->setCurrentIndex(SearchBy(w)->findText(QStringLiteral("説明")));
        SearchOption(w)->setCurrentIndex(SearchOption(w)->findText(QStringLiteral("一致")));
        CommandSearchFor(w)->setText(QStringLiteral("GOTO"));
        w->selectRow(0);

        QCOMPARE(static_cast<int>(w->showWord(word)), outcome);

        QCOMPARE(w.listedNames(), listed);
        QCOMPARE(CommandSearchFor(w)->text(), search);
        if (outcome == several) {
            QCOMPARE(SearchBy(w)->currentText(), QStringLiteral("名称"));
            QCOMPARE(SearchOption(w)->currentText(), QStringLiteral("含む"));
            // Typing the search again gives the very same list.
            const QString selected = w->rowText(w->selectedRow());
            // A space and a backspace leave the text as it was but count as typing. The list is
            // compared only when no search is pending any more, since a comparison made earlier
            // would see the list that the look-up itself had left.
            QTest::keyClick(CommandSearchFor(w), Qt::Key_Space);
            QTest::keyClick(CommandSearchFor(w), Qt::Key_Backspace);
            QTRY_VERIFY(!w->searchPending());
            QCOMPARE(w.listedNames(), listed);
            // The checks after this block read the selected row again, so the row is selected anew
            // after the repeated search. For "else" this is ELSE, index 1 of the two listed names.
            w->selectRow(listed.indexOf(selected));
        }
        QVERIFY(person->log.isEmpty());
        QVERIFY(CmdEF(w)->isVisible());
        // With no command found, the page holds a note about the word instead of the command shown
        // before. The expected text comes from noCommandNote, so a change of its wording needs no
        // change here.
        if (shown.isEmpty()) {
            QCOMPARE(w->selectedRow(), -1);
            QCOMPARE(CmdEF(w)->toPlainText(), CommandLookup::noCommandNote(word));
            // In the page's base style, nothing of the last page's.
            for (auto it = CmdEF(w)->document()->begin().begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().font().bold());
            QVERIFY(!EditCmd(w)->isEnabled());
        } else {
            // List, name field and page are filled separately, so each is checked to show the same
            // command.
            QCOMPARE(w->rowText(w->selectedRow()), shown);
            QCOMPARE(NameEF(w)->text(), shown);
            QVERIFY(CmdEF(w)->toPlainText().contains(shown));
            QVERIFY(EditCmd(w)->isEnabled());
        }
    }

    // A word handed over while the window holds unsaved edits asks first:
    // キャンセル keeps the edits and the page, 破棄 shows the word's command.
    void asksBeforeLeavingUnsavedEdits_data() {
        QTest::addColumn<bool>("discard");
        QTest::newRow("キャンセル") << false;
        QTest::newRow("破棄") << true;
    }
    // Edit mode has to be on before the letter is typed, because the name field is read-only
    // outside it. The letter then makes the edits unsaved, which is what brings up the question.
    // The answer is queued before showWord is called, as the question is asked and answered inside
    // that call.
    void asksBeforeLeavingUnsavedEdits() {
        QFETCH(bool, discard);
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(lookupFixture());
        w->show();
        w->selectRow(0);
        QTest::mouseClick(EditCmd(w), Qt::LeftButton);
        NameEF(w)->setFocus();
        QTest::keyClicks(NameEF(w), QStringLiteral("X"));
        // A copy of what the fields hold after typing, compared after キャンセル to show that not one
        // of them was changed.
        const reference::Command typed = testsupport::typedCommand(w);
        person->confirmAnswers << (discard ? platform::Answer::Action : platform::Answer::Cancel);

        const CommandLookup::Outcome outcome = w->showWord(QStringLiteral("DIM"));

        QCOMPARE(person->log.size(), 1);
        QVERIFY(person->log.first().startsWith(QStringLiteral("confirmDiscard:")));
        // Kept tells the caller that the word was not looked up at all. Row 0 stays selected, the
        // edit fields stay visible and saving stays possible, so the person can go on where the
        // question interrupted.
        if (!discard) {
            QCOMPARE(outcome, CommandLookup::Outcome::Kept);
            QCOMPARE(testsupport::typedCommand(w), typed);
            QCOMPARE(w->selectedRow(), 0);
            QVERIFY(ReferenceGroupBox(w)->isVisible());
            QVERIFY(SaveCmd(w)->isEnabled());
            QVERIFY(w->editSession().hasUnsavedEdits());
        } else {
            QCOMPARE(outcome, CommandLookup::Outcome::One);
            QCOMPARE(NameEF(w)->text(), QStringLiteral("DIM...AS"));
            QVERIFY(!ReferenceGroupBox(w)->isVisible());
            QVERIFY(!w->editSession().editing());
            QCOMPARE(person->log.size(), 1);
        }
    }

    // The page's context menu copies the shown command's example and syntax
    // as stored, with the platform's line ends; nothing while editing.
    void pageMenuCopiesExampleAndSyntax() {
        platform::ScriptedPersonGuard person;
        // The sixth value is the syntax and the eighth the example. Their line ends are mixed on
        // purpose, "\r" beside "\r\n", and the tab and the double space are there to show that
        // copying changes nothing but line ends. The second command has a name only, so it has no
        // example.
        ReferenceWindow w(
            QList<CommandFixture>{{QStringLiteral("MOVE"),
                                   QStringLiteral("動作"),
                                   {},
                                   true,
                                   true,
                                   QStringLiteral("MOVE G6A,\tA\r"),
                                   {},
                                   QStringLiteral("' 二行\rMOVE G6A, 100  ' 右\r\n\r")},
                                  {QStringLiteral("GOTO")}});
        w->show();
        w->selectRow(0);
        auto* copy = CmdEF(w)->findChild<reference::PageCopyMenu*>();
        QVERIFY(copy);
        // Makes a new menu on every call, so the state it reads is that of the page at this moment
        // and not of an earlier one. The unique_ptr deletes the menu afterwards. An entry that is
        // absent and one that is disabled both give false, so the tests below accept either way of
        // offering nothing.
        auto trigger = [&](const char* name) {
            std::unique_ptr<QMenu> menu(copy->createMenu({1, 1}));
            auto* action = menu->findChild<QAction*>(QLatin1String(name));
            if (!action || !action->isEnabled())
                return false;
            action->trigger();
            return true;
        };
        {
            // Beside the view's usual copy and select-all.
            std::unique_ptr<QMenu> menu(copy->createMenu({1, 1}));
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            QVERIFY(texts.contains(QStringLiteral("例をコピー")));
            QVERIFY(texts.contains(QStringLiteral("構文をコピー")));
            // Two of the entries are the added ones. More than four in total, separators included,
            // shows that the view's own entries are still there.
            QVERIFY(texts.size() > 4);
        }
        QVERIFY(trigger("CopyExample"));
        // Each stored line end becomes one "\n": the "\r" after the first line, the "\r\n" after
        // the second, and the lone "\r" at the end. Turning "\r" and "\n" over one by one would
        // give four instead of three.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("' 二行\nMOVE G6A, 100  ' 右\n\n"));
        QVERIFY(trigger("CopySyntax"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("MOVE G6A,\tA\n"));
        // A command without an example offers nothing to copy.
        w->selectRow(1);
        QVERIFY(!trigger("CopyExample"));
        // While editing, the page is not shown.
        w->selectRow(0);
        QTest::mouseClick(EditCmd(w), Qt::LeftButton);
        QVERIFY(!trigger("CopyExample"));
    }

    // Links: percent-encoded UTF-8 names a word and nothing else.
    void readsLinks_data() {
        // Percent decoding belongs to links alone: "%" as a plain word is a word, while the same
        // character after the scheme is an unfinished escape and is refused. Control characters
        // are refused in both forms, whether they come raw or encoded.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("word"); // empty: refused
        QTest::newRow("plain word") << "MOVE"
                                    << "MOVE";
        QTest::newRow("plain word with percent") << "%"
                                                 << "%";
        QTest::newRow("plain word with a newline") << "MOVE\nrm -rf ~"
                                                   << "";
        QTest::newRow("plain word with an escape") << "\x1b[2JMOVE"
                                                   << "";
        QTest::newRow("link") << "tamsareferences:MOVE"
                              << "MOVE";
        QTest::newRow("scheme in capitals") << "TamsaReferences:MOVE"
                                            << "MOVE";
        QTest::newRow("encoded directive") << "tamsareferences:%27%24DEVICE"
                                           << "'$DEVICE";
        // E5 90 8D is the UTF-8 form of 名 and E7 A7 B0 that of 称, so six escapes make two
        // characters. The bytes must be gathered first and decoded together; decoded one at a time
        // they would not give these letters.
        QTest::newRow("encoded UTF-8") << "tamsareferences:%E5%90%8D%E7%A7%B0"
                                       << "名称";
        QTest::newRow("lower-case hex") << "tamsareferences:%e5%90%8d"
                                        << "名";
        QTest::newRow("with authority slashes") << "tamsareferences://DIM"
                                                << "DIM";
        QTest::newRow("encoded percent") << "tamsareferences:%25"
                                         << "%";
        QTest::newRow("slashes are only text") << "tamsareferences:..%2F..%2Fetc%2Fpasswd"
                                               << "../../etc/passwd";
        QTest::newRow("empty link") << "tamsareferences:"
                                    << "";
        QTest::newRow("empty word") << ""
                                    << "";
        QTest::newRow("lone percent") << "tamsareferences:%"
                                      << "";
        QTest::newRow("one hex digit") << "tamsareferences:%4"
                                       << "";
        QTest::newRow("not hex") << "tamsareferences:%ZZ"
                                 << "";
        QTest::newRow("bad UTF-8") << "tamsareferences:%FF%FE"
                                   << "";
        // E5 opens a sequence of three bytes and only two are there. The word is refused as a
        // whole, not shortened or filled with a replacement character.
        QTest::newRow("cut UTF-8") << "tamsareferences:%E5%90"
                                   << "";
        QTest::newRow("encoded newline") << "tamsareferences:MOVE%0Arm"
                                         << "";
        QTest::newRow("encoded NUL") << "tamsareferences:A%00B"
                                     << "";
        QTest::newRow("raw space") << "tamsareferences:A B"
                                   << "";
        QTest::newRow("encoded space") << "tamsareferences:%20MOVE"
                                       << "";
        QTest::newRow("too long") << QStringLiteral("tamsareferences:") + QString(300, u'A') << "";
    }
    // A refusal gives no word and always a reason. An accepted word is also turned into a link and
    // read back, which checks that linkFor encodes whatever wordFromArgument would otherwise
    // refuse or change, such as "%" or 名称.
    void readsLinks() {
        QFETCH(QString, argument);
        QFETCH(QString, word);
        QString error;
        const std::optional<QString> read = LookupRequest::wordFromArgument(argument, &error);
        if (word.isEmpty()) {
            QVERIFY2(!read, qPrintable(read.value_or(QString())));
            QVERIFY(!error.isEmpty());
        } else {
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(*read, word);
            // And the link made for the word reads back as the word.
            QCOMPARE(LookupRequest::wordFromArgument(LookupRequest::linkFor(word), nullptr), word);
        }
    }

    // The hand-over in one process: the request reaches the server's signal,
    // and a socket nobody answers on is taken over.
    // What a command-line argument is, in a folder holding a file and a
    // folder named like commands, a program without an extension, a folder
    // of programs and a pipe: a command's name is a word whatever lies
    // beside it, a path is a program only when it names a regular file.
    void tellsWordsFromPrograms_data() {
        // The rows pin the order of the decisions. A command's name wins over a file, a folder and
        // even the slashes in "G6A/G6B/G6C/G6D/G6E". After that, a slash or the .bas extension
        // makes the argument a path, so "motions/none" is Missing while "NOSUCHWORD" stays a word.
        // A pipe is told apart because opening one to read can block until something writes to it.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("kind");
        using Kind = CommandLineArgument::Kind;
        const auto row = [](const char* name, const char* argument, Kind kind) {
            QTest::newRow(name) << QString::fromUtf8(argument) << int(kind);
        };
        row("a command's name beside a file of that name", "WAIT", Kind::Word);
        row("the same in lower case", "wait", Kind::Word);
        row("a command's name beside a folder of that name", "MOVE", Kind::Word);
        row("that file written as a path", "./WAIT", Kind::Program);
        row("a program by its extension", "walk.bas", Kind::Program);
        row("the extension in capitals", "STAND.BAS", Kind::Program);
        row("a program in a folder", "motions/walk.bas", Kind::Program);
        row("a file that names no command", "robot", Kind::Program);
        row("a word that names nothing", "NOSUCHWORD", Kind::Word);
        row("a command with a slash in its name", "G6A/G6B/G6C/G6D/G6E", Kind::Word);
        row("a link", "tamsareferences:WAIT", Kind::Word);
        row("a folder", "motions", Kind::Folder);
        row("a folder with its slash", "motions/", Kind::Folder);
        row("a pipe", "pipe", Kind::NotRegular);
        row("a program that is not there", "run.bas", Kind::Missing);
        row("a path that is not there", "motions/none", Kind::Missing);
    }

    // The arguments are relative, so the test builds the folder the rows describe and makes it the
    // current one while the argument is classified. MOVE is made as a folder and WAIT as a file,
    // both bearing a command's name.
    void tellsWordsFromPrograms() {
        QFETCH(QString, argument);
        QFETCH(int, kind);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QDir dir(folder.path());
        QVERIFY(dir.mkpath(QStringLiteral("motions")));
        QVERIFY(dir.mkpath(QStringLiteral("MOVE")));
        for (const char* name : {"WAIT", "walk.bas", "STAND.BAS", "motions/walk.bas", "robot"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("MOTOR G6A\r\nWAIT\r\n");
        }
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const QStringList commands = {QStringLiteral("WAIT"), QStringLiteral("MOVE"),
                                      QStringLiteral("G6A/G6B/G6C/G6D/G6E")};
        // classify learns through this callback what counts as a command. Letter case is ignored
        // here, which is why "wait" is a word although the file beside it is called WAIT.
        const auto namesCommand = [&commands](const QString& word) {
            return commands.contains(word, Qt::CaseInsensitive);
        };
        const CommandLineArgument::Kind found =
            CommandLineArgument::classify(argument, namesCommand);
        // The current folder belongs to the whole process. It is put back before the result is
        // compared, because a failed QCOMPARE leaves the function at once and later tests would
        // then run in a temporary folder that has been deleted.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(int(found), kind);
        // What is refused says why, naming the argument.
        const QString refusal = CommandLineArgument::refusal(argument, found);
        QCOMPARE(refusal.isEmpty(), found == CommandLineArgument::Kind::Word ||
                                        found == CommandLineArgument::Kind::Program);
        if (!refusal.isEmpty())
            QVERIFY(refusal.contains(argument));
    }

    // A look-up handed over while a question is open (the print choice
    // here, which offers the listed commands by their number) waits until
    // the question is answered: the window behind it stays as the question
    // describes it, and the word is shown once it is gone.
    void aLookUpWaitsWhileAQuestionIsOpen() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(lookupFixture());
        w->show();
        QApplication::setActiveWindow(w.window());
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        CommandSearchFor(w)->setText(QStringLiteral("MOVE"));
        w->selectRow(0);
        const QStringList listed = w.listedNames();
        // GOTO must be outside the list at this point. Otherwise the list could stay the same even
        // if the look-up were carried out during the question, and the comparison below would
        // prove nothing.
        QVERIFY(!listed.contains(QStringLiteral("GOTO")));

        QStringList listedDuring;
        QString searchDuring;
        // No count can be -1, so if the callback never ran, the later comparison with 1 fails.
        int waitingDuring = -1;
        // Runs while the question is open. It hands over the word there and records what the
        // window shows right after, for the checks that follow once the question is gone.
        person->onQuestion = [&] {
            RequestDelivery::deliver(QStringLiteral("GOTO"));
            listedDuring = w.listedNames();
            searchDuring = CommandSearchFor(w)->text();
            waitingDuring = RequestDelivery::waitingCount();
        };
        QAction* print = MenuBar1::instance()->findChild<QAction*>(QStringLiteral("FilePrint"));
        QVERIFY(print);
        print->trigger();
        // Taken away again so that no later question in this test hands over the word a second
        // time.
        person->onQuestion = nullptr;

        QCOMPARE(person->choices.size(), 1);
        QCOMPARE(listedDuring, listed);
        QCOMPARE(searchDuring, QStringLiteral("MOVE"));
        QCOMPARE(waitingDuring, 1);
        // The waiting word is shown from the event loop some time after the question has closed,
        // so the test keeps handling events until GOTO is selected. The 30 seconds are only the
        // upper limit.
        QTRY_COMPARE_WITH_TIMEOUT(w->rowText(w->selectedRow()), QStringLiteral("GOTO"), 30000);
        QCOMPARE(RequestDelivery::waitingCount(), 0);
        QVERIFY(CmdEF(w)->toPlainText().contains(QStringLiteral("GOTO")));
    }

    // Goes through the states a socket name can be in: no file at all, a file nobody listens on,
    // and a server that answers. A hand-over succeeds only in the last. The random name keeps the
    // test away from a running program and from other test runs.
    void handsOverAndTakesOverStaleSockets() {
        const QString name =
            QStringLiteral("tamsa-test-") + QUuid::createUuid().toString(QUuid::Id128);
        QVERIFY(!SingleInstance::handOver(QStringLiteral("MOVE"), name, 500));
        // The socket file a crashed instance leaves: bound, nobody listening.
        const QString path = QDir::temp().filePath(name);
        {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray encoded = QFile::encodeName(path);
            // Strictly smaller leaves room for the terminating zero, which is already there
            // because the address was zero-initialised. A longer path would be written past the
            // end of sun_path.
            QVERIFY(encoded.size() < qsizetype(sizeof address.sun_path));
            std::memcpy(address.sun_path, encoded.constData(), encoded.size());
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        }
        // Closing a bound Unix socket does not remove its file. The name therefore looks taken,
        // although a connection to it fails.
        QVERIFY(QFileInfo(path).exists());
        QVERIFY(!SingleInstance::handOver(QStringLiteral("MOVE"), name, 500));
        SingleInstance::Server server;
        QVERIFY(server.listen(name));
        // A second server on the same name refuses: someone answers there.
        SingleInstance::Server second;
        QVERIFY(!second.listen(name));
        QSignalSpy requested(&server, &SingleInstance::Server::requested);
        bool handed = false;
        // handOver blocks until it is done, while the server needs this thread's event loop to
        // read the request. Called from here directly, the two would wait for each other; so the
        // sender gets its own thread and QTRY_COMPARE keeps the loop running. The thread is joined
        // before `handed` is read.
        QThread* thread = QThread::create(
            [&] { handed = SingleInstance::handOver(QStringLiteral("'$DEVICE"), name, 5000); });
        thread->start();
        QTRY_COMPARE(requested.size(), 1);
        thread->wait();
        delete thread;
        QVERIFY(handed);
        QCOMPARE(requested.first().first().toString(), QStringLiteral("'$DEVICE"));
        QCOMPARE(server.fullServerName(), path);
    }

    // Program files go to the running instance with the word, by absolute
    // path; a request the program would never send is refused whole, by the
    // sender and by the server, and a count in it never sizes anything.
    void handsOverProgramsAndRefusesMalformedRequests() {
        // First sends a good request through handOver, then malformed ones, some through handOver
        // and some as raw bytes, and at the end a good one as raw bytes. The last step shows that
        // the earlier raw ones were refused for their content and not for the way they were sent.
        const QString name =
            QStringLiteral("tamsa-test-") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance::Server server;
        QVERIFY(server.listen(name));
        QSignalSpy requested(&server, &SingleInstance::Server::requested);
        const QStringList programs{QStringLiteral("/home/robo/歩行.bas"),
                                   QStringLiteral("/home/robo/보행 프로그램.bas")};
        bool handed = false;
        QThread* thread = QThread::create([&] {
            handed = SingleInstance::handOver({QStringLiteral("MOVE"), programs}, name, 5000);
        });
        thread->start();
        QTRY_COMPARE(requested.size(), 1);
        thread->wait();
        delete thread;
        QVERIFY(handed);
        QCOMPARE(requested.first().at(0).toString(), QStringLiteral("MOVE"));
        QCOMPARE(requested.first().at(1).toStringList(), programs);

        // Refused by the sender, before any connection.
        QVERIFY(!SingleInstance::handOver({QString(), {QStringLiteral("relative.bas")}}, name));
        QStringList tooMany;
        // Counting up to and including kMaxPrograms gives one path more than allowed. Each path is
        // absolute, so the number is the only reason for the refusal.
        for (int i = 0; i <= SingleInstance::kMaxPrograms; ++i)
            tooMany << QStringLiteral("/p/%1.bas").arg(i);
        QVERIFY(!SingleInstance::handOver({QString(), tooMany}, name));

        // Refused by the server: what another program might write there.
        const QString path = server.fullServerName();
        // Writes bytes straight to the socket, past the checks handOver makes before it connects.
        // The wait runs the event loop, in which the server accepts and reads, before the socket
        // is closed. A failed check in here leaves only the lambda, so the calls are wrapped in
        // TAMSA_CHECKED.
        const auto send = [&path](const QByteArray& bytes) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray encoded = QFile::encodeName(path);
            std::memcpy(address.sun_path, encoded.constData(), encoded.size());
            QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            QCOMPARE(::write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
            // The server reads it while this waits.
            QTest::qWait(50);
            ::close(fd);
        };
        // QDataStream writes a string list as a 32-bit count followed by the strings. Writing
        // count and path separately gives the same bytes as a list of one path, but lets the count
        // say something else.
        const auto request = [](quint32 magic, quint32 count, const QString& path) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << magic << QStringLiteral("MOVE") << count << path;
            return bytes;
        };
        // The count announces 2147483647 paths and one follows. Memory set aside by that count
        // would run to many gigabytes.
        TAMSA_CHECKED(send(request(0x54524c32, 0x7fffffff, QStringLiteral("/a.bas"))));
        TAMSA_CHECKED(send(request(0x54524c32, 1, QStringLiteral("a.bas"))));
        TAMSA_CHECKED(send(request(0x12345678, 1, QStringLiteral("/a.bas"))));
        // Still only the request from handOver: a refused one emits no signal, not even for the
        // word it carries.
        QCOMPARE(requested.size(), 1);
        // One it sends: the server still serves.
        TAMSA_CHECKED(send(request(0x54524c32, 1, QStringLiteral("/a.bas"))));
        QTRY_COMPARE(requested.size(), 2);
        QCOMPARE(requested.last().at(1).toStringList(), QStringList{QStringLiteral("/a.bas")});
    }
};

QTEST_MAIN(TestCommandLookup)
#include "test_commandlookup.moc"
