#include "rbdbwindow.h"

#include "rbcmdrfcwin.h"
#include "rbdb.h"

namespace RbDB {

bool OpenRbDBWindow() {
    if (!Initialize())
        return false;
    RbCmdRfcWin* window = RbCmdRfcWin::instance();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace RbDB
