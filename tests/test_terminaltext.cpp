// Text laid out for a terminal: widths with wide characters counting two,
// lines broken at spaces or between Japanese characters, never before a
// closing mark, and paragraphs joined as their language is written.
#include "terminaltext.h"

#include <QTest>

// Each check is data-driven: the slot ending in _data fills a table, and the slot of the same name
// without the suffix runs once for each row. QFETCH finds a column by its name, so names and types
// must agree in both slots.
class TestTerminalText : public QObject {
    Q_OBJECT

private slots:
    void widths_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("ASCII") << QStringLiteral("--check FILE") << 12;
        QTest::newRow("kana and kanji") << QStringLiteral("語を調べる") << 10;
        // Four Latin letters and a space take 5 columns, the three Japanese characters 6, which
        // gives 11.
        QTest::newRow("mixed") << QStringLiteral("WORD が指す") << 11;
        QTest::newRow("full-width letters and brackets") << QStringLiteral("（ＭＯＶＥ）") << 12;
        QTest::newRow("hangul") << QStringLiteral("초기화") << 6;
        // One character, but two UTF-16 code units in a QString: a count that went by QChar could
        // not be relied on to give 2.
        QTest::newRow("a character beyond the BMP") << QStringLiteral("\U00020B9F") << 2;
    }
    void widths() {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QCOMPARE(terminaltext::width(text), columns);
    }

    void wraps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << QStringLiteral("Displays this help.") << 20
                              << QStringList{QStringLiteral("Displays this help.")};
        // The first line is 19 columns wide. "against the reference" would be 21, one too many, so
        // the last word gets a line of its own.
        QTest::newRow("at a space")
            << QStringLiteral("Checks the programs against the reference") << 20
            << QStringList{QStringLiteral("Checks the programs"), QStringLiteral("against the"),
                           QStringLiteral("reference")};
        QTest::newRow("between Japanese characters")
            << QStringLiteral("語を調べるとコマンドを表示します") << 12
            << QStringList{QStringLiteral("語を調べると"), QStringLiteral("コマンドを表"),
                           QStringLiteral("示します")};
        // Five characters would fill the 10 columns, but the sixth is a comma, which may not open
        // a line. The character before it moves down with it, and the first line ends at 8
        // columns.
        QTest::newRow("never before a closing mark")
            << QStringLiteral("一覧にして、最初のもの") << 10
            << QStringList{QStringLiteral("一覧にし"), QStringLiteral("て、最初の"),
                           QStringLiteral("もの")};
        QTest::newRow("a Latin word stays whole beside Japanese")
            << QStringLiteral("標準入出力の Language Server") << 20
            << QStringList{QStringLiteral("標準入出力の"), QStringLiteral("Language Server")};
        // With no space to break at, the 20 letters are cut at the full width: 8, 8 and 4.
        QTest::newRow("a word longer than the line is cut")
            << QStringLiteral("tamsareferences:WORD") << 8
            << QStringList{QStringLiteral("tamsaref"), QStringLiteral("erences:"),
                           QStringLiteral("WORD")};
        QTest::newRow("line breaks kept")
            << QStringLiteral("one\n\ntwo") << 10
            << QStringList{QStringLiteral("one"), QString(), QStringLiteral("two")};
    }
    void wraps() {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QStringList, lines);
        const QStringList wrapped = terminaltext::wrap(text, columns);
        QCOMPARE(wrapped, lines);
        // Measures the result with width() itself, so the two functions must agree on what a
        // column is.
        for (const QString& line : wrapped)
            QVERIFY(terminaltext::width(line) <= columns);
    }

    void joinsLinesAsTheLanguageIsWritten_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("joined");
        QTest::newRow("English") << QStringList{QStringLiteral("Checks the"),
                                                QStringLiteral("programs.")}
                                 << QStringLiteral("Checks the programs.");
        QTest::newRow("Japanese") << QStringList{QStringLiteral("照らしてチェックし、"),
                                                 QStringLiteral("見つかったもの")}
                                  << QStringLiteral("照らしてチェックし、見つかったもの");
        // One Latin neighbour is enough for a space; two Japanese neighbours, as in the row above,
        // get none.
        QTest::newRow("Japanese beside a Latin word")
            << QStringList{QStringLiteral("標準入出力の"), QStringLiteral("Language Server")}
            << QStringLiteral("標準入出力の Language Server");
        QTest::newRow("blank lines and spaces dropped")
            << QStringList{QStringLiteral("  one "), QString(), QStringLiteral("two")}
            << QStringLiteral("one two");
    }
    void joinsLinesAsTheLanguageIsWritten() {
        QFETCH(QStringList, lines);
        QFETCH(QString, joined);
        QCOMPARE(terminaltext::joinLines(lines), joined);
    }
};

QTEST_APPLESS_MAIN(TestTerminalText)
#include "test_terminaltext.moc"
