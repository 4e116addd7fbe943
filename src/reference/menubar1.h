#pragma once

#include <QMenuBar>

#include <functional>

// The program's one menu bar, with the File, Edit and Help menus. Its one instance
// serves both the application and the reference window.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // The instance, built on first use.
    static MenuBar1* instance();
    static MenuBar1* existing();

    // Builds the File menu.
    void Untitled0();
    // Builds the Edit menu.
    void Untitled1();
    // Builds the Help menu, where people who use documentation browsers look
    // for the About window; the Edit menu keeps its own About item.
    void appendHelpMenu();

    // Asked before Quit ends the program, which it does without closing
    // the windows: false keeps the program running (the reference window
    // asks here about edits not yet saved). None: nothing to ask.
    void setQuitGuard(std::function<bool()> guard) { m_quitGuard = std::move(guard); }

    // ファイル ▸ 最近開いたプログラム: the programs to list, most recent
    // first, read each time the menu opens, and what opens one of them.
    void setRecentPrograms(std::function<QStringList()> list,
                           std::function<void(const QString&)> open) {
        m_recentList = std::move(list);
        m_openRecent = std::move(open);
    }

private:
    MenuBar1();
    QMenu* appendMenu(const char* name, const QString& caption);
    QAction* appendItem(const char* menuName, const char* name, const QString& caption,
                        const QString& shortcut, QAction::MenuRole role = QAction::NoRole);
    QAction* appendSeparator(const char* menuName, const char* name);
    // File > 言語: the desktop's language, Japanese or English.
    void appendLanguageMenu();
    void appendRecentProgramsMenu();
    void fillRecentProgramsMenu(QMenu* menu);
    void runCommand(const QString& name);

    std::function<bool()> m_quitGuard;
    std::function<QStringList()> m_recentList;
    std::function<void(const QString&)> m_openRecent;
};
