// Printing and PDF: the printed pages of commands (contents, order, paper of
// the locale, pages growing with the commands), the shipped reference's PDF
// that the build makes, and the File menu's printing and PDF on a real
// window, answered by a scripted person.

#include "checkedcall.h"
#include "command.h"
#include "commandpage.h"
#include "menubar1.h"
#include "pdffile.h"
#include "printdocument.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "testfiles.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

reference::Command command(const QString& name, int explanationLines = 3) {
    reference::Command c;
    c.name = name;
    c.classify = QStringLiteral("制御構文");
    c.abstract = QStringLiteral("%1 の要約です。").arg(name);
    c.structure = name + QStringLiteral(" [値]");
    QStringList lines;
    for (int i = 0; i < explanationLines; ++i)
        lines << QStringLiteral("%1 の説明の %2 行目です。").arg(name).arg(i + 1);
    c.explanation = lines.join(QLatin1Char('\r'));
    c.exsample = name + QStringLiteral(" 1 ' コメント");
    return c;
}

QVector<reference::Command> commands(int count, int explanationLines = 3) {
    QVector<reference::Command> list;
    for (int i = 0; i < count; ++i)
        list << command(QStringLiteral("CMD%1").arg(i, 3, 10, QLatin1Char('0')), explanationLines);
    return list;
}

// Where each of the texts stands in `text`, searched one after another;
// -1 from the first one missing on.
qsizetype findInOrder(const QString& text, const QStringList& parts, QString* missing) {
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) {
            *missing = part;
            return -1;
        }
        from = at + part.size();
    }
    return from;
}

QStringList names(const QVector<reference::Command>& list) {
    QStringList out;
    for (const reference::Command& c : list)
        out << c.name.trimmed();
    return out;
}

// The PDF's text by poppler's pdftotext, or a null string without it.
QString pdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Pages, not the page tree ("/Type /Pages").
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page\b(?!s))"));
    return int(QString::fromLatin1(file.readAll()).count(page));
}

// The first page's media box in points, as the PDF states it.
QSizeF pdfMediaBox(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox \[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(file.readAll()));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

void chooseMenuItem(RbCmdRfcWin* window, const char* name) {
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QAction* item = MenuBar1::instance()->findChild<QAction*>(QLatin1String(name));
    QVERIFY(item);
    item->trigger();
}

int captionIndex(const platform::ChoiceRequest& request, const QString& start) {
    for (int i = 0; i < request.captions.size(); ++i)
        if (request.captions[i].startsWith(start))
            return i;
    return -1;
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void paperOfTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("paper");
        QTest::newRow("ja_JP") << "ja_JP" << int(QPageSize::A4);
        QTest::newRow("de_DE") << "de_DE" << int(QPageSize::A4);
        QTest::newRow("en_GB") << "en_GB" << int(QPageSize::A4);
        QTest::newRow("en_US") << "en_US" << int(QPageSize::Letter);
        QTest::newRow("en_CA") << "en_CA" << int(QPageSize::Letter);
        QTest::newRow("es_MX") << "es_MX" << int(QPageSize::Letter);
    }
    // The PDF's pages are the locale's paper.
    void paperOfTheLocale() {
        QFETCH(QString, locale);
        QFETCH(int, paper);
        const QPageLayout layout = reference::printPageLayout(QLocale(locale));
        QCOMPARE(int(layout.pageSize().id()), paper);

        reference::PrintDocument document(layout);
        QVERIFY(document.build(commands(3)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("paper.pdf"));
        QVERIFY(reference::writePdf(document, path, {}));
        const QSizeF points = QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Point);
        const QSizeF box = pdfMediaBox(path);
        QVERIFY2(qAbs(box.width() - points.width()) < 1 && qAbs(box.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
        QCOMPARE(pdfPageCount(path), document.pageCount());
    }

    // The contents list every command in order with the page it begins on;
    // one command alone gets none. Each page says whose page it is.
    void contentsAndPageNumbers() {
        reference::PrintDocument one(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(one.build(commands(1)));
        QVERIFY(!one.hasContents());
        QVERIFY(!one.plainText().contains(reference::PrintDocument::contentsTitle()));
        QCOMPARE(one.pageHeader(1), QStringLiteral("CMD000"));
        QCOMPARE(one.pageFooter(1), QStringLiteral("1 / 1"));

        const QVector<reference::Command> list = commands(60, 8);
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build(list));
        QVERIFY(document.hasContents());
        QVERIFY(document.pageCount() > 5);
        const QString text = document.plainText();
        QVERIFY(text.startsWith(reference::PrintDocument::contentsTitle()));
        QStringList contentsLines;
        for (int i = 0; i < list.size(); ++i)
            contentsLines
                << QStringLiteral("%1\t%2").arg(list[i].name).arg(document.entryPages()[i]);
        QString missing;
        const qsizetype contentsEnd = findInOrder(text, contentsLines, &missing);
        QVERIFY2(contentsEnd >= 0, qPrintable(missing));
        // The commands after the contents, in order, the first on a page of
        // its own after the contents' pages.
        QVERIFY2(findInOrder(text.mid(contentsEnd), names(list), &missing) >= 0,
                 qPrintable(missing));
        QVERIFY(document.entryPages().first() >= 2);
        for (int i = 1; i < list.size(); ++i)
            QVERIFY(document.entryPages()[i] >= document.entryPages()[i - 1]);
        QCOMPARE(document.entryPages().last() <= document.pageCount(), true);
        QCOMPARE(document.pageHeader(1), reference::PrintDocument::contentsTitle());
        QCOMPARE(document.pageFooter(2), QStringLiteral("2 / %1").arg(document.pageCount()));
    }

    // A long explanation goes on over several pages, and the next command
    // begins after it.
    void longExplanationBreaksAcrossPages() {
        QVector<reference::Command> list{command(QStringLiteral("LONG"), 400),
                                         command(QStringLiteral("AFTER"))};
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build(list));
        QVERIFY(document.entryPages()[1] - document.entryPages()[0] >= 3);
        // The pages in between show the long command's name.
        QCOMPARE(document.pageHeader(document.entryPages()[0] + 1), QStringLiteral("LONG"));
        QVERIFY(document.plainText().contains(QStringLiteral("LONG の説明の 400 行目です。")));
    }

    // One command of hundreds of pages is laid out whole, its last page
    // headed with its name; one taller than the layout can place is
    // refused, naming it, and that as soon as it is seen. (Each of these
    // used to run on for minutes inside the layout: the second page of
    // Qt's unpaged layout begins some 720 pages down.)
    void veryLongCommand_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("laidOut");
        QTest::newRow("800 pages") << 60000 << true;
        QTest::newRow("too tall for the layout") << 400000 << false;
    }
    void veryLongCommand() {
        QFETCH(int, lines);
        QFETCH(bool, laidOut);
        const reference::Command c = command(QStringLiteral("HUGE"), lines);
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QCOMPARE(document.build({c}), laidOut);
        if (!laidOut) {
            QCOMPARE(document.error(), QStringLiteral("「HUGE」は長すぎてページにできません。"));
            return;
        }
        QVERIFY2(document.pageCount() > 800, qPrintable(QString::number(document.pageCount())));
        QCOMPARE(document.pageHeader(document.pageCount()), QStringLiteral("HUGE"));
        QVERIFY(document.plainText().contains(
            QStringLiteral("HUGE の説明の %1 行目です。").arg(lines)));
    }

    // No command begins in the last lines of a page: the first lines of
    // its header (about 50 points of them) always follow on the same page.
    void commandsNeverBeginAtAPageEnd() {
        QVector<reference::Command> list;
        for (int i = 0; i < 120; ++i)
            list << command(QStringLiteral("VARIED%1").arg(i), 1 + (i * 7) % 23);
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build(list));
        const QVector<qreal> tops = document.entryTops();
        QCOMPARE(tops.size(), list.size());
        int atPageTop = 0;
        for (int i = 0; i < tops.size(); ++i) {
            QVERIFY2(document.bodyHeight() - tops[i] >= 50,
                     qPrintable(QStringLiteral("%1 begins %2 pt from its page's end")
                                    .arg(list[i].name)
                                    .arg(document.bodyHeight() - tops[i])));
            if (i > 0 && document.entryPages()[i] > document.entryPages()[i - 1] && tops[i] < 1)
                ++atPageTop;
        }
        // Some did have to move.
        QVERIFY(atPageTop > 0);
    }

    // The pages grow with the commands, by the same number per command.
    void pageCountGrowsLinearly() {
        QVector<int> pages;
        for (int count : {40, 80, 160}) {
            reference::PrintDocument document(
                reference::printPageLayout(QLocale(QLocale::Japanese)));
            QVERIFY(document.build(commands(count, 6)));
            pages << document.pageCount();
        }
        const int first = pages[1] - pages[0];
        const int second = pages[2] - pages[1];
        QVERIFY2(first > 0 && qAbs(second - 2 * first) <= 2,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(pages[0]).arg(pages[1]).arg(pages[2])));
    }

    // Ctrl+P on the window asks which commands, then opens the print
    // preview through the person, with the pages of the chosen commands.
    void controlPOpensThePrintPreview() {
        testsupport::ReferenceWindow window(
            {{"GOTO", "分岐", "a", true, true, "GOTO ラベル", "e", "GOTO L1"},
             {"GOSUB", "分岐", "a", true, true, "GOSUB ラベル", "e", "GOSUB L1"}});
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << 0; // the shown command
        // The job paints its pages, on the paper it sets up, onto whatever
        // the person's printer is; here a PDF in memory.
        bool painted = false;
        QBuffer buffer;
        person->onPrint = [&painted, &buffer](platform::PrintJob& job) {
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QPageSize::A3));
            job.setUp(writer);
            painted = job.paint(writer);
            QCOMPARE(int(writer.pageLayout().pageSize().id()),
                     int(reference::localePaperSize(QLocale())));
        };
        window->show();
        QApplication::setActiveWindow(window.window());
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        QTest::keyClick(window.window(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(person->prints.size(), 1);
        QCOMPARE(person->log.last(), QStringLiteral("print:RoboBASIC コマンドリファレンス"));
        QVERIFY(painted);
        QVERIFY(buffer.data().startsWith("%PDF"));
        // Shown and all: the list is not narrowed by a search.
        QCOMPARE(person->choices.size(), 1);
        QCOMPARE(person->choices[0].captions.size(), 2);
    }

    // After a search, the PDF of the listed commands holds exactly those,
    // in the list's order.
    void pdfOfTheListedCommands() {
        testsupport::ReferenceWindow window({{"MOVE", "c", "a", true, true, "MOVE s", "e", "x"},
                                             {"GOTO", "c", "a", true, true, "GOTO s", "e", "x"},
                                             {"MOVE24", "c", "a", true, true, "MOVE24 s", "e", "x"},
                                             {"WAIT", "c", "a", true, true, "WAIT s", "e", "x"},
                                             {"SERVO", "c", "a", true, true, "SERVO s", "e", "x"}});
        CommandSearchFor(window)->setText(QStringLiteral("MOVE"));
        const QStringList listed = window.listedNames();
        QCOMPARE(listed, QStringList({"MOVE", "MOVE24"}));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("listed.pdf"));
        platform::ScriptedPersonGuard person;
        person->saveFileAnswers << path;
        // Asked once unanswered (cancelled, nothing written) to learn where
        // the listed commands stand among the answers; then answered so.
        TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExportPdf"));
        QCOMPARE(person->choices.size(), 1);
        const int listedAnswer = captionIndex(person->choices[0], QStringLiteral("一覧のコマンド"));
        QVERIFY(listedAnswer >= 0);
        QVERIFY(!QFile::exists(path));
        person->choiceAnswers << listedAnswer;
        TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExportPdf"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(pdfPageCount(path) >= 2, true); // contents and the commands
        // Its information names what it holds, in the text's language.
        const QByteArray bytes = testsupport::readAll(path);
        QVERIFY(bytes.contains("/Lang <FEFF0065006E>")); // "en": the commands are English
        QVERIFY(bytes.contains("/Subject <FEFF004D004F00560045002C0020004D004F00560045"));
        QVERIFY(bytes.contains("/CreationDate (D:"));

        const QString text = pdfText(path);
        if (text.isNull())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QString missing;
        QVERIFY2(findInOrder(text, listed + listed, &missing) >= 0, qPrintable(missing));
        for (const char* other : {"GOTO", "WAIT", "SERVO"})
            QVERIFY2(!text.contains(QLatin1String(other)), other);
    }

    // A PDF that cannot be written says so, naming the file, and leaves
    // nothing behind.
    void unwritablePdfSaysSo() {
        testsupport::ReferenceWindow window({{"GOTO", "c", "a", true, true, "GOTO s", "e", "x"}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/folder/goto.pdf"));
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << 0;
        person->saveFileAnswers << path;
        TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExportPdf"));
        QVERIFY(person->log.contains(QStringLiteral("chooseSaveFile:GOTO.pdf")));
        QVERIFY(person->log.last().startsWith(
            QStringLiteral("message:PDF「goto.pdf」を書き出せませんでした。")));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A cancelled PDF leaves no file, not even a half one, and no
    // temporary file beside it; a file that was there stays as it was.
    void cancelLeavesNoFile_data() {
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<bool>("existing");
        QTest::newRow("while laying out") << 5 << false;
        QTest::newRow("while writing") << 45 << false;
        QTest::newRow("while writing over a file") << 45 << true;
    }
    void cancelLeavesNoFile() {
        QFETCH(int, cancelAt);
        QFETCH(bool, existing);
        QList<testsupport::CommandFixture> many;
        for (const reference::Command& c : commands(40))
            many << c;
        testsupport::ReferenceWindow window(many);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.pdf"));
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("before");
        }
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << 1; // shown or all: all
        person->saveFileAnswers << path;
        person->cancelProgressAt = cancelAt;
        TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExportPdf"));
        QCOMPARE(person->progresses.size(), 1);
        QCOMPARE(person->progresses[0].cancelCaption, QStringLiteral("キャンセル"));
        // Stopped where the person cancelled, not run to its end.
        QVERIFY(!person->progressValues.isEmpty());
        QVERIFY(person->progressValues.last() >= cancelAt);
        QVERIFY(person->progressValues.last() < person->progresses[0].maximum);
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("before"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 existing ? QStringList{QStringLiteral("all.pdf")} : QStringList{});
        QVERIFY(!person->log.join(QLatin1Char('\n')).contains(QStringLiteral("message:")));
    }

    // A search that no longer lists the command on the page leaves the page
    // shown, and printing still offers it as the shown command.
    void theShownPageIsOfferedAfterASearchHidesIt() {
        testsupport::ReferenceWindow window({{"MOVE", "c", "a", true, true, "MOVE s", "e", "x"},
                                             {"GOTO", "c", "a", true, true, "GOTO s", "e", "x"}});
        window->selectRow(1);
        QVERIFY(CmdEF(window)->toPlainText().contains(QStringLiteral("GOTO")));
        CommandSearchFor(window)->setText(QStringLiteral("MOVE"));
        QCOMPARE(window.listedNames(), QStringList{"MOVE"});
        QCOMPARE(window->selectedRow(), -1);
        QVERIFY(CmdEF(window)->toPlainText().contains(QStringLiteral("GOTO")));
        platform::ScriptedPersonGuard person;
        TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExportPdf"));
        QCOMPARE(person->choices.size(), 1);
        QVERIFY(captionIndex(person->choices[0], QStringLiteral("表示中のコマンド")) >= 0);
    }

    // Each page is headed as a dictionary's: the command at its top, and
    // the one that ends it where that is another.
    void runningHeads() {
        QVector<reference::Command> list{command(QStringLiteral("LONG"), 400),
                                         command(QStringLiteral("AFTER")),
                                         command(QStringLiteral("LAST"))};
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build(list));
        const QVector<int> pages = document.entryPages();
        QVERIFY(pages[1] > pages[0] + 2);
        QCOMPARE(document.pageHeader(1), reference::PrintDocument::contentsTitle());
        QCOMPARE(document.pageHeader(pages[0]), QStringLiteral("LONG"));
        QCOMPARE(document.pageHeader(pages[0] + 1), QStringLiteral("LONG"));
        // LONG's end stands at the top of the page where AFTER begins; the
        // last command on that page ends the header.
        QCOMPARE(document.pageHeader(pages[1]),
                 QStringLiteral("LONG – ") + (pages[2] == pages[1] ? "LAST" : "AFTER"));
        QCOMPARE(document.pageHeader(pages[2]),
                 pages[2] == pages[1] ? QStringLiteral("LONG – LAST") : QStringLiteral("LAST"));
    }

    // Printed code is coloured by the program view's rules: directives
    // are keywords, not comments; a keyword counts as a whole word only;
    // a comment runs from its apostrophe.
    void codeColouring() {
        reference::Command c;
        c.name = QStringLiteral("SERVO");
        c.explanation = QStringLiteral("SERVO と FASTSERVO の違い。");
        c.exsample = QStringLiteral("'$DEVICE MRC3024\rSERVO 1, 100 ' 角度\rFASTSERVO 1, 100");
        const reference::CommandPage page = reference::printedCommandPage(c);
        auto colourOf = [&page](const QString& text, int occurrence) {
            qsizetype at = -1;
            for (int i = 0; i <= occurrence; ++i)
                at = page.text.indexOf(text, at + 1);
            for (const reference::PageSpan& span : reference::pageSpans(page))
                if (span.start <= at && at < span.start + span.length)
                    return span.colour;
            return reference::PageColour(0);
        };
        QCOMPARE(colourOf(QStringLiteral("'$DEVICE"), 0), reference::kPageBlue);
        QCOMPARE(colourOf(QStringLiteral("MRC3024"), 0), reference::kPageBlack);
        QCOMPARE(colourOf(QStringLiteral("SERVO と"), 0), reference::kPageBlue);
        QCOMPARE(colourOf(QStringLiteral("FASTSERVO の"), 0), reference::kPageBlack);
        QCOMPARE(colourOf(QStringLiteral("SERVO 1"), 0), reference::kPageBlue);
        QCOMPARE(colourOf(QStringLiteral("' 角度"), 0), reference::kPageRed);
        QCOMPARE(colourOf(QStringLiteral("FASTSERVO 1"), 0), reference::kPageBlack);
    }

    // A code line too long for the page is set smaller so that it stays one
    // line; one far too long breaks with a mark that is drawn, not text, so
    // the text copied from the PDF is the code as written.
    void longCodeLines_data() {
        QTest::addColumn<int>("positions");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("a little too long") << 24 << true;
        QTest::newRow("far too long") << 60 << false;
    }
    void longCodeLines() {
        QFETCH(int, positions);
        QFETCH(bool, oneLine);
        QStringList values;
        for (int i = 0; i < positions; ++i)
            values << QString::number(100 + i);
        reference::Command c = command(QStringLiteral("MOVE24"));
        c.exsample = QStringLiteral("MOVE G24, ") + values.join(QStringLiteral(", "));
        reference::PrintDocument document(reference::printPageLayout(QLocale(QLocale::Japanese)));
        QVERIFY(document.build({c}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("move.pdf"));
        QVERIFY(reference::writePdf(document, path, {}));
        const QString text = pdfText(path);
        if (text.isNull())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY(!text.contains(QChar(0x21A9)));
        static const QRegularExpression space(QStringLiteral("\\s+"));
        QVERIFY(QString(text).remove(space).contains(QString(c.exsample).remove(space)));
        QString line;
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("MOVE G24")))
                line = l;
        QCOMPARE(line.contains(values.last()), oneLine);
    }

    // A name typed without ".pdf" gets it; a file of that name is asked
    // about before it is replaced, and kept when the person says no.
    void pdfAsksBeforeReplacing_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(platform::Answer::Cancel);
        QTest::newRow("replace") << int(platform::Answer::Action);
    }
    void pdfAsksBeforeReplacing() {
        QFETCH(int, answer);
        testsupport::ReferenceWindow window({{"GOTO", "c", "a", true, true, "GOTO s", "e", "x"}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("before");
        file.close();
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << 0;
        person->saveFileAnswers << dir.filePath(QStringLiteral("one"));
        person->confirmAnswers << platform::Answer(answer);
        TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExportPdf"));
        QCOMPARE(person->confirmations.size(), 1);
        QVERIFY(person->confirmations[0].message.contains(QStringLiteral("one.pdf")));
        const bool replaced = platform::Answer(answer) == platform::Answer::Action;
        QVERIFY(QFile(path).open(QIODevice::ReadOnly));
        QCOMPARE(testsupport::readAll(path).startsWith("%PDF"), replaced);
        if (!replaced) {
            QCOMPARE(testsupport::readAll(path), QByteArray("before"));
            QVERIFY(person->progresses.isEmpty());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("one.pdf")});
    }

    // The progress of laying out the pages is closed when the print
    // preview opens.
    void printProgressEndsBeforeThePreview() {
        testsupport::ReferenceWindow window({{"GOTO", "c", "a", true, true, "GOTO s", "e", "x"},
                                             {"WAIT", "c", "a", true, true, "WAIT s", "e", "x"}});
        platform::ScriptedPersonGuard person;
        person->choiceAnswers << 1; // all
        int openWhilePreviewing = -1;
        person->onPrint = [&](platform::PrintJob&) {
            openWhilePreviewing = person->openProgresses;
        };
        TAMSA_CHECKED(chooseMenuItem(window.window(), "FilePrint"));
        QCOMPARE(person->progresses.size(), 1);
        QCOMPARE(openWhilePreviewing, 0);
    }
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
