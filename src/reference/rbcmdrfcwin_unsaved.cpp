// Edits not yet saved are never thrown away without a word: whatever would
// take the window out of edit mode (another row, a change of the search, the
// window closing, quitting) first asks, and a refusal leaves everything as it
// was.
#include "rbcmdrfcwin.h"

#include "person.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeView>

namespace {
const QString kDiscardQuestion = QStringLiteral("変更が保存されていません。変更を破棄しますか？");
const QString kDiscardCaption = QStringLiteral("破棄");
const QString kKeepCaption = QStringLiteral("キャンセル");
} // namespace

void RbCmdRfcWin::beginEdits() {
    // Pressing "編集" again while editing changes nothing: the edits are
    // still measured against what the fields held when editing began.
    if (m_editing)
        return;
    m_editing = true;
    m_editsFrom = fieldsCommand();
}

void RbCmdRfcWin::forgetUnsavedEdits() {
    m_editsFrom = fieldsCommand();
}

bool RbCmdRfcWin::hasUnsavedEdits() const {
    return m_editing && fieldsCommand() != m_editsFrom;
}

bool RbCmdRfcWin::askToDiscardEdits() {
    if (!hasUnsavedEdits())
        return true;
    platform::ConfirmRequest request;
    request.message = kDiscardQuestion;
    request.actionCaption = kDiscardCaption;
    request.cancelCaption = kKeepCaption;
    if (platform::person().confirmDiscard(request) != kDiscardCaption)
        return false;
    // Given up: what follows (a refill, another row) asks no second time.
    forgetUnsavedEdits();
    return true;
}

void RbCmdRfcWin::listSelectionChanged(const QItemSelection& deselected) {
    if (m_revertingSelection)
        return;
    // A key the list handles can change the selection more than once; once
    // the user has kept the edits, the rest of that key is put back unasked.
    const bool kept = m_keyboardSelection && m_editsKept;
    if (kept || !askToDiscardEdits()) {
        if (m_keyboardSelection)
            m_editsKept = true;
        // Put the row back without running the selection handler, which
        // would leave edit mode.
        m_revertingSelection = true;
        QItemSelectionModel* selection = CommandLB->selectionModel();
        const QModelIndexList before = deselected.indexes();
        if (before.isEmpty())
            selection->clearSelection();
        else
            selection->setCurrentIndex(before.first(), QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        m_revertingSelection = false;
        return;
    }
    CommandLB_Change();
}

bool RbCmdRfcWin::acceptSearchChange() {
    if (!askToDiscardEdits()) {
        // Back to the settings the list was built with; blocked, so that
        // nothing is rebuilt.
        const QSignalBlocker by(SearchBy);
        const QSignalBlocker option(SearchOption);
        const QSignalBlocker text(CommandSearchFor);
        SearchBy->setCurrentIndex(m_searchByIndex);
        SearchOption->setCurrentIndex(m_searchOptionIndex);
        CommandSearchFor->setText(m_searchText);
        return false;
    }
    rememberSearchSettings();
    return true;
}

void RbCmdRfcWin::rememberSearchSettings() {
    m_searchByIndex = SearchBy->currentIndex();
    m_searchOptionIndex = SearchOption->currentIndex();
    m_searchText = CommandSearchFor->text();
}
