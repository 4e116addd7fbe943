/*
 * Feeds small robot programs, written inline or read from fixture files, to the program checker
 * and compares the findings it gives with expected lists of text. The cases mostly sit in Qt Test
 * data tables: a `_data` slot fills the rows and the slot of the same name fetches one row, runs
 * the checker and compares. Findings are flattened to strings first, so an expected result reads
 * as position, severity and word, with the code added where it matters. Checkers are built from
 * command reference files in the source tree, so these tests also depend on what those files mark
 * as known, and for which controller family. Further cases test the tokenizer, the pages that
 * explain the finding codes and the comments that silence a finding.
 */
#include "findingcodes.h"
#include "programcheck.h"
#include "programrules.h"
#include "programtext.h"
#include "taggedtextparser.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using reference::FindingSeverity;
using reference::ProgramChecker;
using reference::ProgramFinding;

namespace {

// The function-local static is filled on the first call by a lambda run on the spot, so the
// reference file is parsed once and the cases share one const checker. A file that cannot be
// opened ends the whole run through qFatal, since no expected result would mean anything without
// it.
const ProgramChecker& shippedChecker() {
    static const ProgramChecker checker = [] {
        QFile file(QStringLiteral(TAMSA_SOURCE_DIR "/resources/robobasic_reference_jp.txt"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the shipped reference cannot be read");
        return ProgramChecker(
            reference::checkedCommands(reference::parseTaggedText(file.readAll())));
    }();
    return checker;
}

// The shipped reference in a language: "jp" or "en".
const QList<reference::Command>& shippedCommands(const char* language) {
    // Parsed references are kept by language for the whole run. The function returns a reference
    // into this hash, and inserting a second language may move the entries, so a caller should not
    // hold the result across a call for another language.
    static QHash<QByteArray, QList<reference::Command>> commands;
    auto it = commands.find(language);
    if (it == commands.end()) {
        QFile file(QStringLiteral(TAMSA_SOURCE_DIR "/resources/robobasic_reference_%1.txt")
                       .arg(QLatin1String(language)));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the shipped reference %s cannot be read", language);
        it = commands.insert(language, reference::parseTaggedText(file.readAll()));
    }
    return *it;
}

// A finding as "LINE:COLUMN: severity: word", what the cases compare.
QStringList described(const QVector<ProgramFinding>& findings) {
    QStringList lines;
    for (const ProgramFinding& finding : findings) {
        // Severity and word go in through one arg() call, which replaces both markers in a single
        // pass. With chained calls, a word that itself held "%4" would be taken for a marker.
        lines << QStringLiteral("%1:%2: %3: %4")
                     .arg(finding.line)
                     .arg(finding.column)
                     .arg(reference::severityName(finding.severity), finding.word);
    }
    return lines;
}

QString program(std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

// The usual start-up of an MR-C3024 humanoid, done in a subroutine.
const char* const kStartUp[] = {
    "'$DEVICE MRC3024",
    "DIM KEY AS BYTE, STEP AS BYTE",
    "CONST SLOW = 3",
    "GOSUB START_UP",
    "GOTO MAIN",
    "START_UP:",
    "\tPTP SETON",
    "\tPTP ALLON",
    "\tDIR G6A,1,0,0,1,0,0",
    "\tGETMOTORSET G24,1,1,1,1,1,0,1,1,1,0,0,0,1,1,1,0,0,0,1,1,1,1,1,0",
    "\tSPEED 5",
    "\tMOTOR G24",
    "\tRETURN",
};

QString withStartUp(std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : kStartUp)
        text += QString::fromUtf8(line) + u'\n';
    for (const char* line : lines)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

// A finding as "LINE:COLUMN: severity: word [CODE]".
QStringList coded(const QVector<ProgramFinding>& findings) {
    // Same form as described() with the code appended, for cases where two rules could report the
    // same word at the same severity.
    QStringList lines;
    for (const ProgramFinding& finding : findings) {
        lines << QStringLiteral("%1:%2: %3: %4 [%5]")
                     .arg(finding.line)
                     .arg(finding.column)
                     .arg(reference::severityName(finding.severity), finding.word, finding.code);
    }
    return lines;
}

// Passes the raw bytes to decodeProgram without naming an encoding, so a fixture also tests that
// its encoding is recognised. The result must be checked before it is dereferenced; a missing or
// undecodable fixture ends the run.
QString fixture(const char* name) {
    QFile file(QStringLiteral(TAMSA_SOURCE_DIR "/tests/fixtures/programs/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    const auto decoded = reference::decodeProgram(file.readAll());
    if (!decoded)
        qFatal("fixture %s does not decode", name);
    return decoded->text;
}

// The 1-based numbers of the lines that start with `start` (after tabs).
QVector<int> linesStartingWith(const QString& text, const QString& start) {
    // Splits at CR LF, so a text with bare LF would count as one line. The match is a
    // case-sensitive prefix: "MOVE" also finds MOVE24 or MOVEPOS lines, and "MOTOR" would find
    // MOTOROFF as well.
    QVector<int> lines;
    const QStringList all = text.split(QStringLiteral("\r\n"));
    for (int i = 0; i < int(all.size()); ++i) {
        if (QStringView(all[i]).trimmed().startsWith(start))
            lines << i + 1;
    }
    return lines;
}

} // namespace

// Qt Test calls the private slots in the order declared here and pairs `name_data` with `name` by
// spelling alone, so renaming one without the other leaves the test without its rows. A slot added
// to the file runs as a test when it is declared in this section.
class TestProgramCheck : public QObject {
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void messagesSayWhatIsWrong();
    void soundFixtures_data();
    void soundFixtures();
    void faultsMadeInASoundFixture();
    void familiesFromTheReference();
    void deviceFamilies();
    void lineTokens_data();
    void lineTokens();
    void neverSilent_data();
    void neverSilent();
    void jumpTargets_data();
    void jumpTargets();
    void controllerLimits_data();
    void controllerLimits();
    void disableComments_data();
    void disableComments();
    void motorFlagAndSleepRoutine();
    void codePages_data();
    void codePages();
    void codePageFiles_data();
    void codePageFiles();
    void codeWords_data();
    void codeWords();
    void codePageFormat();
    void disableCommentSilencesItsFinding_data();
    void disableCommentSilencesItsFinding();
};

// Columns are fetched by name in findings(), so the names here must match its QFETCH lines.
// Expected findings stand in line order, and an empty list means the checker must stay silent.
void TestProgramCheck::findings_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");

    // Sound programs: nothing to say.
    QTest::newRow("start-up in a subroutine, then moves")
        << withStartUp({
               "MAIN:",
               "\tKEY = REMOCON(1)",
               "\tON KEY GOTO MAIN, BOW, 歩く",
               "\tGOTO MAIN",
               "BOW:",
               "\tMOVE G6B,100,150,100, , ,",
               "\tMOVE G6C,100,30,80, , ,",
               "\tWAIT",
               "\tGOTO MAIN",
               "歩く: SPEED SLOW",
               "\tMOVE24 100,76,145,93,100,100,,,,,,,,,,,,,,,,,,",
               "\tGOTO MAIN",
           })
        << QStringList();
    // The last angle of the MOVE goes to the sixth position, servo 5, counting from 0. The row
    // stays silent only if MOTOR 6 is read as the whole set of six and not as servo 6 alone.
    QTest::newRow("MR-C2000 six servos, MOTOR 6 enables all")
        << program({"'$DEVICE MRC2000", "DIM SW AS BYTE", "MOTOR 6", "PTP 1", "SPEED 7", "CHECK:",
                    "    SW = INKEY(0)", "    IF SW = 1 THEN", "        MOVE 100,60,140,,,100",
                    "        WAIT", "    ENDIF", "    DELAY 10", "    GOTO CHECK"})
        << QStringList();
    // The label 100 stands without a colon before END, and GOTO 100 must still find it. DANCE2 is
    // reached by GOSUB after the MOTOR, so its move is covered.
    QTest::newRow("label and statement on one line, lower case, numeric label")
        << program({"motor g24", "k65: gosub dance2", "goto 100", "dance2: move g6a,100,,,,,",
                    "return", "100 END"})
        << QStringList();
    QTest::newRow("GOTO AUTO, and a word the template lacks")
        << program({"'$DEVICE MRC3024", "GOTO AUTO", "FILL 255,10000", "FROBNICATE 255,10000"})
        << QStringList{"4:1: note: FROBNICATE"};
    // The third argument of ERX is a jump target. Here it is the label of the line itself, which
    // has to count as defined.
    QTest::newRow("serial receive waits on its own label")
        << program({"DIM R AS BYTE", "GETBYTE:", "    ERX 9600, R, GETBYTE", "    ETX 9600, R",
                    "    GOTO GETBYTE"})
        << QStringList();
    QTest::newRow("lines ended by CR alone and by CR LF")
        << QStringLiteral("MOTOR G6A\rGOTO NOWHERE\r\nMOVE G6B,100\rEND")
        << QStringList{"2:6: error: NOWHERE"};
    QTest::newRow("a comment, a string and REMARK hide their words")
        << program({"' FROBNICATE is no command", "PRINT \"GOTO NOWHERE\"", "REMARK GOSUB NOWHERE",
                    "MUSIC \"O3CEG\" ' GOTO NOWHERE"})
        << QStringList();
    // Covers THEN with an assignment, with ELSE, with GOTO and with a bare label. The bare DONE
    // must be read as a jump target and not as an unknown command.
    QTest::newRow("one-line IF forms")
        << program({"DIM A AS BYTE", "DIM B AS BYTE", "MOTOR G6A", "IF A > 0 THEN B = 5",
                    "IF A < 5 THEN B = 0 ELSE B = 1", "IF A = 3 THEN GOTO DONE",
                    "IF A = 4 THEN DONE", "MOVE G6A,100,100,100,100,100,100", "DONE:", "END"})
        << QStringList();
    // The value of N is not needed for silence: a MOTOR with a variable may enable servo 3, and
    // the checker warns only when it can tell that a servo is off.
    QTest::newRow("MOTOR with a variable enables what it may")
        << program({"DIM N AS BYTE", "N = 3", "MOTOR N", "SERVO 3, 120"}) << QStringList();
    QTest::newRow("a computed servo number is not followed")
        << program({"DIM N AS BYTE", "MOTOR 1", "SERVO N, 120"}) << QStringList();
    // The first GOSUB reaches POSE with the servos off, the second with them on. One bad way is
    // enough for a warning, and the two calls together give one finding at the MOVE.
    QTest::newRow("a subroutine called before and after MOTOR is checked on both ways")
        << program({"GOSUB POSE", "MOTOR G6A", "GOSUB POSE", "END",
                    "POSE:", "MOVE G6A,100,100,100,100,100,100", "RETURN"})
        << QStringList{"6:1: warning: MOVE"};
    QTest::newRow("a loop keeps the servos it enabled")
        << program({"DIM I AS BYTE", "MOTOR G8A", "FOR I = 1 TO 5",
                    "    MOVE G8A,100,100,100,100,100,100,100,100", "    WAIT", "NEXT I"})
        << QStringList();
    QTest::newRow("a block IF that may skip MOTOR")
        << program({"DIM A AS BYTE", "IF A = 1 THEN", "    MOTOR G6A", "ELSEIF A = 2 THEN",
                    "    MOTOR G6A", "ELSE", "    MOTOR G6B", "ENDIF",
                    "MOVE G6A,100,100,100,100,100,100"})
        << QStringList{"9:1: warning: MOVE"};
    // The branches use different groups, but G24 includes the servos of G6A, so both ways arrive
    // at the MOVE with them on.
    QTest::newRow("every branch of a block IF enables the servo")
        << program({"DIM A AS BYTE", "IF A = 1 THEN", "    MOTOR G6A", "ELSE", "    MOTOR G24",
                    "ENDIF", "MOVE G6A,100,100,100,100,100,100"})
        << QStringList();
    QTest::newRow("a statement after ELSEIF ... THEN on its line")
        << program({"DIM A AS BYTE", "IF A = 1 THEN", "    MOTOR G6A",
                    "ELSEIF A = 2 THEN MOTOR G6A", "ELSE", "    MOTOR G6A", "ENDIF",
                    "MOVE G6A,100,100,100,100,100,100"})
        << QStringList();
    // The first two positions are blank, so the third one alone has to raise the warning.
    QTest::newRow("MOTOROFF takes a servo back")
        << program({"MOTOR G6A", "MOTOROFF G6A", "MOVE G6A,,,100"})
        << QStringList{"3:1: warning: MOVE"};
    // MOTOR 0 is enough here because only servo 0 is given an angle. The G6B move names a group
    // that was never enabled, but its positions are all blank, so no servo is moved.
    QTest::newRow("blank positions move nothing")
        << program({"MOTOR 0", "MOVE G6A,100, , ,", "MOVE G6B, , , , , ,"}) << QStringList();
    QTest::newRow("a way that cannot be followed reports nothing")
        << program({"GOSUB SETUP", "MOVE G6A,100", "END", "SETUP:", "FROB 1", "RETURN"})
        << QStringList{"5:1: note: FROB"};
    QTest::newRow("statements after a one-line IF on its line are not followed")
        << program({"DIM A AS BYTE", "IF A = 1 THEN MOTOR G6A : MOVE G6A,100", "END"})
        << QStringList();
    // Columns count from 1 over the whole line and not from the last colon: "MOTOR G6A : MOVE
    // G6A,100 : GOTO " is 32 characters long, so NOWHERE starts at column 33.
    QTest::newRow("statements split at a colon are each checked")
        << program({"MOTOR G6A : MOVE G6A,100 : GOTO NOWHERE"})
        << QStringList{"1:33: error: NOWHERE"};
    QTest::newRow("MOVEPOS moves the servos of its POS line")
        << program({"'$DEVICE MRC3024", "MOVEPOS STAND", "END", "STAND: POS G6B,100,100,100"})
        << QStringList{"2:1: warning: MOVEPOS"};

    // Faults.
    QTest::newRow("GOTO, GOSUB and ON...GOTO to a label the program lacks")
        << program({"DIM K AS BYTE", "MAIN:", "  GOSUB MISSING", "  ON K GOTO MAIN, GONE, MAIN",
                    "  GOTO 200", "  GOTO MAIN"})
        << QStringList{"3:9: error: MISSING", "4:19: error: GONE", "5:8: error: 200"};
    // The second definition is the one reported, spelled as it stands there. GOTO WALK still has a
    // label to go to and adds no error of its own.
    QTest::newRow("a label defined twice, letter case ignored")
        << program({"WALK:", "  WAIT", "walk:", "  GOTO WALK"}) << QStringList{"3:1: error: walk"};
    // Unknown words are found at the start of a statement, after THEN and as a directive. For a
    // directive the word keeps its leading '$ signs.
    QTest::newRow("a word the reference does not know")
        << program({"DIM A AS BYTE", "A = 1", "TURBO 5", "  IF A = 1 THEN WARP 3", "'$FASTMODE ON"})
        << QStringList{"3:1: note: TURBO", "4:17: note: WARP", "5:1: note: '$FASTMODE"};
    // INKEY is found inside an assignment, at column 5 after "A = ", so the family check covers
    // functions in expressions as well as commands.
    QTest::newRow("commands the controller does not have")
        << program({"'$DEVICE MRC3024", "BEEP", "DIM A AS BYTE", "A = INKEY(0)", "MUSIC \"CDE\""})
        << QStringList{"2:1: warning: BEEP", "4:5: warning: INKEY"};
    // PTP itself exists on both families. The fault is the word SETON, so the finding points at
    // column 5 and the PTP 1 line stays silent.
    QTest::newRow("MR-C3000 commands on an MR-C2000")
        << program({"'$DEVICE MR-C2000", "'$LIMIT 0,10,190", "PTP SETON", "PTP 1"})
        << QStringList{"2:1: warning: '$LIMIT", "3:5: warning: SETON"};
    QTest::newRow("no '$DEVICE, no controller check")
        << program({"BEEP", "MUSIC \"CDE\""}) << QStringList();
    // MOTOR G24 stands below the MOVE. Order along the way counts, not whether a MOTOR exists
    // somewhere in the program.
    QTest::newRow("a move before any MOTOR")
        << program({"'$DEVICE MRC3024", "MOVE G6A,100,100,100,100,100,100", "MOTOR G24"})
        << QStringList{"2:1: warning: MOVE"};
    // Servo 12 lies outside G6A but inside G6C, so the first SERVO is warned about and the same
    // statement after MOTOR G6C is not.
    QTest::newRow("a MOTOR for other servos")
        << program({"MOTOR G6A", "\tSERVO 12, 100", "\tMOTOR G6C", "\tSERVO 12, 100"})
        << QStringList{"2:2: warning: SERVO"};
    QTest::newRow("a jump around MOTOR")
        << program({"GOTO SKIP", "MOTOR G6D", "SKIP:", "MOVE G6D,100,100"})
        << QStringList{"4:1: warning: MOVE"};
}

// The whole list is logged before the comparison because QCOMPARE on a list shows only the first
// difference, which is seldom enough to see what the checker made of a program.
void TestProgramCheck::findings() {
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    const QStringList actual = described(shippedChecker().check(program));
    if (actual != expected)
        qInfo() << actual;
    QCOMPARE(actual, expected);
}

void TestProgramCheck::messagesSayWhatIsWrong() {
    const QVector<ProgramFinding> findings = shippedChecker().check(
        program({"MOVE G6A,100,,,,,", "GOTO NOWHERE", "A:", "A:", "TURBO 1"}));
    // A failed QCOMPARE leaves the function, so this also guards the fixed indexes below.
    QCOMPARE(findings.size(), 4);
    QVERIFY2(findings[0].message.startsWith(QStringLiteral("servo 0 is moved here")),
             qPrintable(findings[0].message));
    QCOMPARE(findings[0].severity, FindingSeverity::Warning);
    QCOMPARE(findings[1].message, QStringLiteral("\"NOWHERE\" is not a label of this program"));
    QCOMPARE(findings[1].severity, FindingSeverity::Error);
    QCOMPARE(findings[2].message, QStringLiteral("label \"A\" is defined twice (first on line 3)"));
    QCOMPARE(findings[3].message,
             QStringLiteral("TURBO is not in the reference (the reference may lack a newer "
                            "keyword)"));
    QCOMPARE(findings[3].severity, FindingSeverity::Note);
}

// The fixtures are read while the table is built, so a missing file stops the run before any row
// is tested.
void TestProgramCheck::soundFixtures_data() {
    QTest::addColumn<QString>("program");
    for (const char* name : {"humanoid_ko_cp949.bas", "humanoid_ja_sjis.bas", "arm_c2000_utf8.bas"})
        QTest::newRow(name) << fixture(name);
}

void TestProgramCheck::soundFixtures() {
    QFETCH(QString, program);
    QCOMPARE(described(shippedChecker().check(program)), QStringList());
}

// A sound program with one thing taken away: the check follows it through
// its subroutines far enough to miss it.
void TestProgramCheck::faultsMadeInASoundFixture() {
    const QString korean = fixture("humanoid_ko_cp949.bas");
    // Confirms that the text to be replaced is there in exactly this form; replace() would
    // otherwise change nothing and the failure further down would be misleading.
    QVERIFY(korean.contains(QStringLiteral("\tMOTOR G24\r\n")));

    // Without the MOTOR of the start-up subroutine, every move is reached
    // without it: one finding, at the first move (the standard pose the
    // start-up goes to), with the program's start as its cause and every
    // later move counted in it.
    QString withoutMotor = korean;
    // WAIT takes the place of MOTOR so that the number of lines stays the same. The line numbers
    // taken from the unchanged text below therefore hold for the changed one.
    withoutMotor.replace(QStringLiteral("\tMOTOR G24\r\n"), QStringLiteral("\tWAIT\r\n"));
    const QVector<ProgramFinding> findings = shippedChecker().check(withoutMotor);
    // Two searches give two sorted runs, one for the MOVE lines and one for the SERVO lines. They
    // must be sorted together before first() is the earliest move in the file.
    QVector<int> moves = linesStartingWith(korean, QStringLiteral("MOVE"));
    moves += linesStartingWith(korean, QStringLiteral("SERVO"));
    std::sort(moves.begin(), moves.end());
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings[0].severity, FindingSeverity::Warning);
    QCOMPARE(findings[0].code, QStringLiteral("RB201"));
    QCOMPARE(findings[0].line, moves.first());
    // The reported move is not counted in `covered`: with 40 moves in the file the one finding
    // would cover 39.
    QCOMPARE(findings[0].covered, int(moves.size()) - 1);
    QCOMPARE(findings[0].related.size(), 1);
    QCOMPARE(findings[0].related[0].line, 1);

    // A label renamed: every GOSUB to it is an error, and only those.
    QString renamed = fixture("humanoid_ja_sjis.bas");
    // The line break before the name and the colon after it limit the replacement to the
    // definition. The GOSUB lines keep the old name and so lose their target.
    renamed.replace(QStringLiteral("\r\n基本姿勢:"), QStringLiteral("\r\n基本の姿勢:"));
    QVector<int> errors;
    for (const ProgramFinding& finding : shippedChecker().check(renamed)) {
        QCOMPARE(finding.severity, FindingSeverity::Error);
        QCOMPARE(finding.word, QStringLiteral("基本姿勢"));
        errors << finding.line;
    }
    // Compares the error lines, in order, with the GOSUB lines found by text search. Two empty
    // lists would also be equal, so the next check asks for more than five.
    QCOMPARE(errors, linesStartingWith(renamed, QStringLiteral("GOSUB 基本姿勢")));
    QVERIFY(errors.size() > 5);
}

// The reference's marks decide, whatever the command: a user's own entry
// for a newer command is checked like the shipped ones, and an entry marked
// for neither family is taken for both.
void TestProgramCheck::familiesFromTheReference() {
    // The flags after the name are for MR-C3000 and MR-C2000, in that order: TURBO/TURBOOFF is
    // marked true, false and is warned about on an MRC2000. One name holds two words split at the
    // slash, and GLOW() has to match a call with an argument.
    const ProgramChecker checker({{QStringLiteral("MOTOR"), true, true},
                                  {QStringLiteral("TURBO/TURBOOFF"), true, false},
                                  {QStringLiteral("GLOW()"), false, false}});
    const QString program = QStringLiteral("'$DEVICE MRC2000\nMOTOR 6\nTURBOOFF\nA = GLOW(1)\n");
    // This reference has no entry for '$DEVICE, so the directive is noted as unknown, yet it still
    // sets the family; without that TURBOOFF would draw no warning. GLOW, marked for neither,
    // stays silent.
    QCOMPARE(described(checker.check(program)),
             (QStringList{"1:1: note: '$DEVICE", "3:1: warning: TURBOOFF"}));
}

// Letter case, the hyphen and a suffix do not matter, and the result is the family number and not
// the model: mr-c3024 gives 3000. Zero stands for no known family, which is also the answer to an
// empty name.
void TestProgramCheck::deviceFamilies() {
    QCOMPARE(reference::deviceFamily(u"MRC2000"), 2000);
    QCOMPARE(reference::deviceFamily(u"mr-c3024"), 3000);
    QCOMPARE(reference::deviceFamily(u"MRC3024FX"), 3000);
    QCOMPARE(reference::deviceFamily(u"ARDUINO"), 0);
    QCOMPARE(reference::deviceFamily(u""), 0);
}

using reference::ProgramToken;

void TestProgramCheck::lineTokens_data() {
    QTest::addColumn<QString>("line");
    // Each token as "kind:text", the kind's first letter.
    QTest::addColumn<QStringList>("expected");
    // Blanks give no token, so the empty position in "100, ,&H1F" shows as two commas in a row.
    // The colon of the label is a sign of its own, and the comment runs to the end of the line.
    QTest::newRow("label, move, comment")
        << QStringLiteral("歩く:\tMOVE G6C,100, ,&H1F ' 右腕")
        << QStringList{"W:歩く", "Y::", "W:MOVE", "W:G6C",  "Y:,",
                       "N:100",  "Y:,", "Y:,",    "N:&H1F", "C:' 右腕"};
    QTest::newRow("directive is no comment")
        << QStringLiteral("'$DEVICE MRC3024") << QStringList{"D:'$DEVICE", "W:MRC3024"};
    QTest::newRow("a quote in a string is no comment")
        << QStringLiteral("PRINT \"IT'S\", A ' done")
        << QStringList{"W:PRINT", "S:\"IT'S\"", "Y:,", "W:A", "C:' done"};
    // REMARK is a comment in any letter case. Its token starts at the word, without the blanks
    // before it, and keeps the spelling of the line.
    QTest::newRow("REMARK") << QStringLiteral("  remark GOTO X") << QStringList{"C:remark GOTO X"};
    QTest::newRow("'$ later on the line is a comment")
        << QStringLiteral("WAIT '$DEVICE") << QStringList{"W:WAIT", "C:'$DEVICE"};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestProgramCheck::lineTokens() {
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    // Indexed by the numeric value of token.kind, so the letters must stay in the order of the
    // token kinds. A kind added or moved needs the same change here.
    const char kinds[] = {'W', 'N', 'S', 'Y', 'D', 'C'};
    QStringList actual;
    // The text is cut out of the line by start and length, so a wrong offset fails the comparison
    // just as a wrong kind does.
    for (const ProgramToken& token : reference::programLineTokens(line)) {
        actual << QString(QLatin1Char(kinds[token.kind])) + QLatin1Char(':') +
                      line.mid(token.start, token.length);
    }
    QCOMPARE(actual, expected);
}

// What used to switch the servo check off, each with a move before any
// MOTOR at line 1 that must still be reported, and the trigger itself
// reported at its line where it is a fault.
void TestProgramCheck::neverSilent_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");
    const QString move = QStringLiteral("MOVE G6A,100,100,100,100,100,100\nMOTOR G24\n");
    const QString moved = QStringLiteral("1:1: warning: MOVE [RB201]");
    QTest::newRow("an IF block never closed")
        << move + QStringLiteral("DIM A AS BYTE\nIF A = 1 THEN\nWAIT\nMOVE G6A,100\n")
        << QStringList{moved, "4:1: error: IF [RB103]"};
    QTest::newRow("a stray ENDIF") << move + QStringLiteral("WAIT\nENDIF\nMOVE G6A,100\n")
                                   << QStringList{moved, "4:1: error: ENDIF [RB104]"};
    QTest::newRow("a stray NEXT and ELSE")
        << move + QStringLiteral("NEXT I\nELSE\n")
        << QStringList{moved, "3:1: error: NEXT [RB105]", "4:1: error: ELSE [RB104]"};
    QTest::newRow("statements after a one-line IF on its line")
        << move + QStringLiteral("DIM A AS BYTE\nIF A = 1 THEN A = 1 : A = 2\n")
        << QStringList{moved};
    QTest::newRow("an ELSE part with a colon")
        << move +
               QStringLiteral(
                   "DIM A AS BYTE\nIF A = 1 THEN A = 1 ELSE A = 2 : MOTOROFF G6A\nMOVE G6A,100\n")
        << QStringList{moved, "5:1: warning: MOVE [RB201]"};
    QTest::newRow("a computed jump is one note, the rest is followed")
        << move + QStringLiteral("DIM N AS BYTE\nGOTO N\nGOSUB N\n")
        << QStringList{moved, "4:1: note: GOTO [RB402]"};
    // Each subroutine calls the next, from S0 to S10000. A check that recursed once for each GOSUB
    // would go 10,000 calls deep here. No family is given, so the depth itself is no finding, and
    // the last MOVE is covered by MOTOR G24.
    QString deep = move + QStringLiteral("GOSUB S0\nEND\n");
    for (int i = 0; i < 10000; ++i)
        deep += QStringLiteral("S%1: GOSUB S%2\nRETURN\n").arg(i).arg(i + 1);
    deep += QStringLiteral("S10000: MOVE G6B,100\nRETURN\n");
    QTest::newRow("GOSUB chains 10,000 deep") << deep << QStringList{moved};
    QString ifs = move + QStringLiteral("DIM A AS BYTE\n");
    for (int i = 0; i < 4000; ++i)
        ifs += QStringLiteral("IF 1 THEN ");
    ifs += QStringLiteral("MOTOROFF G6B\nMOVE G6B,100\n");
    QTest::newRow("IF 1 THEN 4,000 times on one line")
        << ifs << QStringList{moved, "5:1: warning: MOVE [RB201]"};
    // Each round adds a menu that jumps back to M0, on to the next menu or into a subroutine, so
    // the number of separate ways through the program multiplies. Labels S1 to S300 are entered
    // both by jump and by GOSUB, and a check that walked each way on its own would not finish.
    QString menus = move + QStringLiteral("DIM K AS BYTE\nM0:\n");
    for (int i = 0; i < 300; ++i) {
        menus += QStringLiteral("M%1: ON K GOTO M0, M%2, S%1\nGOSUB S%1\n").arg(i + 1).arg(i + 2);
        menus += QStringLiteral("GOTO M%1\nS%1: MOVE G6C,100\nIF K = 3 THEN RETURN\nGOSUB "
                                "S%2\nRETURN\n")
                     .arg(i)
                     .arg(i + 1);
    }
    // The last round refers to M301 and S300, which no round defines. Without this line they would
    // be reported as missing labels.
    menus += QStringLiteral("M301: GOTO M0\nS300: RETURN\n");
    QTest::newRow("nested ON...GOTO menus and GOSUBs") << menus << QStringList{moved};
    // Each of the two long lines must come back as one note with the whole run as its word, not
    // one note for each character and not cut at a NUL.
    QTest::newRow("NUL bytes and a line of signs")
        << move + QString(100000, QChar(0)) + u'\n' + QString(200000, u'+') + u'\n'
        << QStringList{moved, "3:1: note: " + QString(100000, QChar(0)) + " [RB404]",
                       "4:1: note: " + QString(200000, u'+') + " [RB404]"};
}

void TestProgramCheck::neverSilent() {
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    const QStringList actual = coded(shippedChecker().check(program));
    if (actual != expected)
        qInfo() << actual;
    QCOMPARE(actual, expected);
}

// Every place a label goes, with a label the program does not have.
void TestProgramCheck::jumpTargets_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("column");
    // The column is where the missing label starts, counted from 1: "GOTO " takes five characters,
    // so `mian` stands at 6. In the ON...GOTO row "ON A GOTO MAIN, " takes 16, which gives 17.
    QTest::newRow("GOTO") << QStringLiteral("GOTO mian") << 6;
    QTest::newRow("GOSUB") << QStringLiteral("GOSUB mian") << 7;
    QTest::newRow("ON...GOTO") << QStringLiteral("ON A GOTO MAIN, mian") << 17;
    QTest::newRow("THEN") << QStringLiteral("IF A <> 1 THEN mian") << 16;
    QTest::newRow("ELSE") << QStringLiteral("IF A = 1 THEN MAIN ELSE mian") << 25;
    QTest::newRow("ERX error label") << QStringLiteral("ERX 4800, A, mian") << 14;
    QTest::newRow("RX error label") << QStringLiteral("RX 4, A, mian") << 10;
    QTest::newRow("line number") << QStringLiteral("GOTO 200") << 6;
}

void TestProgramCheck::jumpTargets() {
    QFETCH(QString, statement);
    QFETCH(int, column);
    const QString text =
        QStringLiteral("DIM A AS BYTE\nMAIN:\n") + statement + QStringLiteral("\nGOTO MAIN\n");
    const QVector<ProgramFinding> findings = shippedChecker().check(text);
    QCOMPARE(coded(findings).size(), 1);
    QCOMPARE(findings[0].line, 3);
    QCOMPARE(findings[0].column, column);
    QCOMPARE(findings[0].severity, FindingSeverity::Error);
    QCOMPARE(findings[0].code, QStringLiteral("RB101"));
}

void TestProgramCheck::controllerLimits_data() {
    // The `family` column is passed to run() as an option. With 0 no family is given from outside,
    // and a '$DEVICE line in the program, if there is one, decides.
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("expected");
    QString nest5;
    nest5 += QStringLiteral("MOTOR 6\nGOSUB L1\nEND\n");
    for (int i = 1; i < 5; ++i)
        nest5 += QStringLiteral("L%1: GOSUB L%2\nRETURN\n").arg(i).arg(i + 1);
    nest5 += QStringLiteral("L5: WAIT\nRETURN\n");
    QTest::newRow("GOSUB 5 deep on MR-C2000")
        << nest5 << 2000 << QStringList{"10:5: error: GOSUB [RB202]"};
    QTest::newRow("GOSUB 5 deep on MR-C3000") << nest5 << 3000 << QStringList();
    QTest::newRow("GOSUB 5 deep, no family") << nest5 << 0 << QStringList();
    QString nest6 = nest5;
    nest6.replace(QStringLiteral("L5: WAIT"), QStringLiteral("L5: GOSUB L6\nRETURN\nL6: WAIT"));
    QTest::newRow("GOSUB 6 deep on MR-C3000")
        << nest6 << 3000 << QStringList{"12:5: error: GOSUB [RB202]"};
    QTest::newRow("a recursive GOSUB is no depth known")
        << QStringLiteral("MOTOR 6\nR: GOSUB R\nRETURN\n") << 2000 << QStringList();
    QTest::newRow("GOTO AUTO on MR-C2000") << QStringLiteral("'$DEVICE MRC2000\nGOTO AUTO\n") << 0
                                           << QStringList{"2:1: warning: GOTO [RB302]"};
    QTest::newRow("GOTO AUTO on MR-C3024")
        << QStringLiteral("'$DEVICE MRC3024\nGOTO AUTO\n") << 0 << QStringList();
    // Blank positions keep their place, so the 5 is found at column 19 after two commas. SERVO 11,
    // 190 draws nothing, which shows that the upper bound itself is allowed.
    QTest::newRow("angles outside 10-190, either family")
        << QStringLiteral("MOTOR G24\nMOVE G6A,100,200,,5\nSERVO 11, 191\nSERVO 11, 190\n") << 0
        << QStringList{"2:14: error: 200 [RB303]", "2:19: error: 5 [RB303]",
                       "3:11: error: 191 [RB303]"};
    QTest::newRow("more positions than the group has, trailing commas allowed")
        << QStringLiteral("MOTOR G24\nMOVE G6B,100,100,100,100,100,100,,\n"
                          "MOVE G6B,100,100,100,100,100,100,100\n")
        << 0 << QStringList{"3:34: error: 100 [RB304]"};
    // An angle is a plain decimal number: leading zeros count for nothing,
    // and a number past int's range, digits of another script or a
    // prefixed number are no angle to judge.
    QTest::newRow("angles: leading zeros, past int's range, other digits")
        << QStringLiteral("MOTOR G24\nmove g6a,00000000005,99999999999,\uFF11\uFF10,&H05,0100\n")
        << 0 << QStringList{"2:10: error: 00000000005 [RB303]"};
    // The seventh position is blank and the eighth is filled. Here the finding stands on the MOVE,
    // column 1, and not on the number that is too many.
    QTest::newRow("one position too many after a blank one")
        << QStringLiteral("MOTOR G24\nMOVE G6A,100,100,100,100,100,100, ,100\n") << 0
        << QStringList{"2:1: error: MOVE [RB304]"};
    QTest::newRow("a group MOVE with no positions, or one blank")
        << QStringLiteral("MOTOR G24\nMOVE G6A\nMOVE G6A,\nMOVE G6D ,\t,\n") << 0 << QStringList();
    QTest::newRow("MR-C2000 MOVE has six positions")
        << QStringLiteral("MOTOR 6\nMOVE 100,100,100,100,100,100,100\n") << 2000
        << QStringList{"2:30: error: 100 [RB304]"};
    // The same seven angles as in the row above pass, because a MOVE without a group takes its
    // number of positions from the family and none is known.
    QTest::newRow("MR-C2000 MOVE, no family")
        << QStringLiteral("MOTOR 6\nMOVE 100,100,100,100,100,100,100\n") << 0 << QStringList();
    QString bytes31;
    for (int i = 0; i < 31; ++i)
        bytes31 += QStringLiteral("DIM V%1 AS BYTE\n").arg(i);
    QTest::newRow("31 bytes of variables on MR-C2000")
        << bytes31 << 2000 << QStringList{"31:5: warning: DIM [RB305]"};
    QTest::newRow("31 bytes of variables on MR-C3000") << bytes31 << 3000 << QStringList();
    QTest::newRow("a second '$DEVICE")
        << QStringLiteral("'$DEVICE MRC3024\n'$DEVICE MRC2000\nBEEP\n") << 0
        << QStringList{"2:1: note: '$DEVICE [RB306]", "3:1: warning: BEEP [RB301]"};
    QTest::newRow("--device when '$DEVICE is missing")
        << QStringLiteral("BEEP\n") << 3000 << QStringList{"1:1: warning: BEEP [RB301]"};
    // The line between overwrites the reader's text of the first BEEP,
    // and the second stands elsewhere on its line.
    QTest::newRow("a word of the other family on later lines, one finding")
        << QStringLiteral("BEEP\nDELAY 10\nWAIT : BEEP\n") << 3000
        << QStringList{"1:1: warning: BEEP [RB301]"};
    QTest::newRow("FOR and NEXT out of order, a jump into a loop")
        << QStringLiteral("DIM I AS BYTE\nDIM J AS BYTE\nGOTO INSIDE\nFOR I = 1 TO 2\n"
                          "FOR J = 1 TO 2\nINSIDE: WAIT\nNEXT I\nNEXT J\n")
        << 0 << QStringList{"3:1: error: GOTO [RB106]", "7:6: error: I [RB105]"};
}

void TestProgramCheck::controllerLimits() {
    QFETCH(QString, program);
    QFETCH(int, family);
    QFETCH(QStringList, expected);
    // Uses run() where other tests use check(), because the family is given here as an option
    // beside the program text.
    const reference::CheckResult result = shippedChecker().run(program, {family});
    const QStringList actual = coded(result.findings);
    if (actual != expected)
        qInfo() << actual;
    QCOMPARE(actual, expected);
}

void TestProgramCheck::disableComments_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");
    const QString body = QStringLiteral("MOVE G6A,100 : GOTO NOWHERE\nGOTO GONE\n");
    QTest::newRow("none") << body
                          << QStringList{"1:1: warning: MOVE [RB201]",
                                         "1:21: error: NOWHERE [RB101]",
                                         "2:6: error: GONE [RB101]"};
    QTest::newRow("before the first statement: the whole file")
        << QStringLiteral("' 全体で\n' tamsa: disable=RB101\n\n") + body
        << QStringList{"4:1: warning: MOVE [RB201]"};
    QTest::newRow("before one statement, two codes")
        << QStringLiteral("WAIT\n' tamsa: disable=RB201, rb101 because\n") + body
        << QStringList{"4:6: error: GONE [RB101]"};
    QTest::newRow("another comment silences nothing")
        << QStringLiteral("WAIT\n' tamsa: enable=RB101\n") + body
        << QStringList{"3:1: warning: MOVE [RB201]", "3:21: error: NOWHERE [RB101]",
                       "4:6: error: GONE [RB101]"};
}

void TestProgramCheck::disableComments() {
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    const QStringList actual = coded(shippedChecker().check(program));
    if (actual != expected)
        qInfo() << actual;
    QCOMPARE(actual, expected);
}

// A flag set right after MOTOR and tested before the moves is followed:
// nothing to say. A sleep routine (MOTOROFF, a button wakes the robot, back
// to the main loop without MOTOR) is one finding naming the MOTOROFF, not
// one per move.
void TestProgramCheck::motorFlagAndSleepRoutine() {
    // The checker runs a second time only when something was found, so the index 0 in the log line
    // has an element to refer to.
    const QStringList flagged = coded(shippedChecker().check(fixture("flag_motor_sjis.bas")));
    if (!flagged.isEmpty())
        qInfo() << flagged << shippedChecker().check(fixture("flag_motor_sjis.bas"))[0].message;
    QCOMPARE(flagged, QStringList());

    const QString sleeping = fixture("sleep_routine_cp949.bas");
    const QVector<ProgramFinding> findings = shippedChecker().check(sleeping);
    QCOMPARE(findings.size(), 1);
    // The first MOTOROFF line of the file is the expected cause. constFirst() needs the list to
    // hold something, so the fixture must keep at least one line starting with MOTOROFF.
    const int motorOff = linesStartingWith(sleeping, QStringLiteral("MOTOROFF")).constFirst();
    QCOMPARE(findings[0].code, QStringLiteral("RB201"));
    QCOMPARE(findings[0].related.size(), 1);
    QCOMPARE(findings[0].related[0].line, motorOff);
    QVERIFY2(findings[0].covered > 50, qPrintable(findings[0].message));
    QVERIFY2(findings[0].message.contains(QString::number(motorOff)),
             qPrintable(findings[0].message));
}

// The pages use "ja" and the reference file uses "jp" for the same language, hence two columns.
void TestProgramCheck::codePages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reference");
    QTest::newRow("Japanese") << QStringLiteral("ja") << QStringLiteral("jp");
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("en");
}

// Every code the checker can give has its page in both languages, naming
// entries its reference has, with a wrong example that really gives the
// finding and a right one the checker finds nothing in.
void TestProgramCheck::codePages() {
    QFETCH(QString, language);
    // The local variable named `reference` does not hide the namespace: a name in front of :: is
    // looked up among namespaces and types, so reference::Command below still resolves.
    QFETCH(QString, reference);
    const QList<reference::Command>& commands = shippedCommands(qPrintable(reference));
    QSet<QString> names;
    for (const reference::Command& command : commands)
        names.insert(command.name);
    // Built from the reference of the row's language, not the shared Japanese one, so the examples
    // on the English pages are judged against the English entries.
    const ProgramChecker checker(reference::checkedCommands(commands));

    QStringList codes;
    // The rule table is the source of the codes. findingCodes() must give the same ones in the
    // same order, so a new rule fails here until it has its page in both languages.
    for (const reference::rules::Rule& rule : reference::rules::allRules())
        codes << QLatin1String(rule.code);
    QCOMPARE(reference::findingCodes(), codes);
    for (const QString& code : codes) {
        const std::optional<reference::FindingCodePage> page =
            reference::findingCodePage(code, language);
        QVERIFY2(page, qPrintable(code));
        QCOMPARE(page->code, code);
        QVERIFY2(!page->title.isEmpty() && !page->text.isEmpty(), qPrintable(code));
        QVERIFY2(!page->entries.isEmpty(), qPrintable(code));
        for (const QString& entry : page->entries)
            QVERIFY2(names.contains(entry), qPrintable(code + QStringLiteral(": ") + entry));

        // Examples are expanded before they are checked, since a page may shorten a long line. The
        // wrong example may draw other findings beside its own code; the right one may draw none.
        const QString wrong = reference::findingCodeExample(page->wrong);
        const QVector<ProgramFinding> found = checker.check(wrong);
        const bool given = std::any_of(found.cbegin(), found.cend(),
                                       [&code](const ProgramFinding& f) { return f.code == code; });
        QVERIFY2(given, qPrintable(code + QStringLiteral(" wrong: ") + coded(found).join(u';')));
        const QStringList right = coded(checker.check(reference::findingCodeExample(page->right)));
        QVERIFY2(right.isEmpty(), qPrintable(code + QStringLiteral(" right: ") + right.join(u';')));
    }
    // The language's own page, not the other's.
    QCOMPARE(reference::findingCodePage(u"RB101", language)
                 ->entries.contains(QStringLiteral("Writing names and comments")),
             language == u"en");
}

void TestProgramCheck::codePageFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("Japanese") << QStringLiteral("finding-codes-ja.txt");
    QTest::newRow("English") << QStringLiteral("finding-codes-en.txt");
}

// A page file holds each code once, and no page for a code the checker
// does not give.
void TestProgramCheck::codePageFiles() {
    // Compares the codes in file order with findingCodes(), so a page that is doubled, missing,
    // unknown or out of order fails.
    QFETCH(QString, file);
    QFile source(QStringLiteral(TAMSA_SOURCE_DIR "/resources/") + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(source.readAll());
    QStringList codes;
    for (const reference::FindingCodePage& page : reference::parseFindingCodePages(text))
        codes << page.code;
    QCOMPARE(codes, reference::findingCodes());
    // Every bracketed code line made a page: none was skipped unread.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("^\\[RB\\d+\\]$"),
                                           QRegularExpression::MultilineOption)),
             codes.size());
}

void TestProgramCheck::codeWords_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("code");
    QTest::newRow("a code") << QStringLiteral("RB101") << true;
    QTest::newRow("lower case") << QStringLiteral("rb404") << true;
    QTest::newRow("the last code") << QStringLiteral("RB404") << true;
    // This word has the shape of a code but belongs to no rule, so a test of the pattern alone
    // would wrongly accept it.
    QTest::newRow("no such code") << QStringLiteral("RB999") << false;
    QTest::newRow("too short") << QStringLiteral("RB10") << false;
    QTest::newRow("longer") << QStringLiteral("RB1011") << false;
    QTest::newRow("a command") << QStringLiteral("MOVE") << false;
    QTest::newRow("empty") << QString() << false;
}

// Both lookups must agree on each word: what counts as a code has a page, lower case included, and
// nothing else does.
void TestProgramCheck::codeWords() {
    QFETCH(QString, word);
    QFETCH(bool, code);
    QCOMPARE(reference::isFindingCode(word), code);
    QCOMPARE(reference::findingCodePage(word, u"ja").has_value(), code);
}

// The page format: blocks run to the next block or page, their blank lines
// at the end dropped, "#" lines outside blocks skipped; a line too long to
// print is written out past what the checker reads.
void TestProgramCheck::codePageFormat() {
    const QVector<reference::FindingCodePage> pages =
        reference::parseFindingCodePages(QStringLiteral("# a comment\n"
                                                        "[RB101]\n"
                                                        "title:  A title \n"
                                                        "entries: GOTO| ON...GOTO |\n"
                                                        "text:\n"
                                                        "One.\n"
                                                        "\n"
                                                        "Two.\n"
                                                        "\n"
                                                        "wrong:\n"
                                                        "# kept: a comment of the program\n"
                                                        "GOTO X\n"
                                                        "right:\n"
                                                        "END\n"
                                                        "[rb102]\r\n"
                                                        "title: Second\r\n"));
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].code, QStringLiteral("RB101"));
    QCOMPARE(pages[0].title, QStringLiteral("A title"));
    // Entries are split at the bar and trimmed, and the empty piece after the last bar is dropped.
    QCOMPARE(pages[0].entries, (QStringList{QStringLiteral("GOTO"), QStringLiteral("ON...GOTO")}));
    QCOMPARE(pages[0].text, QStringLiteral("One.\n\nTwo."));
    QCOMPARE(pages[0].wrong, QStringLiteral("# kept: a comment of the program\nGOTO X"));
    QCOMPARE(pages[0].right, QStringLiteral("END"));
    // The second page is written as [rb102] with CR LF line ends; the code comes out in capitals
    // and no CR is left in the title.
    QCOMPARE(pages[1].code, QStringLiteral("RB102"));
    QCOMPARE(pages[1].title, QStringLiteral("Second"));

    // The dots at the end of a line mean that its last value is repeated. The expanded line must
    // hold no dot and be long enough for the reader to report it as truncated, which is what an
    // example for an overlong line needs.
    const QString example = reference::findingCodeExample(u"END\nSOUND 60, 10, ...");
    const QStringList lines = example.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("END"));
    QVERIFY(lines[1].startsWith(QStringLiteral("SOUND 60, 10, 10, 10")));
    QVERIFY(!lines[1].contains(u'.'));
    reference::lexer::LineReader reader;
    reader.read(lines[1]);
    QVERIFY(reader.truncated());
}

void TestProgramCheck::disableCommentSilencesItsFinding_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("faults, Japanese labels") << fixture("faults_ja.bas");
    QTest::newRow("servos without MOTOR, Korean labels") << fixture("faults_motor_cp949.bas");
    QTest::newRow("the first statement, indented")
        << program({"' a robot's program", "", "\tMOVE G6A,100,,,,,", "\tGOTO NOWHERE",
                    "\tMOVE G6B,100,,,,,", "\tGOTO ELSEWHERE"});
}

// The comment made for a finding, put before its line, silences that
// finding (and the same code on its line) and nothing else; before the
// first statement it silences the code in the whole file, and says so.
void TestProgramCheck::disableCommentSilencesItsFinding() {
    QFETCH(QString, program);
    // The program is split and joined again with one line end. It must be the one the text really
    // uses, or line numbers and the edited program would not match the original.
    const QString lineEnd = program.contains(u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QStringList lines = program.split(lineEnd);
    const QVector<ProgramFinding> before = shippedChecker().check(program);
    QVERIFY(!before.isEmpty());
    for (const ProgramFinding& finding : before) {
        const reference::DisableComment comment =
            reference::disableComment(program, finding.line, finding.code);
        QCOMPARE(comment.beforeLine, finding.line);
        const QString& line = lines.at(finding.line - 1);
        qsizetype indent = 0;
        while (indent < line.size() && (line[indent] == u' ' || line[indent] == u'\t'))
            ++indent;
        // The comment takes over the tabs and blanks of the statement it precedes, so it lines up
        // with it in the editor.
        QCOMPARE(comment.text,
                 line.left(indent) + QStringLiteral("' tamsa: disable=") + finding.code);
        QStringList edited = lines;
        edited.insert(finding.line - 1, comment.text);
        QVector<ProgramFinding> expected;
        for (ProgramFinding other : before) {
            if (other.code == finding.code && (comment.wholeFile || other.line == finding.line))
                continue;
            if (other.line >= finding.line)
                ++other.line;
            expected << other;
        }
        const QStringList after = coded(shippedChecker().check(edited.join(lineEnd)));
        QCOMPARE(after, coded(expected));
        QVERIFY(after.size() < before.size());
    }
    // Only a statement before it makes the comment one line's.
    const ProgramFinding& first = before.constFirst();
    // Works out independently what wholeFile should be, from the lines above the first finding.
    // Anything other than a comment token counts as a statement, a directive such as '$DEVICE
    // included, and blank lines give no token.
    bool statementBefore = false;
    for (int i = 0; i + 1 < first.line; ++i) {
        for (const reference::ProgramToken& token : reference::programLineTokens(lines.at(i)))
            statementBefore = statementBefore || token.kind != reference::ProgramToken::Comment;
    }
    QCOMPARE(reference::disableComment(program, first.line, first.code).wholeFile,
             !statementBefore);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below it
// belongs to the Q_OBJECT class defined in this source file, whose meta-object code has to be
// compiled along with it.
QTEST_GUILESS_MAIN(TestProgramCheck)
#include "test_programcheck.moc"
