// The template database that the build makes from the shipped Japanese
// reference: it covers the language's keywords with complete entries, it is
// reproducible from the text, and a first run copies it unchanged.

#include "commandpage.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "taggedtextparser.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>

namespace {

const QString kTemplate =
    QStringLiteral(TAMSA_BUILD_RESOURCES) + QStringLiteral("/ROBOBASIC_COMMAND_JP.rsd");
const QString kReferenceText =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/resources/robobasic_reference_jp.txt");

struct TemplateEntry {
    QString name;
    QString classify;
    QString abstract;
    bool mrc3000 = false;
    bool mrc2000 = false;
    QString structure;
    QString explanation;
    QString exsample;
    bool anyNull = false;
};

QList<TemplateEntry> templateEntries() {
    QList<TemplateEntry> entries;
    const QList<QStringList> rows = testsupport::queryRows(
        kTemplate, QStringLiteral("SELECT Name, Classify, Abstract, MRC3000, MRC2000, Structure, "
                                  "Explanation, Exsample, Name IS NULL OR Classify IS NULL OR "
                                  "Abstract IS NULL OR Structure IS NULL OR Explanation IS NULL "
                                  "OR Exsample IS NULL FROM ROBOBASIC_COMMAND ORDER BY CommandID"));
    for (const QStringList& row : rows) {
        if (row.size() != 9)
            break;
        TemplateEntry entry;
        const auto text = [&row](int column) {
            return row[column] == QLatin1String("NULL") ? QString() : row[column];
        };
        entry.name = text(0);
        entry.classify = text(1);
        entry.abstract = text(2);
        entry.mrc3000 = row[3].toInt() != 0;
        entry.mrc2000 = row[4].toInt() != 0;
        entry.structure = text(5);
        entry.explanation = text(6);
        entry.exsample = text(7);
        entry.anyNull = row[8] == QLatin1String("1");
        entries << entry;
    }
    return entries;
}

enum Family { Both, OnlyMrc3000, OnlyMrc2000, Mixed };

} // namespace

// Reading the examples as a RoboBASIC programmer would, to see which servos a
// statement enables, disables or moves. The examples are meant to run on the
// robot, so a move of a servo that no MOTOR enabled before it is a fault.
namespace servos {

using ServoSet = quint32; // bit n stands for servo n (0-31)

enum class Family { Mrc2000, Mrc3000 };

ServoSet range(int first, int count) {
    ServoSet set = 0;
    for (int servo = first; servo < first + count && servo < 32; ++servo)
        set |= ServoSet(1) << servo;
    return set;
}

// The first servo and the size of a group name such as G6A or G24.
std::optional<std::pair<int, int>> group(const QString& word) {
    static const QHash<QString, std::pair<int, int>> groups{
        {"G6A", {0, 6}},  {"G6B", {6, 6}},  {"G6C", {12, 6}}, {"G6D", {18, 6}}, {"G6E", {24, 6}},
        {"G8A", {0, 8}},  {"G8B", {8, 8}},  {"G8C", {16, 8}}, {"G8D", {24, 8}}, {"G12", {0, 12}},
        {"G16", {0, 16}}, {"G24", {0, 24}}, {"G32", {0, 32}}};
    const auto found = groups.constFind(word.trimmed().toUpper());
    if (found == groups.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<int> number(const QString& word) {
    bool ok = false;
    const int value = word.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The code of a line without its comment; a directive line ('$DEVICE) has
// no code.
QString codeOf(const QString& line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char('\'') && !quoted)
            return line.left(i);
    }
    return line;
}

std::optional<Family> deviceOf(const QString& line) {
    static const QRegularExpression device(QStringLiteral("^\\s*'\\$DEVICE\\s+(\\S+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = device.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toUpper() == QLatin1String("MRC2000") ? Family::Mrc2000
                                                                   : Family::Mrc3000;
}

// The statements of a line: a leading label is dropped, and a one-line IF
// gives the statements after THEN and ELSE.
QStringList statementsOf(const QString& line) {
    static const QRegularExpression label(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*:"));
    static const QRegularExpression branch(QStringLiteral("\\b(?:THEN|ELSE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString code = codeOf(line);
    code.remove(label);
    QStringList statements;
    for (const QString& part : code.split(branch)) {
        if (!part.trimmed().isEmpty())
            statements << part.trimmed();
    }
    return statements;
}

struct Statement {
    QString keyword;
    QStringList arguments;
};

Statement parse(const QString& statement) {
    const qsizetype space = statement.indexOf(QRegularExpression(QStringLiteral("\\s")));
    Statement parsed;
    parsed.keyword = (space < 0 ? statement : statement.left(space)).toUpper();
    if (space >= 0)
        parsed.arguments = statement.mid(space).split(QLatin1Char(','));
    return parsed;
}

// The servos given to MOTOR or MOTOROFF; nullopt when the argument cannot be
// read without running the program.
std::optional<ServoSet> enabledBy(const Statement& statement, Family family) {
    if (statement.arguments.size() != 1)
        return std::nullopt;
    const QString argument = statement.arguments.first().trimmed().toUpper();
    if (argument == QLatin1String("ALLON"))
        return range(0, 32);
    if (const auto servos = group(argument))
        return range(servos->first, servos->second);
    if (const auto servo = number(argument)) {
        // On the MR-C2000 the six servo ports are 0-5, and 6 means all of them.
        if (family == Family::Mrc2000 && *servo == 6)
            return range(0, 6);
        return range(*servo, 1);
    }
    return std::nullopt;
}

// The servos that a list of angles moves, from the first one on; a blank
// position leaves its servo where it is.
ServoSet movedBy(const QStringList& angles, int first) {
    ServoSet set = 0;
    for (qsizetype i = 0; i < angles.size(); ++i) {
        if (!angles.at(i).trimmed().isEmpty())
            set |= range(first + int(i), 1);
    }
    return set;
}

struct Analysis {
    QString fault;      // empty when every move is of enabled servos
    bool moves = false; // the example moves a servo at all
};

// Goes through an example in the order of its lines, the way it is read:
// MOTOR adds servos, MOTOROFF takes them away, and every move must find its
// servos enabled. A '$DEVICE line starts a new program. Lines before any
// '$DEVICE are read as a program of the family given.
Analysis analyse(const QStringList& lines, Family assumed) {
    static const QRegularExpression pose(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*):\\s*POS\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QStringList> poses; // label -> arguments of its POS line
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = pose.match(codeOf(line));
        if (match.hasMatch())
            poses.insert(match.captured(1).toUpper(), match.captured(2).split(QLatin1Char(',')));
    }

    Analysis analysis;
    Family family = assumed;
    ServoSet enabled = 0;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString where = QStringLiteral("line %1 \"%2\": ").arg(n + 1).arg(lines.at(n));
        if (const auto device = deviceOf(lines.at(n))) {
            family = *device;
            enabled = 0;
            continue;
        }
        for (const QString& text : statementsOf(lines.at(n))) {
            const Statement statement = parse(text);
            const QString& keyword = statement.keyword;
            const QStringList& arguments = statement.arguments;
            if (keyword == QLatin1String("MOTOR") || keyword == QLatin1String("MOTOROFF")) {
                const auto servos = enabledBy(statement, family);
                if (!servos)
                    return {where + QStringLiteral("cannot tell which servos"), analysis.moves};
                enabled =
                    keyword == QLatin1String("MOTOR") ? enabled | *servos : enabled & ~*servos;
                continue;
            }
            std::optional<ServoSet> moved;
            if (keyword == QLatin1String("MOVE") && !arguments.isEmpty()) {
                if (const auto servos = group(arguments.first()))
                    moved = movedBy(arguments.mid(1), servos->first);
                else
                    moved = movedBy(arguments, 0);
            } else if (keyword == QLatin1String("MOVE24")) {
                moved = movedBy(arguments, 0);
            } else if (keyword == QLatin1String("SERVO") || keyword == QLatin1String("FASTSERVO")) {
                const auto servo = arguments.isEmpty() ? std::nullopt : number(arguments.first());
                if (!servo)
                    return {where + QStringLiteral("cannot tell which servo"), true};
                moved = range(*servo, 1);
            } else if (keyword == QLatin1String("MOVEPOS")) {
                const QStringList stored = arguments.size() == 1
                                               ? poses.value(arguments.first().trimmed().toUpper())
                                               : QStringList();
                const auto servos = stored.isEmpty() ? std::nullopt : group(stored.first());
                if (!servos)
                    return {where + QStringLiteral("no POS line for this label"), true};
                moved = movedBy(stored.mid(1), servos->first);
            }
            if (!moved)
                continue;
            analysis.moves = true;
            if (const ServoSet off = *moved & ~enabled) {
                int servo = 0;
                while (!(off & (ServoSet(1) << servo)))
                    ++servo;
                return {where + QStringLiteral("moves servo %1, which no MOTOR enabled before it")
                                    .arg(servo),
                        true};
            }
        }
    }
    return analysis;
}

// Both readings must hold for an example that names no controller.
Analysis analyse(const QString& exsample) {
    const QStringList lines = exsample.split(QLatin1Char('\r'));
    Analysis analysis = analyse(lines, Family::Mrc3000);
    if (analysis.fault.isEmpty()) {
        const Analysis other = analyse(lines, Family::Mrc2000);
        if (!other.fault.isEmpty())
            analysis.fault = QStringLiteral("read for the MR-C2000: ") + other.fault;
    }
    return analysis;
}

// In a program for the MR-C3000 family, the statements that prepare the
// servos come before the first move in the order that humanoid programs
// use: PTP, DIR, GETMOTORSET (or INIT), SPEED, and MOTOR last. Returns the
// first statement out of that order.
QString startUpOutOfOrder(const QString& exsample) {
    static const QHash<QString, int> rank{{"PTP", 0},  {"DIR", 1},   {"GETMOTORSET", 2},
                                          {"INIT", 2}, {"SPEED", 3}, {"MOTOR", 4}};
    static const QStringList moves{"MOVE", "MOVE24", "SERVO", "FASTSERVO", "MOVEPOS"};
    std::optional<Family> family;
    int highest = -1;
    bool moved = false;
    for (const QString& line : exsample.split(QLatin1Char('\r'))) {
        if (const auto device = deviceOf(line)) {
            family = device;
            highest = -1;
            moved = false;
            continue;
        }
        if (moved || family == Family::Mrc2000)
            continue;
        for (const QString& text : statementsOf(line)) {
            const QString keyword = parse(text).keyword;
            if (moves.contains(keyword)) {
                moved = true;
                break;
            }
            const auto found = rank.constFind(keyword);
            if (found == rank.constEnd())
                continue;
            if (*found < highest)
                return line;
            highest = *found;
        }
    }
    return QString();
}

// On a humanoid the legs are servos 0-5 and 18-23 (G6A and G6D by the
// programs' wiring). In a program for the MR-C3000 family, a move of a leg
// servo comes after a DIR and a GETMOTORSET (or INIT) that cover it, so that
// the leg turns the right way and does not jump at power-on. Returns the
// first line that moves a leg servo before that.
QString legMovedUnprepared(const QString& exsample) {
    static const QRegularExpression pose(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*):\\s*POS\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const ServoSet legs = range(0, 6) | range(18, 6);
    const QStringList lines = exsample.split(QLatin1Char('\r'));
    QHash<QString, QStringList> poses;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = pose.match(codeOf(line));
        if (match.hasMatch())
            poses.insert(match.captured(1).toUpper(), match.captured(2).split(QLatin1Char(',')));
    }
    std::optional<Family> family;
    ServoSet directed = 0;
    ServoSet positioned = 0;
    for (const QString& line : lines) {
        if (const auto device = deviceOf(line)) {
            family = device;
            directed = positioned = 0;
            continue;
        }
        if (family != Family::Mrc3000)
            continue;
        for (const QString& text : statementsOf(line)) {
            const Statement statement = parse(text);
            const QString& keyword = statement.keyword;
            const QStringList& arguments = statement.arguments;
            const auto servos = arguments.isEmpty() ? std::nullopt : group(arguments.first());
            if (servos && keyword == QLatin1String("DIR"))
                directed |= range(servos->first, servos->second);
            if (servos &&
                (keyword == QLatin1String("GETMOTORSET") || keyword == QLatin1String("INIT")))
                positioned |= range(servos->first, servos->second);
            ServoSet moved = 0;
            if (keyword == QLatin1String("MOVE") && servos)
                moved = movedBy(arguments.mid(1), servos->first);
            else if (keyword == QLatin1String("MOVE24"))
                moved = movedBy(arguments, 0);
            else if (keyword == QLatin1String("SERVO") && !arguments.isEmpty())
                moved = number(arguments.first()).has_value() ? range(*number(arguments.first()), 1)
                                                              : ServoSet(0);
            else if (keyword == QLatin1String("MOVEPOS") && arguments.size() == 1) {
                const QStringList stored = poses.value(arguments.first().trimmed().toUpper());
                if (const auto posed = stored.isEmpty() ? std::nullopt : group(stored.first()))
                    moved = movedBy(stored.mid(1), posed->first);
            }
            const ServoSet leg = moved & legs;
            if ((leg & directed) != leg || (leg & positioned) != leg)
                return line;
        }
    }
    return QString();
}

} // namespace servos

namespace {

// The classifications of the shipped reference. One list, so that a search
// by classification finds every entry of a kind.
const QStringList kClassifications{
    QStringLiteral("概要"),
    QStringLiteral("使い方"),
    QStringLiteral("文法"),
    QStringLiteral("宣言"),
    QStringLiteral("分岐"),
    QStringLiteral("制御構文"),
    QStringLiteral("デジタル入出力"),
    QStringLiteral("メモリ"),
    QStringLiteral("LCD 表示"),
    QStringLiteral("演算子"),
    QStringLiteral("モーター・サーボ制御"),
    QStringLiteral("サーボグループ指定"),
    QStringLiteral("ジャイロ設定"),
    QStringLiteral("サウンド"),
    QStringLiteral("外部通信"),
    QStringLiteral("アナログ・センサー入力"),
    QStringLiteral("コンパイラー指示"),
    QStringLiteral("その他"),
};

const QString kRelatedPrefix = QStringLiteral("関連項目: ");
const QChar kRelatedSeparator = QChar(0x3001); // 、

} // namespace

class TestTemplate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void coversKeyword_data();
    void coversKeyword();
    void everyEntryIsComplete();
    void isReproducibleFromTheText();
    void firstRunCopiesItUnchanged();
    void taggedTextLiesBesideIt();

    void examplesEnableServosBeforeMoving();
    void startUpFollowsTheUsualOrder();
    void legMovesComeAfterDirectionAndStartPosition();
    void legCheckFindsUnpreparedLegs_data();
    void legCheckFindsUnpreparedLegs();
    void servoCheckFindsMovesOfDisabledServos_data();
    void servoCheckFindsMovesOfDisabledServos();
    void binHasAnEntryOfItsOwn();
    void classificationsComeFromOneList();
    void classificationsAreTheTextsOwnList();
    void explanationsEndWithRelatedEntries();
    void oneWayOfWriting();
    void familySpecificEntriesSaySo();
    void taskPagesShowWholePrograms_data();
    void taskPagesShowWholePrograms();

private:
    QList<TemplateEntry> m_entries;
};

void TestTemplate::initTestCase() {
    QVERIFY2(QFile::exists(kTemplate),
             qPrintable(kTemplate + " is missing: build tamsa_resources"));
    m_entries = templateEntries();
    QVERIFY(!m_entries.isEmpty());
}

void TestTemplate::coversKeyword_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("family");

    // Every keyword of the language's manual, with the controller family that
    // has it. A keyword that shares its entry with keywords of another family
    // is Mixed and its entry's flags are not checked.
    const QList<std::pair<const char*, Family>> keywords{
        // declarations
        {"DIM", Both},
        {"AS", Both},
        {"BYTE", Both},
        {"INTEGER", Both},
        {"CONST", Both},
        // flow control and timing
        {"IF", Both},
        {"THEN", Both},
        {"ELSEIF", Both},
        {"ELSE", Both},
        {"ENDIF", Both},
        {"FOR", Both},
        {"TO", Both},
        {"NEXT", Both},
        {"GOTO", Both},
        {"GOSUB", Both},
        {"RETURN", Both},
        {"END", Both},
        {"STOP", Both},
        {"RUN", Both},
        {"WAIT", Both},
        {"DELAY", Both},
        {"BREAK", OnlyMrc2000},
        {"ON", Both},
        {"ACTION", OnlyMrc3000},
        {"GOTO AUTO", OnlyMrc3000},
        // digital input and output
        {"IN", Both},
        {"OUT", Both},
        {"BYTEIN", Both},
        {"BYTEOUT", Both},
        {"INKEY", OnlyMrc2000},
        {"STATE", Both},
        {"PULSE", Both},
        {"TOGGLE", Both},
        {"KEYIN", OnlyMrc3000},
        // memory
        {"PEEK", Both},
        {"POKE", Both},
        {"ROMPEEK", Both},
        {"ROMPOKE", Both},
        // LCD
        {"LCDINIT", Both},
        {"CLS", Both},
        {"LOCATE", Both},
        {"PRINT", Both},
        {"FORMAT", Both},
        {"DEC", Both},
        {"HEX", Both},
        {"BIN", OnlyMrc3000},
        {"CSON", Both},
        {"CSOFF", Both},
        {"CONT", Both},
        // operators
        {"AND", Both},
        {"OR", Both},
        {"XOR", Both},
        {"MOD", Both},
        {"%", Both},
        {"NOT", OnlyMrc3000},
        {"<<", Both},
        {">>", Both},
        {".", Both},
        // motors and servos
        {"ZERO", Both},
        {"MOTOR", Both},
        {"MOTOROFF", Both},
        {"MOVE", Both},
        {"MOVE24", OnlyMrc3000},
        {"SPEED", Both},
        {"ACCEL", OnlyMrc2000},
        {"DIR", Both},
        {"PTP", Both},
        {"SERVO", Both},
        {"FASTSERVO", OnlyMrc2000},
        {"HIGHSPEED", OnlyMrc3000},
        {"POS", OnlyMrc3000},
        {"MOVEPOS", OnlyMrc3000},
        {"INIT", OnlyMrc3000},
        {"GETMOTORSET", OnlyMrc3000},
        {"MOTORIN", OnlyMrc3000},
        {"PWM", Both},
        {"FPWM", OnlyMrc3000},
        {"AIMOTOR", OnlyMrc3000},
        {"AIMOTOROFF", OnlyMrc3000},
        {"AIMOTORIN", OnlyMrc3000},
        {"SETON", OnlyMrc3000},
        {"SETOFF", OnlyMrc3000},
        {"ALLON", OnlyMrc3000},
        {"ALLOFF", OnlyMrc3000},
        // servo groups
        {"G6A", OnlyMrc3000},
        {"G6B", OnlyMrc3000},
        {"G6C", OnlyMrc3000},
        {"G6D", OnlyMrc3000},
        {"G6E", OnlyMrc3000},
        {"G8A", OnlyMrc3000},
        {"G8B", OnlyMrc3000},
        {"G8C", OnlyMrc3000},
        {"G8D", OnlyMrc3000},
        {"G12", OnlyMrc3000},
        {"G16", OnlyMrc3000},
        {"G24", OnlyMrc3000},
        {"G32", OnlyMrc3000},
        // sound
        {"BEEP", OnlyMrc2000},
        {"SOUND", OnlyMrc2000},
        {"PLAY", OnlyMrc2000},
        {"MUSIC", OnlyMrc3000},
        {"TEMPO", OnlyMrc3000},
        // communication
        {"RX", OnlyMrc2000},
        {"TX", OnlyMrc2000},
        {"MINIIN", OnlyMrc2000},
        {"MINIOUT", OnlyMrc2000},
        {"ERX", OnlyMrc3000},
        {"ETX", OnlyMrc3000},
        // analog inputs and sensors
        {"AD", OnlyMrc3000},
        {"REMOCON", OnlyMrc3000},
        {"SONAR", OnlyMrc3000},
        {"RCIN", OnlyMrc3000},
        {"GYRODIR", OnlyMrc3000},
        {"GYROSET", OnlyMrc3000},
        {"GYROSENSE", OnlyMrc3000},
        // other, and compiler directives
        {"RND", Both},
        {"REMARK", Both},
        {"'", Both},
        {"'$DEVICE", Both},
        {"'$LIMIT", OnlyMrc3000},
        // seen in programs, outside the manual
        {"MOTORMODE", OnlyMrc3000},
        {"FILL", OnlyMrc3000},
        {"OFFSET", OnlyMrc3000},
    };
    for (const auto& [keyword, family] : keywords)
        QTest::newRow(keyword) << QString::fromUtf8(keyword) << int(family);
}

void TestTemplate::coversKeyword() {
    QFETCH(QString, keyword);
    QFETCH(int, family);
    const TemplateEntry* found = nullptr;
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        if (reference::commandKeywords(entry.name).contains(keyword)) {
            found = &entry;
            break;
        }
    }
    QVERIFY2(found, qPrintable("no entry names " + keyword));
    switch (family) {
    case Both:
        QVERIFY2(found->mrc3000 && found->mrc2000, qPrintable(found->name));
        break;
    case OnlyMrc3000:
        QVERIFY2(found->mrc3000 && !found->mrc2000, qPrintable(found->name));
        break;
    case OnlyMrc2000:
        QVERIFY2(!found->mrc3000 && found->mrc2000, qPrintable(found->name));
        break;
    default:
        break;
    }
}

void TestTemplate::everyEntryIsComplete() {
    QStringList names;
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        const QString name = entry.name;
        QVERIFY2(!entry.anyNull, qPrintable(name));
        QVERIFY2(!name.isEmpty(), "an entry without a name");
        QVERIFY2(!names.contains(name), qPrintable("two entries named " + name));
        names << name;
        QVERIFY2(!entry.classify.trimmed().isEmpty(), qPrintable(name));
        // The abstract is one line.
        QVERIFY2(!entry.abstract.trimmed().isEmpty(), qPrintable(name));
        QVERIFY2(!entry.abstract.contains(QLatin1Char('\r')), qPrintable(name));
        for (const QString& text : {entry.structure, entry.explanation, entry.exsample}) {
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(name));
            QVERIFY2(text.endsWith(QLatin1Char('\r')), qPrintable(name));
            QVERIFY2(!text.contains(QLatin1Char('\n')), qPrintable(name));
        }
        // Neither family alone means the entry lost its flags.
        QVERIFY2(entry.mrc3000 || entry.mrc2000, qPrintable(name));
        // The example comments its lines with an apostrophe; "'$" starts a
        // directive, not a comment.
        bool commented = false;
        for (const QString& line : entry.exsample.split(QLatin1Char('\r'))) {
            const qsizetype quote = line.indexOf(QLatin1Char('\''));
            if (quote >= 0 && !line.mid(quote).startsWith(QLatin1String("'$")))
                commented = true;
        }
        QVERIFY2(commented, qPrintable(name + ": the example has no comment"));
    }
}

void TestTemplate::isReproducibleFromTheText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString rebuilt = dir.filePath(QStringLiteral("ROBOBASIC_COMMAND_JP.rsd"));
    QProcess tool;
    tool.start(QStringLiteral(TAMSA_MAKETEMPLATE), {kReferenceText, rebuilt});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    QVERIFY(!QFile::exists(rebuilt + QStringLiteral(".tmp")));
    QVERIFY(testsupport::readAll(rebuilt) == testsupport::readAll(kTemplate));
}

void TestTemplate::firstRunCopiesItUnchanged() {
    testsupport::TempHome home;
    platform::ScriptedPersonGuard person;
    QVERIFY(QFile::copy(kTemplate, home.templateFile()));

    QVERIFY(RbDB::Initialize());
    QVERIFY(RbDB::gRbDB && RbDB::gRbDB->isConnected());
    RbDB::gRbDB.reset();

    QCOMPARE(person->log, QStringList{});
    const QByteArray copied = testsupport::readAll(home.databaseFile());
    QVERIFY(!copied.isEmpty());
    QVERIFY(copied == testsupport::readAll(kTemplate));
}

// The tagged text the template is made from lies in the resource folder
// too, where a user can read it in again with the File menu's import: it
// gives exactly the template's entries.
void TestTemplate::taggedTextLiesBesideIt() {
    const QString besides =
        QStringLiteral(TAMSA_BUILD_RESOURCES) + QStringLiteral("/robobasic_reference_jp.txt");
    const QByteArray text = testsupport::readAll(besides);
    QVERIFY2(!text.isEmpty(), qPrintable(besides + " is missing: build tamsa_resources"));
    QVERIFY(text == testsupport::readAll(kReferenceText));
    const QList<reference::Command> read = reference::parseTaggedText(text);
    QCOMPARE(read.size(), m_entries.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const TemplateEntry& stored = m_entries.at(i);
        const reference::Command& entry = read.at(i);
        QCOMPARE(entry.name, stored.name);
        QCOMPARE(entry.classify, stored.classify);
        QCOMPARE(entry.abstract, stored.abstract);
        QCOMPARE(entry.mrc3000, stored.mrc3000);
        QCOMPARE(entry.mrc2000, stored.mrc2000);
        QCOMPARE(entry.structure, stored.structure);
        QCOMPARE(entry.explanation, stored.explanation);
        QCOMPARE(entry.exsample, stored.exsample);
    }
}

void TestTemplate::examplesEnableServosBeforeMoving() {
    bool anyMoves = false;
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        const servos::Analysis analysis = servos::analyse(entry.exsample);
        QVERIFY2(analysis.fault.isEmpty(), qPrintable(entry.name + ": " + analysis.fault));
        anyMoves = anyMoves || analysis.moves;
    }
    // The check saw moves at all: the MOVE page shows one.
    QVERIFY(anyMoves);
}

void TestTemplate::startUpFollowsTheUsualOrder() {
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        const QString line = servos::startUpOutOfOrder(entry.exsample);
        QVERIFY2(line.isEmpty(), qPrintable(entry.name + ": out of the start-up order: " + line));
    }
}

void TestTemplate::legMovesComeAfterDirectionAndStartPosition() {
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        const QString line = servos::legMovedUnprepared(entry.exsample);
        QVERIFY2(line.isEmpty(),
                 qPrintable(entry.name + ": a leg moves before DIR and GETMOTORSET: " + line));
    }
}

void TestTemplate::legCheckFindsUnpreparedLegs_data() {
    QTest::addColumn<QString>("exsample");
    QTest::addColumn<bool>("sound");
    const auto program = [](std::initializer_list<const char*> lines) {
        QString text;
        for (const char* line : lines)
            text += QString::fromUtf8(line) + QLatin1Char('\r');
        return text;
    };
    QTest::newRow("left leg without DIR")
        << program({"'$DEVICE MRC3024", "GETMOTORSET G6A, 1", "MOTOR G6A", "MOVE G6A, 100"})
        << false;
    QTest::newRow("right leg without GETMOTORSET")
        << program({"'$DEVICE MRC3024", "DIR G6D, 1", "MOTOR G6D", "MOVE G6D, 100"}) << false;
    QTest::newRow("MOVE24 of an arm servo alone")
        << program({"'$DEVICE MRC3024", "MOTOR G24", "MOVE24 , , , , , , 100"}) << true;
    QTest::newRow("an arm needs neither")
        << program({"'$DEVICE MRC3024", "MOTOR G6B", "MOVE G6B, 100"}) << true;
    QTest::newRow("a leg in a pose")
        << program({"'$DEVICE MRC3024", "MOTOR G6A", "MOVEPOS UP", "UP: POS G6A, 100"}) << false;
    QTest::newRow("INIT for the start position")
        << program(
               {"'$DEVICE MRC3024", "DIR G6A, 1", "INIT G6A, 100", "MOTOR G6A", "MOVE G6A, 100"})
        << true;
    QTest::newRow("the MR-C2000 has no groups")
        << program({"'$DEVICE MRC2000", "MOTOR 6", "MOVE 100"}) << true;
}

void TestTemplate::legCheckFindsUnpreparedLegs() {
    QFETCH(QString, exsample);
    QFETCH(bool, sound);
    QCOMPARE(servos::legMovedUnprepared(exsample).isEmpty(), sound);
}

void TestTemplate::servoCheckFindsMovesOfDisabledServos_data() {
    QTest::addColumn<QString>("exsample");
    QTest::addColumn<bool>("sound");

    const auto program = [](std::initializer_list<const char*> lines) {
        QString text;
        for (const char* line : lines)
            text += QString::fromUtf8(line) + QLatin1Char('\r');
        return text;
    };
    QTest::newRow("move without MOTOR")
        << program({"'$DEVICE MRC3024", "MOVE G6A, 100, 100", "WAIT"}) << false;
    QTest::newRow("another group enabled")
        << program({"'$DEVICE MRC3024", "MOTOR G6A", "MOVE G6B, 100"}) << false;
    QTest::newRow("MOTOR after the move")
        << program({"SERVO 0, 100 ' too early", "MOTOR 0"}) << false;
    QTest::newRow("disabled again")
        << program({"'$DEVICE MRC3024", "MOTOR G24", "MOTOROFF G6B", "MOVE G6B, , 100"}) << false;
    QTest::newRow("blank positions keep disabled servos still")
        << program({"'$DEVICE MRC3024", "MOTOR 7", "MOVE G6B, , 100"}) << true;
    QTest::newRow("six means all on the MR-C2000")
        << program({"'$DEVICE MRC2000", "MOTOR 6", "MOVE 100, 60, 140, , , 100"}) << true;
    QTest::newRow("six is servo 6 on the MR-C3000")
        << program({"'$DEVICE MRC3024", "MOTOR 6", "SERVO 0, 100"}) << false;
    QTest::newRow("no controller: both readings") << program({"MOTOR 6", "SERVO 0, 100"}) << false;
    QTest::newRow("pose of a label")
        << program({"'$DEVICE MRC3024", "MOTOR G6A", "MOVEPOS UP", "UP: POS G6B, 100"}) << false;
    QTest::newRow("move after THEN")
        << program({"'$DEVICE MRC3024", "IF A = 1 THEN MOVE24 100"}) << false;
    QTest::newRow("MOTOR in a comment")
        << program({"'$DEVICE MRC3024", "' MOTOR G6A", "MOVE G6A, 100"}) << false;
}

void TestTemplate::servoCheckFindsMovesOfDisabledServos() {
    QFETCH(QString, exsample);
    QFETCH(bool, sound);
    const servos::Analysis analysis = servos::analyse(exsample);
    QVERIFY(analysis.moves);
    QCOMPARE(analysis.fault.isEmpty(), sound);
}

void TestTemplate::binHasAnEntryOfItsOwn() {
    const TemplateEntry* bin = nullptr;
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        if (entry.name == QLatin1String("BIN"))
            bin = &entry;
        else
            QVERIFY2(!reference::commandKeywords(entry.name).contains(QStringLiteral("BIN")),
                     qPrintable(entry.name + " still names BIN"));
    }
    QVERIFY(bin);
    // Its page shows "MR-C3000 系のみ".
    QVERIFY(bin->mrc3000);
    QVERIFY(!bin->mrc2000);
}

void TestTemplate::classificationsComeFromOneList() {
    for (const TemplateEntry& entry : std::as_const(m_entries))
        QVERIFY2(kClassifications.contains(entry.classify),
                 qPrintable(entry.name + ": classification \"" + entry.classify + "\""));
}

void TestTemplate::explanationsEndWithRelatedEntries() {
    QStringList names;
    for (const TemplateEntry& entry : std::as_const(m_entries))
        names << entry.name;
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        QStringList lines = entry.explanation.split(QLatin1Char('\r'));
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QVERIFY2(!lines.isEmpty(), qPrintable(entry.name));
        const QString last = lines.takeLast();
        QVERIFY2(last.startsWith(kRelatedPrefix),
                 qPrintable(entry.name + ": the explanation does not end with 関連項目"));
        for (const QString& line : std::as_const(lines))
            QVERIFY2(!line.contains(QStringLiteral("関連項目")),
                     qPrintable(entry.name + ": 関連項目 before the last line"));
        // The names become links to other pages: each must be the exact name
        // of another entry, once.
        const QStringList related = last.mid(kRelatedPrefix.size()).split(kRelatedSeparator);
        QStringList seen;
        for (const QString& name : related) {
            QVERIFY2(names.contains(name),
                     qPrintable(entry.name + ": 関連項目 names no entry \"" + name + "\""));
            QVERIFY2(name != entry.name, qPrintable(entry.name + ": 関連項目 names itself"));
            QVERIFY2(!seen.contains(name), qPrintable(entry.name + ": " + name + " twice"));
            seen << name;
        }
    }
}

// The header of the text names the classifications for whoever writes an
// entry; it must be the list the entries are checked against.
void TestTemplate::classificationsAreTheTextsOwnList() {
    const QString text = QString::fromUtf8(testsupport::readAll(kReferenceText));
    const QString prefix = QStringLiteral("# 分類には次のいずれかを使います: ");
    QString list;
    bool inList = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("<COMMAND>")))
            break;
        if (line.startsWith(prefix)) {
            inList = true;
            list = line.mid(prefix.size());
        } else if (inList && line.startsWith(QStringLiteral("# "))) {
            list += line.mid(2);
        }
        if (inList && list.endsWith(QChar(0x3002))) // 。
            break;
    }
    QVERIFY2(list.endsWith(QChar(0x3002)), "the header names no classifications");
    list.chop(1);
    QStringList named = list.split(kRelatedSeparator);
    for (QString& name : named)
        name = name.trimmed();
    QCOMPARE(named, kClassifications);
}

// One spelling throughout, so that a search finds every page that speaks of
// a thing: the ASCII "..." that the names use, and the long vowel on the
// katakana words from English -er, -or and -ar.
void TestTemplate::oneWayOfWriting() {
    static const QRegularExpression shortVowel(QStringLiteral(
        "(センサ|モータ|コントローラ|コンパイラ|カウンタ|ブザ|トリガ|ユーザ)(?!ー)"));
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        for (const QString& text : {entry.name, entry.classify, entry.abstract, entry.structure,
                                    entry.explanation, entry.exsample}) {
            QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(entry.name + ": \u2026 in " + text));
            const QRegularExpressionMatch match = shortVowel.match(text);
            QVERIFY2(!match.hasMatch(),
                     qPrintable(entry.name + ": " + match.captured(1) + " without the long vowel"));
        }
    }
}

// The page shows "MR-C3000 系のみ" from the flags; the explanation says it
// in the same words, first, so that the text read alone says it too.
void TestTemplate::familySpecificEntriesSaySo() {
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        if (entry.mrc3000 == entry.mrc2000)
            continue;
        const QString sentence = entry.mrc3000 ? QStringLiteral("MR-C3000 系のみで使えます。")
                                               : QStringLiteral("MR-C2000 系のみで使えます。");
        QVERIFY2(entry.explanation.startsWith(sentence), qPrintable(entry.name));
    }
}

void TestTemplate::taskPagesShowWholePrograms_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"人型ロボットを歩かせる", "リモコンとシリアル通信で操作する",
                             "コントローラーのポート", "サーボ番号と角度"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

// A task page's example is a program to copy whole: it names its controller,
// moves servos only after enabling them and sets them up in the usual order
// (the servo checks above read every example; this one makes sure the page
// is there and is such a program).
void TestTemplate::taskPagesShowWholePrograms() {
    QFETCH(QString, name);
    const TemplateEntry* page = nullptr;
    for (const TemplateEntry& entry : std::as_const(m_entries)) {
        if (entry.name == name)
            page = &entry;
    }
    QVERIFY2(page, "no such page");
    QCOMPARE(page->classify, QStringLiteral("使い方"));
    bool named = false;
    for (const QString& line : page->exsample.split(QLatin1Char('\r')))
        named = named || servos::deviceOf(line).has_value();
    QVERIFY2(named, "the example names no controller");
    const servos::Analysis analysis = servos::analyse(page->exsample);
    QVERIFY2(analysis.fault.isEmpty(), qPrintable(analysis.fault));
    QVERIFY(analysis.moves);
    QVERIFY(servos::startUpOutOfOrder(page->exsample).isEmpty());
}

QTEST_MAIN(TestTemplate)
#include "test_template.moc"
