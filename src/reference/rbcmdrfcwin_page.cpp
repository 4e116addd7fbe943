#include "rbcmdrfcwin.h"

void RbCmdRfcWin::CommandLB_Change() {}
