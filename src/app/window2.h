#pragma once

#include "implicitinstance.h"

#include <QDialog>

class Canvas;
class QLabel;
class QTimer;

// The small window that greets the user at start-up and serves as the About
// window. Welcome mode: shown by Welcome(), it closes itself 1500 ms later
// and ignores clicks meanwhile. About mode: shown by showModal(), it stays
// until clicked or closed. Both show the application icon, the logo, the
// version, the maker's rights notice and the two links to the maker. Every
// control is a member under a fixed name that it also carries as its
// objectName, so that tests and the handlers find the same control by the
// same name.
class Window2 : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kSize{420, 150};
    static constexpr int kWelcomeMilliseconds = 1500;

    // The open window, or a fresh one when none is open: each showing gets a
    // new window in its initial state.
    static Window2* instance();
    // The open window, if any, without creating one.
    static Window2* existing();

    ~Window2() override;

    // True while the window is shown in welcome mode.
    bool mWelcome = false;

    // Shows the window modally in welcome mode; returns once it has closed.
    // The window is gone afterwards.
    void Welcome();
    // Shows the window modally in About mode; returns once it has closed.
    // The window is gone afterwards.
    void showModal();

    // Handlers.
    void StaticText4_Open();
    void StaticText2_MouseEnter();
    void StaticText2_MouseExit();
    bool StaticText2_MouseDown();
    void StaticText3_MouseEnter();
    void StaticText3_MouseExit();
    bool StaticText3_MouseDown();
    void Timer1_Action();
    // A mouse button pressed on the window; returns whether it handled the
    // click (it never does).
    bool Event_MouseDown();

    // The controls, in creation order.
    Canvas* Canvas1 = nullptr;
    Canvas* Canvas2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* StaticText4 = nullptr;

    void done(int result) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Window2();
    friend class platform::ImplicitInstance<Window2>;

    void CreateControls();
    QLabel* makeLabel(const char* name, const QRect& rect, int pointSize, const QString& text);
    static void setHighlighted(QLabel* label, bool highlighted);
};
