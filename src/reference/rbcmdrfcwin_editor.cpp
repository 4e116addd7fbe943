// The command editor: new, edit, save and delete.
#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandstore.h"
#include "person.h"
#include "rbdb.h"
#include "transaction.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Follows the database's own lines when a save is refused.
const QString kNotSavedLine =
    QStringLiteral("The command was not saved. What you typed is still in the fields.");
} // namespace

void RbCmdRfcWin::NewCmd_Action() {
    ClearReferenceFields();
    NameEF->setFocus();
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    EditCmd->setEnabled(false);
    DeleteCmd->setEnabled(false);
    EditableReferenceFields(true);
    beginEdits();
    // The field could not take the focus while it was hidden; now that the
    // editable fields show, typing goes into the name.
    NameEF->setFocus();
}

void RbCmdRfcWin::EditCmd_Action() {
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    DeleteCmd->setEnabled(true);
    EditableReferenceFields(true);
    beginEdits();
}

void RbCmdRfcWin::SaveCmd_Action() {
    AddRecord();
    if (m_savedCommandId.isEmpty()) {
        // The write failed and has been reported: stay in edit mode with
        // everything typed, so the user can correct it and save again.
        return;
    }
    SaveCmd->setEnabled(false);
    // Show the command just saved, wherever the refilled list has it (it may
    // be sorted or filtered); when the filter hides it, nothing is selected.
    int row = -1;
    for (int i = 0; i < rowCount(); ++i) {
        if (rowTag(i) == m_savedCommandId) {
            row = i;
            break;
        }
    }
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

void RbCmdRfcWin::AddRecord() {
    m_savedCommandId.clear();
    store::Database& db = *RbDB::gRbDB;
    store::CommandStore commands(db);
    const reference::Command command = fieldsCommand();
    const QString commandId = StatCommandNumber->text();

    if (commandId.isEmpty()) {
        const std::optional<qint64> id = commands.insert(command);
        if (!id) {
            BelDbUtil::DisplayDatabaseError(true, db, kNotSavedLine);
            return;
        }
        m_savedCommandId = QString::number(*id);
        forgetUnsavedEdits();
        UpdateCommandList();
        return;
    }

    switch (commands.update(command)) {
    case store::CommandStore::Outcome::Failed:
        BelDbUtil::DisplayDatabaseError(true, db, kNotSavedLine);
        return;
    case store::CommandStore::Outcome::Missing:
        // Deleted behind the window's back: writing nothing must not pass
        // for a save. What was typed can still become a new command.
        if (confirmSaveAsNew(commandId))
            insertAsNew(command);
        return;
    case store::CommandStore::Outcome::Done:
        break;
    }
    m_savedCommandId = commandId;
    forgetUnsavedEdits();
    UpdateCommandList();
}

bool RbCmdRfcWin::confirmSaveAsNew(const QString& commandId) {
    platform::ConfirmRequest request;
    request.message = QStringLiteral("This command (number %1) no longer exists in the database, "
                                     "so your changes could not be saved.")
                          .arg(commandId);
    request.explanation = QStringLiteral("You can save what you typed as a new command, or keep "
                                         "editing. What you typed stays in the fields either way.");
    request.actionCaption = QStringLiteral("Save as New");
    request.cancelCaption = QStringLiteral("Keep Editing");
    return platform::person().confirm(request) == request.actionCaption;
}

void RbCmdRfcWin::insertAsNew(reference::Command command) {
    store::Database& db = *RbDB::gRbDB;
    command.commandId.reset();
    const std::optional<qint64> id = store::CommandStore(db).insert(command);
    if (!id) {
        BelDbUtil::DisplayDatabaseError(true, db, kNotSavedLine);
        return;
    }
    m_savedCommandId = QString::number(*id);
    // Saved: the refill that shows it has nothing left to ask about.
    forgetUnsavedEdits();
    UpdateCommandList();
}

void RbCmdRfcWin::DeleteRecord() {
    if (!ConfirmDelete(RbDB::kTableName))
        return;
    store::Database& db = *RbDB::gRbDB;
    // A deletion is committed on its own; a transaction that did not begin
    // would leave nothing to commit, so it is reported rather than ignored.
    // Left unfinished, the guard rolls back when the handler ends; the error
    // report rolls back first, after its message.
    store::Transaction transaction(db);
    if (!transaction.begun()) {
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
    // The tag holds the database's own integer key, put there by the list.
    const qint64 commandId = rowTag(selectedRow()).toLongLong();
    if (!store::CommandStore(db).remove(commandId)) {
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
    if (!transaction.commit()) {
        // A deletion that did not reach the file is not done.
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
    // The command is gone, and with it whatever was typed into it.
    forgetUnsavedEdits();
    UpdateCommandList();
}

bool RbCmdRfcWin::ConfirmDelete(const QString& objectName) {
    platform::ConfirmRequest request;
    request.message = QStringLiteral("Are you sure you want to delete the selected ") + objectName +
                      QStringLiteral("?");
    request.explanation = QStringLiteral("This action cannot be undone.");
    request.actionCaption = QStringLiteral("Delete");
    request.cancelCaption = QStringLiteral("Cancel");
    return platform::person().confirm(request) == QLatin1String("Delete");
}
