#include "endsignals.h"

#include "rbcmdrfcwin.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace EndSignals {

namespace {

// The handler only writes a byte to a pipe; the event loop does the rest,
// outside the signal's context.
int gSignalPipe[2] = {-1, -1};

void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void closeOnEndSignals(QCoreApplication& app) {
    // One pipe and one notifier, however often called; the handlers are
    // set again each time.
    if (gSignalPipe[0] < 0) {
        if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char bytes[64];
            while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
            }
            // The window asks about unsaved edits; kept, the program goes on.
            if (RbCmdRfcWin* window = RbCmdRfcWin::existing())
                window->close();
            else
                QCoreApplication::exit(0);
        });
    }
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT}) {
        // A signal the program was started with ignored stays ignored, as a
        // job a script started in the background is meant not to end on the
        // terminal's Ctrl+C.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace EndSignals
