#include "rbcmdrfcwin.h"

void RbCmdRfcWin::NewCmd_Action() {}
void RbCmdRfcWin::EditCmd_Action() {}
void RbCmdRfcWin::SaveCmd_Action() {}
void RbCmdRfcWin::DeleteCmd_Action() { DeleteRecord(); }
void RbCmdRfcWin::AddRecord() {}
void RbCmdRfcWin::DeleteRecord() {}
bool RbCmdRfcWin::ConfirmDelete(const QString&) { return false; }
