#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandpage.h"
#include "commandpageview.h"
#include "commandstore.h"
#include "pagenavigation.h"
#include "rbdb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

reference::PageNavigation* RbCmdRfcWin::pageNavigation() {
    if (!m_pageNavigation)
        m_pageNavigation = new reference::PageNavigation(this);
    return m_pageNavigation;
}

void RbCmdRfcWin::CommandLB_Change() {
    m_editing = false;
    ClearReferenceFields();
    const int row = selectedRow();
    const bool selected = row >= 0;
    NewCmd->setEnabled(true);
    EditCmd->setEnabled(selected);
    DeleteCmd->setEnabled(false);
    SaveCmd->setEnabled(false);
    EditableReferenceFields(false);
    if (!selected || !RbDB::gRbDB)
        return;

    store::Database& database = *RbDB::gRbDB;
    const store::CommandStore::Found found =
        store::CommandStore(database).find(rowTag(row).toLongLong());
    switch (found.outcome) {
    case store::CommandStore::Outcome::Failed:
        BelDbUtil::DisplayDatabaseError(false, database);
        return;
    case store::CommandStore::Outcome::Missing:
        // The command went away behind the window's back: show it as gone,
        // not a page of some other command, and offer nothing to edit.
        EditCmd->setEnabled(false);
        reference::clearCommandPage(CmdEF);
        pageNavigation()->pageShown({}, std::nullopt);
        return;
    case store::CommandStore::Outcome::Done:
        break;
    }

    setFieldsCommand(found.command);
    // The page shows what the fields now hold, not the query's values.
    const reference::CommandPage page = reference::composeCommandPage(fieldsCommand());
    reference::showCommandPage(CmdEF, page);
    pageNavigation()->pageShown(page, found.command.commandId);

    // A row chosen with the keys keeps the focus in the list, so that the
    // next key moves on from it.
    if (!m_keyboardSelection)
        CmdEF->setFocus();
    QTextCursor caret(CmdEF->document());
    caret.setPosition(0);
    CmdEF->setTextCursor(caret);
}
