#pragma once

#include <QList>

#include <functional>

namespace testsupport {

// One thing to do while a modal window is up, so many milliseconds after the
// showing began.
struct ModalStep {
    int atMs = 0;
    std::function<void()> action;
};

struct ModalResult {
    // True when the guard had to close a window that did not close by itself.
    bool closedByGuard = false;
    qint64 elapsedMs = 0;
};

// Runs `show`, which shows a window modally and returns once it has closed,
// with the steps run inside the modal loop at their times. A guard closes
// every modal window still open after guardMs, so that a failing test cannot
// hang; steps still pending when `show` returns are dropped.
ModalResult runModal(const std::function<void()>& show, const QList<ModalStep>& steps,
                     int guardMs = 10000);

} // namespace testsupport
