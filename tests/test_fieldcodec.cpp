// The multi-line fields' text codec: stored texts into lines and back.
#include "fieldcodec.h"

#include <QTest>

using reference::FieldLine;

namespace {
// This is a QChar so that adding it to a text gives a QString. It is also the only break that sets
// a line's paragraph flag in the cases below.
const QChar kParagraph(QChar::ParagraphSeparator);
}

class TestFieldCodec : public QObject {
    Q_OBJECT

private slots:
    void splitsAndJoins_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<FieldLine>>("lines");
        // What the field gives back: line ends as carriage returns,
        // paragraph separators kept.
        QTest::addColumn<QString>("joined");

        // The flag belongs to the line after the separator, not to the one the separator ends:
        // "a", separator, "b" gives "a" without the flag and "b" with it.
        const auto line = [](const char* text, bool paragraph = false) {
            return FieldLine{QString::fromUtf8(text), paragraph};
        };
        // A text without breaks, even a null one, is still one line, so the list is not empty
        // here. The count of lines is the count of breaks plus one.
        QTest::newRow("empty") << QString() << QList<FieldLine>{line("")} << QString();
        QTest::newRow("one line") << QStringLiteral("MOTOR G6A")
                                  << QList<FieldLine>{line("MOTOR G6A")}
                                  << QStringLiteral("MOTOR G6A");
        QTest::newRow("carriage returns")
            << QStringLiteral("a\rb\rc") << QList<FieldLine>{line("a"), line("b"), line("c")}
            << QStringLiteral("a\rb\rc");
        QTest::newRow("CR LF is one line end")
            << QStringLiteral("a\r\nb") << QList<FieldLine>{line("a"), line("b")}
            << QStringLiteral("a\rb");
        QTest::newRow("line feed")
            << QStringLiteral("a\nb") << QList<FieldLine>{line("a"), line("b")}
            << QStringLiteral("a\rb");
        // Only CR followed by LF is taken as a pair. In the other order each character ends a
        // line, which leaves an empty line between "a" and "b" and two carriage returns after
        // joining.
        QTest::newRow("LF CR is two line ends")
            << QStringLiteral("a\n\rb") << QList<FieldLine>{line("a"), line(""), line("b")}
            << QStringLiteral("a\r\rb");
        QTest::newRow("paragraph separator kept")
            << QString(QStringLiteral("a") + kParagraph + QStringLiteral("b\rc"))
            << QList<FieldLine>{line("a"), line("b", true), line("c")}
            << QString(QStringLiteral("a") + kParagraph + QStringLiteral("b\rc"));
        // The leading separator flags "x", the line it opens. The empty line before it has no
        // break in front of it and stays unflagged, and the last carriage return opens one more
        // empty line.
        QTest::newRow("trailing and leading breaks")
            << QString(kParagraph + QStringLiteral("x\r"))
            << QList<FieldLine>{line(""), line("x", true), line("")}
            << QString(kParagraph + QStringLiteral("x\r"));
        QTest::newRow("empty lines")
            << QStringLiteral("\r\r") << QList<FieldLine>{line(""), line(""), line("")}
            << QStringLiteral("\r\r");
        // Other separators and spaces stay inside their line.
        QTest::newRow("line separator and no-break space")
            << QString(QStringLiteral("a") + QChar(QChar::LineSeparator) + QChar(QChar::Nbsp) +
                       QStringLiteral("b"))
            << QList<FieldLine>{FieldLine{QString(QStringLiteral("a") +
                                                  QChar(QChar::LineSeparator) + QChar(QChar::Nbsp) +
                                                  QStringLiteral("b")),
                                          false}}
            << QString(QStringLiteral("a") + QChar(QChar::LineSeparator) + QChar(QChar::Nbsp) +
                       QStringLiteral("b"));
    }
    void splitsAndJoins() {
        QFETCH(QString, stored);
        QFETCH(QList<FieldLine>, lines);
        QFETCH(QString, joined);
        QCOMPARE(reference::splitFieldText(stored), lines);
        // Joining starts from the expected lines, not from the result of the split, so each
        // direction is checked by itself.
        QCOMPARE(reference::joinFieldText(lines), joined);
        // What the field gives back reads in again as the same lines.
        QCOMPARE(reference::splitFieldText(joined), lines);
    }
};

QTEST_APPLESS_MAIN(TestFieldCodec)
#include "test_fieldcodec.moc"
