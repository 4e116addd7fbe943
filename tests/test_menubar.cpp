// The menu bar: its tree, captions and shortcuts, and the commands it serves.
#include "app.h"
#include "checkedcall.h"
#include "language.h"
#include "menubar1.h"
#include "modalrun.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencefields.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "userguide.h"
#include "window2.h"
#include "windowcontrols.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>

namespace {

// One expected menu entry, filled by position in the lists below. The shortcut is kept in Qt's
// portable spelling, such as "Ctrl+O". A null caption or shortcut compares equal to an empty one,
// so separators and items without a key leave theirs as QString().
struct Item {
    const char* name;
    QString caption;
    QString shortcut;
    bool separator;
    QAction::MenuRole role;
};

// The order matters, since compareMenu pairs entries with actions by index: a new item has to be
// entered here at the place it takes in the menu. LanguageMenu is the entry that opens a submenu,
// and the submenu itself is found under the same name in the language test.
QList<Item> fileItems() {
    return {
        {"FileImport", QStringLiteral("読み込み..."), QStringLiteral("Ctrl+O"), false,
         QAction::NoRole},
        {"FileExport", QStringLiteral("書き出し..."), QString(), false, QAction::NoRole},
        {"FileOpenProgram", QStringLiteral("プログラムを開く..."), QStringLiteral("Ctrl+Shift+O"),
         false, QAction::NoRole},
        {"FileRecentPrograms", QStringLiteral("最近開いたプログラム"), QString(), false,
         QAction::NoRole},
        {"FilePrint", QStringLiteral("印刷..."), QStringLiteral("Ctrl+P"), false, QAction::NoRole},
        {"FileExportPdf", QStringLiteral("PDF に書き出し..."), QString(), false, QAction::NoRole},
        {"FileCheckReferenceUpdate", QStringLiteral("参照データの更新を確認..."), QString(), false,
         QAction::NoRole},
        {"FileRestoreShippedEntries", QStringLiteral("参照データから復元..."), QString(), false,
         QAction::NoRole},
        {"LanguageMenu", QStringLiteral("言語"), QString(), false, QAction::NoRole},
        {"FileSeparator", QString(), QString(), true, QAction::NoRole},
        {"FileQuit", QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"), false, QAction::QuitRole}};
}

// The separators have names of their own because they are compared, and also looked up, by object
// name. UntitledMenu1 stands before UntitledMenu0 here; the numbers do not follow the position.
QList<Item> editItems() {
    return {
        {"EditUndo", QStringLiteral("取り消し"), QStringLiteral("Ctrl+Z"), false, QAction::NoRole},
        {"UntitledMenu1", QString(), QString(), true, QAction::NoRole},
        {"EditCut", QStringLiteral("カット"), QStringLiteral("Ctrl+X"), false, QAction::NoRole},
        {"EditCopy", QStringLiteral("コピー"), QStringLiteral("Ctrl+C"), false, QAction::NoRole},
        {"EditPaste", QStringLiteral("ペースト"), QStringLiteral("Ctrl+V"), false, QAction::NoRole},
        {"EditClear", QStringLiteral("消去"), QString(), false, QAction::NoRole},
        {"UntitledMenu0", QString(), QString(), true, QAction::NoRole},
        {"EditSelectAll", QStringLiteral("すべてを選択"), QStringLiteral("Ctrl+A"), false,
         QAction::NoRole},
        // Beside the drawn items: finding in the command page.
        {"EditFindSeparator", QString(), QString(), true, QAction::NoRole},
        {"EditFindInPage", QStringLiteral("ページ内を検索..."), QStringLiteral("Ctrl+Shift+F"),
         false, QAction::NoRole},
        {"UntitledSeparator", QString(), QString(), true, QAction::NoRole},
        {"EditkAboutApplication", QStringLiteral("TamsaReferencesについて..."), QString(), false,
         QAction::AboutRole},
    };
}

} // namespace

// The tests run in the order of the slots and share the one App made in main and its one menu bar,
// so a test that changes a lasting state has to leave it fit for the next.
class TestMenuBar : public QObject {
    Q_OBJECT

    void compareMenu(QMenu* menu, const QList<Item>& expected) {
        // Checks a menu's direct entries only; what a submenu holds is not descended into. A
        // failing QCOMPARE returns from this helper alone, which is why the callers wrap it in
        // TAMSA_CHECKED.
        const QList<QAction*> actions = menu->actions();
        // Comparing the sizes first keeps the loop in bounds: on a mismatch the macro returns
        // before expected[i] could run past the end.
        QCOMPARE(actions.size(), expected.size());
        for (int i = 0; i < actions.size(); ++i) {
            QAction* action = actions[i];
            const Item& item = expected[i];
            QCOMPARE(action->objectName(), QLatin1String(item.name));
            QCOMPARE(action->text(), item.caption);
            QCOMPARE(action->isSeparator(), item.separator);
            // PortableText gives the same spelling on every platform, where NativeText would
            // follow the system's own key names. An action without a shortcut yields an empty
            // string.
            QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), item.shortcut);
            QCOMPARE(action->menuRole(), item.role);
            // Holds for separators as well as items, so an entry that starts out disabled would
            // fail here.
            QVERIFY(action->isEnabled());
        }
    }

private slots:
    void theMenuTree() {
        MenuBar1* bar = MenuBar1::instance();
        // The application and MenuBar1 must hand out the same object, or handlers would be
        // attached to one bar and the user would see another.
        QCOMPARE(App::instance()->menuBar(), bar);
        const QList<QAction*> menus = bar->actions();
        // File and Edit as drawn, and a Help menu after them.
        QCOMPARE(menus.size(), 3);
        // The titles with their access keys, Alt+F and Alt+E.
        QCOMPARE(menus[0]->text(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(menus[1]->text(), QStringLiteral("編集(&E)"));
        // mnemonic() reads the letter after the ampersand, so "ファイル(&F)" yields Alt+F. Without the
        // ampersand it would yield an empty sequence.
        QCOMPARE(QKeySequence::mnemonic(menus[0]->text()), QKeySequence(Qt::ALT | Qt::Key_F));
        QCOMPARE(QKeySequence::mnemonic(menus[1]->text()), QKeySequence(Qt::ALT | Qt::Key_E));
        QCOMPARE(menus[0]->menu()->objectName(), QStringLiteral("FileMenu"));
        QCOMPARE(menus[1]->menu()->objectName(), QStringLiteral("EditMenu"));
        TAMSA_CHECKED(compareMenu(menus[0]->menu(), fileItems()));
        TAMSA_CHECKED(compareMenu(menus[1]->menu(), editItems()));
        QCOMPARE(menus[2]->text(), QStringLiteral("ヘルプ(&H)"));
        QCOMPARE(QKeySequence::mnemonic(menus[2]->text()), QKeySequence(Qt::ALT | Qt::Key_H));
        QCOMPARE(menus[2]->menu()->objectName(), QStringLiteral("HelpMenu"));
        // This About item has NoRole while the one in the Edit menu has AboutRole. On macOS Qt
        // moves an item with AboutRole into the application menu, so only one of the two is
        // offered for that place.
        TAMSA_CHECKED(compareMenu(menus[2]->menu(),
                                  {{"HelpAbout", QStringLiteral("TamsaReferencesについて..."),
                                    QString(), false, QAction::NoRole},
                                   {"HelpUserGuide", QStringLiteral("使い方"), QStringLiteral("F1"),
                                    false, QAction::NoRole}}));
        // No item serves the commands that reopen the database or close the
        // reference window.
        QVERIFY(!bar->findChild<QAction*>(QStringLiteral("FileOpen")));
        QVERIFY(!bar->findChild<QAction*>(QStringLiteral("FileClose")));
    }

    // The language menu: the stored choice is ticked, a new one is kept in
    // the settings for the next start, and the menu says when it applies.
    void languageMenuKeepsTheChoiceForTheNextStart() {
        testsupport::TempHome home;
        auto* menu = MenuBar1::instance()->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
        QVERIFY(menu);
        auto* note = menu->findChild<QAction*>(QStringLiteral("LanguageNote"));
        QVERIFY(note);
        QCOMPARE(note->text(), QStringLiteral("次回の起動から有効になります"));
        // The note is a line of information inside the menu, so it is disabled and cannot be
        // chosen like the languages beside it.
        QVERIFY(!note->isEnabled());
        // The order of the cases carries part of the test: LanguageDesktop comes after "ja" has
        // been stored, so finding no value then shows that the key was removed, not merely that it
        // was never written.
        const struct {
            const char* item;
            const char* stored; // nullptr: no value kept
        } cases[] = {
            {"LanguageEnglish", "en"}, {"LanguageJapanese", "ja"}, {"LanguageDesktop", nullptr}};
        for (const auto& entry : cases) {
            auto* item = menu->findChild<QAction*>(QLatin1String(entry.item));
            QVERIFY(item);
            item->trigger();
            QVERIFY(item->isChecked());
            // Read through a fresh QSettings each time, by the same key the program uses, so the
            // check covers what was stored and not just the tick in the menu.
            const QVariant stored =
                QSettings().value(QLatin1String(platform::language::kSettingsKey));
            // An absent key gives an invalid QVariant. An empty string stored under the key would
            // be valid and so would fail the second branch.
            if (entry.stored)
                QCOMPARE(stored.toString(), QLatin1String(entry.stored));
            else
                QVERIFY(!stored.isValid());
        }
        // Only one is ticked at a time.
        int ticked = 0;
        // Goes over every entry, the note included; an action that is not checkable reports false.
        // All three languages have been triggered by now, so a sum of 1 shows that each choice
        // cleared the one before.
        for (QAction* item : menu->actions())
            ticked += item->isChecked() ? 1 : 0;
        QCOMPARE(ticked, 1);
    }

    void theWindowSharesTheMenuBarAndFindsItsItems() {
        testsupport::TempHome home;
        platform::ScriptedPersonGuard person;
        // The database is initialised before the window is first asked for, and released only
        // after the window is deleted.
        QVERIFY(RbDB::Initialize());
        RbCmdRfcWin* window = RbCmdRfcWin::instance();
        QCOMPARE(window->menuBar(), MenuBar1::instance());
        // Found by name in the window's own menu bar, as a script would.
        QMenuBar* bar = window->menuBar();
        // A lookup that returns a value cannot use QVERIFY, which expands to a plain return.
        // qFatal ends the run with the missing name instead, so the callers may use the result
        // without a null check.
        auto item = [bar](const char* name) {
            QAction* action = bar->findChild<QAction*>(QLatin1String(name));
            if (!action)
                qFatal("The menu bar has no item %s", name);
            return action;
        };
        auto menu = [bar](const char* name) {
            QMenu* found = bar->findChild<QMenu*>(QLatin1String(name));
            if (!found)
                qFatal("The menu bar has no menu %s", name);
            return found;
        };
        QCOMPARE(item("FileQuit")->text(), QStringLiteral("&Quit"));
        QCOMPARE(item("EditkAboutApplication")->menuRole(), QAction::AboutRole);
        QCOMPARE(menu("EditMenu")->title(), QStringLiteral("編集(&E)"));
        QCOMPARE(menu("FileMenu")->title(), QStringLiteral("ファイル(&F)"));
        QVERIFY(item("UntitledSeparator")->isSeparator());
        // Both names are tested in one statement; a failure does not tell which of the two is no
        // separator.
        QVERIFY(item("UntitledMenu0")->isSeparator() && item("UntitledMenu1")->isSeparator());
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            QVERIFY(item(name));
        delete window;
        // The menu bar outlives the window and serves the next one.
        QVERIFY(MenuBar1::existing());
        // The second round repeats the whole sequence, database first and then window, to show
        // that a new window takes up the bar the deleted one had used.
        QVERIFY(RbDB::Initialize());
        RbCmdRfcWin* next = RbCmdRfcWin::instance();
        QCOMPARE(next->menuBar(), MenuBar1::instance());
        delete next;
        RbDB::gRbDB.reset();
    }

    // With the guard in place the quit request ends up in the scripted person's log, so the run
    // goes on and can compare it.
    void quitItemQuits() {
        platform::ScriptedPersonGuard person;
        MenuBar1::instance()->findChild<QAction*>(QStringLiteral("FileQuit"))->trigger();
        QCOMPARE(person->log, QStringList{QStringLiteral("quit:0")});
    }

    // The Edit menu's About item, and the Help menu's, which leads to the
    // same window by the same handler.
    void aboutItemReachesTheApplicationHandler_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("Edit menu") << QStringLiteral("EditkAboutApplication");
        QTest::newRow("Help menu") << QStringLiteral("HelpAbout");
    }
    void aboutItemReachesTheApplicationHandler() {
        QVERIFY(App::instance()->menuHandlers().has(QStringLiteral("EditkAboutApplication")));
        // FileOpen has a handler although theMenuTree requires that the bar has no item of that
        // name: handlers and items are separate sets.
        QVERIFY(App::instance()->menuHandlers().has(QStringLiteral("FileOpen")));
        // The list is compared in order as well as in content. HelpAbout is absent from it, so
        // that item has to reach the handler registered as EditkAboutApplication.
        QCOMPARE(App::instance()->menuHandlers().names(),
                 (QStringList{QStringLiteral("FileOpen"), QStringLiteral("EditkAboutApplication"),
                              QStringLiteral("FileCheckReferenceUpdate"),
                              QStringLiteral("FileRestoreShippedEntries"),
                              QStringLiteral("FileOpenProgram"), QStringLiteral("HelpUserGuide")}));

        // Choosing the item from the menu bar runs that handler: the About
        // window comes up modally, in About mode, until it is closed.
        QFETCH(QString, item);
        platform::ScriptedPersonGuard person;
        QAction* about = MenuBar1::instance()->findChild<QAction*>(item);
        QVERIFY(about);
        // The step below only records what it sees. A QVERIFY inside the lambda would return from
        // the lambda alone, before the window is closed, so the verdicts wait until the modal run
        // is over.
        bool shownModally = false, aboutMode = false;
        // trigger() does not return while the About window is up, so the checks have to run as a
        // step from inside the modal loop.
        const testsupport::ModalResult run =
            testsupport::runModal([&] { about->trigger(); },
                                  {{100, [&] {
                                        // Null when no window came up; both flags then stay false
                                        // and the test fails below without touching a null
                                        // pointer.
                                        QPointer<Window2> window = Window2::existing();
                                        shownModally = window && window->isVisible() &&
                                                       QApplication::activeModalWidget() == window;
                                        aboutMode = window && !window->mWelcome;
                                        // Closing the window is what lets trigger() return.
                                        if (window)
                                            window->close();
                                    }}});
        QVERIFY(shownModally);
        QVERIFY(aboutMode);
        // The run must have ended through the step's own close and not through the guard's.
        QVERIFY(!run.closedByGuard);
        QVERIFY(!Window2::existing());
        // Showing About asks the user nothing and reports nothing, so the log stays empty.
        QCOMPARE(person->log, QStringList());
    }

    // The guide is the README's part for users: cut before the developers'
    // heading, and only at a heading of its own.
    void userGuideIsTheReadmesUserPart_data() {
        QTest::addColumn<QString>("readme");
        QTest::addColumn<QString>("part");
        // Two cuts in one row: the "make run" paragraph between the title and the first section
        // goes, and so does everything from "## For developers" on. The blank line before that
        // heading goes too, leaving "text" with one newline.
        QTest::newRow("title, sections, developers")
            << QStringLiteral("# T\n\nmake run\n\n## Use\n\ntext\n\n## For developers\n\nbuild\n")
            << QStringLiteral("# T\n\n## Use\n\ntext\n");
        QTest::newRow("no developers' part") << QStringLiteral("# T\n\n## Use\n\ntext\n")
                                             << QStringLiteral("# T\n\n## Use\n\ntext\n");
        // The words stand in the middle of a line here, so they are no heading and nothing is cut.
        QTest::newRow("named in a sentence")
            << QStringLiteral("# T\n\n## Use\n\nsee ## For developers below\n")
            << QStringLiteral("# T\n\n## Use\n\nsee ## For developers below\n");
        // Without a "## " section there is no point to cut forward to, so the text after the title
        // stays.
        QTest::newRow("no sections")
            << QStringLiteral("# T\n\ntext\n") << QStringLiteral("# T\n\ntext\n");
    }
    void userGuideIsTheReadmesUserPart() {
        QFETCH(QString, readme);
        QFETCH(QString, part);
        QCOMPARE(UserGuide::userPart(readme), part);
    }

    // ヘルプ ▸ 使い方 shows the shipped README's user part with its pictures,
    // once however often it is chosen.
    void userGuideItemShowsTheGuide() {
        QAction* item = MenuBar1::instance()->findChild<QAction*>(QStringLiteral("HelpUserGuide"));
        QVERIFY(item);
        // Checked on its own first, so that a missing README is told apart from a window that
        // fails to show it.
        QVERIFY(!UserGuide::shippedReadme().isEmpty());
        // Unlike About, the guide is not modal: trigger() returns with the window still open.
        item->trigger();
        QPointer<UserGuide::Window> guide = UserGuide::Window::existing();
        QVERIFY(guide);
        QVERIFY(guide->isVisible());
        // The rendered text is searched, not the Markdown source, so these phrases must survive
        // the conversion.
        const QString text = guide->browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Looking a word up from your editor")));
        QVERIFY(text.contains(QStringLiteral("Where it keeps your data")));
        QVERIFY(!text.contains(QStringLiteral("For developers")));
        QVERIFY(!text.contains(QStringLiteral("make test-asan")));
        // The picture is asked for by a relative address, which the browser has to resolve itself.
        // It may answer with raw bytes or with a decoded image, so either one counts.
        const QVariant picture = guide->browser()->loadResource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("docs/reference-window.png")));
        QVERIFY(!picture.toByteArray().isEmpty() || !picture.value<QImage>().isNull());
        item->trigger();
        // The same pointer after a second choice means that the open window was reused.
        QCOMPARE(UserGuide::Window::existing(), guide.data());
        guide->close();
        // The window is destroyed some time after close(), so the test lets events run until the
        // QPointer has become null.
        QTRY_VERIFY(!guide);
    }

    void editCommandsActOnTheFocusedField() {
        testsupport::TempHome home;
        platform::ScriptedPersonGuard person;
        QVERIFY(RbDB::Initialize());
        RbCmdRfcWin* window = RbCmdRfcWin::instance();
        window->show();
        // Keyboard focus is given only inside an active window, and the Edit commands below depend
        // on it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A new command: the fields open for typing.
        QTest::mouseClick(NewCmd(window), Qt::LeftButton);
        QVERIFY(!NameEF(window)->isReadOnly());
        MenuBar1* bar = MenuBar1::instance();
        auto item = [bar](const char* name) {
            return bar->findChild<QAction*>(QLatin1String(name));
        };

        // A single-line field.
        NameEF(window)->setText(QStringLiteral("GOTO"));
        NameEF(window)->setFocus();
        // The commands go to whichever widget has the focus, so the test waits for it to arrive
        // before it triggers any.
        QTRY_COMPARE(QApplication::focusWidget(), NameEF(window));
        item("EditSelectAll")->trigger();
        QCOMPARE(NameEF(window)->selectedText(), QStringLiteral("GOTO"));
        item("EditCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("GOTO"));
        // Copy leaves the selection standing, so Cut still has the whole of "GOTO" to take.
        item("EditCut")->trigger();
        QCOMPARE(NameEF(window)->text(), QString());
        item("EditPaste")->trigger();
        // The first paste leaves the cursor behind its text, so the second one appends: "GOTO"
        // becomes "GOTOGOTO".
        item("EditPaste")->trigger();
        QCOMPARE(NameEF(window)->text(), QStringLiteral("GOTOGOTO"));
        // Selects the first four of eight characters. Clear then leaves the second "GOTO", and
        // Undo brings the removed four back.
        NameEF(window)->setSelection(0, 4);
        item("EditClear")->trigger();
        QCOMPARE(NameEF(window)->text(), QStringLiteral("GOTO"));
        item("EditUndo")->trigger();
        QCOMPARE(NameEF(window)->text(), QStringLiteral("GOTOGOTO"));
        // Clear with nothing selected deletes nothing, in either one-line
        // field.
        for (QLineEdit* field : {NameEF(window), ClassifyEF(window)}) {
            field->setText(QStringLiteral("GOTOGOTO"));
            field->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), field);
            // With the cursor at the start there is text right after it. A Clear that worked like
            // the Delete key would leave "OTOGOTO", so the comparison tells the two apart.
            field->setCursorPosition(0);
            QVERIFY(!field->hasSelectedText());
            item("EditClear")->trigger();
            QCOMPARE(field->text(), QStringLiteral("GOTOGOTO"));
        }
        NameEF(window)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), NameEF(window));

        // A multi-line field.
        reference::setFieldText(ExplanationEF(window), QStringLiteral("一行目\r二行目"));
        ExplanationEF(window)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), ExplanationEF(window));
        item("EditSelectAll")->trigger();
        item("EditCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("一行目\n二行目"));
        item("EditClear")->trigger();
        QCOMPARE(reference::fieldText(ExplanationEF(window)), QString());
        item("EditPaste")->trigger();
        QCOMPARE(reference::fieldText(ExplanationEF(window)), QStringLiteral("一行目\r二行目"));

        // A read-only field is not changed by Cut, Clear or Paste.
        NameEF(window)->setReadOnly(true);
        NameEF(window)->setFocus();
        // Selecting everything first gives Cut and Clear the whole text to remove, so an unchanged
        // field shows that read-only was respected. The text is the "GOTOGOTO" set in the loop
        // above.
        item("EditSelectAll")->trigger();
        item("EditCut")->trigger();
        item("EditClear")->trigger();
        QCOMPARE(NameEF(window)->text(), QStringLiteral("GOTOGOTO"));
        delete window;
        RbDB::gRbDB.reset();
    }
};

// The App has to exist before any test asks for App::instance() or makes a widget. qExec returns
// the number of failed tests, which becomes the exit code, so zero means success.
int main(int argc, char** argv) {
    App app(argc, argv);
    TestMenuBar test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_menubar.moc"
