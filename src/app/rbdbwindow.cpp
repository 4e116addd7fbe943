#include "rbdbwindow.h"

#include "person.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"

#include <QGuiApplication>

namespace RbDB {

namespace {
// Exit status of a start-up that could not open its database.
constexpr int kExitDatabaseFailure = 1;
} // namespace

bool OpenDatabase() {
    if (!Initialize()) {
        platform::person().quit(kExitDatabaseFailure);
        return false;
    }
    QGuiApplication::setQuitOnLastWindowClosed(true);
    return true;
}

bool OpenRbDBWindow() {
    if (!OpenDatabase())
        return false;
    RbCmdRfcWin* window = RbCmdRfcWin::instance();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace RbDB
