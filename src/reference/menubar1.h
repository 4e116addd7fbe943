#pragma once

#include <QMenuBar>

// The program's one menu bar, with the File and Edit menus. Its one instance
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

private:
    MenuBar1();
    QMenu* appendMenu(const char* name, const QString& caption);
    QAction* appendItem(const char* menuName, const char* name, const QString& caption,
                        const QString& shortcut, QAction::MenuRole role = QAction::NoRole);
    QAction* appendSeparator(const char* menuName, const char* name);
    void runCommand(const QString& name);
};
