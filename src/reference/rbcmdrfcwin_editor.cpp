// The command editor: new, edit, save and delete.
#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "person.h"
#include "rbdb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The columns in the order both write paths assign them.
struct FieldValues {
    QString name, classify, abstract;
    bool mrc3000, mrc2000;
    QString structure, explanation, exsample;
};

} // namespace

void RbCmdRfcWin::NewCmd_Action() {
    ClearReferenceFields();
    NameEF->setFocus();
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    EditCmd->setEnabled(false);
    DeleteCmd->setEnabled(false);
    EditableReferenceFields(true);
    // The field could not take the focus while it was hidden; now that the
    // editable fields show, typing goes into the name.
    NameEF->setFocus();
}

void RbCmdRfcWin::EditCmd_Action() {
    NewCmd->setEnabled(false);
    SaveCmd->setEnabled(true);
    DeleteCmd->setEnabled(true);
    EditableReferenceFields(true);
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
    const FieldValues values{NameEF->text(),           ClassifyEF->text(),
                             fieldText(AbstractEF),    Mrc3000CB->isChecked(),
                             Mrc2000CB->isChecked(),   fieldText(StructureEF),
                             fieldText(ExplanationEF), fieldText(ExsampleEF)};
    const QString commandId = StatCommandNumber->text();

    if (commandId.isEmpty()) {
        store::DatabaseRecord record;
        record.setColumn(QStringLiteral("Name"), values.name);
        record.setColumn(QStringLiteral("Classify"), values.classify);
        record.setColumn(QStringLiteral("Abstract"), values.abstract);
        record.setBooleanColumn(QStringLiteral("MRC3000"), values.mrc3000);
        record.setBooleanColumn(QStringLiteral("MRC2000"), values.mrc2000);
        record.setColumn(QStringLiteral("Structure"), values.structure);
        record.setColumn(QStringLiteral("Explanation"), values.explanation);
        record.setColumn(QStringLiteral("Exsample"), values.exsample);
        db.insertRecord(RbDB::kTableName, record);
        if (db.error()) {
            BelDbUtil::DisplayDatabaseError(true, db);
            return;
        }
        m_savedCommandId = QString::number(db.lastInsertRowId());
        UpdateCommandList();
        return;
    }

    auto row = db.sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND WHERE CommandID = '") +
                            EscapeSQLData(commandId) + QStringLiteral("'"));
    if (db.error() || !row) {
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
    if (row->eof()) {
        // Deleted behind the window's back: writing nothing must not pass
        // for a save.
        platform::person().message(
            QStringLiteral("This command (number %1) no longer exists in the database, so your "
                           "changes could not be saved. They are still in the fields: press "
                           "\"新規\" and paste them to save them as a new command.")
                .arg(commandId));
        return;
    }
    row->edit();
    if (db.error()) {
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
    row->setField(QStringLiteral("Name"), values.name);
    row->setField(QStringLiteral("Classify"), values.classify);
    row->setField(QStringLiteral("Abstract"), values.abstract);
    row->setBooleanField(QStringLiteral("MRC3000"), values.mrc3000);
    row->setBooleanField(QStringLiteral("MRC2000"), values.mrc2000);
    row->setField(QStringLiteral("Structure"), values.structure);
    row->setField(QStringLiteral("Explanation"), values.explanation);
    row->setField(QStringLiteral("Exsample"), values.exsample);
    row->update();
    if (db.error()) {
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
    row.reset();
    m_savedCommandId = commandId;
    UpdateCommandList();
}

void RbCmdRfcWin::DeleteRecord() {
    if (!ConfirmDelete(RbDB::kTableName))
        return;
    store::Database& db = *RbDB::gRbDB;
    db.sqlExecute(QStringLiteral("begin transaction"));
    // The tag holds the database's own integer key, put there by the list.
    const QString commandId = rowTag(selectedRow());
    db.sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE CommandID = '") + commandId +
                  QStringLiteral("'"));
    if (db.error()) {
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
    db.commit();
    if (db.error()) {
        // A deletion that did not reach the file is not done.
        BelDbUtil::DisplayDatabaseError(true, db);
        return;
    }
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
