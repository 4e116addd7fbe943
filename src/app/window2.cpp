#include "window2.h"

#include "implicitinstance.h"

// Placeholder until the About and welcome window is built.
Window2* Window2::instance() {
    return new Window2();
}

Window2::Window2() { setAttribute(Qt::WA_DeleteOnClose); }

void Window2::Welcome() { mWelcome = true; }

void Window2::showModal() {}
