// The command editor: new, edit, save and delete, as glue over the edit
// session.
#include "rbcmdrfcwin.h"

#include "commandlistdelegate.h"
#include "commandpageview.h"
#include "editsession.h"
#include "pagenavigation.h"
#include "person.h"
#include "rbdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

void RbCmdRfcWin::NewCmd_Action() {
    ClearReferenceFields();
    NameEF->setFocus();
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    EditCmd->setEnabled(false);
    DeleteCmd->setEnabled(false);
    EditableReferenceFields(true);
    m_editSession->begin();
    // The row stays selected, so that leaving the new command returns to it,
    // but it is not drawn as if it were what the fields hold.
    if (auto* rows = qobject_cast<reference::CommandListDelegate*>(CommandLB->itemDelegate())) {
        rows->setSelectionShown(false);
        CommandLB->viewport()->update();
    }
    // The field could not take the focus while it was hidden; now that the
    // editable fields show, typing goes into the name.
    NameEF->setFocus();
}

void RbCmdRfcWin::EditCmd_Action() {
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    DeleteCmd->setEnabled(true);
    EditableReferenceFields(true);
    m_editSession->begin();
}

void RbCmdRfcWin::SaveCmd_Action() {
    const std::optional<qint64> saved = [this]() -> std::optional<qint64> {
        store::Database* db = database();
        if (!db)
            return std::nullopt;
        switch (m_editSession->checkBeforeSave(*db)) {
        case reference::EditSession::SaveCheck::NameMissing:
            NameEF->setFocus();
            return std::nullopt;
        case reference::EditSession::SaveCheck::Declined:
            return std::nullopt;
        case reference::EditSession::SaveCheck::Proceed:
            break;
        }
        return AddRecord();
    }();
    if (!saved) {
        // Refused, declined, or the write failed and has been reported: stay
        // in edit mode with everything typed, so the user can correct it and
        // save again.
        return;
    }
    SaveCmd->setEnabled(false);
    // Show the command just saved, wherever the refilled list has it (it may
    // be sorted or filtered); when the filter hides it, nothing is selected.
    const int row = rowOfCommand(*saved);
    if (row >= 0 && selectedRow() != row) {
        selectRow(row);
    } else {
        // Selecting the row already selected, or none at all, raises no
        // change: return to browse mode all the same.
        selectRow(row);
        CommandLB_Change();
    }
}

void RbCmdRfcWin::DeleteCmd_Action() {
    DeleteRecord();
}

std::optional<qint64> RbCmdRfcWin::AddRecord() {
    store::Database* db = database();
    if (!db)
        return std::nullopt;
    const std::optional<qint64> id = m_editSession->save(*db);
    if (id) {
        UpdateCommandList();
        announceChange();
    }
    return id;
}

void RbCmdRfcWin::DeleteRecord() {
    if (!ConfirmDelete(RbDB::kTableName))
        return;
    const int row = selectedRow();
    const std::optional<qint64> commandId = commandIdAt(row);
    store::Database* db = database();
    if (!commandId || !db || !m_editSession->remove(*db, *commandId))
        return;
    UpdateCommandList();
    announceChange();
    // The page never goes on showing a command that is gone: it shows the
    // one that took the deleted row's place (the next, else the previous),
    // or nothing once the list is empty.
    if (rowCount() > 0) {
        selectRow(std::min(row, rowCount() - 1));
    } else {
        reference::clearCommandPage(CmdEF);
        m_pageNavigation->pageShown({}, std::nullopt);
    }
}

bool RbCmdRfcWin::ConfirmDelete(const QString& objectName) {
    platform::ConfirmRequest request;
    request.message = tr("Are you sure you want to delete the selected %1?").arg(objectName);
    request.explanation = tr("This action cannot be undone.");
    request.actionCaption = tr("Delete");
    request.cancelCaption = tr("Cancel");
    return platform::person().confirm(request) == platform::Answer::Action;
}
