// The English reference beside the Japanese: the same entries in the same
// order, commands under the same names and the other pages under English
// ones, with the same controller flags and the same example code (only the
// comments translated), English throughout, and its related-entries lines
// naming entries that exist.
#include "command.h"
#include "commandpage.h"
#include "pagelinks.h"
#include "searchstatement.h"
#include "shippedfingerprints.h"
#include "taggedtextparser.h"
#include "testfiles.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

using reference::Command;

namespace {

const QString kJapanese =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/resources/robobasic_reference_jp.txt");
const QString kEnglish =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/resources/robobasic_reference_en.txt");
const QString kEnglishFingerprints =
    QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/resources/shipped-fingerprints-en.tsv");
const QString kEnglishTemplate =
    QStringLiteral(TAMSA_BUILD_RESOURCES) + QStringLiteral("/ROBOBASIC_COMMAND_EN.rsd");

QList<Command> entriesOf(const QString& path) {
    return reference::parseTaggedText(testsupport::readAll(path));
}

// A line of example code without its comment: from an apostrophe outside a
// string, or from a REMARK statement, to the line's end. The compiler
// directives '$DEVICE and '$LIMIT are code.
QString withoutComment(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u"REMARK", Qt::CaseInsensitive))
        return line.left(line.indexOf(u'R', 0, Qt::CaseInsensitive));
    int from = 0;
    if (trimmed.startsWith(QStringLiteral("'$")))
        from = int(line.indexOf(u'\'')) + 1;
    bool inString = false;
    for (int i = from; i < line.size(); ++i) {
        if (line[i] == u'"')
            inString = !inString;
        else if (line[i] == u'\'' && !inString)
            return line.left(i);
    }
    return line;
}

QStringList exampleCode(const QString& example) {
    QStringList code;
    for (const QString& line : example.split(QStringLiteral("\r")))
        code << withoutComment(line);
    return code;
}

bool hasJapanese(const QString& text) {
    static const QRegularExpression japanese(QStringLiteral(
        "[\\p{Han}\\p{Hiragana}\\p{Katakana}\\x{3000}-\\x{303F}\\x{FF01}-\\x{FF60}]"));
    return text.contains(japanese);
}

QStringList relatedNames(const QString& explanation, const QString& prefix,
                         const QString& separator) {
    const QStringList lines = explanation.split(QStringLiteral("\r"), Qt::SkipEmptyParts);
    const QString last = lines.isEmpty() ? QString() : lines.last();
    if (!last.startsWith(prefix))
        return {};
    return last.mid(prefix.size()).split(separator);
}

} // namespace

class TestEnglishReference : public QObject {
    Q_OBJECT

    QList<Command> m_japanese;
    QList<Command> m_english;

private slots:
    void initTestCase() {
        m_japanese = entriesOf(kJapanese);
        m_english = entriesOf(kEnglish);
        QVERIFY(m_japanese.size() > 90);
    }

    void sameEntriesFlagsAndCode() {
        QCOMPARE(m_english.size(), m_japanese.size());
        for (qsizetype i = 0; i < m_japanese.size(); ++i) {
            const Command& ja = m_japanese[i];
            const Command& en = m_english[i];
            // A command keeps its name; a page named in Japanese has an
            // English name.
            if (hasJapanese(ja.name))
                QVERIFY2(!hasJapanese(en.name), qPrintable(en.name));
            else
                QCOMPARE(en.name, ja.name);
            QVERIFY2(en.mrc3000 == ja.mrc3000 && en.mrc2000 == ja.mrc2000, qPrintable(ja.name));
            QVERIFY2(!en.classify.isEmpty() && !en.abstract.isEmpty() && !en.structure.isEmpty() &&
                         !en.explanation.isEmpty() && !en.exsample.isEmpty(),
                     qPrintable(ja.name));
            QCOMPARE(exampleCode(en.exsample), exampleCode(ja.exsample));
        }
    }

    // The texts a reader reads are English: no Japanese outside the code.
    void englishThroughout() {
        QStringList names;
        for (const Command& entry : std::as_const(m_english))
            names << entry.name;
        // Longest first, so that a name inside a longer one goes with it.
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const Command& entry : std::as_const(m_english)) {
            QString prose = entry.classify + u'\n' + entry.abstract + u'\n' + entry.structure +
                            u'\n' + entry.explanation;
            for (const QString& line : entry.exsample.split(QStringLiteral("\r")))
                prose += u'\n' + line.mid(withoutComment(line).size());
            for (const QString& name : std::as_const(names))
                prose.remove(name);
            QVERIFY2(!hasJapanese(prose), qPrintable(entry.name + QStringLiteral(": ") + prose));
        }
    }

    // Each explanation ends with its related entries, the same ones as the
    // Japanese entry's (each under its name in this reference), each the name
    // of an entry: they are the page's links.
    void seeAlsoListsTheSameEntries() {
        QSet<QString> names;
        for (const Command& entry : std::as_const(m_english))
            names << entry.name;
        QHash<QString, QString> englishName;
        for (qsizetype i = 0; i < m_english.size(); ++i)
            englishName.insert(m_japanese[i].name, m_english[i].name);
        for (qsizetype i = 0; i < m_english.size(); ++i) {
            const QStringList english = relatedNames(
                m_english[i].explanation, QStringLiteral("See also: "), QStringLiteral(", "));
            const QStringList japanese = relatedNames(
                m_japanese[i].explanation, QStringLiteral("関連項目: "), QStringLiteral("、"));
            QVERIFY2(!english.isEmpty(), qPrintable(m_english[i].name));
            QCOMPARE(english.size(), japanese.size());
            for (qsizetype k = 0; k < english.size(); ++k)
                QCOMPARE(english[k], englishName.value(japanese[k], japanese[k]));
            for (const QString& name : english)
                QVERIFY2(names.contains(name),
                         qPrintable(m_english[i].name + QStringLiteral(" -> ") + name));
        }
    }

    // The English template the first run copies holds the text's entries,
    // and its fingerprints are the latest version of the English list, so
    // the reference update tells its entries left as shipped from the user's.
    void templateAndFingerprintsMatchTheText() {
        const QList<Command> stored = testsupport::commandsOf(kEnglishTemplate);
        QCOMPARE(stored.size(), m_english.size());
        const auto list =
            reference::parseShippedFingerprints(testsupport::readAll(kEnglishFingerprints));
        QVERIFY(list && !list->isEmpty());
        const QString latest = reference::shippedVersions(*list).last();
        QSet<QPair<QString, QByteArray>> listed;
        for (const reference::ShippedFingerprint& fingerprint : *list) {
            if (fingerprint.version == latest)
                listed.insert({fingerprint.name, fingerprint.hash});
        }
        QSet<QPair<QString, QByteArray>> shipped;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            QCOMPARE(stored[i].explanation, m_english[i].explanation);
            shipped.insert({stored[i].name, reference::commandFingerprint(stored[i])});
        }
        QVERIFY2(listed == shipped, "append the English text's version to "
                                    "shipped-fingerprints-en.tsv with tools/addfingerprints");
    }

    // The page links every entry of a "See also: " line.
    void seeAlsoEntriesAreLinks() {
        QVector<reference::LinkTarget> targets;
        for (qsizetype i = 0; i < m_english.size(); ++i)
            targets.push_back({i + 1, m_english[i].name});
        const reference::CommandLinkIndex index(targets);
        for (qsizetype i = 0; i < m_english.size(); ++i) {
            const reference::CommandPage page = reference::composeCommandPage(m_english[i]);
            const QStringList related = relatedNames(
                m_english[i].explanation, QStringLiteral("See also: "), QStringLiteral(", "));
            const qsizetype line = page.text.indexOf(QStringLiteral("See also: "));
            QVERIFY(line >= 0);
            QSet<QString> linked;
            for (const reference::PageLink& link : reference::pageLinks(page, index, i + 1)) {
                if (link.start > line)
                    linked << page.text.mid(link.start, link.length);
            }
            for (const QString& name : related) {
                if (name != m_english[i].name)
                    QVERIFY2(linked.contains(name),
                             qPrintable(m_english[i].name + QStringLiteral(" -> ") + name));
            }
        }
    }
    // An English reader looks a task up by an English word: the search row's
    // name search on the English template finds the page named for it.
    void nameSearchFindsTheTaskPages_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("page");
        QTest::newRow("walk") << QStringLiteral("walk") << QStringLiteral("Making a humanoid walk");
        QTest::newRow("tilt") << QStringLiteral("tilt")
                              << QStringLiteral("Reading tilt and battery voltage with AD");
        QTest::newRow("battery") << QStringLiteral("Battery")
                                 << QStringLiteral("Reading tilt and battery voltage with AD");
        QTest::newRow("fall") << QStringLiteral("fall")
                              << QStringLiteral("Detecting a fall and getting up");
        QTest::newRow("i2c") << QStringLiteral("i2c")
                             << QStringLiteral("Talking to I2C and serial modules by hand");
        QTest::newRow("lacks") << QStringLiteral("lacks")
                               << QStringLiteral("Doing without what the language lacks");
        QTest::newRow("checking") << QStringLiteral("checking")
                                  << QStringLiteral("Checking a program");
        QTest::newRow("structure")
            << QStringLiteral("structure") << QStringLiteral("Program structure");
        QTest::newRow("bit") << QStringLiteral("bit") << QStringLiteral("./bit");
        QTest::newRow("AUTO") << QStringLiteral("AUTO") << QStringLiteral("GOTO AUTO/AUTO");
    }

    void nameSearchFindsTheTaskPages() {
        QFETCH(QString, typed);
        QFETCH(QString, page);
        QStringList found;
        const QString statement = reference::searchStatement(reference::SearchField::Name,
                                                             reference::MatchMode::Contains, typed);
        for (const QStringList& row : testsupport::queryRows(kEnglishTemplate, statement)) {
            QVERIFY(row.size() == 2);
            found << row[1];
        }
        QVERIFY2(found.contains(page), qPrintable(found.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TestEnglishReference)
#include "test_englishreference.moc"
