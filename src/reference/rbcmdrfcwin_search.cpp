#include "rbcmdrfcwin.h"

// Search row and command list: filled in with the search work.
void RbCmdRfcWin::CommandLB_Open() {}
bool RbCmdRfcWin::CommandLB_CellBackgroundPaint(QPainter*, const QRect&, int, int) { return false; }
void RbCmdRfcWin::SearchBy_Change() { UpdateCommandList(); }
void RbCmdRfcWin::SearchOption_Change() { UpdateCommandList(); }
void RbCmdRfcWin::CommandSearchFor_TextChange() { UpdateCommandList(); }
void RbCmdRfcWin::BevelButton1_Action() {}
void RbCmdRfcWin::UpdateCommandList() {}
void RbCmdRfcWin::PopulateListBox(QTreeView*, store::RowSet*) {}
QString RbCmdRfcWin::EscapeSQLData(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('\''), QLatin1String("''"));
}
