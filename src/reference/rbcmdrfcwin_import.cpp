#include "rbcmdrfcwin.h"

void RbCmdRfcWin::PushButton1_Action() {}
