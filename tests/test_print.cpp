// Printing and PDF: the printed pages of commands (contents, order, paper of
// the locale, pages growing with the commands), the shipped reference's PDF
// that the build makes, and the File menu's printing and PDF on a real
// window, answered by a scripted person.

#include "checkedcall.h"
#include "command.h"
#include "commandstore.h"
#include "database.h"
#include "menubar1.h"
#include "printdocument.h"
#include "rbcmdrfcwin.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "searchstatement.h"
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

const QString kShippedDir = QStringLiteral(TAMSA_BUILD_RESOURCES);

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

// The shipped reference's commands in the list's order, from the template.
QVector<reference::Command> shippedCommands() {
    store::Database database;
    database.setDatabaseFile(kShippedDir + QStringLiteral("/ROBOBASIC_COMMAND_JP.rsd"));
    if (!database.connect())
        return {};
    store::CommandStore store(database);
    QVector<reference::Command> list;
    const auto rows = store.list(reference::searchStatement(QString(), QString(), QString()));
    for (const reference::CommandRow& row : rows.value_or(reference::CommandRows()))
        list << store.find(row.commandId).command;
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

// A text as it comes back out of a PDF. A CJK font draws some ideographs
// and their compatibility forms with one glyph, and the PDF maps the glyph
// back to one of them (目 comes back as the Kangxi radical ⽬, ・ as ‧):
// both sides are compared in their compatibility-folded form.
QString folded(QString text) {
    text = text.normalized(QString::NormalizationForm_KC);
    text.replace(QChar(0x2027), QChar(0x30FB));
    return text;
}

QStringList folded(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        out << folded(text);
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
    return folded(QString::fromUtf8(process.readAllStandardOutput()));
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
        QVERIFY(reference::writePdf(document, path));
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
        QCOMPARE(document.pageHeader(document.entryPages()[10]),
                 document.entryPages()[11] == document.entryPages()[10] ? list[11].name
                                                                        : list[10].name);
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

    // The PDF the build made of the shipped reference: every command in the
    // list's order, behind the contents, on as many pages as the program's
    // own layout of them gives.
    void shippedReferencePdf() {
        const QString path = kShippedDir + QStringLiteral("/robobasic_reference_jp.pdf");
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QVector<reference::Command> list = shippedCommands();
        QVERIFY(list.size() >= 100);
        reference::PrintDocument document(reference::printPageLayout(QLocale::system()));
        QVERIFY(document.build(list));
        QCOMPARE(pdfPageCount(path), document.pageCount());

        QString missing;
        const QString text = document.plainText();
        QVERIFY2(findInOrder(text, names(list) + names(list), &missing) >= 0, qPrintable(missing));

        const QString pdf = pdfText(path);
        if (pdf.isNull())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The contents, then the entries themselves: each name twice, in
        // order, and the contents' lines with their page numbers.
        QStringList contentsLines;
        for (int i = 0; i < list.size(); ++i)
            contentsLines << QStringLiteral("%1 %2")
                                 .arg(list[i].name.trimmed())
                                 .arg(document.entryPages()[i]);
        static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
        const QString simple = QString(pdf).replace(spaces, QStringLiteral(" "));
        QVERIFY2(findInOrder(simple,
                             folded(QStringList{reference::PrintDocument::contentsTitle()} +
                                    contentsLines + names(list)),
                             &missing) >= 0,
                 qPrintable(missing));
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

        const QString text = pdfText(path);
        if (text.isNull())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QString missing;
        QVERIFY2(findInOrder(text, folded(listed + listed), &missing) >= 0, qPrintable(missing));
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
};

QTEST_MAIN(TestPrint)
#include "test_print.moc"
