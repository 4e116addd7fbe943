#pragma once

#include <QDialog>

// The small window that greets the user at start-up (welcome mode, closing
// itself after 1500 ms) and serves as the About window.
class Window2 : public QDialog {
    Q_OBJECT
public:
    // A fresh window for each showing.
    static Window2* instance();

    bool mWelcome = false;

    // Shows the window modally in welcome mode; returns once it has closed.
    void Welcome();
    // Shows the window modally in About mode; returns once it has closed.
    void showModal();

private:
    Window2();
};
