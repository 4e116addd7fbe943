// The template database that the build makes from the shipped Japanese
// reference: it covers the language's keywords with complete entries, it is
// reproducible from the text, and a first run copies it unchanged.

#include "commandpage.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

class TestTemplate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void coversKeyword_data();
    void coversKeyword();
    void everyEntryIsComplete();
    void isReproducibleFromTheText();
    void firstRunCopiesItUnchanged();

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
        {"DEC", Mixed},
        {"HEX", Mixed},
        {"BIN", Mixed},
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

QTEST_MAIN(TestTemplate)
#include "test_template.moc"
