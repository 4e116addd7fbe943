#include "programcheck.h"
#include "programtext.h"
#include "taggedtextparser.h"

#include <QFile>
#include <QTest>

using reference::FindingSeverity;
using reference::ProgramChecker;
using reference::ProgramFinding;

namespace {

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

// A finding as "LINE:COLUMN: severity: word", what the cases compare.
QStringList described(const QVector<ProgramFinding>& findings) {
    QStringList lines;
    for (const ProgramFinding& finding : findings) {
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
    QVector<int> lines;
    const QStringList all = text.split(QStringLiteral("\r\n"));
    for (int i = 0; i < int(all.size()); ++i) {
        if (QStringView(all[i]).trimmed().startsWith(start))
            lines << i + 1;
    }
    return lines;
}

} // namespace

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
};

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
    QTest::newRow("MR-C2000 six servos, MOTOR 6 enables all")
        << program({"'$DEVICE MRC2000", "DIM SW AS BYTE", "MOTOR 6", "PTP 1", "SPEED 7", "CHECK:",
                    "    SW = INKEY(0)", "    IF SW = 1 THEN", "        MOVE 100,60,140,,,100",
                    "        WAIT", "    ENDIF", "    DELAY 10", "    GOTO CHECK"})
        << QStringList();
    QTest::newRow("label and statement on one line, lower case, numeric label")
        << program({"motor g24", "k65: gosub dance2", "goto 100", "dance2: move g6a,100,,,,,",
                    "return", "100 END"})
        << QStringList();
    QTest::newRow("GOTO AUTO, and a word the template lacks")
        << program({"'$DEVICE MRC3024", "GOTO AUTO", "FILL 255,10000", "FROBNICATE 255,10000"})
        << QStringList{"4:1: note: FROBNICATE"};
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
    QTest::newRow("one-line IF forms")
        << program({"DIM A AS BYTE", "DIM B AS BYTE", "MOTOR G6A", "IF A > 0 THEN B = 5",
                    "IF A < 5 THEN B = 0 ELSE B = 1", "IF A = 3 THEN GOTO DONE",
                    "IF A = 4 THEN DONE", "MOVE G6A,100,100,100,100,100,100", "DONE:", "END"})
        << QStringList();
    QTest::newRow("MOTOR with a variable enables what it may")
        << program({"DIM N AS BYTE", "N = 3", "MOTOR N", "SERVO 3, 120"}) << QStringList();
    QTest::newRow("a computed servo number is not followed")
        << program({"DIM N AS BYTE", "MOTOR 1", "SERVO N, 120"}) << QStringList();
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
    QTest::newRow("every branch of a block IF enables the servo")
        << program({"DIM A AS BYTE", "IF A = 1 THEN", "    MOTOR G6A", "ELSE", "    MOTOR G24",
                    "ENDIF", "MOVE G6A,100,100,100,100,100,100"})
        << QStringList();
    QTest::newRow("MOTOROFF takes a servo back")
        << program({"MOTOR G6A", "MOTOROFF G6A", "MOVE G6A,,,100"})
        << QStringList{"3:1: warning: MOVE"};
    QTest::newRow("blank positions move nothing")
        << program({"MOTOR 0", "MOVE G6A,100, , ,", "MOVE G6B, , , , , ,"}) << QStringList();
    QTest::newRow("a way that cannot be followed reports nothing")
        << program({"GOSUB SETUP", "MOVE G6A,100", "END", "SETUP:", "FROB 1", "RETURN"})
        << QStringList{"5:1: note: FROB"};
    QTest::newRow("statements after a one-line IF on its line are not followed")
        << program({"DIM A AS BYTE", "IF A = 1 THEN MOTOR G6A : MOVE G6A,100", "END"})
        << QStringList();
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
    QTest::newRow("a label defined twice, letter case ignored")
        << program({"WALK:", "  WAIT", "walk:", "  GOTO WALK"}) << QStringList{"3:1: error: walk"};
    QTest::newRow("a word the reference does not know")
        << program({"DIM A AS BYTE", "A = 1", "TURBO 5", "  IF A = 1 THEN WARP 3", "'$FASTMODE ON"})
        << QStringList{"3:1: note: TURBO", "4:17: note: WARP", "5:1: note: '$FASTMODE"};
    QTest::newRow("commands the controller does not have")
        << program({"'$DEVICE MRC3024", "BEEP", "DIM A AS BYTE", "A = INKEY(0)", "MUSIC \"CDE\""})
        << QStringList{"2:1: warning: BEEP", "4:5: warning: INKEY"};
    QTest::newRow("MR-C3000 commands on an MR-C2000")
        << program({"'$DEVICE MR-C2000", "'$LIMIT 0,10,190", "PTP SETON", "PTP 1"})
        << QStringList{"2:1: warning: '$LIMIT", "3:5: warning: SETON"};
    QTest::newRow("no '$DEVICE, no controller check")
        << program({"BEEP", "MUSIC \"CDE\""}) << QStringList();
    QTest::newRow("a move before any MOTOR")
        << program({"'$DEVICE MRC3024", "MOVE G6A,100,100,100,100,100,100", "MOTOR G24"})
        << QStringList{"2:1: warning: MOVE"};
    QTest::newRow("a MOTOR for other servos")
        << program({"MOTOR G6A", "\tSERVO 12, 100", "\tMOTOR G6C", "\tSERVO 12, 100"})
        << QStringList{"2:2: warning: SERVO"};
    QTest::newRow("a jump around MOTOR")
        << program({"GOTO SKIP", "MOTOR G6D", "SKIP:", "MOVE G6D,100,100"})
        << QStringList{"4:1: warning: MOVE"};
}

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
    QVERIFY(korean.contains(QStringLiteral("\tMOTOR G24\r\n")));

    // Without the MOTOR of the start-up subroutine, every move is reached
    // without it: one finding, at the first move (the standard pose the
    // start-up goes to), with the program's start as its cause and every
    // later move counted in it.
    QString withoutMotor = korean;
    withoutMotor.replace(QStringLiteral("\tMOTOR G24\r\n"), QStringLiteral("\tWAIT\r\n"));
    const QVector<ProgramFinding> findings = shippedChecker().check(withoutMotor);
    QVector<int> moves = linesStartingWith(korean, QStringLiteral("MOVE"));
    moves += linesStartingWith(korean, QStringLiteral("SERVO"));
    std::sort(moves.begin(), moves.end());
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings[0].severity, FindingSeverity::Warning);
    QCOMPARE(findings[0].code, QStringLiteral("RB201"));
    QCOMPARE(findings[0].line, moves.first());
    QCOMPARE(findings[0].covered, int(moves.size()) - 1);
    QCOMPARE(findings[0].related.size(), 1);
    QCOMPARE(findings[0].related[0].line, 1);

    // A label renamed: every GOSUB to it is an error, and only those.
    QString renamed = fixture("humanoid_ja_sjis.bas");
    renamed.replace(QStringLiteral("\r\n基本姿勢:"), QStringLiteral("\r\n基本の姿勢:"));
    QVector<int> errors;
    for (const ProgramFinding& finding : shippedChecker().check(renamed)) {
        QCOMPARE(finding.severity, FindingSeverity::Error);
        QCOMPARE(finding.word, QStringLiteral("基本姿勢"));
        errors << finding.line;
    }
    QCOMPARE(errors, linesStartingWith(renamed, QStringLiteral("GOSUB 基本姿勢")));
    QVERIFY(errors.size() > 5);
}

// The reference's marks decide, whatever the command: a user's own entry
// for a newer command is checked like the shipped ones, and an entry marked
// for neither family is taken for both.
void TestProgramCheck::familiesFromTheReference() {
    const ProgramChecker checker({{QStringLiteral("MOTOR"), true, true},
                                  {QStringLiteral("TURBO/TURBOOFF"), true, false},
                                  {QStringLiteral("GLOW()"), false, false}});
    const QString program = QStringLiteral("'$DEVICE MRC2000\nMOTOR 6\nTURBOOFF\nA = GLOW(1)\n");
    QCOMPARE(described(checker.check(program)),
             (QStringList{"1:1: note: '$DEVICE", "3:1: warning: TURBOOFF"}));
}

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
    QTest::newRow("label, move, comment")
        << QStringLiteral("歩く:\tMOVE G6C,100, ,&H1F ' 右腕")
        << QStringList{"W:歩く", "Y::", "W:MOVE", "W:G6C",  "Y:,",
                       "N:100",  "Y:,", "Y:,",    "N:&H1F", "C:' 右腕"};
    QTest::newRow("directive is no comment")
        << QStringLiteral("'$DEVICE MRC3024") << QStringList{"D:'$DEVICE", "W:MRC3024"};
    QTest::newRow("a quote in a string is no comment")
        << QStringLiteral("PRINT \"IT'S\", A ' done")
        << QStringList{"W:PRINT", "S:\"IT'S\"", "Y:,", "W:A", "C:' done"};
    QTest::newRow("REMARK") << QStringLiteral("  remark GOTO X") << QStringList{"C:remark GOTO X"};
    QTest::newRow("'$ later on the line is a comment")
        << QStringLiteral("WAIT '$DEVICE") << QStringList{"W:WAIT", "C:'$DEVICE"};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestProgramCheck::lineTokens() {
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    const char kinds[] = {'W', 'N', 'S', 'Y', 'D', 'C'};
    QStringList actual;
    for (const ProgramToken& token : reference::programLineTokens(line)) {
        actual << QString(QLatin1Char(kinds[token.kind])) + QLatin1Char(':') +
                      line.mid(token.start, token.length);
    }
    QCOMPARE(actual, expected);
}

QTEST_GUILESS_MAIN(TestProgramCheck)
#include "test_programcheck.moc"
