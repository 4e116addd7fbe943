// What the editor gives back: stored text that the user did not change
// comes back byte for byte after 編集 and 保存, however long or unusual it is.

#include "checkedcall.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using testsupport::CommandFixture;
using testsupport::ReferenceWindow;

namespace {

const QChar kNbsp(0x00A0);
const QChar kLineSeparator(QChar::LineSeparator);
const QChar kParagraphSeparator(QChar::ParagraphSeparator);

// The stored value of one column of the only command, read straight from
// the file.
QString storedColumn(const ReferenceWindow& window, const QString& column) {
    return testsupport::queryValue(window.databaseFile(),
                                   QStringLiteral("SELECT %1 FROM ROBOBASIC_COMMAND").arg(column));
}

void click(QPushButton* button) {
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestStoredText : public QObject {
    Q_OBJECT

private slots:
    void multiLineFieldsGiveBackTheirTextUnchanged_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        const QString mixed = QStringLiteral("A") + kNbsp + QStringLiteral("B") + kLineSeparator +
                              QStringLiteral("C") + kParagraphSeparator + QStringLiteral("D\rE");
        for (const char* column : {"Abstract", "Structure", "Explanation", "Exsample"}) {
            QTest::addRow("%s: no-break space, line and paragraph separators", column)
                << QString::fromLatin1(column) << mixed;
            QTest::addRow("%s: separators at the ends", column)
                << QString::fromLatin1(column)
                << QString(kParagraphSeparator) + QStringLiteral("x\r\r") + kParagraphSeparator;
        }
    }
    // 編集 then 保存 with nothing typed writes back what was stored.
    void multiLineFieldsGiveBackTheirTextUnchanged() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        platform::ScriptedPersonGuard person;
        CommandFixture command(QStringLiteral("CMD"), QStringLiteral("Other"));
        command.abstract = command.structure = command.explanation = command.exsample = text;
        ReferenceWindow window({command});
        TAMSA_CHECKED(click(EditCmd(window)));
        TAMSA_CHECKED(click(SaveCmd(window)));
        QCOMPARE(person->log, QStringList());
        QCOMPARE(storedColumn(window, column), text);
    }

    // A paragraph separator the user stored survives an edit elsewhere in the
    // field, also one that adds a line end, which is still saved as CR.
    void aStoredParagraphSeparatorSurvivesAnEdit() {
        platform::ScriptedPersonGuard person;
        CommandFixture command(QStringLiteral("CMD"), QStringLiteral("Other"));
        command.explanation = QStringLiteral("one") + kParagraphSeparator + QStringLiteral("two");
        ReferenceWindow window({command});
        TAMSA_CHECKED(click(EditCmd(window)));
        QPlainTextEdit* field = ExplanationEF(window);
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" three"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("four"));
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 1);
        cursor.insertBlock();
        TAMSA_CHECKED(click(SaveCmd(window)));
        QCOMPARE(storedColumn(window, QStringLiteral("Explanation")),
                 QStringLiteral("o\rne") + kParagraphSeparator + QStringLiteral("two three\rfour"));
    }

    // No one-line field cuts its text.
    void longNamesSurviveEditAndSave() {
        platform::ScriptedPersonGuard person;
        const QString name = QString(40000, u'N') + QStringLiteral("end");
        const QString classify = QString(40000, u'C') + QStringLiteral("end");
        ReferenceWindow window({CommandFixture(name, classify)});
        QCOMPARE(NameEF(window)->text(), name);
        TAMSA_CHECKED(click(EditCmd(window)));
        TAMSA_CHECKED(click(SaveCmd(window)));
        QCOMPARE(storedColumn(window, QStringLiteral("Name")), name);
        QCOMPARE(storedColumn(window, QStringLiteral("Classify")), classify);
    }

    void aLongSearchTextIsNotCut() {
        platform::ScriptedPersonGuard person;
        ReferenceWindow window({CommandFixture(QStringLiteral("CMD"), QStringLiteral("Other"))});
        const QString search = QString(40000, u's') + QStringLiteral("end");
        CommandSearchFor(window)->setFocus();
        CommandSearchFor(window)->insert(search);
        QCOMPARE(CommandSearchFor(window)->text(), search);
    }
};

QTEST_MAIN(TestStoredText)
#include "test_storedtext.moc"
