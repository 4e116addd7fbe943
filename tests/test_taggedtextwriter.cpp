// The tagged-text writer against the reader: what it writes reads back as
// the same commands, and what it cannot carry is found before it is
// written. Also the file reader that takes a file a piece at a time.

#include "taggedlines.h"
#include "taggedtextfile.h"
#include "taggedtextparser.h"
#include "taggedtextwriter.h"
#include "textfiledecoding.h"
#include "textfilelines.h"

#include <QBuffer>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

using reference::Column;
using reference::Command;
using reference::TaggedTextFault;

// Drives the writer and both readers with data rows and compares their results as commands.
// Commands are built by hand, read from the shipped reference or parsed out of raw bytes. Round
// trips compare them through described(), which turns each one into a single printable line, so a
// failure shows the differing text. The byte rows of fileLinesMatchTheWholeFile_data() serve two
// tests, one for the line source and one for the import's reader; in both, decoding the whole
// array at once gives the expected result. Command is registered as a metatype here because
// addColumn and QFETCH carry it in a QVariant.
Q_DECLARE_METATYPE(Command)

namespace {

Command command(QString name, QString classify, QString abstract, bool mrc3000, bool mrc2000,
                QString structure, QString explanation, QString exsample) {
    Command c;
    c.name = std::move(name);
    c.classify = std::move(classify);
    c.abstract = std::move(abstract);
    c.mrc3000 = mrc3000;
    c.mrc2000 = mrc2000;
    c.structure = std::move(structure);
    c.explanation = std::move(explanation);
    c.exsample = std::move(exsample);
    return c;
}

// A multi-line text as the reader stores it: every line ending in one
// carriage return, whatever line ends it had.
QString asRead(const QString& text) {
    // Rebuilding from split lines normalises the line ends and adds a missing last one:
    // "one\r\ntwo" becomes "one\rtwo\r".
    QString out;
    for (const QString& line : testsupport::splitLines(text))
        out += line + QLatin1Char('\r');
    return out;
}

// What reading the written command back must give: the same one-line texts
// and flags, the multi-line texts as the reader stores them, every text
// column with a value.
Command expectedBack(const Command& written) {
    Command back = written;
    // The tagged text carries no id, so a command read back has none, even if the written one came
    // from a table.
    back.commandId.reset();
    // A column that was null is written as an empty text and reads back as an empty value, so no
    // column stays marked as without value.
    back.withoutValue = 0;
    back.structure = asRead(written.structure);
    back.explanation = asRead(written.explanation);
    back.exsample = asRead(written.exsample);
    return back;
}

// Joins the value columns in the order of kValueColumns. Carriage returns are made visible, as
// they would otherwise garble the failure message in a terminal.
QString describe(const Command& c) {
    QStringList parts;
    for (Column column : reference::kValueColumns) {
        if (column == Column::MRC3000)
            parts << QString::number(c.mrc3000);
        else if (column == Column::MRC2000)
            parts << QString::number(c.mrc2000);
        else
            parts << QString(c.text(column)).replace(QLatin1Char('\r'), QStringLiteral("⏎"));
    }
    return parts.join(QLatin1Char('|'));
}

// Gives one string per command, so that QCOMPARE on the lists names the index and content of the
// first command that differs.
QStringList described(const QList<Command>& commands) {
    QStringList all;
    for (const Command& c : commands)
        all << describe(c);
    return all;
}

// Reads through the device in pieces, the counterpart of parseTaggedText() on the whole array. The
// encoding is detected from the bytes beforehand, and the source must outlive the parser that
// draws lines from it, hence the order of the declarations.
QList<Command> readFromDevice(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    reference::FileLineSource source(buffer, reference::detectTextEncoding(bytes));
    reference::TaggedTextParser parser(source);
    QList<Command> entries;
    while (std::optional<reference::Utf8Command> entry = parser.next())
        entries << reference::decodedCommand(*entry);
    return entries;
}

} // namespace

// Qt Test pairs a slot with the function of the same name ending in _data and runs the slot once
// for each row that function adds.
class TestTaggedTextWriter : public QObject {
    Q_OBJECT
private slots:
    void awkwardCommandsReadBackTheSame_data();
    void awkwardCommandsReadBackTheSame();
    void theShippedReferenceReadsBackTheSame();
    void whatCannotBeCarriedIsFound_data();
    void whatCannotBeCarriedIsFound();
    void fileLinesMatchTheWholeFile_data();
    void fileLinesMatchTheWholeFile();
    // Forwards to the other data function, so that both readers face exactly the same files and a
    // row added there tests both.
    void taggedTextFileReadsAsTheWholeFile_data() { fileLinesMatchTheWholeFile_data(); }
    void taggedTextFileReadsAsTheWholeFile();
};

// Each row must be free of faults and survive the round trip. Many are near misses of the rows in
// whatCannotBeCarriedIsFound_data(), so the two tables together fix where the limit lies; change
// them together.
void TestTaggedTextWriter::awkwardCommandsReadBackTheSame_data() {
    QTest::addColumn<Command>("written");
    QTest::newRow("japanese") << command("DIM...AS", "宣言／定義", "変数を宣言する。", true, false,
                                         "DIM [変数名] AS [変数型]\r", "変数を確保します。\r",
                                         "DIM A AS BYTE ' 例\r");
    QTest::newRow("empty fields") << command("", "", "", true, true, "", "", "");
    QTest::newRow("both families") << command("A", "c", "a", true, true, "s\r", "e\r", "x\r");
    QTest::newRow("MR-C3000 only") << command("A", "c", "a", true, false, "s\r", "e\r", "x\r");
    QTest::newRow("MR-C2000 only") << command("A", "c", "a", false, true, "s\r", "e\r", "x\r");
    QTest::newRow("neither family") << command("A", "c", "a", false, false, "", "e\r", "");
    // Only a line that is exactly the family number counts as one. With a blank in front, or an x
    // behind, 3000 is ordinary text.
    QTest::newRow("structure line 3000 among others")
        << command("A", "c", "a", true, true, " 3000\r3000x\r", "", "");
    // The end marker matters in the explanation and the example; in the structure the same start
    // of a line is carried.
    QTest::newRow("explanation line starting like an end marker in the structure")
        << command("A", "c", "a", true, true, "<---- arrow\r", "", "");
    // These two one-line texts may hold a tag or an end marker, while a tag in the name is a
    // fault.
    QTest::newRow("tag in a classification and an abstract")
        << command("A", "<COMMAND>", "<----", true, true, "", "", "");
    // The format's own spellings are STRACTURE and EXSAMPLE, so the correctly spelt words are
    // plain text here, as are a tag with a blank inside and an arrow of only two dashes.
    QTest::newRow("tag-like text that is no tag") << command(
        "A<", "c", "a", true, true, "<STRUCTURE>\r", "<EXAMPLE> < COMMAND>\r", "<-- x\r");
    // The single "\r" is a text of one empty line, which must not shrink to no line at all. The
    // explanation likewise ends in an empty line that has to be kept.
    QTest::newRow("lines without a last line end, and other line ends")
        << command("A", "c", "a", true, true, "one\r\ntwo", "x\ny\n\n", "\r");
    // expectedBack() changes nothing but line ends, so a reader that trims blanks or drops the
    // U+FEFF inside the name fails this row.
    QTest::newRow("leading byte-order mark and blanks")
        << command(QStringLiteral("\uFEFF A "), " ", "\t", true, true, "  \r", " \r\r", "");
}

void TestTaggedTextWriter::awkwardCommandsReadBackTheSame() {
    QFETCH(Command, written);
    QCOMPARE(reference::taggedTextFaults(written), 0u);
    // A plain second entry shows that the awkward one ends where it should and takes nothing from
    // what follows it.
    const Command other = command("B", "c", "a", true, true, "s\r", "e\r", "x\r");
    const QByteArray file = reference::writeTaggedText({written, other});
    const QList<Command> back = reference::parseTaggedText(file);
    QCOMPARE(described(back), described({expectedBack(written), expectedBack(other)}));
    // Checked apart from the descriptions, which show a null text and an empty one alike.
    QCOMPARE(back[0].withoutValue, 0u);
    // Written again, it gives the same bytes.
    QCOMPARE(reference::writeTaggedText(back), file);

    // The same command in UTF-8 (as the export reads it from the table) is
    // written byte for byte the same.
    const reference::Utf8Command utf8 = reference::encodedCommand(written);
    QCOMPARE(reference::taggedTextFaults(utf8), 0u);
    QByteArray utf8File;
    // The function appends, so two calls on one array must build the same file as a single
    // writeTaggedText() of both commands.
    reference::appendTaggedEntry(utf8File, utf8);
    reference::appendTaggedEntry(utf8File, reference::encodedCommand(other));
    QCOMPARE(utf8File, file);
}

void TestTaggedTextWriter::theShippedReferenceReadsBackTheSame() {
    QFile source(QStringLiteral(TAMSA_SOURCE_DIR "/resources/robobasic_reference_jp.txt"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QList<Command> shipped = reference::parseTaggedText(source.readAll());
    // Without a lower bound, a parser that returned nothing would pass, since two empty lists
    // compare equal.
    QVERIFY(shipped.size() > 50);
    QList<Command> expected;
    for (const Command& c : shipped) {
        QCOMPARE(reference::taggedTextFaults(c), 0u);
        expected << expectedBack(c);
    }
    const QList<Command> back = reference::parseTaggedText(reference::writeTaggedText(shipped));
    QCOMPARE(described(back), described(expected));
}

void TestTaggedTextWriter::whatCannotBeCarriedIsFound_data() {
    QTest::addColumn<Command>("written");
    QTest::addColumn<unsigned>("faults");
    // The column is declared as unsigned and a row must stream exactly that type. The plain number
    // also lets several faults be joined with | in one row.
    const auto f = [](TaggedTextFault fault) { return unsigned(fault); };
    QTest::newRow("line break in a name") << command("A\rB", "c", "a", true, true, "", "", "")
                                          << f(TaggedTextFault::LineBreakInOneLineText);
    QTest::newRow("line feed in an abstract") << command("A", "c", "a\nb", true, true, "", "", "")
                                              << f(TaggedTextFault::LineBreakInOneLineText);
    // Tags are recognised whatever their case, so the lower-case form is as much a fault as the
    // upper-case one, even in the middle of a name.
    QTest::newRow("tag in a name, any case")
        << command("x<command>", "c", "a", true, true, "", "", "") << f(TaggedTextFault::TagInName);
    QTest::newRow("tag in an explanation line")
        << command("A", "c", "a", true, true, "", "see <EXSAMPLE> below\r", "")
        << f(TaggedTextFault::TagInText);
    QTest::newRow("tag in a structure line")
        << command("A", "c", "a", true, true, "<Explanation>\r", "", "")
        << f(TaggedTextFault::TagInText);
    QTest::newRow("explanation line starting with <----")
        << command("A", "c", "a", true, true, "", "ok\r<---- not the end\r", "")
        << f(TaggedTextFault::EndMarkerInText);
    // There is no line end after the marker: the last line of a text is checked even when it is
    // unfinished.
    QTest::newRow("example line that is an end marker")
        << command("A", "c", "a", true, true, "", "", "<----")
        << f(TaggedTextFault::EndMarkerInText);
    QTest::newRow("structure line 3000") << command("A", "c", "a", true, true, "x\r3000\r", "", "")
                                         << f(TaggedTextFault::FamilyLineInStructure);
    QTest::newRow("structure line 2000 without line end")
        << command("A", "c", "a", true, true, "2000", "", "")
        << f(TaggedTextFault::FamilyLineInStructure);
    // U+D800 is the first half of a surrogate pair; without its second half it is no character and
    // has no UTF-8 form.
    QTest::newRow("lone surrogate")
        << command(QString(QChar(0xD800)), "c", "a", true, true, "", "", "")
        << f(TaggedTextFault::UnencodableCharacter);
    QTest::newRow("several at once")
        << command("A\n", "c", "a", true, true, "3000\r", "<----\r", "")
        << (f(TaggedTextFault::LineBreakInOneLineText) | f(TaggedTextFault::FamilyLineInStructure) |
            f(TaggedTextFault::EndMarkerInText));
}

void TestTaggedTextWriter::whatCannotBeCarriedIsFound() {
    QFETCH(Command, written);
    QFETCH(unsigned, faults);
    // Compares the whole mask, so a fault reported in addition to the expected one fails the row
    // as well.
    QCOMPARE(reference::taggedTextFaults(written), faults);
    // UTF-8 has no place for a lone surrogate; every other fault is found
    // in the command's UTF-8 alike.
    if (!(faults & unsigned(TaggedTextFault::UnencodableCharacter)))
        QCOMPARE(reference::taggedTextFaults(reference::encodedCommand(written)), faults);
}

void TestTaggedTextWriter::fileLinesMatchTheWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Long enough to span several pieces, with a CR LF, a multi-byte
    // character and a surrogate pair falling on every kind of boundary.
    QString text;
    // An entry with a five-digit number takes 109 bytes in UTF-8, so the text comes to about 6.5
    // million bytes, six full pieces and part of a seventh. The lines end in CR, LF and CR LF by
    // turns, and arg() puts the number in both places.
    for (int i = 0; i < 60000; ++i) {
        text += QStringLiteral("<COMMAND>\r\nNAME%1\r\n分類\r\n概要😀\n<STRACTURE>\r2000\r\n"
                               "<EXPLANATION>\n説明 %1\r\n<EXSAMPLE>\r\nx\r\n<----\r\n")
                    .arg(i);
    }
    const QByteArray utf8 = text.toUtf8();
    QTest::newRow("UTF-8") << utf8;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + utf8;
    // An encoder keeps state and writes the mark only at its start, so each encoding gets a fresh
    // one.
    QStringEncoder le(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16LE") << QByteArray(le.encode(text));
    QStringEncoder be(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16BE") << QByteArray(be.encode(text));
    // Shift_JIS is transcoded a piece at a time too: over several pieces,
    // and with a line longer than a piece.
    QStringEncoder shiftJis("Shift_JIS");
    // Shift_JIS has no code for the emoji, so it is swapped for characters the encoder can write;
    // otherwise it would be lost before the test began.
    QString japanese = text;
    japanese.replace(QStringLiteral("😀"), QStringLiteral("～①"));
    QTest::newRow("Shift_JIS over several pieces") << QByteArray(shiftJis.encode(japanese));
    // 700000 characters of two bytes each make a line of 1.4 million bytes, more than the 1048576
    // of a piece, so the line has to be put together from several reads.
    QTest::newRow("Shift_JIS line longer than a piece")
        << QByteArray(shiftJis.encode(QStringLiteral("<COMMAND>\r\n") +
                                      QString(700000, QChar(u'説')) + QStringLiteral("\r\nc\r\n")));
    // The byte 82 cannot start a UTF-8 character, while 82 A0 is one character in Shift_JIS.
    QTest::newRow("not UTF-8") << QByteArray("<COMMAND>\nA\x82\xa0\nc\na\n<STRACTURE>\n"
                                             "<EXPLANATION>\n<EXSAMPLE>\n<----");
    // The two added bytes begin a three-byte character that never ends. All the megabytes before
    // them are valid, so the start of the file does not show the fault.
    QTest::newRow("UTF-8 cut short at the end") << utf8 + QByteArray("\xE6\x97");
    QTest::newRow("empty") << QByteArray();
    // A CR as the last byte has to end its line although no following byte can tell whether an LF
    // belongs to it.
    QTest::newRow("lone CR at the end") << QByteArray("a\r");
    // The three marks stand at the start of a name, of a classification and of an explanation,
    // never at the start of the file.
    QTest::newRow("mark starting a line inside")
        << QByteArray("<COMMAND>\n\xEF\xBB\xBF"
                      "A\n\xEF\xBB\xBF\nc\n<EXPLANATION>\n\xEF\xBB\xBF"
                      "e\n<EXSAMPLE>\n<----\n");
    QTest::newRow("two marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF<COMMAND>\nA\nc\na\n"
                                             "<EXPLANATION>\n<EXSAMPLE>\n<----\n");

    // Where UTF-8 stops being UTF-8 (and where it does not), which decides
    // between reading the bytes as they are and reading them as Shift_JIS.
    const QByteArray entry("<COMMAND>\nA\nc\na\n<STRACTURE>\n<EXPLANATION>\nx");
    const QByteArray end("\n<EXSAMPLE>\n<----\n");
    // The range ends at U+10FFFF, which is F4 8F BF BF; F4 90 80 80 would be U+110000. The row
    // with the zero byte gives its length, since a QByteArray made from a plain string stops at
    // the first zero.
    const struct {
        const char* name;
        QByteArray inside;
    } sequences[] = {
        {"overlong slash", "\xC0\xAF"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"noncharacter U+FFFE", "\xEF\xBF\xBE"},
        {"last code point", "\xF4\x8F\xBF\xBF"},
        {"beyond the last code point", "\xF4\x90\x80\x80"},
        {"byte F5", "\xF5\x80\x80\x80"},
        {"stray continuation byte", "\x80"},
        {"zero byte", QByteArray("a\0b", 3)},
        {"Shift_JIS", "\x83\x54\x81\x5B\x83\x7B"},
        {"neither UTF-8 nor Shift_JIS", "\x82\xFF\xFF"},
    };
    for (const auto& sequence : sequences) {
        QTest::newRow(sequence.name) << entry + sequence.inside + end;
        // The same bytes behind a mark, which announces UTF-8, so that the choice of encoding is
        // tested with and without that hint.
        QTest::newRow(qPrintable(QStringLiteral("%1 after a byte-order mark").arg(sequence.name)))
            << QByteArray("\xEF\xBB\xBF") + entry + sequence.inside + end;
    }

    // Files are read a mebibyte at a time: a CR LF, a character and a fault
    // falling on the first boundary.
    constexpr qsizetype kPiece = 1 << 20;
    // The 64 bytes held back leave room for entry, which is 43 bytes long. At least 20 remain for
    // the padding even with `before` at 1, so the count in padded() cannot go negative.
    QByteArray filler = utf8.left(kPiece - 64);
    // Cutting after a line feed keeps the <COMMAND> of the appended entry at the start of a line
    // and splits no character.
    filler.truncate(filler.lastIndexOf('\n') + 1);
    // An explanation whose text runs up to `before` bytes short of the
    // boundary.
    const auto padded = [&](qsizetype before) {
        return filler + entry + QByteArray(kPiece - filler.size() - entry.size() - before, 'x');
    };
    // padded(1) is one byte short of a piece, so the CR is the last byte of the first piece and
    // the LF the first of the second. Taken separately they would give an extra empty line.
    QTest::newRow("CR LF across pieces") << padded(1) + "\r\ny" + end;
    // E6 ends the first piece and 97 A5 open the second; the character must be joined before it is
    // judged.
    QTest::newRow("character across pieces") << padded(1) + "\xE6\x97\xA5" + end;
    // Here the character lacks its third byte, which shows only in the second piece, where a line
    // feed follows 97.
    QTest::newRow("fault across pieces") << padded(1) + "\xE6\x97" + end;
    // The first piece is filled exactly and valid throughout; FF comes three bytes into the
    // second.
    QTest::newRow("fault after the first piece") << padded(0) + "ok\n\xFF" + end;
}

void TestTaggedTextWriter::fileLinesMatchTheWholeFile() {
    QFETCH(QByteArray, bytes);
    const QStringList whole = testsupport::decodeTextLines(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    reference::FileLineSource source(buffer, reference::detectTextEncoding(bytes));
    QStringList pieces;
    while (!source.atEnd())
        pieces << reference::decodedText(source.readLine());
    // The number of lines is compared first, as a lost or added line is then reported plainly.
    QCOMPARE(pieces.size(), whole.size());
    QCOMPARE(pieces, whole);
    // The count is in bytes of the file, so it must include line ends and a byte-order mark
    // although no line returns them.
    QCOMPARE(source.bytesRead(), qint64(bytes.size()));
    QCOMPARE(described(readFromDevice(bytes)), described(reference::parseTaggedText(bytes)));
}

// The import's reader agrees with decoding the whole file: on whether it is
// to be read at all, and on every entry, which come in UTF-8: those
// entries encoded.
void TestTaggedTextWriter::taggedTextFileReadsAsTheWholeFile() {
    QFETCH(QByteArray, bytes);
    const std::optional<QString> clean = reference::decodeTextCleanly(bytes);
    const auto open = [&bytes](QBuffer& buffer) {
        // QBuffer ignores setData() once it is open, so the data has to be set first.
        buffer.setData(bytes);
        return buffer.open(QIODevice::ReadOnly);
    };

    QBuffer buffer;
    QVERIFY(open(buffer));
    reference::TaggedTextFile file(buffer);
    QVERIFY(!file.failed());
    // Asked before the first entry is taken: the verdict must already cover the whole file,
    // including faults beyond the first piece.
    QCOMPARE(file.decodesCleanly(), clean.has_value());
    QList<Command> read;
    while (std::optional<reference::Utf8Command> entry = file.next())
        read << reference::decodedCommand(*entry);
    QVERIFY(!file.failed());
    if (!clean) {
        // A file that does not decode cleanly gives no entries at all, not even the valid ones in
        // front of the fault.
        QVERIFY(read.isEmpty());
        return;
    }
    const QList<Command> whole = reference::parseTaggedText(bytes);
    QCOMPARE(described(read), described(whole));
    // The descriptions above give the readable message; this compares the commands themselves with
    // their own equality.
    QCOMPARE(read, whole);
    QCOMPARE(file.bytesRead(), qint64(bytes.size()));

    // Every file, whatever its encoding, gives its entries in UTF-8: the
    // entries above, encoded.
    QBuffer again;
    // The first buffer has been read to its end, so the second pass needs one of its own.
    QVERIFY(open(again));
    reference::TaggedTextFile utf8File(again);
    QList<reference::Utf8Command> asBytes;
    while (std::optional<reference::Utf8Command> entry = utf8File.next())
        asBytes << *entry;
    // Must hold before the loop, which indexes asBytes by the size of the other list. QCOMPARE
    // leaves the function when it fails.
    QCOMPARE(asBytes.size(), whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i)
        QCOMPARE(asBytes[i], reference::encodedCommand(whole[i]));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the definition, for the test to link.
QTEST_MAIN(TestTaggedTextWriter)
#include "test_taggedtextwriter.moc"
