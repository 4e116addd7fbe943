#include "requestdelivery.h"

#include "findingcodeopen.h"
#include "person.h"
#include "programopen.h"
#include "rbcmdrfcwin.h"

#include <QApplication>
#include <QList>
#include <QTimer>

#include <utility>

namespace RequestDelivery {

namespace {

struct Request {
    QString word;
    QStringList programs;
};

QList<Request>& waiting() {
    static QList<Request> requests;
    return requests;
}

// A question of the person's, or any other modal window (a dialog of Qt's
// own, the About window), is open.
bool questionInTheWay() {
    return platform::questionOpen() || QApplication::activeModalWidget() != nullptr;
}

void show(const Request& request) {
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    if (!window)
        return;
    window->show();
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
    // A checker's code (RB101) opens its page.
    if (!request.word.isEmpty() && !FindingCodeOpen::showIfCode(request.word))
        window->showWord(request.word);
    ProgramOpen::openPrograms(request.programs);
}

void deliverWaiting();

// Looks again a little later while a question is open: the question ends
// in its own event loop, which says nothing to anyone.
QTimer& retry() {
    static QTimer* timer = [] {
        auto* made = new QTimer(qApp);
        made->setInterval(100);
        QObject::connect(made, &QTimer::timeout, made, [] { deliverWaiting(); });
        return made;
    }();
    return *timer;
}

void deliverWaiting() {
    // Before the reference window is up (or when the start was cancelled)
    // there is nothing to show them in.
    if (!RbCmdRfcWin::existing()) {
        retry().stop();
        return;
    }
    while (!waiting().isEmpty()) {
        if (questionInTheWay()) {
            retry().start();
            return;
        }
        show(waiting().takeFirst());
    }
    retry().stop();
}

} // namespace

void deliver(const QString& word, const QStringList& programs) {
    waiting().append({word, programs});
    deliverWaiting();
}

void deliverAtStart(const QString& word) {
    if (!word.isEmpty())
        waiting().prepend({word, {}});
    deliverWaiting();
}

int waitingCount() {
    return int(waiting().size());
}

} // namespace RequestDelivery
