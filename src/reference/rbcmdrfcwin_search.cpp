#include "rbcmdrfcwin.h"

#include "commandlistmodel.h"
#include "commandstore.h"
#include "pagenavigation.h"
#include "rbdb.h"
#include "searchstatement.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QTreeView>

void RbCmdRfcWin::CommandLB_Open() {
    m_commandModel->setHeading(QStringLiteral("コマンド"));
    UpdateCommandList();
    selectRow(0);
}

bool RbCmdRfcWin::CommandLB_CellBackgroundPaint(QPainter* graphics, const QRect& cell, int row,
                                                int column) {
    Q_UNUSED(column);
    if (row >= 0 && row % 2 == 0)
        graphics->fillRect(cell, QColor(0xED, 0xF3, 0xFE));
    return false;
}

void RbCmdRfcWin::SearchBy_Change() {
    if (acceptSearchChange())
        UpdateCommandList();
}
void RbCmdRfcWin::SearchOption_Change() {
    if (acceptSearchChange())
        UpdateCommandList();
}
void RbCmdRfcWin::CommandSearchFor_TextChange() {
    if (acceptSearchChange())
        UpdateCommandList();
}
void RbCmdRfcWin::BevelButton1_Action() {
    CommandSearchFor->setText(QString());
}

void RbCmdRfcWin::UpdateCommandList() {
    // A failing query is not reported: the list keeps the rows it had. The
    // store reads every row before the list changes, so a scan that fails
    // half way (a damaged file) leaves the rows of the last good query
    // rather than part of a result.
    if (!RbDB::gRbDB)
        return;
    const QString statement = reference::searchStatement(
        SearchBy->currentText(), SearchOption->currentText(), CommandSearchFor->text());
    std::optional<reference::CommandRows> result =
        store::CommandStore(*RbDB::gRbDB).list(statement);
    if (!result)
        return;
    PopulateListBox(CommandLB, &*result);
}

void RbCmdRfcWin::PopulateListBox(QTreeView* list, reference::CommandRows* result) {
    auto* model = qobject_cast<reference::CommandListModel*>(list->model());
    if (!model)
        return;
    reference::CommandRows rows;
    if (result)
        rows = std::move(*result);
    // Removing the rows clears the selection. A model reset drops it without
    // telling anyone, so clear it first: that raises the list's Change event,
    // which takes the window back to browse mode.
    list->selectionModel()->clearSelection();
    model->setRows(std::move(rows));
    // The table may have changed: the page's links look their names up
    // afresh.
    pageNavigation()->commandsChanged();
}

QString RbCmdRfcWin::EscapeSQLData(const QString& text) {
    return reference::escapeSqlData(text);
}
