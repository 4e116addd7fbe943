/*
 * Shows a program file with its findings, follows the file on disk and links the program's words
 * to reference entries. load() reads and decodes the file, showProgram() puts up the text, and
 * startCheck() finds faults on another thread for showFindings() to list. Signals of the file and
 * its folder start m_changeTimer, and changeSettled() then decides whether to reload. m_loading
 * lets one read run at a time, and m_checkGeneration drops findings of a text that has been
 * replaced. Mouse events on the text come through eventFilter(), which looks up the link under the
 * pointer.
 */
#include "programwindow.h"

#include "commandpage.h"
#include "findingcodewindow.h"
#include "layoutfont.h"
#include "menucommands.h"
#include "person.h"

#include <QActionGroup>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <utility>

namespace reference {

namespace {

// A finding's entry in the findings view: a link's colour.
constexpr PageColour kLinkColour = kPageBlue;

// The encodings offered in the menu, in its order. Each item carries its value as data, by which
// updateTitle() finds the one to tick.
constexpr std::array<ProgramEncoding, 6> kEncodings{
    ProgramEncoding::Utf8,  ProgramEncoding::Utf8WithBom, ProgramEncoding::ShiftJis,
    ProgramEncoding::Cp949, ProgramEncoding::Utf16LE,     ProgramEncoding::Utf16BE};

QString severityCaption(FindingSeverity severity) {
    switch (severity) {
    case FindingSeverity::Error:
        return ProgramWindow::tr("エラー");
    case FindingSeverity::Warning:
        return ProgramWindow::tr("警告");
    case FindingSeverity::Note:
        return ProgramWindow::tr("注意");
    }
    return {};
}

// In units of 1024 × 1024 bytes with one decimal: 1572864 bytes give "1.5".
QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

// Shares ownership of the reference: the text view's highlighter refers to the words inside it
// without owning them.
ProgramWindow::ProgramWindow(std::shared_ptr<const ProgramReference> reference,
                             EntryShower showEntry, QWidget* parent)
    : QMainWindow(parent), m_reference(std::move(reference)), m_showEntry(std::move(showEntry)) {
    setObjectName(QStringLiteral("ProgramWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_text = new ProgramTextView(m_reference->words(), splitter);
    m_text->setObjectName(QStringLiteral("ProgramText"));
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over a link. The filter sits on the viewport because that is the widget that gets the text's
    // mouse events.
    m_text->viewport()->setMouseTracking(true);
    m_text->viewport()->installEventFilter(this);

    auto* lower = new QWidget(splitter);
    auto* layout = new QVBoxLayout(lower);
    layout->setContentsMargins(4, 2, 4, 2);
    m_count = new QLabel(lower);
    m_count->setObjectName(QStringLiteral("FindingsCount"));
    m_findingsView = new QTreeWidget(lower);
    m_findingsView->setObjectName(QStringLiteral("Findings"));
    m_findingsView->setRootIsDecorated(false);
    m_findingsView->setUniformRowHeights(true);
    m_findingsView->setHeaderLabels({tr("行:列"), tr("内容"), tr("参照"), tr("コード")});
    // The message column takes the width left over; the last column would stretch as well if this
    // stayed on.
    m_findingsView->header()->setStretchLastSection(false);
    m_findingsView->header()->setSectionResizeMode(MessageColumn, QHeaderView::Stretch);
    m_findingsView->header()->setSectionResizeMode(PlaceColumn, QHeaderView::ResizeToContents);
    m_findingsView->header()->setSectionResizeMode(EntryColumn, QHeaderView::ResizeToContents);
    m_findingsView->header()->setSectionResizeMode(CodeColumn, QHeaderView::ResizeToContents);
    m_findingsView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_findingsView, &QWidget::customContextMenuRequested, this,
            &ProgramWindow::findingMenu);
    connect(m_findingsView, &QTreeWidget::itemClicked, this, &ProgramWindow::findingClicked);
    connect(m_findingsView, &QTreeWidget::itemActivated, this, &ProgramWindow::findingClicked);
    layout->addWidget(m_count);
    layout->addWidget(m_findingsView);
    splitter->addWidget(m_text);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    buildMenus();
    // A signal of the file itself is noted, so that changeSettled() reads it even if its time and
    // size look unchanged. A signal of the folder alone sets no such mark.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        if (path == m_path)
            m_fileSignalled = true;
        fileChanged(path);
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ProgramWindow::fileChanged);
    // Each signal restarts the timer, so a burst is read once, after it ends: signals at 0, 40 and
    // 90 ms lead to one look at 190 ms.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(100);
    connect(&m_changeTimer, &QTimer::timeout, this, &ProgramWindow::changeSettled);
    // Repeats every second once started, which happens only while the file is missing;
    // changeSettled() or a successful load() stops it.
    m_goneTimer.setInterval(1000);
    connect(&m_goneTimer, &QTimer::timeout, this, &ProgramWindow::changeSettled);
    // What became of the file, while it is gone or could not be read again.
    m_fileNotice = new QLabel(this);
    m_fileNotice->setObjectName(QStringLiteral("FileNotice"));
    m_fileNotice->setWordWrap(true);
    m_fileNotice->hide();
    statusBar()->addWidget(m_fileNotice, 1);
    resize(640, 600);
}

void ProgramWindow::setReference(std::shared_ptr<const ProgramReference> reference) {
    if (!reference)
        return;
    // The old reference lives until the view colours by the new one.
    const std::shared_ptr<const ProgramReference> old =
        std::exchange(m_reference, std::move(reference));
    m_text->setWords(m_reference->words());
    // A link pressed before the change was found in the old reference, so its release must no
    // longer count.
    m_pressed.reset();
    if (!m_path.isEmpty())
        startCheck(m_text->toPlainText());
}

void ProgramWindow::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("ProgramMenuBar"));
    setMenuBar(bar);
    QMenu* file = bar->addMenu(tr("ファイル"));
    QAction* open = file->addAction(tr("プログラムを開く..."));
    open->setObjectName(QStringLiteral("FileOpenProgram"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // The application opens programs, whichever window asks.
    connect(open, &QAction::triggered, this,
            [] { platform::dispatchMenuCommand(QStringLiteral("FileOpenProgram")); });
    QAction* reload = file->addAction(tr("再読み込み"));
    reload->setObjectName(QStringLiteral("FileReloadProgram"));
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    // Asked for by the person, so a failure is told in a message; reload(), which the watch uses,
    // passes false and leaves it to the notice.
    connect(reload, &QAction::triggered, this, [this] { reloadKeepingPlace(true); });
    QAction* close = file->addAction(tr("閉じる"));
    close->setObjectName(QStringLiteral("FileCloseProgram"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_encodingMenu = bar->addMenu(tr("エンコーディング"));
    m_encodingMenu->setObjectName(QStringLiteral("EncodingMenu"));
    auto* group = new QActionGroup(m_encodingMenu);
    for (ProgramEncoding encoding : kEncodings) {
        QAction* item = m_encodingMenu->addAction(programEncodingName(encoding));
        item->setCheckable(true);
        item->setData(int(encoding));
        group->addAction(item);
        // An encoding chosen here is forced and stays so across reloads. updateTitle() runs after
        // a failure too: the click has already ticked the new item, and the tick must return to
        // the encoding still shown.
        connect(item, &QAction::triggered, this, [this, encoding] {
            if (!m_path.isEmpty())
                openFile(m_path, encoding);
            updateTitle();
        });
    }
}

// A failure goes to `failure` when the caller gives one, otherwise into a message. An empty
// reason, as after a declined question or while another read is running, is not shown to the
// person.
bool ProgramWindow::openFile(const QString& path, std::optional<ProgramEncoding> encoding,
                             QString* failure) {
    // Compared before load() changes m_path. The same file, opened again in another encoding for
    // instance, keeps its scroll position; a different file does not inherit it.
    const bool scroll = path == m_path;
    const int vertical = m_text->verticalScrollBar()->value();
    QString why;
    if (!load(path, encoding, true, &why)) {
        if (failure)
            *failure = why;
        else if (!why.isEmpty())
            platform::person().message(why);
        return false;
    }
    if (scroll)
        m_text->verticalScrollBar()->setValue(vertical);
    return true;
}

bool ProgramWindow::reload() {
    return reloadKeepingPlace(false);
}

// The place is kept as plain numbers because load() replaces the whole text. On failure the old
// text stays in view, so nothing has to be restored.
bool ProgramWindow::reloadKeepingPlace(bool tellPerson) {
    if (m_path.isEmpty())
        return false;
    const int vertical = m_text->verticalScrollBar()->value();
    const int horizontal = m_text->horizontalScrollBar()->value();
    const int position = m_text->textCursor().position();
    QString why;
    // A forced encoding is used again; otherwise the encoding is detected afresh, so a file saved
    // in another one is still followed.
    if (!load(m_path, m_encodingForced ? std::optional(m_encoding) : std::nullopt, tellPerson,
              &why)) {
        // Followed by the watch, said in the window, not in a box: the
        // editor may still be writing it, and the next change reads it
        // again. Asked for, said to the person.
        if (tellPerson && !why.isEmpty())
            platform::person().message(why);
        // While the file is gone, the notice already says so and is not overwritten.
        if (!why.isEmpty() && !m_gone)
            showFileNotice(why);
        return false;
    }
    showFileNotice(QString());
    QTextCursor cursor(m_text->document());
    // The text may have become shorter. characterCount() includes the final paragraph separator,
    // so the last valid position is one less: for "abc" it is 3, and an old position of 10 becomes
    // 3.
    cursor.setPosition(qMin(position, m_text->document()->characterCount() - 1));
    m_text->setTextCursor(cursor);
    // Set after the cursor, because setTextCursor() scrolls to make the cursor visible and would
    // undo the restored place.
    m_text->verticalScrollBar()->setValue(vertical);
    m_text->horizontalScrollBar()->setValue(horizontal);
    emit reloaded();
    return true;
}

// `limit` must be the limit the read was held to, since the message names it. A read without a
// fault gives an empty text.
QString ProgramWindow::readFault(const FileRead& read, qint64 limit) {
    switch (read.fault) {
    case FileReadFault::None:
        break;
    case FileReadFault::Folder:
        return tr("フォルダーです。");
    case FileReadFault::NotRegular:
        return tr("通常のファイルではありません（デバイスやパイプなど）。");
    case FileReadFault::TooLarge:
        // Too large as it stood, or grew past the limit while it was read.
        return tr("プログラムとして読める大きさ（%1 MB）を超えています。").arg(megabytes(limit));
    case FileReadFault::NoAnswer:
        return tr("読み終わるのを待ちきれませんでした。ファイルのある場所が応答しません。");
    case FileReadFault::CannotOpen:
    case FileReadFault::ReadFailed:
        return read.error;
    }
    return {};
}

// Gives nothing only when the person declines a large file; any other failure comes back as a read
// with its fault set, and load() words the message.
std::optional<FileRead> ProgramWindow::readProgramFile(const QString& path, bool tellPerson) {
    const bool largeAllowed = path == m_largeAllowedPath;
    FileRead read =
        readRegularFileAside(path, largeAllowed ? kProgramHardSizeLimit : kProgramSizeLimit);
    // The question is asked only for a size between the two limits. Past the hard limit a yes
    // could not help, and a reload by the watch (`tellPerson` false) must not raise a box.
    if (largeAllowed || !tellPerson || read.fault != FileReadFault::TooLarge ||
        read.size <= kProgramSizeLimit || read.size > kProgramHardSizeLimit)
        return read;
    // Larger than any program a robot runs, yet a file the person may mean:
    // asked, not refused.
    platform::ConfirmRequest question;
    question.message = tr("プログラム「%1」は %2 MB あります。開きますか？")
                           .arg(QFileInfo(path).fileName(), megabytes(read.size));
    question.explanation =
        tr("RoboBASIC のプログラムとしては大きなファイルです。開くには時間がかかります。");
    question.actionCaption = tr("開く");
    question.cancelCaption = tr("キャンセル");
    if (platform::person().confirm(question) != platform::Answer::Action)
        return std::nullopt;
    // Kept for one path: later reads of this file go straight to the hard limit without asking,
    // until a yes to another large file replaces it. The file is then read again, since the first
    // read stopped at the lower limit.
    m_largeAllowedPath = path;
    return readRegularFileAside(path, kProgramHardSizeLimit);
}

// Returns true once the new text is shown. On false the text, the path and the watches are as
// before. `failure` must point to a string; it is left alone when the person declined or another
// read is running.
bool ProgramWindow::load(const QString& path, std::optional<ProgramEncoding> encoding,
                         bool tellPerson, QString* failure) {
    const QString shown = QFileInfo(path).fileName();
    // The read runs aside while this thread's events go on: a change of the
    // file seen meanwhile is read once this read is done.
    if (m_loading) {
        m_reloadPending = true;
        return false;
    }
    m_loading = true;
    // Events run during the read, so the person may close the window, which deletes it. After that
    // no member may be touched, not even m_loading, hence the check before anything else.
    const QPointer<ProgramWindow> alive(this);
    const std::optional<FileRead> read = readProgramFile(path, tellPerson);
    if (!alive)
        return false;
    m_loading = false;
    if (m_reloadPending) {
        m_reloadPending = false;
        // Queued instead of called, so that this load first finishes with its path, time and size
        // set, and the new read starts from them.
        QTimer::singleShot(0, this, [this] { reload(); });
    }
    if (!read)
        return false; // the person chose not to open it
    if (!read->ok()) {
        // Past the first limit, only the last one was in the way.
        const bool large = path == m_largeAllowedPath || read->size > kProgramSizeLimit;
        const QString reason = readFault(*read, large ? kProgramHardSizeLimit : kProgramSizeLimit);
        *failure = tr("プログラム「%1」を読めませんでした。\n%2").arg(shown, reason);
        return false;
    }
    const QByteArray& bytes = read->bytes;
    // With an encoding given only that one is used; without one, decodeProgram() has to find it.
    // Both can fail, and both failures end below.
    std::optional<DecodedProgram> program;
    if (encoding)
        program = decodeProgram(bytes, *encoding);
    else
        program = decodeProgram(bytes);
    if (!program) {
        *failure = tr("プログラム「%1」の文字コードが分かりませんでした。UTF-8、"
                      "UTF-16、Shift_JIS、CP949 のどれでも読めません。")
                       .arg(shown);
        return false;
    }
    // The watches of the previous file go before m_path changes. The lists are tested first
    // because removePaths() warns about an empty one.
    if (m_path != path) {
        if (!m_watcher.files().isEmpty())
            m_watcher.removePaths(m_watcher.files());
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        m_path = path;
    }
    watch();
    const QFileInfo info(m_path);
    // The state of the file now shown, against which changeSettled() tells a change of the file
    // from one elsewhere in its folder.
    m_lastModified = info.lastModified();
    m_size = info.size();
    m_gone = false;
    m_goneTimer.stop();
    m_encodingForced = encoding.has_value();
    showProgram(*program);
    return true;
}

// The encoding is stored first, since updateTitle() and the message below read it from the member.
void ProgramWindow::showProgram(const DecodedProgram& program) {
    m_encoding = program.encoding;
    m_clean = program.clean;
    m_text->showText(program.text);
    startCheck(program.text);
    updateTitle();
    if (!m_clean) {
        // Given no timeout, the message stays until another replaces it or a clean text clears it.
        statusBar()->showMessage(
            tr("%1 では読めない文字がありました。").arg(programEncodingName(m_encoding)));
    } else if (auto* bar = findChild<QStatusBar*>()) {
        bar->clearMessage();
    }
}

// The check runs on a thread of its own: a long program's text shows at
// once, and the window answers while its findings are found. The thread
// holds the reference and the text it needs; the findings come back to
// the window only while it shows that text, and only if it is still there.
void ProgramWindow::startCheck(const QString& text) {
    // Numbers the checks. If check 1 is still running when a reload starts check 2, the findings
    // of 1 arrive with 1 != 2 and are dropped.
    const quint64 generation = ++m_checkGeneration;
    m_checking = true;
    // Cleared at once, because the lines and columns of the old findings belong to the text
    // before.
    m_findings.clear();
    showFindings();
    // Written by the thread and read only after it has finished, so it needs no lock. Both lambdas
    // share it, so it outlives a window closed in the meantime.
    auto found = std::make_shared<QVector<ProgramFinding>>();
    // The thread has its own hold on the reference and the text, so setReference() may swap
    // m_reference while the check runs.
    QThread* thread = QThread::create(
        [reference = m_reference, text, found] { *found = reference->checker().check(text); });
    // The thread has no parent and deletes itself when done, so closing the window neither waits
    // for it nor destroys it while it runs.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // With `this` as context the lambda runs on the window's thread, and the connection ends with
    // the window.
    connect(thread, &QThread::finished, this, [this, generation, found] {
        if (generation != m_checkGeneration)
            return;
        m_findings = std::move(*found);
        m_checking = false;
        showFindings();
        emit checked();
    });
    thread->start(QThread::LowPriority);
}

// Rows are added in the order of m_findings and not sorted, so a row's index is also its finding's
// index. goToFinding(), findingEntry(), openCodePage() and copyDisableComment() depend on that.
// During a check both the list and m_findings are empty.
void ProgramWindow::showFindings() {
    m_findingsView->clear();
    if (m_checking) {
        m_count->setText(tr("チェック中..."));
        return;
    }
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    QList<QTreeWidgetItem*> items;
    items.reserve(m_findings.size());
    for (const ProgramFinding& finding : m_findings) {
        auto* item = new QTreeWidgetItem;
        item->setText(PlaceColumn, QStringLiteral("%1:%2").arg(finding.line).arg(finding.column));
        item->setText(MessageColumn,
                      severityCaption(finding.severity) + QStringLiteral(": ") + finding.message);
        // A word without an entry leaves this cell empty, and a click there then goes to the place
        // in the text.
        if (const std::optional<qint64> id = m_reference->entryFor(finding.word)) {
            item->setText(EntryColumn, m_reference->nameOf(*id));
            item->setForeground(EntryColumn, QColor::fromRgba(kLinkColour));
            QFont font = item->font(EntryColumn);
            font.setUnderline(true);
            item->setFont(EntryColumn, font);
            item->setToolTip(EntryColumn, m_reference->abstractOf(*id));
        }
        if (!finding.code.isEmpty()) {
            item->setText(CodeColumn, finding.code);
            item->setForeground(CodeColumn, QColor::fromRgba(kLinkColour));
            QFont font = item->font(CodeColumn);
            font.setUnderline(true);
            item->setFont(CodeColumn, font);
            item->setToolTip(CodeColumn, tr("このコードの説明を開きます"));
        }
        switch (finding.severity) {
        case FindingSeverity::Error:
            ++errors;
            break;
        case FindingSeverity::Warning:
            ++warnings;
            break;
        case FindingSeverity::Note:
            ++notes;
            break;
        }
        items << item;
    }
    m_findingsView->addTopLevelItems(items);
    m_count->setText(m_findings.isEmpty() ? tr("チェック結果: 見つかったものはありません")
                                          : tr("チェック結果: %1 件（エラー %2、警告 %3、注意 %4）")
                                                .arg(m_findings.size())
                                                .arg(errors)
                                                .arg(warnings)
                                                .arg(notes));
}

// The tick follows m_encoding, so it also marks an encoding that was detected and not chosen.
void ProgramWindow::updateTitle() {
    setWindowTitle(QStringLiteral("%1 — %2").arg(QFileInfo(m_path).fileName(),
                                                 programEncodingName(m_encoding)));
    setWindowFilePath(m_path);
    for (QAction* item : m_encodingMenu->actions())
        item->setChecked(item->data().toInt() == int(m_encoding));
}

// May be called again and again: a path already watched is not added twice. A missing file is
// passed over and gets its watch on the call made once it is back.
void ProgramWindow::watch() {
    // The file and its folder: an editor that saves by writing a new file
    // and renaming it over the old one (or a checkout that deletes and
    // writes it again) ends the file's watch; the folder's says when a file
    // of that name is there again.
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
}

void ProgramWindow::fileChanged(const QString& path) {
    // A folder's signal carries the folder's path and not the file's, so both are let through.
    if (path != m_path && path != QFileInfo(m_path).absolutePath())
        return;
    // Several changes at once (a write, then a rename) are read once.
    m_changeTimer.start();
}

// Sorts a change into one of three: the file is missing, something else in the folder changed, or
// the file is to be read again.
void ProgramWindow::changeSettled() {
    if (m_path.isEmpty())
        return;
    if (!QFileInfo::exists(m_path)) {
        m_gone = true;
        showFileNotice(tr("「%1」が見つかりません（削除されたか、名前が変わりました）。"
                          "同じ名前のファイルができれば読み直します。")
                           .arg(QFileInfo(m_path).fileName()));
        // The folder's watch says when it is back; a look now and then
        // covers a folder that was itself replaced.
        m_goneTimer.start();
        // Watches the folder again in case its own watch ended, provided the folder is there.
        watch();
        return;
    }
    m_goneTimer.stop();
    const bool wasGone = std::exchange(m_gone, false);
    // Taken before watch() adds the file back: false means that the file's watch had ended, as it
    // does when the file is replaced, so it is read whatever its time and size.
    const bool watched = m_watcher.files().contains(m_path);
    watch();
    // A change in the folder that leaves the file as it was is not one of
    // the file.
    const QFileInfo info(m_path);
    const bool fileSignalled = std::exchange(m_fileSignalled, false);
    // Skipped only when every sign agrees: the file was not gone, its watch held, it sent no
    // signal, and its time and size are the same. Saving another file in the folder signals the
    // folder alone and ends here.
    if (!wasGone && watched && !fileSignalled && info.lastModified() == m_lastModified &&
        info.size() == m_size)
        return;
    reload();
}

void ProgramWindow::showFileNotice(const QString& text) {
    m_fileNotice->setText(text);
    m_fileNotice->setVisible(!text.isEmpty());
}

// `position` counts from the start of the document, tokens from the start of their line. In a
// block that begins at 120, position 125 is column 5; a word at 4 with length 3 covers it and
// gives a link from 124.
std::optional<ProgramWindow::Link> ProgramWindow::linkAt(int position) const {
    const QTextBlock block = m_text->document()->findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    const QString line = block.text();
    const int column = position - block.position();
    for (const ProgramToken& token : programLineTokens(line)) {
        // Stopping here relies on the tokens coming from left to right.
        if (token.start > column)
            break;
        // The end counts as inside, since a position stands between two characters: for a word at
        // 4 with length 3, column 7, just behind its last letter, still matches.
        if (column > token.start + token.length)
            continue;
        if (token.kind != ProgramToken::Word && token.kind != ProgramToken::Directive)
            continue;
        if (const auto id = m_reference->entryFor(QStringView(line).mid(token.start, token.length)))
            return Link{block.position() + token.start, token.length, *id};
    }
    return std::nullopt;
}

std::optional<ProgramWindow::Link> ProgramWindow::linkAtPoint(const QPoint& viewportPoint) const {
    const std::optional<Link> link = linkAt(m_text->cursorForPosition(viewportPoint).position());
    if (!link)
        return std::nullopt;
    // The nearest position may lie beyond the line's end or between lines:
    // only the word as drawn counts.
    QTextCursor cursor(m_text->document());
    cursor.setPosition(link->start);
    const QRect first = m_text->cursorRect(cursor);
    cursor.setPosition(link->start + link->length);
    const QRect last = m_text->cursorRect(cursor);
    // Spans from the left edge of the word's first position to that of the position behind it. One
    // rectangle is enough because the view does not wrap lines.
    const QRect drawn(QPoint(first.left(), first.top()), QPoint(last.left(), last.bottom()));
    return drawn.contains(viewportPoint) ? link : std::nullopt;
}

bool ProgramWindow::followLink(const Link& link) {
    return m_showEntry && m_showEntry(link.commandId);
}

void ProgramWindow::goToFinding(int index) {
    // This also turns away -1, which indexOfTopLevelItem() gives for an item not in the list.
    if (index < 0 || index >= m_findings.size())
        return;
    const ProgramFinding& finding = m_findings.at(index);
    // Findings count lines and columns from 1, blocks and positions from 0.
    const QTextBlock block = m_text->document()->findBlockByNumber(finding.line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // block.length() includes the line's separator, so the furthest place is the end of the line:
    // in "ABCDE", of length 6, column 10 becomes offset 5.
    cursor.setPosition(block.position() + qMin(finding.column - 1, block.length() - 1));
    m_text->setTextCursor(cursor);
    m_text->centerCursor();
    m_text->setFocus();
}

std::optional<qint64> ProgramWindow::findingEntry(int index) const {
    if (index < 0 || index >= m_findings.size())
        return std::nullopt;
    return m_reference->entryFor(m_findings.at(index).word);
}

// False when there is no such finding or its code has no page; findingClicked() then falls back to
// the place in the text.
bool ProgramWindow::openCodePage(int index) {
    if (index < 0 || index >= m_findings.size())
        return false;
    // The page's entries open in the reference window, as the program's
    // links do.
    return FindingCodeWindow::showCode(
               m_findings.at(index).code,
               [reference = m_reference, show = m_showEntry](const QString& name) {
                   // The code's window has no parent and can outlive this one, so the lambda holds
                   // copies of the reference and of the callback and not `this`.
                   if (const std::optional<qint64> id = reference->entryFor(name); id && show)
                       show(*id);
               }) != nullptr;
}

bool ProgramWindow::copyDisableComment(int index) {
    if (index < 0 || index >= m_findings.size() || m_findings.at(index).code.isEmpty())
        return false;
    const ProgramFinding& finding = m_findings.at(index);
    const DisableComment comment =
        disableComment(m_text->document()->toPlainText(), finding.line, finding.code);
    // The newline puts a pasted comment on a line of its own and pushes the finding's line down.
    QGuiApplication::clipboard()->setText(comment.text + u'\n');
    statusBar()->showMessage(
        comment.wholeFile
            ? tr("「%1」をコピーしました。%2 行目の前に貼り付けると、最初の文より前なので、"
                 "ファイル全体で %3 が出なくなります。")
                  .arg(comment.text.trimmed())
                  .arg(comment.beforeLine)
                  .arg(finding.code)
            : tr("「%1」をコピーしました。%2 行目の前に貼り付けると、その行で %3 "
                 "が出なくなります。")
                  .arg(comment.text.trimmed())
                  .arg(comment.beforeLine)
                  .arg(finding.code));
    return true;
}

void ProgramWindow::findingMenu(const QPoint& position) {
    // Over an empty part of the list there is no item and the index is -1, so no menu opens. Nor
    // does one for a finding without a code, as both actions need it.
    const int index = m_findingsView->indexOfTopLevelItem(m_findingsView->itemAt(position));
    if (index < 0 || m_findings.at(index).code.isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(tr("%1 の説明を開く").arg(m_findings.at(index).code), this,
                   [this, index] { openCodePage(index); });
    menu.addAction(tr("この指摘を出さないコメントをコピー"), this,
                   [this, index] { copyDisableComment(index); });
    // The position is in the viewport's coordinates, as itemAt() takes it, while exec() wants the
    // screen's.
    menu.exec(m_findingsView->viewport()->mapToGlobal(position));
}

// The code and entry columns act as links when they have something to open; any other click, or
// one on an empty cell, goes to the finding's place.
void ProgramWindow::findingClicked(QTreeWidgetItem* item, int column) {
    const int index = m_findingsView->indexOfTopLevelItem(item);
    if (column == CodeColumn && openCodePage(index))
        return;
    if (column == EntryColumn) {
        if (const std::optional<qint64> id = findingEntry(index)) {
            m_showEntry(*id);
            return;
        }
    }
    goToFinding(index);
}

// Only the tooltip event is consumed. The mouse events are looked at and passed on, so selecting
// text in the view keeps working.
bool ProgramWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_text->viewport())
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_text->viewport()->setCursor(
            linkAtPoint(mouse->position().toPoint()) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        break;
    }
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<Link> link = linkAtPoint(help->pos())) {
            QToolTip::showText(help->globalPos(), m_reference->abstractOf(link->commandId),
                               m_text->viewport());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Remembers the link under a left press for the release to compare; a press of another
        // button, or beside any link, clears it.
        m_pressed = mouse->button() == Qt::LeftButton ? linkAtPoint(mouse->position().toPoint())
                                                      : std::nullopt;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            break;
        const std::optional<Link> pressed = std::exchange(m_pressed, std::nullopt);
        // Press and release must hit the same word, compared by its start: pressing on one link
        // and letting go on another follows neither.
        const std::optional<Link> released = linkAtPoint(mouse->position().toPoint());
        // A drag that selects text follows nothing.
        if (released && released->start == pressed->start && !m_text->textCursor().hasSelection())
            followLink(*released);
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace reference
