#pragma once

#include "menucommands.h"

#include <QApplication>

class MenuBar1;

// The application object: its menu bar, its open handler and the menu
// handlers it registers by the names of the commands they serve.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    static App* instance();

    MenuBar1* menuBar() const { return m_menuBar; }
    const platform::MenuHandlerTable& menuHandlers() const { return m_menuHandlers; }

    // Raised once when the program has started: the welcome window, then
    // the database and the reference window.
    void Event_Open();

    bool FileOpen_Action();
    bool EditkAboutApplication_Action();

    // The short version string, e.g. "1.0.0".
    static QString shortVersion();

private:
    MenuBar1* m_menuBar = nullptr;
    platform::MenuHandlerTable m_menuHandlers;
};
