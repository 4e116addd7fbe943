// Finding in the command page: the bar, its marks and count, the keys that
// go from match to match, and what becomes of the marks when the page does.
#include "checkedcall.h"
#include "pagefind.h"
#include "pageformat.h"
#include "pagemarks.h"
#include "pagenavigation.h"
#include "pagezoom.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

QList<CommandFixture> findFixture() {
    return {
        CommandFixture(QStringLiteral("GOTO"), QStringLiteral("制御"),
                       QStringLiteral("ラベルへ飛ぶ。"), true, true, QStringLiteral("GOTO label"),
                       QStringLiteral("goto と Goto。ＧＯＴＯ と ｇｏｔｏ。Élan と élan。"),
                       QStringLiteral("GOTO L1 ' jump")),
        CommandFixture(QStringLiteral("END"), QStringLiteral("制御"), QStringLiteral("終わる。"),
                       true, true, QString(), QStringLiteral("END で止まる。GOTO は要らない。")),
    };
}

// The marks of found text on the page: the extra selections with a
// background, as (start, end, current).
struct Mark {
    int start;
    int end;
    bool current;
};

QList<Mark> foundMarks(const QTextEdit* view) {
    QList<Mark> marks;
    for (const QTextEdit::ExtraSelection& selection : view->extraSelections()) {
        if (!selection.format.hasProperty(QTextFormat::BackgroundBrush))
            continue;
        marks << Mark{selection.cursor.selectionStart(), selection.cursor.selectionEnd(),
                      selection.format.background().color() == QColor(0xFF, 0x96, 0x32)};
    }
    return marks;
}

QStringList markedTexts(const QTextEdit* view) {
    QStringList texts;
    const QString text = view->toPlainText();
    for (const Mark& mark : foundMarks(view))
        texts << text.mid(mark.start, mark.end - mark.start);
    return texts;
}

int currentMark(const QTextEdit* view) {
    const QList<Mark> marks = foundMarks(view);
    for (int i = 0; i < marks.size(); ++i) {
        if (marks[i].current)
            return i;
    }
    return -1;
}

QWidget* bar(const QWidget* window) {
    return testsupport::controls::find<QWidget>(window, "PageFindBar");
}
QLineEdit* findText(const QWidget* window) {
    return testsupport::controls::find<QLineEdit>(window, "PageFindText");
}
QString countText(const QWidget* window) {
    return testsupport::controls::find<QLabel>(window, "PageFindCount")->text();
}

// The bar opened with Ctrl+Shift+F from the page and `typed` typed into it.
void openAndType(RbCmdRfcWin* window, const QString& typed) {
    CmdEF(window)->setFocus();
    QTest::keyClick(CmdEF(window), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(bar(window)->isVisible());
    QCOMPARE(QApplication::focusWidget(), findText(window));
    // Key by key, as typed, Japanese and full-width letters too (which
    // QTest's key clicks cannot send).
    for (const QChar c : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(findText(window), &press);
    }
    QCOMPARE(findText(window)->text(), typed);
}

} // namespace

class TestPageFind : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::ScriptedPersonGuard> m_person;
    std::unique_ptr<ReferenceWindow> m_window;
    RbCmdRfcWin* window() const { return m_window->window(); }

private slots:
    void init() {
        m_person = std::make_unique<platform::ScriptedPersonGuard>();
        m_window = std::make_unique<ReferenceWindow>(findFixture());
        window()->show();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QCOMPARE(window()->selectedRow(), 0);
    }
    void cleanup() {
        m_window.reset();
        m_person.reset();
    }

    // Typing marks every match, ignoring letter case also in full-width and
    // accented letters, counts them and goes to the first; the page's text
    // and styles stay as composed.
    void typingMarksEveryMatch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("count");
        QTest::newRow("capitals and small letters")
            << QStringLiteral("goto") << QStringList{"GOTO", "GOTO", "goto", "Goto", "GOTO"}
            << QStringLiteral("1 / 5");
        QTest::newRow("full-width letters")
            << QStringLiteral("ｇｏｔｏ") << QStringList{"ＧＯＴＯ", "ｇｏｔｏ"}
            << QStringLiteral("1 / 2");
        QTest::newRow("accented letters")
            << QStringLiteral("ÉLAN") << QStringList{"Élan", "élan"} << QStringLiteral("1 / 2");
        QTest::newRow("Japanese") << QStringLiteral("飛ぶ") << QStringList{"飛ぶ"}
                                  << QStringLiteral("1 / 1");
        QTest::newRow("across words, full-width letters apart")
            << QStringLiteral("o と g") << QStringList{"o と G"} << QStringLiteral("1 / 1");
        QTest::newRow("nothing") << QStringLiteral("zzz") << QStringList()
                                 << QStringLiteral("見つかりません");
    }
    void typingMarksEveryMatch() {
        QFETCH(QString, typed);
        QFETCH(QStringList, marked);
        QFETCH(QString, count);
        QTextEdit* page = CmdEF(window());
        const QString text = page->toPlainText();
        const QTextCharFormat nameBefore = testsupport::effectiveFormatAt(page, 3);
        TAMSA_CHECKED(openAndType(window(), typed));
        QCOMPARE(markedTexts(page), marked);
        QCOMPARE(countText(window()), count);
        if (!marked.isEmpty()) {
            QCOMPARE(currentMark(page), 0);
            QCOMPARE(page->textCursor().position(), foundMarks(page).first().start);
        }
        // Marks only: the text and its runs are as composed.
        QCOMPARE(page->toPlainText(), text);
        const QTextCharFormat nameAfter = testsupport::effectiveFormatAt(page, 3);
        QCOMPARE(nameAfter.fontPointSize(), nameBefore.fontPointSize());
        QCOMPARE(nameAfter.foreground().color(), nameBefore.foreground().color());
        QVERIFY(!nameAfter.hasProperty(QTextFormat::BackgroundBrush));
    }

    // F3 and Enter go on, Shift+F3 and Shift+Enter back, round the ends;
    // the buttons do the same.
    void keysGoRoundTheMatches_data() {
        QTest::addColumn<QStringList>("steps");
        // The current match after each step, of the five matches of "goto".
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("F3 on and round the end")
            << QStringList{"F3", "F3", "F3", "F3", "F3"} << QList<int>{1, 2, 3, 4, 0};
        QTest::newRow("Shift+F3 back round the start")
            << QStringList{"Shift+F3", "Shift+F3", "F3"} << QList<int>{4, 3, 4};
        QTest::newRow("Enter and Shift+Enter in the bar")
            << QStringList{"Return", "Return", "Shift+Return", "Shift+Return", "Shift+Return"}
            << QList<int>{1, 2, 1, 0, 4};
        QTest::newRow("the buttons")
            << QStringList{"PageFindNext", "PageFindPrevious", "PageFindPrevious"}
            << QList<int>{1, 0, 4};
    }
    void keysGoRoundTheMatches() {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, expected);
        QTextEdit* page = CmdEF(window());
        TAMSA_CHECKED(openAndType(window(), QStringLiteral("goto")));
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            if (step.startsWith(QLatin1String("PageFind"))) {
                QTest::mouseClick(testsupport::controls::find<QWidget>(window(), qPrintable(step)),
                                  Qt::LeftButton);
            } else {
                const QKeyCombination key = QKeySequence(step)[0];
                QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            }
            QCOMPARE(currentMark(page), expected[i]);
            QCOMPARE(countText(window()), QStringLiteral("%1 / 5").arg(expected[i] + 1));
            QCOMPARE(page->textCursor().position(), foundMarks(page)[expected[i]].start);
            // The focus stays in the bar's text, where typing goes on.
            QCOMPARE(QApplication::focusWidget(), findText(window()));
        }
    }

    // Escape closes the bar and takes every mark away, whether the focus is
    // in the bar or on the page; F3 opens it again with the text found.
    void escapeClosesAndClears_data() {
        QTest::addColumn<bool>("fromPage");
        QTest::newRow("in the bar") << false;
        QTest::newRow("on the page") << true;
    }
    void escapeClosesAndClears() {
        QFETCH(bool, fromPage);
        QTextEdit* page = CmdEF(window());
        TAMSA_CHECKED(openAndType(window(), QStringLiteral("goto")));
        QCOMPARE(foundMarks(page).size(), 5);
        if (fromPage)
            page->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!bar(window())->isVisible());
        QVERIFY(foundMarks(page).isEmpty());
        QCOMPARE(QApplication::focusWidget(), page);
        // The search row was not emptied by that Escape.
        QCOMPARE(window()->selectedRow(), 0);

        QTest::keyClick(page, Qt::Key_F3);
        QVERIFY(bar(window())->isVisible());
        QCOMPARE(findText(window())->text(), QStringLiteral("goto"));
        QCOMPARE(foundMarks(page).size(), 5);
        QCOMPARE(currentMark(page), 0);
    }

    // Another command on the page: the marks of the one before go at once,
    // and the new page is searched for the same text.
    void anotherCommandIsSearchedAgain() {
        QTextEdit* page = CmdEF(window());
        TAMSA_CHECKED(openAndType(window(), QStringLiteral("goto")));
        QCOMPARE(foundMarks(page).size(), 5);
        window()->selectRow(1);
        QVERIFY(page->toPlainText().contains(QStringLiteral("END で止まる")));
        // Never a mark of the old page on the new one.
        QVERIFY(foundMarks(page).isEmpty());
        QTRY_COMPARE(markedTexts(page), QStringList{QStringLiteral("GOTO")});
        QCOMPARE(countText(window()), QStringLiteral("0 / 1"));
        QCOMPARE(currentMark(page), -1);
        // The next key goes to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QCOMPARE(currentMark(page), 0);
        QCOMPARE(countText(window()), QStringLiteral("1 / 1"));

        // A page without the text says so.
        window()->selectRow(0);
        findText(window())->setText(QStringLiteral("止まる"));
        QCOMPARE(countText(window()), QStringLiteral("見つかりません"));
        window()->selectRow(1);
        QTRY_COMPARE(countText(window()), QStringLiteral("0 / 1"));
        QCOMPARE(markedTexts(page), QStringList{QStringLiteral("止まる")});
    }

    // Ctrl+F is still the search row's, from the bar as from the page; the
    // Edit menu's item opens the bar.
    void ctrlFStaysTheSearchField() {
        TAMSA_CHECKED(openAndType(window(), QStringLiteral("goto")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), CommandSearchFor(window()));
        // The bar stays open with its marks.
        QVERIFY(bar(window())->isVisible());
        QCOMPARE(foundMarks(CmdEF(window())).size(), 5);

        QTest::keyClick(CmdEF(window()), Qt::Key_Escape);
        QVERIFY(!bar(window())->isVisible());
        auto* item = window()->findChild<QAction*>(QStringLiteral("EditFindInPage"));
        QVERIFY(item);
        item->trigger();
        QVERIFY(bar(window())->isVisible());
        QCOMPARE(QApplication::focusWidget(), findText(window()));
        // The text is selected: typing replaces it.
        QCOMPARE(findText(window())->selectedText(), QStringLiteral("goto"));
    }

    // The marks lie beside the links' underlines, and zooming the page
    // keeps both.
    void marksLieBesideLinksAndZoom() {
        QTextEdit* page = CmdEF(window());
        // END's page names GOTO, a link.
        window()->selectRow(1);
        auto dotted = [page] {
            int count = 0;
            for (const QTextEdit::ExtraSelection& selection : page->extraSelections())
                count += selection.format.underlineStyle() == QTextCharFormat::DotLine;
            return count;
        };
        QTRY_COMPARE(dotted(), 1);
        // Found on the link itself.
        TAMSA_CHECKED(openAndType(window(), QStringLiteral("goto")));
        QCOMPARE(markedTexts(page), QStringList{QStringLiteral("GOTO")});
        QCOMPARE(dotted(), 1);
        QTest::keyClick(page, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(window()->pageZoom()->percent(), 110);
        QTRY_COMPARE(dotted(), 1);
        QCOMPARE(markedTexts(page), QStringList{QStringLiteral("GOTO")});
        // The link still leads to its command.
        const int at = foundMarks(page).first().start;
        QVERIFY(window()->pageNavigation()->followLinkAt(at));
        QCOMPARE(window()->selectedRow(), 0);
    }

    // In edit mode the page is hidden, and so is the bar: the keys open
    // nothing and go nowhere there.
    void noBarWhileEditing() {
        // Opened before: editing hides it with the page, and F3 leaves the
        // hidden page's caret where it is.
        TAMSA_CHECKED(openAndType(window(), QStringLiteral("goto")));
        QTest::mouseClick(EditCmd(window()), Qt::LeftButton);
        const int caret = CmdEF(window())->textCursor().position();
        QTest::keyClick(NameEF(window()), Qt::Key_F3);
        QCOMPARE(CmdEF(window())->textCursor().position(), caret);
        QVERIFY(!CmdEF(window())->isVisible());
        QTest::keyClick(NameEF(window()), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!bar(window())->isVisible());
        // Editing given up: the page is back, with the bar, searched again.
        QTest::keyClick(NameEF(window()), Qt::Key_Escape);
        QTRY_VERIFY(CmdEF(window())->isVisible());
        QVERIFY(bar(window())->isVisible());
        QTRY_COMPARE(foundMarks(CmdEF(window())).size(), 5);
    }
};

QTEST_MAIN(TestPageFind)
#include "test_pagefind.moc"
