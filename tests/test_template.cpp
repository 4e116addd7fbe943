// The template database that the build makes from the shipped Japanese
// reference: it covers the language's keywords with complete entries, it is
// reproducible from the text, and a first run copies it unchanged. And the
// examples of both references, Japanese and English: each checks clean with
// the program checker, as a program a user copies onto a robot.

#include "commandpage.h"
#include "programcheck.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "taggedtextparser.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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

const QString kEnglishReferenceText =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/resources/robobasic_reference_en.txt");

// The entries of the Japanese ("ja") or English ("en") reference as the
// build reads them into the template.
QList<reference::Command> referenceEntries(const QString& language) {
    return reference::parseTaggedText(
        testsupport::readAll(language == u"en" ? kEnglishReferenceText : kReferenceText));
}

} // namespace

namespace {

// The programs of an example: a '$DEVICE line after code starts another
// program (an example that compares the two families shows one for each,
// each meant as a file of its own).
QStringList programsOf(const QString& exsample) {
    static const QRegularExpression device(QStringLiteral("^\\s*'\\$DEVICE\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList programs{QString()};
    bool code = false;
    for (const QString& line : exsample.split(QLatin1Char('\r'))) {
        if (device.match(line).hasMatch()) {
            if (code)
                programs << QString();
            code = true;
        }
        programs.last() += line + QLatin1Char('\n');
    }
    return programs;
}

// The statements of a program, one keyword and its arguments each, read with
// the checker's own tokens: a leading "label:" and comments are dropped.
struct Statement {
    QString keyword;
    QString arguments;
};

QList<Statement> statementsOf(const QString& program) {
    QList<Statement> statements;
    for (const QString& line : program.split(QLatin1Char('\n'))) {
        QVector<reference::ProgramToken> tokens = reference::programLineTokens(line);
        while (!tokens.isEmpty() && tokens.last().kind == reference::ProgramToken::Comment)
            tokens.removeLast();
        qsizetype first = 0;
        if (tokens.size() >= 2 && tokens[1].kind == reference::ProgramToken::Symbol &&
            line.mid(tokens[1].start, tokens[1].length) == QLatin1String(":"))
            first = 2;
        if (first >= tokens.size() || tokens[first].kind != reference::ProgramToken::Word)
            continue;
        const reference::ProgramToken& keyword = tokens[first];
        const int end = tokens.last().start + tokens.last().length;
        statements.push_back(
            {line.mid(keyword.start, keyword.length).toUpper(),
             line.mid(keyword.start + keyword.length, end - keyword.start - keyword.length)
                 .simplified()});
    }
    return statements;
}

// The group whose DIR a statement sets ("G6A"), or nothing.
QString directedGroup(const Statement& statement) {
    if (statement.keyword != QLatin1String("DIR"))
        return QString();
    return statement.arguments.section(QLatin1Char(','), 0, 0).trimmed().toUpper();
}

// In a program for the MR-C3000 family, the statements that prepare the
// servos come before the first move in the order humanoid programs use:
// PTP, DIR, GETMOTORSET (or INIT), SPEED, and MOTOR last. The first
// statement out of that order, or nothing.
QString startUpOutOfOrder(const QString& program) {
    static const QHash<QString, int> rank{{"PTP", 0},  {"DIR", 1},   {"GETMOTORSET", 2},
                                          {"INIT", 2}, {"SPEED", 3}, {"MOTOR", 4}};
    static const QStringList moves{"MOVE", "MOVE24", "SERVO", "MOVEPOS", "GOSUB"};
    int highest = -1;
    for (const Statement& statement : statementsOf(program)) {
        if (moves.contains(statement.keyword))
            break;
        const auto found = rank.constFind(statement.keyword);
        if (found == rank.constEnd())
            continue;
        if (*found < highest)
            return statement.keyword + QLatin1Char(' ') + statement.arguments;
        highest = *found;
    }
    return QString();
}

} // namespace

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

    void examplesCheckClean_data();
    void examplesCheckClean();
    void startUpFollowsTheUsualOrder();
    void directionsSetForLegsAreSetForArms();
    void englishPageNamesAreEnglish();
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

// Both references, each entry as the user's database holds it.
void TestTemplate::examplesCheckClean_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("ja") << QStringLiteral("ja");
    QTest::newRow("en") << QStringLiteral("en");
}

// Every example is a program to copy: the program checker, as a user runs
// it with the shipped reference, finds no error and no warning in it. An
// example of two programs is checked as the two files it says they are.
void TestTemplate::examplesCheckClean() {
    QFETCH(QString, language);
    const QList<reference::Command> entries = referenceEntries(language);
    QVERIFY(!entries.isEmpty());
    const reference::ProgramChecker checker(reference::checkedCommands(entries));
    bool anyMoves = false;
    for (const reference::Command& entry : entries) {
        for (const QString& program : programsOf(entry.exsample)) {
            for (const reference::ProgramFinding& finding : checker.check(program)) {
                if (finding.severity == reference::FindingSeverity::Note)
                    continue;
                QFAIL(qPrintable(QStringLiteral("%1, line %2: %3\n%4")
                                     .arg(entry.name)
                                     .arg(finding.line)
                                     .arg(finding.message, program)));
            }
            for (const Statement& statement : statementsOf(program))
                anyMoves = anyMoves || statement.keyword == QLatin1String("MOVE");
        }
    }
    // The examples do move servos, so the checker's servo rules had work.
    QVERIFY(anyMoves);
}

void TestTemplate::startUpFollowsTheUsualOrder() {
    for (const QString& language : {QStringLiteral("ja"), QStringLiteral("en")}) {
        for (const reference::Command& entry : referenceEntries(language)) {
            for (const QString& program : programsOf(entry.exsample)) {
                const QString statement = startUpOutOfOrder(program);
                QVERIFY2(statement.isEmpty(), qPrintable(entry.name +
                                                         ": out of the start-up "
                                                         "order: " +
                                                         statement));
            }
        }
    }
}

// On a humanoid wired as the published programs are, the two legs have
// opposite directions and so do the two arms: a program that sets the legs'
// DIR and leaves the arms' unset moves one arm the mirrored way. Every
// program that sets a leg's sets all four, and says in a comment that the
// values depend on how the robot is built, so that nobody takes them for
// the language's.
void TestTemplate::directionsSetForLegsAreSetForArms() {
    int legPrograms = 0;
    for (const QString& language : {QStringLiteral("ja"), QStringLiteral("en")}) {
        const QString dependsOnTheBuild = language == u"ja"
                                              ? QStringLiteral("ロボットの組み立て方で決まる")
                                              : QStringLiteral("depends on how the robot is built");
        for (const reference::Command& entry : referenceEntries(language)) {
            for (const QString& program : programsOf(entry.exsample)) {
                QSet<QString> directed;
                for (const Statement& statement : statementsOf(program))
                    directed << directedGroup(statement);
                if (!directed.contains(QStringLiteral("G6A")) &&
                    !directed.contains(QStringLiteral("G6D")))
                    continue;
                ++legPrograms;
                for (const char* group : {"G6A", "G6B", "G6C", "G6D"})
                    QVERIFY2(directed.contains(QString::fromLatin1(group)),
                             qPrintable(entry.name + ": no DIR " + group + "\n" + program));
                QVERIFY2(program.contains(dependsOnTheBuild),
                         qPrintable(entry.name +
                                    ": DIR set without saying it depends on the "
                                    "build\n" +
                                    program));
            }
        }
    }
    QVERIFY(legPrograms > 0);
}

// The English reference names its pages in English; a command's entry keeps
// the command's name, the same in both languages.
void TestTemplate::englishPageNamesAreEnglish() {
    static const QRegularExpression japanese(QStringLiteral(
        "[\\p{Han}\\p{Hiragana}\\p{Katakana}\\x{3000}-\\x{303F}\\x{FF01}-\\x{FF60}]"));
    const QList<reference::Command> japaneseEntries = referenceEntries(QStringLiteral("ja"));
    const QList<reference::Command> english = referenceEntries(QStringLiteral("en"));
    QCOMPARE(english.size(), japaneseEntries.size());
    for (qsizetype i = 0; i < english.size(); ++i) {
        const QString& name = english[i].name;
        QVERIFY2(!name.contains(japanese), qPrintable(name));
        if (!japaneseEntries[i].name.contains(japanese))
            QCOMPARE(name, japaneseEntries[i].name);
    }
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
        // A command outside the manual, seen only in one family's programs,
        // says just that: whether the other family has it is not known.
        const QString seenOnly = QStringLiteral("MR-C3000 系のプログラムでだけ見られる命令です。");
        QVERIFY2(entry.explanation.startsWith(sentence) ||
                     (entry.mrc3000 && entry.explanation.startsWith(seenOnly)),
                 qPrintable(entry.name));
    }
}

void TestTemplate::taskPagesShowWholePrograms_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    const QList<std::pair<const char*, const char*>> pages{
        {"人型ロボットを歩かせる", "Making a humanoid walk"},
        {"リモコンとシリアル通信で操作する", "Remote control and serial input"},
        {"コントローラーのポート", "Controller ports"},
        {"サーボ番号と角度", "Servo numbers and angles"},
        {"傾きと電池電圧を AD で読む", "Reading tilt and battery voltage with AD"},
        {"転倒を検出して起き上がる", "Detecting a fall and getting up"},
        {"言語にないものの代わりの書き方", "Doing without what the language lacks"},
        {"I2C やシリアルのモジュールと手作業で通信する",
         "Talking to I2C and serial modules by hand"},
        {"プログラムの確認", "Checking a program"},
    };
    for (const auto& [japanese, english] : pages) {
        QTest::newRow(japanese) << QStringLiteral("ja") << QString::fromUtf8(japanese);
        QTest::newRow(english) << QStringLiteral("en") << QString::fromUtf8(english);
    }
}

// A task page's example is a program to copy whole: it names its controller
// and sets the servos up in the usual order (every example is checked
// above; this makes sure the page is there, in both languages, and is such
// a program).
void TestTemplate::taskPagesShowWholePrograms() {
    QFETCH(QString, language);
    QFETCH(QString, name);
    const QList<reference::Command> entries = referenceEntries(language);
    const reference::Command* page = nullptr;
    for (const reference::Command& entry : entries) {
        if (entry.name == name)
            page = &entry;
    }
    QVERIFY2(page, "no such page");
    QCOMPARE(page->classify,
             language == u"ja" ? QStringLiteral("使い方") : QStringLiteral("How-to"));
    QVERIFY2(page->exsample.contains(QStringLiteral("'$DEVICE ")),
             "the example names no controller");
    QVERIFY(startUpOutOfOrder(page->exsample).isEmpty());
}

QTEST_MAIN(TestTemplate)
#include "test_template.moc"
