/*
 * Checks how a typed word is resolved to the reference entries whose names hold it as a keyword.
 * Two of the tests run against the entries parsed from the shipped reference text, read once and
 * shared through shippedEntries() and shipped(); one takes its words from a fixed table, the other
 * from the keywords of the entry names themselves. The other two build small lists of their own,
 * where letter case and order can be set exactly.
 */
#include "commandpage.h"
#include "taggedtextparser.h"
#include "wordresolution.h"

#include <QFile>
#include <QTest>

using reference::NamedEntry;
using reference::WordResolution;

namespace {

// The shipped reference's entries, with their positions as ids.
const QVector<NamedEntry>& shippedEntries() {
    static const QVector<NamedEntry> entries = [] {
        QFile file(QStringLiteral(TAMSA_SOURCE_DIR "/resources/robobasic_reference_jp.txt"));
        // qFatal ends the whole run here, so no test goes on with an empty reference.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the shipped reference cannot be read");
        QVector<NamedEntry> named;
        const QList<reference::Command> commands = reference::parseTaggedText(file.readAll());
        // The size before the push is the id, so ids run from 0 in the order of the text.
        for (const reference::Command& command : commands)
            named.push_back({qint64(named.size()), command.name});
        return named;
    }();
    return entries;
}

const WordResolution& shipped() {
    static const WordResolution resolution(shippedEntries());
    return resolution;
}

QStringList names(const QVector<NamedEntry>& entries) {
    QStringList list;
    for (const NamedEntry& entry : entries)
        list << entry.name;
    return list;
}

} // namespace

class TestWordResolution : public QObject {
    Q_OBJECT

private slots:
    void namedCases_data();
    void namedCases();
    void everyKeywordOfTheShippedReference_data();
    void everyKeywordOfTheShippedReference();
    void letterCaseOfFullWidthLetters();
    void wholeNamesComeFirstInListOrder();
};

void TestWordResolution::namedCases_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");
    // The word doubles as the row's name; it is decoded as UTF-8 because one of the rows is
    // Japanese.
    const auto row = [](const char* word, const QStringList& expected) {
        QTest::newRow(word) << QString::fromUtf8(word) << expected;
    };
    row("MOVE", {"MOVE"});
    row("move", {"MOVE"});
    row("  Move\t", {"MOVE"});
    row("IN", {"IN()"});
    row("in()", {"IN()"});
    row("DIM", {"DIM...AS"});
    row("AS", {"DIM...AS"});
    row("ELSEIF", {"IF...THEN...ELSEIF...ELSE...ENDIF"});
    row("endif", {"IF...THEN...ELSEIF...ELSE...ENDIF"});
    row("G6A", {"G6A/G6B/G6C/G6D/G6E"});
    row("g8d", {"G8A/G8B/G8C/G8D"});
    row("'$DEVICE", {"'$DEVICE"});
    row("$DEVICE", {"'$DEVICE"});
    row("$limit", {"'$LIMIT"});
    // The whole name comes before the compound one. "GOTO AUTO/AUTO" is not expected, since its
    // keywords are "GOTO AUTO" and "AUTO", split at the slash and not at the space.
    row("GOTO", {"GOTO", "ON...GOTO"});
    row("GOTO AUTO", {"GOTO AUTO/AUTO"});
    row("AUTO", {"GOTO AUTO/AUTO"});
    row("RETURN", {"GOSUB...RETURN"});
    row("%", {"MOD/%"});
    row("<<", {"<</>>"});
    row("'", {"'/REMARK"});
    row("REMARK", {"'/REMARK"});
    row("SETON", {"SETON/SETOFF/ALLON/ALLOFF"});
    row("MOTOR", {"MOTOR"});
    row("プログラムの基本構成", {"プログラムの基本構成"});
    // A keyword has to match in full: MOTOR resolves, but a longer word that starts with it does
    // not.
    row("MOTORS", {});
    row("", {});
    row("$", {});
    row("FROBNICATE", {});
}

void TestWordResolution::namedCases() {
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    QCOMPARE(names(shipped().resolve(word)), expected);
    // names() must agree with resolve(): true exactly when at least one entry is found.
    QCOMPARE(shipped().names(word), !expected.isEmpty());
}

// Every keyword that a name of the shipped reference is made of leads to
// that entry, in its own spelling and in lower case; a keyword that is a
// whole name leads there first.
void TestWordResolution::everyKeywordOfTheShippedReference_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("wholeName");
    int rows = 0;
    for (const NamedEntry& entry : shippedEntries()) {
        for (const QString& keyword : reference::commandKeywords(entry.name)) {
            // The entry's name is part of the tag because entries can share a keyword: GOTO gives
            // one row for "GOTO" and another for "ON...GOTO".
            const QByteArray tag = (keyword + QStringLiteral(" in ") + entry.name).toUtf8();
            QTest::newRow(tag.constData()) << keyword << entry.id << (keyword == entry.name);
            ++rows;
        }
    }
    // Far more than the named cases: the table is the reference's own.
    QVERIFY(rows > 120);
}

void TestWordResolution::everyKeywordOfTheShippedReference() {
    QFETCH(QString, keyword);
    QFETCH(qint64, id);
    QFETCH(bool, wholeName);
    for (const QString& spelling : {keyword, keyword.toLower()}) {
        const QVector<qint64> ids = shipped().resolveIds(spelling);
        QVERIFY2(ids.contains(id), qPrintable(spelling));
        // The check above returns on failure, so the list has a first element here. Other keywords
        // may have further entries ahead of theirs, so only their presence is tested.
        if (wholeName)
            QCOMPARE(ids.constFirst(), id);
    }
}

void TestWordResolution::letterCaseOfFullWidthLetters() {
    const WordResolution resolution(
        {{1, QStringLiteral("ＭＯＶＥ")}, {2, QStringLiteral("Über/ÄÖ")}});
    QCOMPARE(resolution.resolveIds(u"ｍｏｖｅ"), QVector<qint64>{1});
    QCOMPARE(resolution.resolveIds(u"über"), QVector<qint64>{2});
    QCOMPARE(resolution.resolveIds(u"äö"), QVector<qint64>{2});
    // As the search: a full-width word is not its half-width spelling.
    QVERIFY(resolution.resolveIds(u"MOVE").isEmpty());
}

void TestWordResolution::wholeNamesComeFirstInListOrder() {
    const WordResolution resolution({{10, QStringLiteral("WAIT...GO")},
                                     {11, QStringLiteral("GO/STOP")},
                                     {12, QStringLiteral("go")},
                                     {13, QStringLiteral("GO")},
                                     {14, QStringLiteral("RUN...GO()")}});
    // Ids 12 and 13 are whole names whatever their case, so they pass 10 and 11; within each group
    // the list's order stays.
    QCOMPARE(resolution.resolveIds(u"Go"), (QVector<qint64>{12, 13, 10, 11, 14}));
    QCOMPARE(resolution.resolveIds(u"STOP"), QVector<qint64>{11});
    // Each keyword is listed once, where it first occurs: GO comes from "WAIT...GO", and neither
    // "go" nor "GO()" adds another.
    QCOMPARE(resolution.keywords(), (QStringList{"WAIT", "GO", "STOP", "RUN"}));
}

QTEST_GUILESS_MAIN(TestWordResolution)
#include "test_wordresolution.moc"
