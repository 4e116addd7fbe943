// The one-line fields show the start of their texts: the name and the
// classification whenever the program sets them, the abstract (a multi-line
// field one line high) its first line, also after the window was resized.
#include "rbcmdrfcwin.h"
#include "referencefields.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

const QString kLongName = QStringLiteral("SETON/SETOFF/ALLON/ALLOFF/MOTOR/HIGHSPEED/AIMOTOR");
const QString kLongClassify =
    QStringLiteral("モーター・サーボ制御モーター・サーボ制御モーター・サーボ制御");
const QString kLongAbstract =
    QStringLiteral("機能のオン・オフや、対象をすべてのサーボにすることを指定する引数です。"
                   "単独では使わず、PTP、HIGHSPEED、AIMOTOR、MOTOR の後に書く引数のキーワードです。"
                   "SETON はその機能をオンにし、SETOFF はオフにします。");

// True when the field shows its text from the first character on.
bool showsStart(QLineEdit* field) {
    if (field->cursorPosition() != 0)
        return false;
    // The caret at the start stands at the left edge of the text area, not
    // scrolled out of sight.
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() <
           field->contentsRect().left() + 8;
}

bool showsFirstLine(QPlainTextEdit* field) {
    // The character at the viewport's top-left corner is the text's first.
    return field->verticalScrollBar()->value() == 0 &&
           field->cursorForPosition(QPoint(2, 2)).position() == 0;
}

} // namespace

class TestOneLineFields : public QObject {
    Q_OBJECT

private slots:
    void fieldsShowTheStartOfALongCommand_data() {
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<QSize>("resizedTo");
        QTest::newRow("browse") << false << QSize();
        QTest::newRow("edit") << true << QSize();
        QTest::newRow("browse, narrower") << false << QSize(500, 570);
        QTest::newRow("edit, wider") << true << QSize(900, 570);
        QTest::newRow("edit, narrower") << true << QSize(500, 400);
    }
    void fieldsShowTheStartOfALongCommand() {
        QFETCH(bool, editMode);
        QFETCH(QSize, resizedTo);
        platform::ScriptedPersonGuard person;
        ReferenceWindow window({CommandFixture(QStringLiteral("END")),
                                CommandFixture(kLongName, kLongClassify, kLongAbstract)});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        window->selectRow(1);
        if (editMode)
            EditCmd(window)->click();
        if (resizedTo.isValid()) {
            window->resizeContent(resizedTo);
            QCoreApplication::processEvents();
        }
        QCOMPARE(NameEF(window)->text(), kLongName);
        QVERIFY(showsStart(NameEF(window)));
        QVERIFY(showsStart(ClassifyEF(window)));
        QCOMPARE(reference::fieldText(AbstractEF(window)), kLongAbstract);
        QVERIFY(showsFirstLine(AbstractEF(window)));
    }

    void anotherCommandStartsAtItsStartToo() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow window(
            {CommandFixture(kLongName, kLongClassify, kLongAbstract),
             CommandFixture(kLongName + kLongName, kLongClassify, kLongAbstract + kLongAbstract)});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.window()));
        // The user was reading the end of the texts...
        EditCmd(window)->click();
        NameEF(window)->end(false);
        AbstractEF(window)->verticalScrollBar()->setValue(
            AbstractEF(window)->verticalScrollBar()->maximum());
        // ...and then picks another command.
        window->selectRow(1);
        QVERIFY(showsStart(NameEF(window)));
        QVERIFY(showsStart(ClassifyEF(window)));
        QVERIFY(showsFirstLine(AbstractEF(window)));
    }

    void leavingTheAbstractShowsItsFirstLineAgain() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow window({CommandFixture(kLongName, kLongClassify, kLongAbstract)});
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        EditCmd(window)->click();
        QPlainTextEdit* abstract = AbstractEF(window);
        // The user reads on to the end of the abstract...
        abstract->setFocus();
        abstract->moveCursor(QTextCursor::End);
        QTRY_VERIFY(!showsFirstLine(abstract));
        // ...while the window is resized the line being read stays in sight...
        window->resizeContent(QSize(560, 570));
        QVERIFY(!showsFirstLine(abstract));
        // ...and once the user moves on, the field shows its start again.
        NameEF(window)->setFocus();
        QVERIFY(showsFirstLine(abstract));
        window->resizeContent(QSize(700, 570));
        QVERIFY(showsFirstLine(abstract));
    }

    void typingStaysWhereTheUserTypes() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow window({CommandFixture(QStringLiteral("END"))});
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        NewCmd(window)->click();
        NameEF(window)->setFocus();
        QTest::keyClicks(NameEF(window), kLongName);
        QCOMPARE(NameEF(window)->text(), kLongName);
        QCOMPARE(NameEF(window)->cursorPosition(), kLongName.size());
        AbstractEF(window)->setFocus();
        const QString typed = QStringLiteral("Sets a servo mode; SETON switches it on, SETOFF off, "
                                             "ALLON and ALLOFF for all servos.");
        QTest::keyClicks(AbstractEF(window), typed);
        QCOMPARE(AbstractEF(window)->textCursor().position(), typed.size());
        // The line typed in is the one in sight.
        QVERIFY(AbstractEF(window)->viewport()->rect().contains(
            AbstractEF(window)->cursorRect().center()));
    }
};

QTEST_MAIN(TestOneLineFields)
#include "test_onelinefields.moc"
