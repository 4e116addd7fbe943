// The program window: a RoboBASIC program read in its encoding, its words
// linked to the reference window, the checker's findings below it, and the
// view following the file as an editor saves it.
#include "app.h"
#include "database.h"
#include "findingcodeopen.h"
#include "findingcodewindow.h"
#include "layoutfont.h"
#include "menubar1.h"
#include "programopen.h"
#include "programtext.h"
#include "programwindow.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencewindow.h"
#include "requestdelivery.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolTip>
#include <QTreeWidget>

#include <sys/stat.h>

using reference::ProgramWindow;

namespace {

const QString kPrograms = QStringLiteral(TAMSA_SOURCE_DIR "/tests/fixtures/programs/");

// The entries the fixtures' words lead to, with summaries of their own.
const QList<testsupport::CommandFixture> kCommands{
    {"MOVE", "モーター", "サーボをまとめて動かす。", true, true, "MOVE 群,角度...\r", "", ""},
    {"MOTOR", "モーター", "サーボを使えるようにする。", true, true, "MOTOR 群\r", "", ""},
    {"GOTO", "制御構文", "ラベルへ飛ぶ。", true, true, "GOTO ラベル\r", "", ""},
    {"GOSUB...RETURN", "制御構文", "サブルーチンを呼ぶ。", true, true, "GOSUB ラベル\r", "", ""},
    {"WAIT", "制御構文", "動きが終わるのを待つ。", true, true, "WAIT\r", "", ""},
    {"BEEP", "サウンド", "短い音を鳴らす。", false, true, "BEEP\r", "", ""},
    {"'$DEVICE", "コンパイラ指示", "コントローラーを指定する。", true, true, "'$DEVICE 名前\r", "",
     ""},
    {"SPEED", "モーター", "速さを決める。", true, true, "SPEED n\r", "", ""},
};

// The middle of the first occurrence of `word` on the 1-based line, in the
// text's viewport coordinates, after scrolling it into view.
QPoint pointOfWord(ProgramWindow* window, int line, const QString& word) {
    QPlainTextEdit* text = window->textView();
    const QTextBlock block = text->document()->findBlockByNumber(line - 1);
    const int column = block.text().indexOf(word);
    if (column < 0)
        return {};
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column + word.size() / 2);
    text->setTextCursor(cursor);
    text->ensureCursorVisible();
    return text->cursorRect(cursor).center() + QPoint(1, 0);
}

int lineOf(ProgramWindow* window, const QString& text) {
    for (QTextBlock block = window->textView()->document()->firstBlock(); block.isValid();
         block = block.next()) {
        if (block.text().contains(text))
            return block.blockNumber() + 1;
    }
    return 0;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestProgramWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ReferenceWindow> m_reference;

    ProgramWindow* open(const QString& path) {
        ProgramWindow* window = ProgramOpen::openProgram(path);
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

private slots:
    void init() {
        m_reference = std::make_unique<testsupport::ReferenceWindow>(kCommands);
        m_reference->window()->show();
    }
    void cleanup() {
        QList<QPointer<ProgramWindow>> windows;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ProgramWindow*>(top))
                windows << window;
        }
        qDeleteAll(windows);
        m_reference.reset();
    }

    void showsTheTextInItsEncoding_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Shift_JIS, a Japanese comment")
            << "humanoid_ja_sjis.bas"
            << "Shift_JIS" << QStringLiteral("' 人型ロボットの動作プログラム（日本語のラベル）");
        QTest::newRow("CP949, a Korean label") << "humanoid_ko_cp949.bas"
                                               << "CP949" << QStringLiteral("초기화:");
        QTest::newRow("UTF-8") << "arm_c2000_utf8.bas"
                               << "UTF-8" << QStringLiteral("'$DEVICE");
    }
    void showsTheTextInItsEncoding() {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        QFETCH(QString, shown);
        platform::ScriptedPersonGuard person;
        ProgramWindow* window = open(kPrograms + file);
        QVERIFY(window);
        QVERIFY(lineOf(window, shown) > 0);
        QCOMPARE(window->windowTitle(), QStringLiteral("%1 — %2").arg(file, encoding));
        QVERIFY(window->textView()->isReadOnly());
        QCOMPARE(window->textView()->font().family(), platform::codeFontFamilies().first());
        QVERIFY(person->log.isEmpty());

        // The first screen in the page's colours: the directive blue, the
        // comment above it red.
        auto colourAt = [&](int line, int column) {
            const QTextBlock block = window->textView()->document()->findBlockByNumber(line - 1);
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                if (range.start <= column && column < range.start + range.length)
                    return range.format.foreground().color().rgba();
            }
            return QRgb(0);
        };
        const int device = lineOf(window, QStringLiteral("'$DEVICE"));
        QVERIFY(device > 1 && device < 20);
        QTRY_COMPARE(colourAt(device, 1), QRgb(0xFF0000FF));
        QCOMPARE(colourAt(1, 0), QRgb(0xFFDD0000));
        // A line far down is coloured once it comes into view.
        const int last = window->textView()->blockCount() - 1;
        QTextBlock block = window->textView()->document()->findBlockByNumber(last);
        while (block.isValid() && !block.text().contains(QStringLiteral("RETURN")))
            block = block.previous();
        QVERIFY(block.blockNumber() > 300);
        const int column = int(block.text().indexOf(QStringLiteral("RETURN")));
        QCOMPARE(colourAt(block.blockNumber() + 1, column), QRgb(0));
        window->textView()->verticalScrollBar()->setValue(
            window->textView()->verticalScrollBar()->maximum());
        QTRY_COMPARE(colourAt(block.blockNumber() + 1, column), QRgb(0xFF0000FF));
    }

    // The encoding menu reads the same bytes again as the person says, and
    // the title follows.
    void reopensInAnotherEncoding() {
        platform::ScriptedPersonGuard person;
        ProgramWindow* window = open(kPrograms + "humanoid_ko_cp949.bas");
        QVERIFY(window);
        QAction* sjis = nullptr;
        for (QAction* item : window->encodingMenu()->actions()) {
            QCOMPARE(item->isChecked(), item->text() == QStringLiteral("CP949"));
            if (item->text() == QStringLiteral("Shift_JIS"))
                sjis = item;
        }
        QVERIFY(sjis);
        sjis->trigger();
        QCOMPARE(window->encoding(), reference::ProgramEncoding::ShiftJis);
        QVERIFY(window->windowTitle().endsWith(QStringLiteral("Shift_JIS")));
        QVERIFY(sjis->isChecked());
        QCOMPARE(lineOf(window, QStringLiteral("초기화:")), 0);
    }

    // What is handed over or chosen need not be a program: each returns at
    // once with one message (or, for a large file, one question, whose
    // answer here is no) and opens nothing.
    void reportsWhatCannotBeOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("undecodable") << "undecodable" << QStringLiteral("message:*文字コード");
        QTest::newRow("missing") << "missing" << QStringLiteral("message:*読めませんでした");
        QTest::newRow("folder") << "folder" << QStringLiteral("message:*フォルダー");
        QTest::newRow("named pipe")
            << "fifo" << QStringLiteral("message:*通常のファイルではありません");
        QTest::newRow("/dev/zero")
            << "/dev/zero" << QStringLiteral("message:*通常のファイルではありません");
        QTest::newRow("link to /dev/zero")
            << "link-to-zero" << QStringLiteral("message:*通常のファイルではありません");
        QTest::newRow("larger than a program") << "large" << QStringLiteral("confirm:*MB あります");
        QTest::newRow("larger than anything read") << "huge" << QStringLiteral("message:*64.0 MB");
        // Asked about as a large file, or, when the writer was quicker than
        // the look, refused as past anything read: never read without end.
        QTest::newRow("growing") << "growing"
                                 << QStringLiteral("confirm:*MB あります|message:*64.0 MB");
    }
    void reportsWhatCannotBeOpened() {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("p.bas"));
        QProcess writer;
        if (kind == u"undecodable") {
            QVERIFY(writeFile(path, QByteArray("MOTOR G24\r\nMOVE G6A,100 ' \xFF\xFF\r\n")));
        } else if (kind == u"folder") {
            path = dir.path();
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"/dev/zero") {
            path = kind;
        } else if (kind == u"link-to-zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == u"large" || kind == u"huge") {
            QVERIFY(writeFile(path, "MOVE G6A,100\r\n"));
            QVERIFY(QFile::resize(path, (kind == u"large" ? 9 : 65) * 1024 * 1024));
        } else if (kind == u"growing") {
            // Another program appending without end, as `yes >> p.bas` does.
            QVERIFY(writeFile(path, {}));
            writer.start(QStringLiteral("sh"),
                         {QStringLiteral("-c"), QStringLiteral("exec yes MOVE >> \"$0\""), path});
            QVERIFY(writer.waitForStarted());
            QTRY_VERIFY(QFileInfo(path).size() > reference::kProgramSizeLimit);
        }
        platform::ScriptedPersonGuard person;
        QVERIFY(!ProgramOpen::openProgram(path));
        writer.kill();
        writer.waitForFinished();
        QCOMPARE(person->log.size(), 1);
        bool matched = false;
        for (const QString& one : said.split(u'|')) {
            const QRegularExpression expected(QRegularExpression::wildcardToRegularExpression(
                one + u'*', QRegularExpression::UnanchoredWildcardConversion));
            matched = matched || (expected.match(person->log.constFirst()).hasMatch() &&
                                  person->log.constFirst().startsWith(one.section(u'*', 0, 0)));
        }
        QVERIFY2(matched, qPrintable(person->log.constFirst()));
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<ProgramWindow*>(top) || !top->isVisible());
    }

    // A large file the person chose to open is read whole, and read again
    // without asking when it changes.
    void aLargeFileOpensWhenThePersonSaysSo() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.bas"));
        // Long comment lines: large, yet quick to lay out.
        const QByteArray line = "MOVE G6A,100,,, '" + QByteArray(8192, 'x') + "\r\n";
        QByteArray bytes;
        while (bytes.size() <= reference::kProgramSizeLimit)
            bytes += line;
        QVERIFY(writeFile(path, bytes));
        platform::ScriptedPersonGuard person;
        person->confirmAnswers << platform::Answer::Action;
        ProgramWindow* window = open(path);
        QVERIFY(window);
        QCOMPARE(window->textView()->blockCount(), bytes.count('\n') + 1);
        QCOMPARE(person->log.size(), 1);
        QVERIFY(window->reload());
        QCOMPARE(person->log.size(), 1);
    }

    // On the command line, an argument that names a file is a program to
    // open; anything else (a folder, a name of nothing) is refused as before.
    void commandLineArgumentsThatAreProgramsOpen() {
        const QString program = kPrograms + "faults_ja.bas";
        QCOMPARE(ProgramOpen::firstNotProgram({}), std::nullopt);
        QCOMPARE(ProgramOpen::firstNotProgram({program, program}), std::nullopt);
        QCOMPARE(ProgramOpen::firstNotProgram({program, kPrograms}), kPrograms);
        QCOMPARE(ProgramOpen::firstNotProgram({kPrograms + "none.bas", program}),
                 kPrograms + "none.bas");

        platform::ScriptedPersonGuard person;
        ProgramOpen::openPrograms({program});
        QStringList titles;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ProgramWindow*>(top)) {
                titles << window->windowTitle();
                // At the reference window's right, as far as the screen has
                // room.
                const QRect room = window->screen()->availableGeometry();
                QVERIFY(window->x() > m_reference->window()->x());
                QVERIFY(window->x() == m_reference->window()->frameGeometry().right() + 1 ||
                        window->frameGeometry().right() == room.right());
            }
        }
        QCOMPARE(titles, QStringList{QStringLiteral("faults_ja.bas — UTF-8")});
    }

    // However many programs open, each window lies wholly on the screen
    // that holds the reference window, none exactly over another.
    void programWindowsStayOnTheScreen() {
        platform::ScriptedPersonGuard person;
        const QRect room = m_reference->window()->screen()->availableGeometry();
        QList<QRect> frames;
        for (int i = 0; i < 4; ++i) {
            ProgramWindow* window = open(kPrograms + "faults_ja.bas");
            QVERIFY(window);
            const QRect frame = window->frameGeometry();
            QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(frame.x())
                                                          .arg(frame.y())
                                                          .arg(frame.width())
                                                          .arg(frame.height())));
            QVERIFY(!frames.contains(frame));
            frames << frame;
        }
    }

    // ファイル ▸ 最近開いたプログラム lists the programs opened last, the
    // latest first, each once and at most ten, and opens the one chosen.
    void recentProgramsOpenAgain() {
        platform::ScriptedPersonGuard person;
        const QString sjis = QFileInfo(kPrograms + "humanoid_ja_sjis.bas").absoluteFilePath();
        const QString faults = QFileInfo(kPrograms + "faults_ja.bas").absoluteFilePath();
        QVERIFY(open(sjis));
        QVERIFY(open(faults));
        QVERIFY(open(sjis));
        QCOMPARE(ProgramOpen::recentPrograms(), (QStringList{sjis, faults}));

        auto* menu = MenuBar1::instance()->findChild<QMenu*>(QStringLiteral("FileRecentPrograms"));
        QVERIFY(menu);
        emit menu->aboutToShow();
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->data().toString(), sjis);
        QCOMPARE(items[0]->text(), QStringLiteral("&1 humanoid_ja_sjis.bas — ") +
                                       QDir::toNativeSeparators(QFileInfo(sjis).absolutePath()));
        QCOMPARE(items[1]->data().toString(), faults);

        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<ProgramWindow*>(top))
                top->close();
        }
        items[1]->trigger();
        QStringList opened;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ProgramWindow*>(top); window && window->isVisible())
                opened << window->filePath();
        }
        QCOMPARE(opened, QStringList{faults});
        QCOMPARE(ProgramOpen::recentPrograms().first(), faults);

        // At most ten are kept, the latest first.
        QTemporaryDir dir;
        for (int i = 0; i < ProgramOpen::kRecentProgramsKept + 2; ++i) {
            const QString path = dir.filePath(QStringLiteral("walk%1.bas").arg(i));
            QVERIFY(writeFile(path, "MOTOR G6A\r\nWAIT\r\n"));
            QVERIFY(open(path));
        }
        const QStringList recent = ProgramOpen::recentPrograms();
        QCOMPARE(recent.size(), ProgramOpen::kRecentProgramsKept);
        QCOMPARE(recent.first(),
                 QFileInfo(dir.filePath(QStringLiteral("walk11.bas"))).absoluteFilePath());
        QVERIFY(!recent.contains(faults));
        QVERIFY(person->log.isEmpty());
    }

    // ファイル ▸ プログラムを開く... asks through the person and opens the
    // chosen file in a window of its own; two programs can be open.
    void menuItemOpensTheChosenProgram() {
        platform::ScriptedPersonGuard person;
        person->fileAnswers << kPrograms + "humanoid_ja_sjis.bas"
                            << kPrograms + "humanoid_ko_cp949.bas";
        QAction* item =
            MenuBar1::instance()->findChild<QAction*>(QStringLiteral("FileOpenProgram"));
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
        item->trigger();
        item->trigger();
        QStringList titles;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ProgramWindow*>(top))
                titles << window->windowTitle();
        }
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("humanoid_ja_sjis.bas — Shift_JIS"),
                                      QStringLiteral("humanoid_ko_cp949.bas — CP949")}));
        QCOMPARE(person->log,
                 (QStringList{QStringLiteral("chooseFile:any"), QStringLiteral("chooseFile:any")}));
        // The dialog says what it is for and offers programs first.
        QCOMPARE(person->openRequests.size(), 2);
        QCOMPARE(person->openRequests.first().title, QStringLiteral("プログラムを開く"));
        QCOMPARE(person->openRequests.first().filters,
                 (QStringList{QStringLiteral("RoboBASIC プログラム (*.bas *.BAS)"),
                              QStringLiteral("テキストファイル (*.txt *.TXT)"),
                              QStringLiteral("すべてのファイル (*)")}));
    }

    // A click on MOVE shows MOVE's page in the reference window; the way
    // back there leads to the page the person was reading. The pointer over
    // a keyword shows the entry's summary; over a label, nothing.
    void wordsLeadToTheReference() {
        platform::ScriptedPersonGuard person;
        RbCmdRfcWin* reference = m_reference->window();
        reference->selectRow(m_reference->listedNames().indexOf(QStringLiteral("SPEED")));
        ProgramWindow* window = open(kPrograms + "humanoid_ja_sjis.bas");
        QVERIFY(window);
        const int line = lineOf(window, QStringLiteral("MOVE G6A"));
        QVERIFY(line > 0);

        QWidget* viewport = window->textView()->viewport();
        const QPoint move = pointOfWord(window, line, QStringLiteral("MOVE"));
        QHelpEvent tip(QEvent::ToolTip, move, viewport->mapToGlobal(move));
        QApplication::sendEvent(viewport, &tip);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("サーボをまとめて動かす。"));

        const QPoint label = pointOfWord(window, lineOf(window, QStringLiteral("初期化:")),
                                         QStringLiteral("初期化"));
        QVERIFY(!window->linkAtPoint(label));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, label);
        QCOMPARE(reference->rowText(reference->selectedRow()), QStringLiteral("SPEED"));

        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointOfWord(window, line, "MOVE"));
        QCOMPARE(reference->rowText(reference->selectedRow()), QStringLiteral("MOVE"));
        QVERIFY(
            CmdEF(reference)->toPlainText().contains(QStringLiteral("サーボをまとめて動かす。")));
        QVERIFY(reference->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(reference));

        QTest::keyClick(reference, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(reference->rowText(reference->selectedRow()), QStringLiteral("SPEED"));

        // A directive is a keyword and a link.
        const std::optional<ProgramWindow::Link> device =
            window->linkAt(window->textView()
                               ->document()
                               ->findBlockByNumber(lineOf(window, "'$DEVICE") - 1)
                               .position() +
                           2);
        QVERIFY(device);
        QCOMPARE(window->textView()->document()->toPlainText().mid(device->start, device->length),
                 QStringLiteral("'$DEVICE"));
        QVERIFY(person->log.isEmpty());
    }

    // The findings are listed with their count; a click moves to the line,
    // a click on the entry column shows the command's page.
    void findingsLeadToTheirLines() {
        platform::ScriptedPersonGuard person;
        ProgramWindow* window = open(kPrograms + "faults_ja.bas");
        QVERIFY(window);
        QTRY_VERIFY(!window->checking());
        QTreeWidget* list = window->findingsView();
        const int count = int(window->findings().size());
        QVERIFY(count >= 3);
        QCOMPARE(list->topLevelItemCount(), count);
        QVERIFY2(window->findingsCount()->text().contains(QStringLiteral("%1 件").arg(count)),
                 qPrintable(window->findingsCount()->text()));

        // "SPIN" is no command: a note at its line, which nothing links.
        int spin = -1;
        int beep = -1;
        for (int i = 0; i < count; ++i) {
            const reference::ProgramFinding& finding = window->findings().at(i);
            if (finding.word == QStringLiteral("SPIN"))
                spin = i;
            if (finding.word.compare(QStringLiteral("BEEP"), Qt::CaseInsensitive) == 0)
                beep = i;
        }
        QVERIFY(spin >= 0);
        QVERIFY(beep >= 0);
        QTreeWidgetItem* item = list->topLevelItem(spin);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        const QTextCursor cursor = window->textView()->textCursor();
        QCOMPARE(cursor.blockNumber() + 1, window->findings().at(spin).line);
        QCOMPARE(cursor.positionInBlock() + 1, window->findings().at(spin).column);
        QVERIFY(cursor.block().text().contains(QStringLiteral("SPIN")));
        QVERIFY(item->text(ProgramWindow::EntryColumn).isEmpty());

        // BEEP is missing from the controller the program names: its page
        // is one click away.
        QTreeWidgetItem* beepItem = list->topLevelItem(beep);
        list->scrollToItem(beepItem);
        QCOMPARE(beepItem->text(ProgramWindow::EntryColumn), QStringLiteral("BEEP"));
        QRect entry = list->visualItemRect(beepItem);
        entry.setLeft(list->header()->sectionViewportPosition(ProgramWindow::EntryColumn));
        entry.setWidth(list->header()->sectionSize(ProgramWindow::EntryColumn));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        RbCmdRfcWin* reference = m_reference->window();
        QCOMPARE(reference->rowText(reference->selectedRow()), QStringLiteral("BEEP"));
    }

    // A finding's code opens its page; the page's entries open in the
    // reference window. The comment that silences a finding is copied, and
    // pasted before its line by the person's editor it silences that one.
    void findingCodesOpenTheirPages() {
        platform::ScriptedPersonGuard person;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("faults.bas"));
        QFile source(kPrograms + "faults_ja.bas");
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        QVERIFY(writeFile(path, bytes));
        ProgramWindow* window = open(path);
        QVERIFY(window);
        QTRY_VERIFY(!window->checking());
        QTreeWidget* list = window->findingsView();
        int missing = -1;
        for (int i = 0; i < int(window->findings().size()); ++i) {
            if (window->findings().at(i).code == QStringLiteral("RB101"))
                missing = i;
        }
        QVERIFY(missing >= 0);
        QTreeWidgetItem* item = list->topLevelItem(missing);
        QCOMPARE(item->text(ProgramWindow::CodeColumn), QStringLiteral("RB101"));
        list->scrollToItem(item);
        QRect code = list->visualItemRect(item);
        code.setLeft(list->header()->sectionViewportPosition(ProgramWindow::CodeColumn));
        code.setWidth(list->header()->sectionSize(ProgramWindow::CodeColumn));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, code.center());
        QPointer<reference::FindingCodeWindow> page = reference::FindingCodeWindow::existing();
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QCOMPARE(page->code(), QStringLiteral("RB101"));
        const auto shipped = reference::findingCodePage(u"RB101", u"ja");
        QVERIFY(page->windowTitle().contains(shipped->title));
        const QString shown = page->page()->toPlainText();
        QVERIFY(shown.contains(shipped->text.section(u'\n', 0, 0)));
        QVERIFY(shown.contains(QStringLiteral("GOTO MIAN")));
        QVERIFY(shown.contains(QStringLiteral("GOTO MAIN")));

        // The link to GOSUB...RETURN, clicked where it is drawn.
        QTextBrowser* browser = page->page();
        QTextCursor link;
        for (QTextBlock block = browser->document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().anchorHref().contains(QStringLiteral("GOSUB"))) {
                    link = QTextCursor(browser->document());
                    link.setPosition(it.fragment().position() + 2);
                }
            }
        }
        QVERIFY(!link.isNull());
        browser->setTextCursor(link);
        browser->ensureCursorVisible();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                          browser->cursorRect(link).center());
        RbCmdRfcWin* reference = m_reference->window();
        QTRY_COMPARE(reference->rowText(reference->selectedRow()),
                     QStringLiteral("GOSUB...RETURN"));
        // Another code's page shows in the same window.
        QVERIFY(window->openCodePage(0));
        QCOMPARE(reference::FindingCodeWindow::existing(), page.data());
        QCOMPARE(page->code(), window->findings().at(0).code);

        // The comment for the finding, pasted before its line.
        const reference::ProgramFinding finding = window->findings().at(missing);
        const int count = int(window->findings().size());
        QVERIFY(window->copyDisableComment(missing));
        const QString comment = QGuiApplication::clipboard()->text();
        QCOMPARE(comment.trimmed(), QStringLiteral("' tamsa: disable=RB101"));
        QVERIFY2(window->statusBar()->currentMessage().contains(QString::number(finding.line)),
                 qPrintable(window->statusBar()->currentMessage()));
        QList<QByteArray> lines = bytes.split('\n');
        lines.insert(finding.line - 1, comment.chopped(1).toUtf8());
        QSignalSpy checked(window, &ProgramWindow::checked);
        QVERIFY(writeFile(path, lines.join('\n')));
        QVERIFY(checked.wait(5000));
        QCOMPARE(int(window->findings().size()), count - 1);
        for (const reference::ProgramFinding& left : window->findings())
            QVERIFY(left.code != finding.code || left.line != finding.line + 1);
        page->close();
        QTRY_VERIFY(!page);
    }

    // A code on the command line or in a link opens its page beside the
    // reference window; another word is looked up as before.
    void aCodeAsAWordOpensItsPage() {
        QVERIFY(!reference::FindingCodeWindow::existing());
        QVERIFY(!FindingCodeOpen::showIfCode(QStringLiteral("MOVE")));
        QVERIFY(!FindingCodeOpen::showIfCode(QStringLiteral("RB999")));
        QVERIFY(!reference::FindingCodeWindow::existing());
        QVERIFY(FindingCodeOpen::showIfCode(QStringLiteral("rb201")));
        QPointer<reference::FindingCodeWindow> page = reference::FindingCodeWindow::existing();
        QVERIFY(page);
        QCOMPARE(page->code(), QStringLiteral("RB201"));
        QVERIFY(page->isVisible());
        // Its entries open in the reference window, by their whole names.
        QVERIFY(page->followLink(QUrl(QStringLiteral("tamsareferences:MOTOR"))));
        RbCmdRfcWin* reference = m_reference->window();
        QCOMPARE(reference->rowText(reference->selectedRow()), QStringLiteral("MOTOR"));
        QVERIFY(!page->followLink(QUrl(QStringLiteral("https://example.org/MOTOR"))));
        page->close();
        QTRY_VERIFY(!page);

        // The same through a request, as a later start or a link hands it
        // over: the code's page, and the reference window's page unchanged.
        const QString shown = reference->rowText(reference->selectedRow());
        RequestDelivery::deliver(QStringLiteral("RB303"));
        page = reference::FindingCodeWindow::existing();
        QVERIFY(page);
        QCOMPARE(page->code(), QStringLiteral("RB303"));
        QCOMPARE(reference->rowText(reference->selectedRow()), shown);
        page->close();
        QTRY_VERIFY(!page);
    }

    // The text shows at once; the findings follow from a thread of their
    // own. A window closed before they come is simply gone.
    void checksOffTheWindowsThread() {
        platform::ScriptedPersonGuard person;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.bas"));
        QByteArray bytes = "MOVE G6A,100,100,100,100,100,100\r\nMOTOR G24\r\n";
        for (int i = 0; i < 20000; ++i)
            bytes += "L" + QByteArray::number(i) + ": MOVE G6A,100,,,,,\r\n";
        QVERIFY(writeFile(path, bytes));
        // The findings come back through the event loop, so right after the
        // window is opened, before the loop has run, the text is there and
        // the check is still under way, however fast the checker is.
        ProgramWindow* window = ProgramOpen::openProgram(path);
        QVERIFY(window);
        QCOMPARE(window->textView()->blockCount(), 20003);
        QVERIFY(window->checking());
        QVERIFY(window->findings().isEmpty());
        QSignalSpy checked(window, &ProgramWindow::checked);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(checked.count() > 0 || checked.wait(20000));
        QCOMPARE(window->findings().size(), 1);
        QCOMPARE(window->findings().at(0).line, 1);
        QCOMPARE(window->findingsView()->topLevelItemCount(), 1);

        ProgramWindow* closed = ProgramOpen::openProgram(path);
        QVERIFY(closed && closed != window);
        QVERIFY(closed->checking());
        closed->close();
        QTest::qWait(50);
        window->close();
    }

    // Saved again by an editor that writes a new file over the old one: the
    // view reads it again and stays where the person was.
    void followsTheFileKeepingThePlace() {
        platform::ScriptedPersonGuard person;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("robot.bas"));
        QFile::copy(kPrograms + "humanoid_ja_sjis.bas", path);
        ProgramWindow* window = open(path);
        QVERIFY(window);
        QScrollBar* bar = window->textView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 400);
        bar->setValue(400);
        QTRY_VERIFY(!window->checking());
        const int findings = int(window->findings().size());

        QSignalSpy reloaded(window, &ProgramWindow::reloaded);
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QString text = reference::decodeProgram(original.readAll()).value().text;
        original.close();
        // A jump to no label: one finding more. The editor writes a new
        // file and renames it over the old one.
        QByteArray bytes =
            QStringEncoder("Shift_JIS").encode(text + QStringLiteral("GOTO どこにもない\r\n"));
        const QString saved = dir.filePath(QStringLiteral("robot.bas.new"));
        QVERIFY(writeFile(saved, bytes));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(saved, path));

        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 5000);
        QCOMPARE(bar->value(), 400);
        QVERIFY(lineOf(window, QStringLiteral("GOTO どこにもない")) > 0);
        QTRY_COMPARE(int(window->findings().size()), findings + 1);
        QCOMPARE(window->encoding(), reference::ProgramEncoding::ShiftJis);

        // Still watched after the replacement: a second save is seen too.
        bytes.append(QStringEncoder("Shift_JIS").encode(QStringLiteral("' 追記\r\n")));
        QVERIFY(writeFile(path, bytes));
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 2, 5000);
        QVERIFY(lineOf(window, QStringLiteral("' 追記")) > 0);
        QCOMPARE(bar->value(), 400);
    }

    // The file goes away for longer than an editor's save takes (a save by
    // delete-and-rename, a checkout): the window says so and reads it again
    // once a file of that name is back, whatever it was replaced by meanwhile.
    void followsTheFileAcrossItsAbsence_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("back");
        QTest::newRow("renamed back into place") << ""
                                                 << "rename";
        QTest::newRow("written again where it was") << ""
                                                    << "write";
        QTest::newRow("a named pipe in its place, then the file") << "fifo"
                                                                  << "write";
        QTest::newRow("a folder in its place, then the file") << "folder"
                                                              << "rename";
    }
    void followsTheFileAcrossItsAbsence() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, back);
        platform::ScriptedPersonGuard person;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("robot.bas"));
        QVERIFY(writeFile(path, "MOTOR G6A\r\nMOVE G6A,100,,,\r\n"));
        ProgramWindow* window = open(path);
        QVERIFY(window);
        QSignalSpy reloaded(window, &ProgramWindow::reloaded);
        QVERIFY(!window->fileNotice()->isVisible());

        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(window->fileNotice()->isVisible());
        QVERIFY2(window->fileNotice()->text().contains(QStringLiteral("見つかりません")),
                 qPrintable(window->fileNotice()->text()));
        if (meanwhile == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            QTRY_VERIFY(window->fileNotice()->text().contains(
                QStringLiteral("通常のファイルではありません")));
        } else if (meanwhile == u"folder") {
            QVERIFY(QDir().mkdir(path));
            QTRY_VERIFY(window->fileNotice()->text().contains(QStringLiteral("フォルダー")));
        }
        // Longer than the old watch waited.
        QTest::qWait(2500);
        QCOMPARE(reloaded.size(), 0);
        QVERIFY(lineOf(window, QStringLiteral("MOVE G6A")) > 0);

        if (meanwhile == u"fifo")
            QVERIFY(QFile::remove(path));
        else if (meanwhile == u"folder")
            QVERIFY(QDir(path).removeRecursively());
        const QByteArray saved = "MOTOR G6A\r\nMOVE G6A,100,,,\r\nGOTO どこにもない\r\n";
        if (back == u"rename") {
            const QString other = dir.filePath(QStringLiteral("robot.bas.tmp"));
            QVERIFY(writeFile(other, saved));
            QVERIFY(QFile::rename(other, path));
        } else {
            QVERIFY(writeFile(path, saved));
        }
        QTRY_VERIFY_WITH_TIMEOUT(reloaded.size() >= 1, 5000);
        QTRY_VERIFY(lineOf(window, QStringLiteral("GOTO どこにもない")) > 0);
        QVERIFY(!window->fileNotice()->isVisible());
        QVERIFY(person->log.isEmpty());

        // Still followed afterwards.
        QVERIFY(writeFile(path, saved + "' 追記\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(lineOf(window, QStringLiteral("' 追記")) > 0, 5000);
    }

    // ファイル ▸ 再読み込み (F5) reads the file again; when it cannot, the
    // person is told.
    void reloadFromTheMenu() {
        platform::ScriptedPersonGuard person;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("robot.bas"));
        QVERIFY(writeFile(path, "MOTOR G6A\r\n"));
        ProgramWindow* window = open(path);
        QVERIFY(window);
        QAction* reload = window->findChild<QAction*>(QStringLiteral("FileReloadProgram"));
        QVERIFY(reload);
        QCOMPARE(reload->text(), QStringLiteral("再読み込み"));
        QCOMPARE(reload->shortcut(), QKeySequence(Qt::Key_F5));
        QSignalSpy reloaded(window, &ProgramWindow::reloaded);
        reload->trigger();
        QCOMPARE(reloaded.size(), 1);
        QVERIFY(person->log.isEmpty());

        QVERIFY(QFile::remove(path));
        reload->trigger();
        QCOMPARE(reloaded.size(), 1);
        QCOMPARE(person->log.size(), 1);
        QVERIFY2(person->log.constFirst().startsWith(QStringLiteral("message:")),
                 qPrintable(person->log.constFirst()));
    }

    // Programs handed over together that cannot be opened are told in one
    // message that names each; the others open.
    // The program window follows the reference: an entry saved in the
    // reference window becomes a link, a deleted one stops being one, and
    // one deleted and made again leads to its new CommandID; a change the
    // store announces in bulk (a restore, an update) reaches it the same way.
    void followsTheReference() {
        platform::ScriptedPersonGuard person;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("walk.bas"));
        QVERIFY(writeFile(path, "'$DEVICE MRC3024\r\nMOTOR G6A\r\nDELAY 100\r\n"
                                "MOVE G6A, 100, 76, 145, 93, 100, 100\r\nWAIT\r\nEND\r\n"));
        ProgramWindow* window = open(path);
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window->checking(), 30000);
        const auto linkOf = [window](const QString& word) -> std::optional<qint64> {
            const QString text = window->textView()->document()->toPlainText();
            const QRegularExpression pattern(QStringLiteral("\\b%1\\b").arg(word));
            const QRegularExpressionMatch match = pattern.match(text);
            if (!match.hasMatch())
                return std::nullopt;
            const std::optional<ProgramWindow::Link> link =
                window->linkAt(int(match.capturedStart()));
            if (!link)
                return std::nullopt;
            return link->commandId;
        };
        QVERIFY(!linkOf(QStringLiteral("DELAY")));
        const std::optional<qint64> oldWait = linkOf(QStringLiteral("WAIT"));
        QVERIFY(oldWait);
        RbCmdRfcWin* reference = m_reference->window();

        // Saved in the reference window: a link, with its summary.
        NewCmd(reference)->click();
        NameEF(reference)->setText(QStringLiteral("DELAY"));
        AbstractEF(reference)->setPlainText(QStringLiteral("決めた時間だけ待つ。"));
        SaveCmd(reference)->click();
        QTRY_VERIFY_WITH_TIMEOUT(linkOf(QStringLiteral("DELAY")), 30000);
        QCOMPARE(window->programReference().abstractOf(*linkOf(QStringLiteral("DELAY"))),
                 QStringLiteral("決めた時間だけ待つ。"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->checking(), 30000);

        // Deleted there: no link any more.
        reference->selectRow(m_reference->listedNames().indexOf(QStringLiteral("WAIT")));
        EditCmd(reference)->click();
        person->confirmAnswers << platform::Answer::Action;
        DeleteCmd(reference)->click();
        QVERIFY(!m_reference->listedNames().contains(QStringLiteral("WAIT")));
        QTRY_VERIFY_WITH_TIMEOUT(!linkOf(QStringLiteral("WAIT")), 30000);

        // Made again under a new CommandID: the word leads there, and a
        // click on it shows it.
        NewCmd(reference)->click();
        NameEF(reference)->setText(QStringLiteral("WAIT"));
        SaveCmd(reference)->click();
        QTRY_VERIFY_WITH_TIMEOUT(linkOf(QStringLiteral("WAIT")), 30000);
        const qint64 newWait = *linkOf(QStringLiteral("WAIT"));
        QVERIFY(newWait != *oldWait);
        reference->selectRow(m_reference->listedNames().indexOf(QStringLiteral("MOVE")));
        QVERIFY(window->followLink(*window->linkAt(
            window->textView()->document()->toPlainText().lastIndexOf(QStringLiteral("WAIT")))));
        QCOMPARE(reference->rowText(reference->selectedRow()), QStringLiteral("WAIT"));

        // Findings follow too: the check ran again on the new reference.
        QTRY_VERIFY_WITH_TIMEOUT(!window->checking(), 30000);
        for (const reference::ProgramFinding& finding : window->findings())
            QVERIFY2(finding.word != QStringLiteral("DELAY"), qPrintable(finding.message));

        // A change the store announces itself.
        QVERIFY(m_reference->window()->isVisible());
        QSignalSpy checked(window, &ProgramWindow::checked);
        emit RbDB::gRbDB->events().commandsChanged();
        QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, 30000);
        QVERIFY(person->log.size() == 1 &&
                person->log.first().startsWith(QStringLiteral("confirm:")));
    }

    void manyProgramsThatCannotBeOpenedAreToldOnce() {
        platform::ScriptedPersonGuard person;
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < 12; ++i)
            paths << dir.filePath(QStringLiteral("missing%1.bas").arg(i));
        paths.insert(3, kPrograms + "faults_ja.bas");
        ProgramOpen::openPrograms(paths);
        QCOMPARE(person->log.size(), 1);
        const QString said = person->log.constFirst();
        QVERIFY2(said.startsWith(QStringLiteral("message:12 本のプログラムを開けませんでした。")),
                 qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("missing0.bas")));
        QVERIFY(said.contains(QStringLiteral("missing9.bas")));
        QVERIFY(!said.contains(QStringLiteral("missing10.bas")));
        QVERIFY(said.contains(QStringLiteral("ほか 2 本。")));
        int windows = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            windows += qobject_cast<ProgramWindow*>(top) && top->isVisible() ? 1 : 0;
        QCOMPARE(windows, 1);
    }
};

int main(int argc, char** argv) {
    App app(argc, argv);
    TestProgramWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_programwindow.moc"
