// The tagged-text parser and the text-file decoding, without a window or a
// database.

#include "taggedlines.h"
#include "taggedtextparser.h"
#include "textfiledecoding.h"

#include <QStringEncoder>
#include <QTest>

using reference::Column;
using reference::Command;

namespace {

// One entry as a line of text: set columns only, in table order, with the
// carriage return shown as "⏎", so that a failure shows what differs.
QString describe(const Command& entry) {
    // A column that was never set is left out, while one set to empty text prints as "Structure="
    // with nothing after it. The expected strings rely on this difference: they show whether a tag
    // stored empty text or stored nothing.
    QStringList parts;
    const auto text = [&parts, &entry](Column column) {
        if (entry.hasValue(column)) {
            QString shown = entry.text(column);
            shown.replace(QLatin1Char('\r'), QStringLiteral("⏎"));
            parts << reference::columnName(column) + QLatin1Char('=') + shown;
        }
    };
    // The flags are plain values with no unset state here, so both are printed for each entry.
    const auto flag = [&parts](Column column, bool value) {
        parts << reference::columnName(column) + QLatin1Char('=') +
                     (value ? QLatin1StringView("1") : QLatin1StringView("0"));
    };
    text(Column::Name);
    text(Column::Classify);
    text(Column::Abstract);
    flag(Column::MRC3000, entry.mrc3000);
    flag(Column::MRC2000, entry.mrc2000);
    text(Column::Structure);
    text(Column::Explanation);
    text(Column::Exsample);
    return parts.join(QStringLiteral(" | "));
}

// One string for each entry, in parser order, so that a list comparison also catches a missing,
// extra or misplaced entry.
QStringList describeAll(const QList<Command>& entries) {
    QStringList described;
    for (const Command& entry : entries)
        described << describe(entry);
    return described;
}

// A line source that counts how often it is read.
class CountingSource final : public reference::LineSource {
public:
    // The list is held by value because readLine hands out views into it. A view stays good only
    // while the source lives and its list is unchanged.
    explicit CountingSource(QList<QByteArray> lines) : m_lines(std::move(lines)) {}
    QByteArrayView readLine() override {
        // Counted before the end test, so a read past the last line counts too. The cut-off case
        // below needs this to reach 4.
        ++reads;
        return m_next < m_lines.size() ? QByteArrayView(m_lines[m_next++]) : QByteArrayView();
    }
    // Turns true as soon as the last line has been handed out, without a failed read first. For an
    // empty list it is true from the start.
    bool atEnd() const override { return m_next >= m_lines.size(); }
    int reads = 0;

private:
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

// Feeds the parser raw UTF-8 lines and, like the counting source, gives an empty view once the
// list is used up.
class Utf8ListSource final : public reference::LineSource {
public:
    explicit Utf8ListSource(QList<QByteArray> lines) : m_lines(std::move(lines)) {}
    QByteArrayView readLine() override {
        return m_next < m_lines.size() ? QByteArrayView(m_lines[m_next++]) : QByteArrayView();
    }
    bool atEnd() const override { return m_next >= m_lines.size(); }

private:
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

// The encoder writes no byte-order mark by default, so the rows that need one put its bytes in
// front themselves.
QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

} // namespace

// Covers two layers: the parser, fed with ready-made lines through small line sources, and the
// decoding of file bytes into lines. The last test joins them by parsing encoded bytes directly.
// Qt Test pairs a function with the one of the same name ending in _data and runs it once for each
// row.
class TestTaggedText : public QObject {
    Q_OBJECT
private slots:
    void parsesEntries_data();
    void parsesEntries();
    void stopsAfterEachCompletedEntry();
    void readsOneLineFromAnEmptySource();
    void decodesLines_data();
    void decodesLines();
    void parsesDecodedBytes();
};

// The rows share one rule: a tag stores the text gathered before it, not the text after it.
// <EXPLANATION> stores into Structure, <EXSAMPLE> into Explanation and the end marker into
// Exsample. That is why leaving out a tag moves text to another column. <STRACTURE> only empties
// the buffer and starts gathering, and <COMMAND> leaves the buffer alone.
void TestTaggedText::parsesEntries_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("worked example")
        << QStringList{"<COMMAND>",
                       "DIM",
                       "宣言／定義",
                       "変数を宣言する。",
                       "<STRACTURE>",
                       "DIM [変数名] AS [変数型]",
                       "3000",
                       "<EXPLANATION>",
                       "one explanation line",
                       "<EXSAMPLE>",
                       "DIM I AS INTEGER",
                       "<----"}
        << QStringList{"Name=DIM | Classify=宣言／定義 | Abstract=変数を宣言する。 | MRC3000=1 | "
                       "MRC2000=0 | Structure=DIM [変数名] AS [変数型]⏎ | "
                       "Explanation=one explanation line⏎ | Exsample=DIM I AS INTEGER⏎"};

    QTest::newRow("two entries in file order, lines kept as they are")
        << QStringList{"<COMMAND>",
                       "A",
                       "c",
                       "a",
                       "<STRACTURE>",
                       "  s 1  ",
                       "",
                       "s2",
                       "<EXPLANATION>",
                       "e",
                       "<EXSAMPLE>",
                       "x",
                       "<----",
                       "<COMMAND>",
                       "B",
                       "",
                       "",
                       "<STRACTURE>",
                       "2000",
                       "<EXPLANATION>",
                       "<EXSAMPLE>",
                       "<----"}
        << QStringList{"Name=A | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Structure=  s 1  ⏎⏎s2⏎ | Explanation=e⏎ | Exsample=x⏎",
                       "Name=B | Classify= | Abstract= | MRC3000=0 | MRC2000=1 | Structure= | "
                       "Explanation= | Exsample="};

    // A tag is found anywhere in its line, but the end marker must stand at the start. Text beside
    // a tag is not carried over, so the name is N from the next line and not LOST.
    QTest::newRow("tags in any case and among other text; the rest of a tag line is lost")
        << QStringList{"<command> LOST",    "N", "c",           "a", "x <Stracture> x",   "s",
                       "..<explanation>..", "e", "<ExSample>!", "x", "<---- end of entry"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Structure=s⏎ | Explanation=e⏎ | Exsample=x⏎"};

    // <COMMAND>, <EXPLANATION> and <STRACTURE> each beat an <EXSAMPLE> that stands before them in
    // the line. The later <STRACTURE> throws away the gathered "e", and the next <EXPLANATION>
    // replaces the stored "s" with "s2".
    QTest::newRow("the first tag in table order wins, not the first in the line")
        << QStringList{"<EXSAMPLE><COMMAND>",
                       "N",
                       "c",
                       "a",
                       "<STRACTURE>",
                       "s",
                       "<EXSAMPLE><EXPLANATION>",
                       "e",
                       "<EXSAMPLE><STRACTURE>",
                       "s2",
                       "<EXPLANATION>",
                       "e2",
                       "<EXSAMPLE>",
                       "x",
                       "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Structure=s2⏎ | Explanation=e2⏎ | Exsample=x⏎"};

    // <EXPLANATION> stores "s" as Structure, then the end marker stores "e" as Exsample. Nothing
    // ever sets Explanation, so it is absent and not empty.
    QTest::newRow("no <EXSAMPLE>: the explanation goes into Exsample")
        << QStringList{"<COMMAND>",     "N", "c",    "a", "<STRACTURE>", "s",
                       "<EXPLANATION>", "e", "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Structure=s⏎ | Exsample=e⏎"};

    // Here <EXSAMPLE> comes while "s" is still in the buffer and stores it as Explanation, so
    // Structure is the column left unset.
    QTest::newRow("no <EXPLANATION>: the structure becomes Explanation")
        << QStringList{"<COMMAND>", "N", "c", "a", "<STRACTURE>", "s", "<EXSAMPLE>", "x", "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation=s⏎ | Exsample=x⏎"};

    // While structure text is being gathered the end marker has no special meaning, so the entry
    // is still pending when the lines run out and is not returned.
    QTest::newRow("neither tag: the end marker is a structure line and nothing is closed")
        << QStringList{"<COMMAND>", "N", "c", "a", "<STRACTURE>", "s", "<----"} << QStringList{};

    // The first marker joins the structure text, and only the one after <EXSAMPLE> closes the
    // entry.
    QTest::newRow("an end marker in the structure is an ordinary line")
        << QStringList{"<COMMAND>",     "N", "c",          "a", "<STRACTURE>", "s", "<----",
                       "<EXPLANATION>", "e", "<EXSAMPLE>", "x", "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Structure=s⏎<----⏎ | Explanation=e⏎ | Exsample=x⏎"};

    // The classification is taken without a tag test, so no structure section starts and "ignored"
    // is not gathered. <EXPLANATION> then stores an empty buffer, which is why Structure is
    // present but empty.
    QTest::newRow("<STRACTURE> right after the name is the classification")
        << QStringList{"<COMMAND>",     "N", "<STRACTURE>", "a", "ignored",
                       "<EXPLANATION>", "e", "<EXSAMPLE>",  "x", "<----"}
        << QStringList{"Name=N | Classify=<STRACTURE> | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Structure= | Explanation=e⏎ | Exsample=x⏎"};

    // Neither the inner <COMMAND> nor the early end marker acts here; they are stored as
    // classification and abstract. Tag tests resume at <STRACTURE>.
    QTest::newRow("the two lines after a name get no tag test")
        << QStringList{"<COMMAND>", "N",          "<COMMAND>", "<----", "<STRACTURE>",
                       "s",         "<EXSAMPLE>", "x",         "<----"}
        << QStringList{"Name=N | Classify=<COMMAND> | Abstract=<---- | MRC3000=1 | MRC2000=1 | "
                       "Explanation=s⏎ | Exsample=x⏎"};

    // With both lines present each clears the other's flag, so both end at 0. A leading space, a
    // trailing space or an extra digit makes the line ordinary text, and the flags keep their
    // starting value of 1.
    QTest::newRow("flag lines compare the whole line")
        << QStringList{"<COMMAND>", "Both",  "c",          "a",           "<STRACTURE>",
                       "3000",      "2000",  "<EXSAMPLE>", "<----",       "<COMMAND>",
                       "Neither",   "c",     "a",          "<STRACTURE>", " 3000",
                       "2000 ",     "30000", "<EXSAMPLE>", "<----"}
        << QStringList{"Name=Both | Classify=c | Abstract=a | MRC3000=0 | MRC2000=0 | "
                       "Explanation= | Exsample=",
                       "Name=Neither | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= 3000⏎2000 ⏎30000⏎ | Exsample="};

    // A's 3000 line clears MRC2000 for A alone. B has no flag line and must show 1 for both, so
    // nothing may carry over between entries.
    QTest::newRow("flags start true again after each end marker")
        << QStringList{"<COMMAND>", "A",          "c",           "a",          "<STRACTURE>",
                       "3000",      "<EXSAMPLE>", "<----",       "<COMMAND>",  "B",
                       "c",         "a",          "<STRACTURE>", "<EXSAMPLE>", "<----"}
        << QStringList{"Name=A | Classify=c | Abstract=a | MRC3000=1 | MRC2000=0 | "
                       "Explanation= | Exsample=",
                       "Name=B | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= | Exsample="};

    // No section is gathering at these places, so the early 3000 does not touch the flags and
    // "more" does not end up in a column. The early end marker has no entry to close.
    QTest::newRow("lines before the first tag and after the abstract are ignored")
        << QStringList{"# header",  "<----",       "3000", "<COMMAND>",  "N", "c",    "a", "more",
                       "even more", "<STRACTURE>", "s",    "<EXSAMPLE>", "x", "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation=s⏎ | Exsample=x⏎"};

    // "<---" is too short and " <----" starts with a space, so both are example text. "<-----"
    // begins with the five characters and closes the entry despite the sixth.
    QTest::newRow("only the first five characters make an end marker")
        << QStringList{"<COMMAND>",   "N",           "c",          "a",
                       "<STRACTURE>", "<EXSAMPLE>",  "<---",       " <----",
                       "<-----",      "<COMMAND>",   "M",          "c",
                       "a",           "<STRACTURE>", "<EXSAMPLE>", "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= | Exsample=<---⏎ <----⏎",
                       "Name=M | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= | Exsample="};

    // After A is closed the example section is still gathering, so "stray" enters the buffer.
    // <COMMAND> does not empty it, and B's <EXSAMPLE> then stores it as B's Explanation.
    QTest::newRow("after an end marker the section stays and lines gather until a tag")
        << QStringList{"<COMMAND>", "A",          "c",     "a",         "<STRACTURE>", "<EXSAMPLE>",
                       "x",         "<----",      "stray", "<COMMAND>", "B",           "c",
                       "a",         "<EXSAMPLE>", "y",     "<----"}
        << QStringList{"Name=A | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= | Exsample=x⏎",
                       "Name=B | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation=stray⏎ | Exsample=y⏎"};

    // The markers before the first name yield no empty entry, and the second marker at the end
    // does not return N again.
    QTest::newRow("end markers with no pending entry change nothing")
        << QStringList{"<EXSAMPLE>",  "<----", "<----",      "<COMMAND>", "N",     "c",    "a",
                       "<STRACTURE>", "s",     "<EXSAMPLE>", "x",         "<----", "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation=s⏎ | Exsample=x⏎"};

    // With no entry pending, these tags still switch the section and empty
    // the buffer; only the text has no record to go into.
    QTest::newRow("<EXPLANATION> and <EXSAMPLE> with no pending entry")
        << QStringList{"<EXPLANATION>",
                       "e",
                       "<EXSAMPLE>",
                       "x",
                       "<----",
                       "<COMMAND>",
                       "A",
                       "c",
                       "a",
                       "<STRACTURE>",
                       "<EXSAMPLE>",
                       "x",
                       "<----",
                       "stray",
                       "<EXPLANATION>",
                       "<COMMAND>",
                       "B",
                       "c",
                       "a",
                       "<EXSAMPLE>",
                       "y",
                       "<----"}
        << QStringList{"Name=A | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= | Exsample=x⏎",
                       "Name=B | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= | Exsample=y⏎"};

    // "s" was already stored in Lost and goes with it, so Kept has no Structure. "e" was still in
    // the buffer, which outlives the new name, and becomes the Explanation of Kept.
    QTest::newRow("a new name drops an entry that was never closed")
        << QStringList{"<COMMAND>", "Lost", "c",  "a",  "<STRACTURE>", "s", "<EXPLANATION>", "e",
                       "<COMMAND>", "Kept", "c2", "a2", "<EXSAMPLE>",  "x", "<----"}
        << QStringList{"Name=Kept | Classify=c2 | Abstract=a2 | MRC3000=1 | MRC2000=1 | "
                       "Explanation=e⏎ | Exsample=x⏎"};

    // B has a name but no end marker, so only A comes out. Reaching the end of the lines does not
    // close an entry.
    QTest::newRow("an entry cut off by the end of the file is not returned")
        << QStringList{"<COMMAND>",  "A", "c",     "a",         "<STRACTURE>",
                       "<EXSAMPLE>", "x", "<----", "<COMMAND>", "B"}
        << QStringList{"Name=A | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation= | Exsample=x⏎"};

    QTest::newRow("letters that only fold to the tag's letters make no tag")
        << QStringList{"<COMMAND>",   "N", "c",          "a", "<ſTRACTURE>",
                       "<STRACTURE>", "s", "<EXSAMPLE>", "x", "<----"}
        << QStringList{"Name=N | Classify=c | Abstract=a | MRC3000=1 | MRC2000=1 | "
                       "Explanation=s⏎ | Exsample=x⏎"};

    QTest::newRow("empty file") << QStringList{} << QStringList{};
}

// Each row runs twice: first as QString lines checked against the expected text, then as UTF-8
// lines checked against the first result. A failure in the second half alone points to the byte
// handling and not to the tag rules.
void TestTaggedText::parsesEntries() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    const QList<Command> entries = testsupport::parseTaggedLines(lines);
    QCOMPARE(describeAll(entries), expected);

    // The same lines in UTF-8 give the same entries in UTF-8.
    QList<QByteArray> utf8Lines;
    for (const QString& line : lines)
        utf8Lines << line.toUtf8();
    // The parser reads from this source as it goes, so the source is declared first and outlives
    // it.
    Utf8ListSource source(utf8Lines);
    reference::TaggedTextParser parser(source);
    QList<reference::Utf8Command> utf8Entries;
    // next() gives one finished entry for each call and an empty optional when the lines are used
    // up, which ends the loop.
    while (std::optional<reference::Utf8Command> entry = parser.next())
        utf8Entries << *entry;
    // QCOMPARE leaves the function when it fails, so the loop below cannot index past the end of
    // the shorter list.
    QCOMPARE(utf8Entries.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        QCOMPARE(utf8Entries[i], reference::encodedCommand(entries[i]));
}

// The parser must work on demand: a call reads no further than the end marker of the entry it
// returns. The line counts would show any reading ahead.
void TestTaggedText::stopsAfterEachCompletedEntry() {
    const QStringList lines{
        "<COMMAND>", "A", "c", "a", "<STRACTURE>", "<EXSAMPLE>", "x",     "<----",
        "<COMMAND>", "B", "c", "a", "<STRACTURE>", "<EXSAMPLE>", "<----", "trailing"};
    testsupport::StringListLineSource source(lines);
    reference::TaggedTextParser parser(source);

    std::optional<reference::Utf8Command> first = parser.next();
    QVERIFY(first);
    QCOMPARE(QString::fromUtf8(first->name), QStringLiteral("A"));
    QCOMPARE(source.linesRead(), 8); // up to and including A's end marker

    std::optional<reference::Utf8Command> second = parser.next();
    QVERIFY(second);
    QCOMPARE(QString::fromUtf8(second->name), QStringLiteral("B"));
    // B takes seven lines, one fewer than A because it has no example text: 8 + 7 = 15.
    QCOMPARE(source.linesRead(), 15);

    QVERIFY(!parser.next());
    // The search for a third entry uses up "trailing" and finds nothing. Asking again after that
    // must still give no entry.
    QCOMPARE(source.linesRead(), 16);
    QVERIFY(!parser.next());
}

void TestTaggedText::readsOneLineFromAnEmptySource() {
    // Reading a file until its end tests for the end after handling a line,
    // so even an empty file gives one (empty) line, which changes nothing.
    CountingSource source({});
    reference::TaggedTextParser parser(source);
    QVERIFY(!parser.next());
    QCOMPARE(source.reads, 1);
    QCOMPARE(parser.section(), reference::TaggedTextParser::Section::None);
    QVERIFY(!parser.next());
    // Once the end has been reached, a further call must not go back to the source, so the count
    // stays at 1.
    QCOMPARE(source.reads, 1);

    // A name on the last line takes the two lines after it from the source,
    // which at its end gives empty lines.
    CountingSource cutOff({"<COMMAND>", "N"});
    reference::TaggedTextParser cutOffParser(cutOff);
    QVERIFY(!cutOffParser.next());
    // Two reads for the lines that exist, then two past the end for the classification and the
    // abstract: 2 + 2 = 4.
    QCOMPARE(cutOff.reads, 4);
    // The entry named N is kept as pending and not returned, since no end marker closed it.
    QVERIFY(cutOffParser.hasPendingEntry());
}

// The encoding travels as an int, a type Qt Test can store and print without extra registration.
// The test casts the detected value in the same way before comparing.
void TestTaggedText::decodesLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QStringList>("lines");

    // The last two characters matter for the Shift_JIS row: code page 932 has ① as an extension to
    // the plain standard, and it maps the wave character to the full-width tilde used here.
    const QString japanese = QStringLiteral("変数を宣言する。～①");
    const auto utf8 = QStringConverter::Utf8;
    using E = reference::TextEncoding;

    // A line end closes a line and does not separate two. No bytes therefore give no lines, while
    // a single LF in the next row gives one empty line.
    QTest::newRow("empty") << QByteArray() << int(E::Utf8) << QStringList{};
    QTest::newRow("one empty line") << QByteArray("\n") << int(E::Utf8) << QStringList{""};
    // Text after the last line end still counts as a line.
    QTest::newRow("last line without line end")
        << QByteArray("a\nb") << int(E::Utf8) << QStringList{"a", "b"};
    // The two LFs in a row give the empty third line, but the LF at the very end adds no fifth
    // one.
    QTest::newRow("LF") << encoded(utf8, "<COMMAND>\n" + japanese + "\n\nx\n") << int(E::Utf8)
                        << QStringList{"<COMMAND>", japanese, "", "x"};
    // A CR LF pair counts once. Counted as two line ends, it would put an empty line after "a" and
    // after "b".
    QTest::newRow("CRLF") << QByteArray("a\r\n\r\nb\r\n") << int(E::Utf8)
                          << QStringList{"a", "", "b"};
    // A CR without LF is a full line end, so two in a row enclose an empty line.
    QTest::newRow("CR") << QByteArray("a\r\rb\r") << int(E::Utf8) << QStringList{"a", "", "b"};
    // The order within a pair matters. CR LF after "a" is one line end, but LF CR after "d" is
    // two, which gives the empty line before "e".
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\n\re") << int(E::Utf8)
                                     << QStringList{"a", "b", "c", "d", "", "e"};
    // The mark selects the encoding and must not stay in the text, or the first line would differ
    // from the expected one by an invisible character.
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + encoded(utf8, japanese + "\r\nx") << int(E::Utf8WithBom)
        << QStringList{japanese, "x"};
    // With the mark removed nothing is left, so the result is no lines, as for an empty file,
    // though the encoding is still reported.
    QTest::newRow("byte-order mark only")
        << QByteArray("\xEF\xBB\xBF") << int(E::Utf8WithBom) << QStringList{};
    // Line ends have to be found in two-byte units here. The row has both a CR LF and a lone CR at
    // the end.
    QTest::newRow("UTF-16 little endian")
        << QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE, japanese + "\r\nx\r")
        << int(E::Utf16LE) << QStringList{japanese, "x"};
    // The same mark with its bytes swapped, and a last line without a line end.
    QTest::newRow("UTF-16 big endian")
        << QByteArray("\xFE\xFF") + encoded(QStringConverter::Utf16BE, "x\n" + japanese)
        << int(E::Utf16BE) << QStringList{"x", japanese};
    // 変数を宣言する。～① in code page 932, with CR LF line ends.
    QTest::newRow("Shift_JIS")
        << QByteArray("<COMMAND>\r\n\x95\xCF\x90\x94\x82\xF0\x90\xE9\x8C\xBE\x82\xB7\x82\xE9"
                      "\x81\x42\x81\x60\x87\x40\r\nx")
        << int(E::ShiftJis) << QStringList{"<COMMAND>", japanese, "x"};
}

void TestTaggedText::decodesLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QStringList, lines);
    QCOMPARE(int(reference::detectTextEncoding(bytes)), encoding);
    // Only the bytes are passed, not the encoding found above, so this checks detection and
    // decoding working together.
    QCOMPARE(testsupport::decodeTextLines(bytes), lines);
}

// Runs the whole path from file bytes to entries. The text uses CR LF, yet the columns must hold a
// single carriage return for each line, and the last end marker must work without a line end after
// it.
void TestTaggedText::parsesDecodedBytes() {
    const QString text = QStringLiteral(
        "<COMMAND>\r\nDIM\r\n宣言\r\n変数を宣言する。\r\n<STRACTURE>\r\nDIM [変数名] AS "
        "[変数型]\r\n<EXPLANATION>\r\n説明\r\n<EXSAMPLE>\r\nDIM I AS INTEGER ' 例\r\n<----");
    const QList<Command> fromUtf16 = reference::parseTaggedText(
        QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE, text));
    QCOMPARE(describeAll(fromUtf16),
             QStringList{"Name=DIM | Classify=宣言 | Abstract=変数を宣言する。 | MRC3000=1 | "
                         "MRC2000=1 | Structure=DIM [変数名] AS [変数型]⏎ | Explanation=説明⏎ | "
                         "Exsample=DIM I AS INTEGER ' 例⏎"});
    // The UTF-8 form has no byte-order mark, so it is recognised from its content. It is compared
    // with the UTF-16 result, which has just been checked against literal text.
    QCOMPARE(reference::parseTaggedText(encoded(QStringConverter::Utf8, text)), fromUtf16);
}

// Creates a core application without a GUI, so this test runs on a machine that has no display.
QTEST_GUILESS_MAIN(TestTaggedText)
#include "test_taggedtext.moc"
