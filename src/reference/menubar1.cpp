#include "menubar1.h"

#include "language.h"
#include "menucommands.h"
#include "person.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QTextEdit>

#include <type_traits>

namespace {

QPointer<MenuBar1>& slot() {
    static QPointer<MenuBar1> bar;
    return bar;
}

// The standard text commands act on whichever text field has the focus; a
// read-only field can be copied from and selected, never changed.
template <class Field> void applyTextCommand(Field* field, const QString& command) {
    const bool editable = !field->isReadOnly();
    if (command == QLatin1String("EditCopy"))
        field->copy();
    else if (command == QLatin1String("EditSelectAll"))
        field->selectAll();
    else if (!editable)
        return;
    else if (command == QLatin1String("EditUndo"))
        field->undo();
    else if (command == QLatin1String("EditCut"))
        field->cut();
    else if (command == QLatin1String("EditPaste"))
        field->paste();
    else if (command == QLatin1String("EditClear")) {
        // Only a selection: with none, QLineEdit::del() would take the
        // character after the caret.
        if constexpr (std::is_same_v<Field, QLineEdit>) {
            if (field->hasSelectedText())
                field->del();
        } else
            field->textCursor().removeSelectedText();
    }
}

void editFocusedText(const QString& command) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        applyTextCommand(line, command);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        applyTextCommand(plain, command);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        applyTextCommand(rich, command);
}

} // namespace

MenuBar1* MenuBar1::instance() {
    if (!slot())
        slot() = new MenuBar1();
    return slot();
}

MenuBar1* MenuBar1::existing() {
    return slot();
}

MenuBar1::MenuBar1() : QMenuBar(nullptr) {
    setObjectName(QStringLiteral("MenuBar1"));
    Untitled0();
    Untitled1();
    appendHelpMenu();
}

QMenu* MenuBar1::appendMenu(const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    addMenu(menu);
    return menu;
}

QAction* MenuBar1::appendItem(const char* menuName, const char* name, const QString& caption,
                              const QString& shortcut, QAction::MenuRole role) {
    auto* item = new QAction(caption, this);
    item->setObjectName(QLatin1String(name));
    item->setEnabled(true);
    item->setMenuRole(role);
    // "Cmd" is the platform's command key: QKeySequence's Ctrl is Command on
    // macOS and Control elsewhere.
    QString keys = shortcut;
    keys.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    item->setShortcut(QKeySequence::fromString(keys, QKeySequence::PortableText));
    const QString command = item->objectName();
    connect(item, &QAction::triggered, this, [this, command] { runCommand(command); });
    findChild<QMenu*>(QLatin1String(menuName), Qt::FindDirectChildrenOnly)->addAction(item);
    return item;
}

QAction* MenuBar1::appendSeparator(const char* menuName, const char* name) {
    auto* item = new QAction(this);
    item->setObjectName(QLatin1String(name));
    // No text: styles such as Fusion draw a separator's text beside its line.
    item->setSeparator(true);
    item->setMenuRole(QAction::NoRole);
    findChild<QMenu*>(QLatin1String(menuName), Qt::FindDirectChildrenOnly)->addAction(item);
    return item;
}

void MenuBar1::Untitled0() {
    // The titles carry access keys in the way Japanese desktops show them, a
    // Latin letter in brackets: Alt+F and Alt+E open the menus. macOS, which
    // has no access keys, shows the titles without the brackets.
    appendMenu("FileMenu", tr("ファイル(&F)"));
    appendItem("FileMenu", "FileImport", tr("読み込み..."), QStringLiteral("Cmd+O"));
    appendItem("FileMenu", "FileExport", tr("書き出し..."), QString());
    // Served by the application object: a program opens read-only in a
    // window of its own.
    appendItem("FileMenu", "FileOpenProgram", tr("プログラムを開く..."),
               QStringLiteral("Cmd+Shift+O"));
    appendRecentProgramsMenu();
    // The shown command, the listed ones or all, on paper or as a PDF.
    appendItem("FileMenu", "FilePrint", tr("印刷..."), QStringLiteral("Cmd+P"));
    appendItem("FileMenu", "FileExportPdf", tr("PDF に書き出し..."), QString());
    // Served by the application object, which compares the database with the
    // shipped reference.
    appendItem("FileMenu", "FileCheckReferenceUpdate", tr("参照データの更新を確認..."), QString());
    // The shipped entries the user deleted or changed, brought back one by
    // one at the user's choice.
    appendItem("FileMenu", "FileRestoreShippedEntries", tr("参照データから復元..."), QString());
    appendLanguageMenu();
    appendSeparator("FileMenu", "FileSeparator");
    appendItem("FileMenu", "FileQuit", tr("&Quit"), QStringLiteral("Cmd+Q"), QAction::QuitRole);
}

void MenuBar1::appendLanguageMenu() {
    // The language is chosen as the program starts (every window and message
    // is made in it), so a new choice is kept in the settings and speaks from
    // the next start; the menu says so.
    auto* file = findChild<QMenu*>(QStringLiteral("FileMenu"), Qt::FindDirectChildrenOnly);
    QMenu* menu = file->addMenu(tr("言語"));
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("LanguageMenu"));
    menu->menuAction()->setMenuRole(QAction::NoRole);
    QAction* note = menu->addAction(tr("次回の起動から有効になります"));
    note->setObjectName(QStringLiteral("LanguageNote"));
    note->setEnabled(false);
    menu->addSeparator();
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    using platform::language::Choice;
    const Choice stored = platform::language::storedChoice(QSettings());
    const struct {
        const char* name;
        QString caption;
        Choice choice;
    } items[] = {
        {"LanguageDesktop", tr("デスクトップに合わせる"), Choice::Desktop},
        {"LanguageJapanese", tr("日本語"), Choice::Japanese},
        {"LanguageEnglish", tr("English"), Choice::English},
    };
    for (const auto& entry : items) {
        QAction* item = menu->addAction(entry.caption);
        item->setObjectName(QLatin1String(entry.name));
        item->setCheckable(true);
        item->setChecked(entry.choice == stored);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [choice = entry.choice] {
            QSettings settings;
            platform::language::storeChoice(settings, choice);
        });
    }
}

void MenuBar1::appendRecentProgramsMenu() {
    auto* file = findChild<QMenu*>(QStringLiteral("FileMenu"), Qt::FindDirectChildrenOnly);
    QMenu* menu = file->addMenu(tr("最近開いたプログラム"));
    menu->setObjectName(QStringLiteral("FileRecentPrograms"));
    menu->menuAction()->setObjectName(QStringLiteral("FileRecentPrograms"));
    menu->menuAction()->setMenuRole(QAction::NoRole);
    // Filled as it opens: a program opened from another window or by a
    // later start is there too.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillRecentProgramsMenu(menu); });
    fillRecentProgramsMenu(menu);
}

void MenuBar1::fillRecentProgramsMenu(QMenu* menu) {
    menu->clear();
    const QStringList paths = m_recentList ? m_recentList() : QStringList();
    if (paths.isEmpty()) {
        QAction* none = menu->addAction(tr("（なし）"));
        none->setObjectName(QStringLiteral("RecentProgramNone"));
        none->setEnabled(false);
        return;
    }
    int number = 0;
    for (const QString& path : paths) {
        ++number;
        const QFileInfo info(path);
        // The name first, where the eye looks for it, then its folder; the
        // first nine by a number key.
        QString caption = QStringLiteral("%1 — %2").arg(
            info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        if (number <= 9)
            caption.prepend(QStringLiteral("&%1 ").arg(number));
        QAction* item = menu->addAction(caption);
        item->setObjectName(QStringLiteral("RecentProgram"));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] {
            if (m_openRecent)
                m_openRecent(path);
        });
    }
}

void MenuBar1::Untitled1() {
    appendMenu("EditMenu", tr("編集(&E)"));
    appendItem("EditMenu", "EditUndo", tr("取り消し"), QStringLiteral("Cmd+Z"));
    appendSeparator("EditMenu", "UntitledMenu1");
    appendItem("EditMenu", "EditCut", tr("カット"), QStringLiteral("Cmd+X"));
    appendItem("EditMenu", "EditCopy", tr("コピー"), QStringLiteral("Cmd+C"));
    appendItem("EditMenu", "EditPaste", tr("ペースト"), QStringLiteral("Cmd+V"));
    appendItem("EditMenu", "EditClear", tr("消去"), QString());
    appendSeparator("EditMenu", "UntitledMenu0");
    appendItem("EditMenu", "EditSelectAll", tr("すべてを選択"), QStringLiteral("Cmd+A"));
    // Finding in the command page, as documentation browsers have it; Ctrl+F
    // stays the search row's. Served by the reference window.
    appendSeparator("EditMenu", "EditFindSeparator");
    appendItem("EditMenu", "EditFindInPage", tr("ページ内を検索..."),
               QStringLiteral("Cmd+Shift+F"));
    appendSeparator("EditMenu", "UntitledSeparator");
    appendItem("EditMenu", "EditkAboutApplication", tr("TamsaReferencesについて..."), QString(),
               QAction::AboutRole);
}

void MenuBar1::appendHelpMenu() {
    appendMenu("HelpMenu", tr("ヘルプ(&H)"));
    // The same About window as the Edit menu's item, by the same handler;
    // no menu role of its own, so that macOS keeps one About item in the
    // application menu.
    QAction* about =
        appendItem("HelpMenu", "HelpAbout", tr("TamsaReferencesについて..."), QString());
    disconnect(about, &QAction::triggered, this, nullptr);
    connect(about, &QAction::triggered, this,
            [this] { runCommand(QStringLiteral("EditkAboutApplication")); });
    // The README's part for users, in a window of its own.
    appendItem("HelpMenu", "HelpUserGuide", tr("使い方"), QStringLiteral("F1"));
}

void MenuBar1::runCommand(const QString& name) {
    // A handler registered for the command by the frontmost window or by the
    // application takes it; the standard commands need none.
    if (platform::dispatchMenuCommand(name))
        return;
    if (name == QLatin1String("FileQuit")) {
        if (m_quitGuard && !m_quitGuard())
            return;
        platform::person().quit(0);
        return;
    }
    editFocusedText(name);
}
