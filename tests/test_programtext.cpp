/*
 * Gives bytes in known encodings to decodeProgram and checks the encoding, the text and the clean
 * flag that come back. Called with bytes alone it guesses, and returns nothing when no encoding
 * fits. Called with an encoding as well it returns a text in any case, with replacement characters
 * and clean unset where the bytes do not fit. The inputs are made by encoded() from short sample
 * texts, read from fixture files or written out byte by byte.
 */
#include "programtext.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using reference::DecodedProgram;
using reference::ProgramEncoding;

// Lets the enum pass through QVariant, in which Qt Test keeps the values of a data column.
Q_DECLARE_METATYPE(ProgramEncoding)

namespace {

// Writes no byte order mark, so the rows that need one put it in front themselves.
QByteArray encoded(const char* codec, const QString& text) {
    QStringEncoder encoder(codec);
    QByteArray bytes = encoder.encode(text);
    // A character the encoding lacks would be replaced without notice, and the row would then test
    // a different text.
    if (encoder.hasError())
        qFatal("the test's text does not encode in %s", codec);
    return bytes;
}

// Returns the raw bytes, because decoding them is what is being tested.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(TAMSA_SOURCE_DIR "/tests/fixtures/programs/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

// Each sample holds a comment, a label and a move, so native words are mixed with ASCII commands
// as in a real program.
const QString kJapanese =
    QStringLiteral("' 人型ロボットの動作\r\n前進:\r\n\tMOVE G6A,100, , ,\r\n");
const QString kKorean =
    QStringLiteral("' 휴머노이드 로봇 동작\r\n앞으로걷기:\r\n\tMOVE G6A,100, , ,\r\n");

} // namespace

class TestProgramText : public QObject {
    Q_OBJECT

private slots:
    void detected_data();
    void detected();
    void fixturesReadInTheirEncodings_data();
    void fixturesReadInTheirEncodings();
    void undecodableBytes();
    void forcedEncoding();
    void encodingNames();
};

void TestProgramText::detected_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ProgramEncoding>("encoding");
    QTest::addColumn<QString>("text");

    const QString ascii = QStringLiteral("MOTOR G24\nMOVE G6A,100\n");
    // ASCII bytes would read the same in CP949 too, and UTF-8 is the expected answer when nothing
    // tells them apart.
    QTest::newRow("ASCII") << ascii.toUtf8() << ProgramEncoding::Utf8 << ascii;
    QTest::newRow("empty") << QByteArray() << ProgramEncoding::Utf8 << QString();
    QTest::newRow("UTF-8 Japanese") << kJapanese.toUtf8() << ProgramEncoding::Utf8 << kJapanese;
    QTest::newRow("UTF-8 Korean") << kKorean.toUtf8() << ProgramEncoding::Utf8 << kKorean;
    // The mark is reported through an encoding value of its own and must not show up in the text.
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF") + kKorean.toUtf8() << ProgramEncoding::Utf8WithBom << kKorean;
    QTest::newRow("UTF-16LE with BOM") << QByteArray("\xFF\xFE") + encoded("UTF-16LE", kJapanese)
                                       << ProgramEncoding::Utf16LE << kJapanese;
    QTest::newRow("UTF-16BE with BOM") << QByteArray("\xFE\xFF") + encoded("UTF-16BE", kKorean)
                                       << ProgramEncoding::Utf16BE << kKorean;
    // Shift_JIS and CP949 both use byte pairs from overlapping ranges and carry no mark, so these
    // two rows need the guess to weigh the characters and not just their validity.
    QTest::newRow("Shift_JIS") << encoded("Shift_JIS", kJapanese) << ProgramEncoding::ShiftJis
                               << kJapanese;
    QTest::newRow("CP949") << encoded("windows-949", kKorean) << ProgramEncoding::Cp949 << kKorean;
    // A few words only: a label and a comment.
    const QString shortJapanese = QStringLiteral("歩く: ' 前へ\n");
    // With so few characters there is little evidence for the guess, which makes these rows harder
    // than the samples above.
    const QString shortKorean = QStringLiteral("걷기: ' 앞으로\n");
    QTest::newRow("short Shift_JIS")
        << encoded("Shift_JIS", shortJapanese) << ProgramEncoding::ShiftJis << shortJapanese;
    QTest::newRow("short CP949") << encoded("windows-949", shortKorean) << ProgramEncoding::Cp949
                                 << shortKorean;
    // Has no kanji at all, so a guess that looked for them alone would fail.
    const QString kana = QStringLiteral("' ひらがなとカタカナだけのコメント\n");
    QTest::newRow("kana only, Shift_JIS")
        << encoded("Shift_JIS", kana) << ProgramEncoding::ShiftJis << kana;
}

void TestProgramText::detected() {
    QFETCH(QByteArray, bytes);
    QFETCH(ProgramEncoding, encoding);
    QFETCH(QString, text);
    const std::optional<DecodedProgram> decoded = reference::decodeProgram(bytes);
    // Must come before the lines that use the arrow, since reading an empty optional is undefined.
    QVERIFY(decoded);
    QCOMPARE(decoded->encoding, encoding);
    QCOMPARE(decoded->text, text);
    QVERIFY(decoded->clean);
    // The separate detection has to agree with the decoding. Comparing optionals makes a missing
    // answer a plain mismatch.
    QCOMPARE(reference::detectProgramEncoding(bytes), std::optional(encoding));
}

void TestProgramText::fixturesReadInTheirEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ProgramEncoding>("encoding");
    QTest::addColumn<QString>("label");
    // Each label begins with a line end, so it must stand at the start of a line, spelled in
    // characters that a wrong encoding would not produce.
    QTest::newRow("Korean humanoid") << fixture("humanoid_ko_cp949.bas") << ProgramEncoding::Cp949
                                     << QStringLiteral("\n일어서기:");
    QTest::newRow("Korean faults")
        << fixture("faults_motor_cp949.bas") << ProgramEncoding::Cp949 << QStringLiteral("\n준비:");
    QTest::newRow("Japanese humanoid") << fixture("humanoid_ja_sjis.bas")
                                       << ProgramEncoding::ShiftJis << QStringLiteral("\nお辞儀:");
    QTest::newRow("Japanese arm") << fixture("arm_c2000_utf8.bas") << ProgramEncoding::Utf8
                                  << QStringLiteral("\nループ:");
}

void TestProgramText::fixturesReadInTheirEncodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(ProgramEncoding, encoding);
    QFETCH(QString, label);
    const std::optional<DecodedProgram> decoded = reference::decodeProgram(bytes);
    QVERIFY(decoded);
    QCOMPARE(decoded->encoding, encoding);
    QVERIFY(decoded->text.contains(label));
    // A replacement character would mean that some bytes elsewhere in the file did not fit the
    // encoding.
    QVERIFY(!decoded->text.contains(QChar::ReplacementCharacter));
}

void TestProgramText::undecodableBytes() {
    // 0xFF starts no character in UTF-8, Shift_JIS or CP949.
    for (const QByteArray& bytes : {QByteArray("MOVE G6A,100 ' \xFF\xFF\n"), QByteArray("\x80"),
                                    QByteArray("\xEF\xBB\xBF"
                                               "caf\xE9\n")}) {
        // The bytes are shown in hex because they cannot be printed as text.
        QVERIFY2(!reference::decodeProgram(bytes), bytes.toHex().constData());
        QVERIFY(!reference::detectProgramEncoding(bytes));
    }
}

void TestProgramText::forcedEncoding() {
    // The same bytes are read twice below, first in their own encoding and then in a wrong one.
    const QByteArray korean = encoded("windows-949", kKorean);
    // Read as it is, whatever the guess would be.
    DecodedProgram decoded = reference::decodeProgram(korean, ProgramEncoding::Cp949);
    QCOMPARE(decoded.text, kKorean);
    QVERIFY(decoded.clean);
    QCOMPARE(decoded.encoding, ProgramEncoding::Cp949);
    // Read in an encoding it is not in: replacement characters, and said so.
    decoded = reference::decodeProgram(korean, ProgramEncoding::Utf8);
    QVERIFY(!decoded.clean);
    QVERIFY(decoded.text.contains(QChar::ReplacementCharacter));
    // The ASCII part survives a wrong choice, so the commands stay readable while the Korean words
    // are lost.
    QVERIFY(decoded.text.contains(QStringLiteral("MOVE G6A,100")));
    // A mark of the encoding named is no part of the text.
    decoded = reference::decodeProgram(QByteArray("\xEF\xBB\xBFMOTOR 6"), ProgramEncoding::Utf8);
    // The mark is dropped even though the encoding named is Utf8 and not Utf8WithBom.
    QCOMPARE(decoded.text, QStringLiteral("MOTOR 6"));
    decoded = reference::decodeProgram(QByteArray("\xFF\xFE") + encoded("UTF-16LE", kKorean),
                                       ProgramEncoding::Utf16LE);
    QCOMPARE(decoded.text, kKorean);
    // The Japanese file named as Shift_JIS, as the reopen menu would.
    decoded = reference::decodeProgram(fixture("humanoid_ja_sjis.bas"), ProgramEncoding::ShiftJis);
    QVERIFY(decoded.clean);
}

void TestProgramText::encodingNames() {
    QCOMPARE(reference::programEncodingName(ProgramEncoding::ShiftJis),
             QStringLiteral("Shift_JIS"));
    // The name given out is CP949, while the encoder above knows the same encoding as windows-949.
    QCOMPARE(reference::programEncodingName(ProgramEncoding::Cp949), QStringLiteral("CP949"));
    QCOMPARE(reference::programEncodingName(ProgramEncoding::Utf8), QStringLiteral("UTF-8"));
}

QTEST_GUILESS_MAIN(TestProgramText)
#include "test_programtext.moc"
