// The reference window driven from the keyboard: where the focus goes, which
// row is selected and what the search field holds after each key, on the
// real window with real key events.

#include "checkedcall.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

// Rows in this order; the names differ in their first letters for the
// list's type-ahead.
QList<CommandFixture> keyboardFixture() {
    // The position of a name here is its row number in the unfiltered list, from DELAY at 0 to
    // WAIT at 7. The expected rows in the tests below count on this order, so adding, removing or
    // moving a name shifts them.
    QList<CommandFixture> commands;
    for (const char* name : {"DELAY", "DIM", "GOTO", "IF", "MOVE", "PRINT", "SERVO", "WAIT"})
        commands << CommandFixture(QString::fromLatin1(name), QStringLiteral("分類"));
    return commands;
}

// One step of a key sequence: "Down", "Ctrl+F", "Shift+Tab", "type:<text>"
// (typed into the focused widget), "click:<row>" (a click on a row),
// "press:<button>" (a click on a button) or "focus:<control>" (the focus
// put into a control, as a click into it would).
void press(RbCmdRfcWin* w, const QString& step) {
    // The prefixes are cut off by length: six characters for "press:", "focus:" and "click:", five
    // for "type:". QVERIFY2 in here returns from this helper alone, so the tests call it through
    // TAMSA_CHECKED.
    if (step.startsWith(QLatin1String("press:"))) {
        auto* button = w->findChild<QPushButton*>(step.mid(6));
        QVERIFY2(button, qPrintable(step));
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    if (step.startsWith(QLatin1String("focus:"))) {
        auto* control = w->findChild<QWidget*>(step.mid(6));
        QVERIFY2(control, qPrintable(step));
        control->setFocus(Qt::MouseFocusReason);
        return;
    }
    // Keys go to whatever holds the focus now, not to a fixed control, so a step that leaves the
    // focus in the wrong place also misdirects the steps after it.
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target, "no widget has the focus");
    if (step.startsWith(QLatin1String("type:"))) {
        QTest::keyClicks(target, step.mid(5));
        // What is typed into the search is listed once its query is done.
        QTRY_VERIFY(!w->searchPending());
        return;
    }
    if (step.startsWith(QLatin1String("click:"))) {
        // The number counts rows of the list as currently filtered. The click goes to the viewport
        // because an item view takes its mouse events there, and visualRect() gives viewport
        // coordinates.
        const QModelIndex index = CommandLB(w)->model()->index(step.mid(6).toInt(), 0);
        QTest::mouseClick(CommandLB(w)->viewport(), Qt::LeftButton, {},
                          CommandLB(w)->visualRect(index).center());
        return;
    }
    // A key sequence can hold several combinations, as in "Ctrl+K, Ctrl+C"; a step stands for one
    // key press, so anything else fails here.
    const QKeySequence sequence(step);
    QVERIFY2(sequence.count() == 1, qPrintable(step));
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheFocusInTheSearchField() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(keyboardFixture());
        w->show();
        // Key focus belongs to the active window, so focusWidget() can only be relied on after
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QCOMPARE(QApplication::focusWidget(), CommandSearchFor(w));
        // The page shows the first command all the same.
        QCOMPARE(w->selectedRow(), 0);
        QVERIFY(CmdEF(w)->toPlainText().contains(QLatin1String("DELAY")));
        // Typing goes straight into the search.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("go"));
        QCOMPARE(w.listedNames(), QStringList{QStringLiteral("GOTO")});
    }

    // Steps and expected states pair up by index. Row -1 means that nothing is selected, and the
    // space after the row number stays even when the search text is empty.
    void keySequences_data() {
        QTest::addColumn<QStringList>("steps");
        // After each step: the focused control, the selected row, the search
        // text, as "<objectName> <row> <text>".
        QTest::addColumn<QStringList>("expected");

        // The first Down only moves the focus, since row 0 is already selected when the window
        // opens; the second one reaches row 1.
        QTest::newRow("down from the search walks the list")
            << QStringList{"Down", "Down", "Down", "Down"}
            << QStringList{"CommandLB 0 ", "CommandLB 1 ", "CommandLB 2 ", "CommandLB 3 "};
        QTest::newRow("return from the search, return in the list")
            << QStringList{"Return", "Down", "Return"}
            << QStringList{"CommandLB 0 ", "CommandLB 1 ", "CmdEF 1 "};
        // Typing "i" refills the list and drops the selection, hence -1.
        QTest::newRow("up on the first row goes back to the search")
            << QStringList{"Down", "Up", "type:i"}
            << QStringList{"CommandLB 0 ", "CommandSearchFor 0 ", "CommandSearchFor -1 i"};
        QTest::newRow("up further down moves up")
            << QStringList{"Down", "Down", "Down", "Up", "Up", "Up"}
            << QStringList{"CommandLB 0 ", "CommandLB 1 ", "CommandLB 2 ",
                           "CommandLB 1 ", "CommandLB 0 ", "CommandSearchFor 0 "};
        // PgDown goes from row 0 to row 7 because the list is tall enough for one page to reach
        // the last of the eight rows.
        QTest::newRow("end, home, page down keep the focus in the list")
            << QStringList{"Down", "End", "Home", "PgDown"}
            << QStringList{"CommandLB 0 ", "CommandLB 7 ", "CommandLB 0 ", "CommandLB 7 "};
        // Letters typed in the list jump to a name instead of filtering: "se" selects SERVO at row
        // 6, Up then gives PRINT at row 5, and the search text stays empty.
        QTest::newRow("the first letters of a name")
            << QStringList{"Down", "type:se", "Up"}
            << QStringList{"CommandLB 0 ", "CommandLB 6 ", "CommandLB 5 "};
        // "d" leaves DELAY and DIM, now rows 0 and 1, so the last Down has nowhere to go and stays
        // on row 1.
        QTest::newRow("a filtered list: down selects its first row")
            << QStringList{"type:d", "Down", "Down", "Down"}
            << QStringList{"CommandSearchFor -1 d", "CommandLB 0 d", "CommandLB 1 d",
                           "CommandLB 1 d"};
        // Tab enters the list without selecting anything, unlike Down from the search field. The
        // next Down must then give row 0, not skip to row 1.
        QTest::newRow("nothing selected: the first down in the list selects row 0")
            << QStringList{"type:o", "Tab", "Down", "Down"}
            << QStringList{"CommandSearchFor -1 o", "CommandLB -1 o", "CommandLB 0 o",
                           "CommandLB 1 o"};
        // Emptying the search lists all names again but does not bring a selection back; the
        // following Down selects row 0.
        QTest::newRow("escape empties the search")
            << QStringList{"type:wa", "Escape", "Down"}
            << QStringList{"CommandSearchFor -1 wa", "CommandSearchFor -1 ", "CommandLB 0 "};
        // Ctrl+F selects the old text, so "g" replaces "i"; without that selection the field would
        // hold "ig".
        QTest::newRow("ctrl+f from the list selects the search text")
            << QStringList{"type:i", "Down", "Ctrl+F", "type:g"}
            << QStringList{"CommandSearchFor -1 i", "CommandLB 0 i", "CommandSearchFor 0 i",
                           "CommandSearchFor -1 g"};
        QTest::newRow("ctrl+f from the page")
            << QStringList{"Down", "Return", "Ctrl+F", "type:m"}
            << QStringList{"CommandLB 0 ", "CmdEF 0 ", "CommandSearchFor 0 ",
                           "CommandSearchFor -1 m"};
        QTest::newRow("a click keeps the focus in the list")
            << QStringList{"click:4", "Down", "click:1", "Up", "Ctrl+F", "Down"}
            << QStringList{"CommandLB 4 ", "CommandLB 5 ",        "CommandLB 1 ",
                           "CommandLB 0 ", "CommandSearchFor 0 ", "CommandLB 0 "};
        // In a multi-line editor Tab would normally insert a tab character. Here it has to move
        // from StructureEF through ExplanationEF and ExsampleEF to EditCmd, and Shift+Tab has to
        // step back.
        QTest::newRow("tab leaves the long fields while editing")
            << QStringList{"press:EditCmd", "focus:StructureEF", "Tab", "Tab", "Tab", "Shift+Tab"}
            << QStringList{"EditCmd 0 ",    "StructureEF 0 ", "ExplanationEF 0 ",
                           "ExsampleEF 0 ", "EditCmd 0 ",     "ExsampleEF 0 "};
        // Five steps forward end at SearchBy, and the backward row starts with SearchOption and
        // overlaps at SearchBy and EditCmd. Together the two rows cover the whole ring of seven
        // controls.
        QTest::newRow("tab order forwards")
            << QStringList{"Tab", "Tab", "Tab", "Tab", "Tab"}
            << QStringList{"CommandLB 0 ", "CmdEF 0 ", "NewCmd 0 ", "EditCmd 0 ", "SearchBy 0 "};
        QTest::newRow("tab order backwards")
            << QStringList{"Shift+Tab", "Shift+Tab", "Shift+Tab"}
            << QStringList{"SearchOption 0 ", "SearchBy 0 ", "EditCmd 0 "};
    }
    // Each data row gets a new window, so every sequence starts with the focus in the search
    // field, row 0 selected and no search text.
    void keySequences() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        // The loop indexes both lists with the same i, so unequal lengths have to stop the test
        // first.
        QCOMPARE(steps.size(), expected.size());
        // Declared before the window, so it is destroyed after it and is still there while the
        // window closes.
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(keyboardFixture());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QCOMPARE(QApplication::focusWidget(), CommandSearchFor(w));
        for (qsizetype i = 0; i < steps.size(); ++i) {
            TAMSA_CHECKED(press(w.window(), steps[i]));
            QWidget* focus = QApplication::focusWidget();
            const QString seen = QStringLiteral("%1 %2 %3")
                                     .arg(focus ? focus->objectName() : QStringLiteral("none"))
                                     .arg(w->selectedRow())
                                     .arg(CommandSearchFor(w)->text());
            QVERIFY2(
                seen == expected[i],
                qPrintable(
                    QStringLiteral("after %1 (step %2): %3").arg(steps[i]).arg(i + 1).arg(seen)));
        }
        // The page follows the selection made with the keys.
        if (w->selectedRow() >= 0) {
            // After a sequence that ends at row -1 there is no row text to compare with the page,
            // so the check is left out.
            QVERIFY(CmdEF(w)->toPlainText().contains(w->rowText(w->selectedRow())));
        }
        QVERIFY(person->log.isEmpty());
    }

    void ctrlFSelectsTheWholeSearchText() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(keyboardFixture());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        QTest::keyClicks(CommandSearchFor(w), QStringLiteral("dim"));
        // Down takes the focus out of the search field first, so that Ctrl+F has to bring it back
        // as well as select the text.
        TAMSA_CHECKED(press(w.window(), QStringLiteral("Down")));
        QCOMPARE(QApplication::focusWidget(), CommandLB(w));
        TAMSA_CHECKED(press(w.window(), QStringLiteral("Ctrl+F")));
        QCOMPARE(QApplication::focusWidget(), CommandSearchFor(w));
        QCOMPARE(CommandSearchFor(w)->selectedText(), QStringLiteral("dim"));
    }

    void theFocusedPageShowsACaret() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow w(keyboardFixture());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        // In a read-only text widget the caret appears only with keyboard selection enabled, and
        // Tab focus lets the keyboard reach it. The last check makes sure that the page still
        // cannot be edited.
        QVERIFY(CmdEF(w)->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(CmdEF(w)->focusPolicy() & Qt::TabFocus);
        QVERIFY(CmdEF(w)->isReadOnly());
    }
};

// The tests use widgets, so they need the QApplication that this macro sets up; the guiless
// variant would not do.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
