/*
 * Sets the steps and the guard as timers before calling show, since show blocks and only its inner
 * event loop can fire them.
 */
#include "modalrun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace testsupport {

ModalResult runModal(const std::function<void()>& show, const QList<ModalStep>& steps,
                     int guardMs) {
    ModalResult result;
    // Timers bound to this object go with it, so none fires into result after the return.
    QObject context;
    for (const ModalStep& step : steps)
        QTimer::singleShot(step.atMs, Qt::PreciseTimer, &context, step.action);
    QTimer::singleShot(guardMs, &context, [&result] {
        while (QWidget* modal = QApplication::activeModalWidget()) {
            result.closedByGuard = true;
            modal->close();
            // A window may refuse to close; hiding it keeps this loop from meeting it again.
            if (QApplication::activeModalWidget() == modal)
                modal->hide();
        }
    });
    QElapsedTimer clock;
    clock.start();
    show();
    result.elapsedMs = clock.elapsed();
    return result;
}

} // namespace testsupport
