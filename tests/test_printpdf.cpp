// The PDF files: the shipped references' PDFs that the build makes (their
// text layer, information, paper and bytes), a PDF of thousands of pages
// from the build's tool, and a PDF that cannot be written whole.

#include "commandstore.h"
#include "database.h"
#include "language.h"
#include "pdffile.h"
#include "printdocument.h"
#include "searchstatement.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

const QString kShippedDir = QStringLiteral(TAMSA_BUILD_RESOURCES);

QVector<reference::Command> commandsOf(const QString& databasePath) {
    store::Database database;
    database.setDatabaseFile(databasePath);
    if (!database.connect())
        return {};
    store::CommandStore store(database);
    QVector<reference::Command> list;
    const auto rows = store.list(reference::searchStatement(QString(), QString(), QString()));
    for (const reference::CommandRow& row : rows.value_or(reference::CommandRows()))
        list << store.find(row.commandId).command;
    return list;
}

reference::Command command(const QString& name, int explanationLines) {
    reference::Command c;
    c.name = name;
    c.classify = QStringLiteral("制御構文");
    c.abstract = QStringLiteral("%1 の要約です。").arg(name);
    c.structure = name + QStringLiteral(" [値]");
    QStringList lines;
    for (int i = 0; i < explanationLines; ++i)
        lines << QStringLiteral("%1 の説明の %2 行目です。サーボの角度を入力します。")
                     .arg(name)
                     .arg(i + 1);
    c.explanation = lines.join(QLatin1Char('\r'));
    c.exsample = name + QStringLiteral(" 1 ' コメント");
    return c;
}

QString runTool(const QString& program, const QStringList& arguments, int timeoutMs,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("timed out");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString();
}

// The PDF's text by poppler's pdftotext, or a null string without it.
QString pdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess process;
    process.start(tool, {path, QStringLiteral("-")});
    if (!process.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where poppler's pdftotext puts the tops of the text's lines on a page
// (from 1), in points from the top, each once and in order; empty
// without it.
QVector<qreal> pdfLineTops(const QString& path, int page) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                         QString::number(page), QStringLiteral("-bbox-layout"), path,
                         QStringLiteral("-")});
    if (!process.waitForFinished(120000))
        return {};
    static const QRegularExpression line(
        QStringLiteral(R"re(<line xMin="[0-9.]+" yMin="([0-9.]+)")re"));
    QVector<qreal> tops;
    auto it = line.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        // A contents row's name and its page number are lines of their own.
        const qreal top = it.next().captured(1).toDouble();
        if (std::none_of(tops.cbegin(), tops.cend(),
                         [top](qreal t) { return qAbs(t - top) < 0.05; }))
            tops << top;
    }
    std::sort(tops.begin(), tops.end());
    return tops;
}

int pdfPageCount(const QByteArray& pdf) {
    // Pages, not the page tree ("/Type /Pages").
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page\b(?!s))"));
    return int(QString::fromLatin1(pdf).count(page));
}

QSizeF pdfMediaBox(const QByteArray& pdf) {
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox \[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

// A PDF text string as written by the PDF: UTF-16 in hex.
QByteArray hexText(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// Lowers the limit on the size of the files this process writes, and
// writes past it fail (EFBIG) instead of ending the process; undone at the
// end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT

private slots:
    // Each shipped PDF: on its paper, one page for each of the layout's,
    // its information filled in and its language set; its text layer holds
    // every entry's name as written and no Kangxi radical in place of a
    // kanji, so that searching and copying work.
    void shippedPdfs_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("paper");
        QTest::newRow("ja") << "ja"
                            << "ROBOBASIC_COMMAND_JP.rsd" << int(QPageSize::A4);
        QTest::newRow("en") << "en"
                            << "ROBOBASIC_COMMAND_EN.rsd" << int(QPageSize::Letter);
    }
    void shippedPdfs() {
        QFETCH(QString, language);
        QFETCH(QString, database);
        QFETCH(int, paper);
        const QString path =
            kShippedDir +
            QStringLiteral("/robobasic_reference_%1.pdf")
                .arg(language == QLatin1String("ja") ? QStringLiteral("jp") : language);
        const QByteArray pdf = testsupport::readAll(path);
        QVERIFY2(pdf.startsWith("%PDF") && pdf.trimmed().endsWith("%%EOF"), qPrintable(path));
        const QVector<reference::Command> list = commandsOf(kShippedDir + '/' + database);
        QVERIFY(list.size() >= 100);
        const QSizeF points = QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Point);
        const QSizeF box = pdfMediaBox(pdf);
        QVERIFY(qAbs(box.width() - points.width()) < 1 && qAbs(box.height() - points.height()) < 1);
        // Laid out as the build's tool lays it out: in the reference's
        // language, whose headings choose the document's font with the text.
        const QString before = platform::language::installed();
        QVERIFY(platform::language::install(language));
        reference::PrintDocument document(reference::printPageLayout(
            language == QLatin1String("ja") ? QLocale(QLocale::Japanese)
                                            : QLocale(QLocale::English, QLocale::UnitedStates)));
        const bool built = document.build(list);
        platform::language::install(before);
        QVERIFY(built);
        QCOMPARE(pdfPageCount(pdf), document.pageCount());
        QVERIFY(pdf.contains("/Lang " + hexText(language)));
        for (const char* key : {"/Title <FEFF", "/Author <FEFF", "/Subject <FEFF"})
            QVERIFY2(pdf.contains(key), key);
        QVERIFY(!pdf.contains("/CreationDate")); // built without SOURCE_DATE_EPOCH

        const QString text = pdfText(path);
        if (text.isNull())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Names break only where the contents' or a header's line breaks
        // them: compared without line ends and spaces.
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QString flat = QString(text).remove(space);
        for (const reference::Command& c : list)
            QVERIFY2(flat.contains(QString(c.name).remove(space)), qPrintable(c.name));
        // Neither a Kangxi radical for a kanji nor a ligature for two
        // letters: a search finds the words as written.
        for (const QChar c : text)
            QVERIFY2((c.unicode() < 0x2F00 || c.unicode() > 0x2FDF) &&
                         (c.unicode() < 0xFB00 || c.unicode() > 0xFB06),
                     qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16)));
        if (language == QLatin1String("ja")) {
            for (const char* word :
                 {"入力", "角度", "目次", "人型", "演算子", "方", "文", "言", "・", "サーボ"})
                QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        }
    }

    // The contents' rows follow each other at one step, whatever script
    // each name is in: one font sets the whole document, and no row of
    // Latin letters takes another line height than one of kanji and kana.
    void contentsRowsEvenlySpaced() {
        const QStringList names{QStringLiteral("サーボ番号と角度"),
                                QStringLiteral("MOVE24"),
                                QStringLiteral("'$DEVICE"),
                                QStringLiteral("式と演算子"),
                                QStringLiteral("I2C やシリアルのモジュール"),
                                QStringLiteral("GOTO")};
        QVector<reference::Command> list;
        for (int i = 0; i < 36; ++i) {
            list << command(names[i % names.size()] + QStringLiteral(" %1").arg(i), 2);
            list.last().classify = QStringLiteral("Control");
            list.last().abstract = QStringLiteral("A summary.");
            list.last().explanation = QStringLiteral("An explanation.");
        }
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build(list));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("contents.pdf"));
        QVERIFY(reference::writePdf(document, path, {}));
        const QVector<qreal> tops = pdfLineTops(path, 1);
        if (tops.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The page's header, the contents' title, the rows and the footer; a
        // row whose name and number stand at two heights counts twice.
        QCOMPARE(tops.size(), 2 + int(list.size()) + 1);
        const qreal step = tops[3] - tops[2];
        QVERIFY(step > 0);
        for (int i = 3; i + 1 < tops.size() - 1; ++i)
            QVERIFY2(qAbs(tops[i + 1] - tops[i] - step) < 0.05,
                     qPrintable(QStringLiteral("row %1: %2 pt after the one above, not %3")
                                    .arg(i - 1)
                                    .arg(tops[i + 1] - tops[i])
                                    .arg(step)));
    }

    // Each shipped reference gives the same bytes: the build's PDF again,
    // and with SOURCE_DATE_EPOCH twice, its date written as that time.
    void reproducibleBuild_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("ja") << "ja"
                            << "ROBOBASIC_COMMAND_JP.rsd"
                            << "robobasic_reference_jp.pdf";
        QTest::newRow("en") << "en"
                            << "ROBOBASIC_COMMAND_EN.rsd"
                            << "robobasic_reference_en.pdf";
    }
    void reproducibleBuild() {
        QFETCH(QString, language);
        QFETCH(QString, database);
        QFETCH(QString, pdf);
        QTemporaryDir dir;
        const QString tool = QStringLiteral(TAMSA_MAKEREFERENCEPDF);
        const QString source = kShippedDir + QLatin1Char('/') + database;
        QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
        plain.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
        const QString again = dir.filePath(QStringLiteral("again.pdf"));
        QCOMPARE(runTool(tool, {source, again, language}, 120000, plain), QString());
        QVERIFY(testsupport::readAll(again) ==
                testsupport::readAll(kShippedDir + QLatin1Char('/') + pdf));

        QProcessEnvironment dated = plain;
        dated.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000"));
        QByteArray previous;
        for (const char* name : {"one.pdf", "two.pdf"}) {
            const QString path = dir.filePath(QLatin1String(name));
            QCOMPARE(runTool(tool, {source, path, language}, 120000, dated), QString());
            const QByteArray bytes = testsupport::readAll(path);
            QVERIFY(bytes.contains("/CreationDate (D:20231114221320Z)"));
            if (!previous.isEmpty())
                QVERIFY(bytes == previous);
            previous = bytes;
        }
    }

    // More pages than one laid-out text can hold (about 2,800 at the
    // layout's resolution): 5,000 commands from the build's tool, in a
    // bounded time, on as many pages as the layout counts.
    void fiveThousandCommands() {
#ifdef TAMSA_SANITIZED
        QSKIP("5,000 commands run in the plain build; the sanitizers see the same code in the "
              "smaller cases");
#endif
        QTemporaryDir dir;
        QList<testsupport::CommandFixture> many;
        QVector<reference::Command> list;
        for (int i = 0; i < 5000; ++i) {
            list << command(QStringLiteral("CMD%1").arg(i, 4, 10, QLatin1Char('0')), 26);
            many << list.last();
        }
        const QString database = dir.filePath(QStringLiteral("many.rsd"));
        testsupport::createCommandDatabase(database, many);
        const QString path = dir.filePath(QStringLiteral("many.pdf"));
        QCOMPARE(runTool(QStringLiteral(TAMSA_MAKEREFERENCEPDF),
                         {database, path, QStringLiteral("ja")}, 1200000),
                 QString());
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build(commandsOf(database)));
        QVERIFY2(document.pageCount() > 2800, qPrintable(QString::number(document.pageCount())));
        QCOMPARE(document.entryPages().size(), 5000);
        QVERIFY(document.entryPages().last() <= document.pageCount());
        const QByteArray pdf = testsupport::readAll(path);
        QCOMPARE(pdfPageCount(pdf), document.pageCount());
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    }

    // A PDF that the file system does not take whole (a file-size limit, as
    // a full disk) is not left at its name, nor beside it; a file that was
    // there stays as it was; the error says why.
    void writeFailureLeavesNoFile_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("over a file") << true;
    }
    void writeFailureLeavesNoFile() {
        QFETCH(bool, existing);
        QVector<reference::Command> list;
        for (int i = 0; i < 30; ++i)
            list << command(QStringLiteral("CMD%1").arg(i), 6);
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build(list));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ref.pdf"));
        if (existing)
            testsupport::writeAll(path, "before");
        QString error;
        bool written = true;
        {
            FileSizeLimit limit(30000);
            QVERIFY(limit.isSet());
            written = reference::writePdf(document, path, {}, {}, &error);
        }
        QVERIFY(!written);
        // The system's own reason, not "Unknown error": the write that
        // reaches the limit is only a short one, and the reason comes with
        // the next.
        QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 existing ? QStringList{QStringLiteral("ref.pdf")} : QStringList{});
        if (existing)
            QCOMPARE(testsupport::readAll(path), QByteArray("before"));
        // Without the limit the same document is written whole.
        QVERIFY(reference::writePdf(document, path, {}, {}, &error));
        QVERIFY(testsupport::readAll(path).size() > 30000);
    }

    // The information goes into the PDF's own dictionary; the date only
    // when given, and written PDFs of the same pages are the same bytes.
    void informationAndDate() {
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build({command(QStringLiteral("GOTO"), 2)}));
        QTemporaryDir dir;
        reference::PdfInfo info{QStringLiteral("題名"), QStringLiteral("Author"),
                                QStringLiteral("Subject"), QStringLiteral("ja"), std::nullopt};
        const QString one = dir.filePath(QStringLiteral("one.pdf"));
        const QString two = dir.filePath(QStringLiteral("two.pdf"));
        QVERIFY(reference::writePdf(document, one, info));
        QTest::qWait(1100); // another second on the clock
        QVERIFY(reference::writePdf(document, two, info));
        const QByteArray bytes = testsupport::readAll(one);
        QVERIFY(bytes == testsupport::readAll(two));
        QVERIFY(bytes.contains("/Title " + hexText(QStringLiteral("題名"))));
        QVERIFY(bytes.contains("/Lang " + hexText(QStringLiteral("ja"))));
        QVERIFY(!bytes.contains("CreationDate"));
        info.created = QDateTime(QDate(2026, 12, 18), QTime(9, 30, 5), Qt::UTC);
        QVERIFY(reference::writePdf(document, one, info));
        QVERIFY(testsupport::readAll(one).contains("/CreationDate (D:20261218093005Z)"));
        QVERIFY(reference::withPdfInfo("not a PDF", info).isEmpty());
    }
};

QTEST_MAIN(TestPrintPdf)
#include "test_printpdf.moc"
