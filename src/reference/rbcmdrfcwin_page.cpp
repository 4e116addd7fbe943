#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandlistdelegate.h"
#include "commandpage.h"
#include "commandpageview.h"
#include "commandstore.h"
#include "editsession.h"
#include "pagenavigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>

void RbCmdRfcWin::CommandLB_Change() {
    m_editSession->end();
    if (auto* rows = qobject_cast<reference::CommandListDelegate*>(CommandLB->itemDelegate());
        rows && !rows->selectionShown()) {
        rows->setSelectionShown(true);
        CommandLB->viewport()->update();
    }
    ClearReferenceFields();
    const int row = selectedRow();
    const bool selected = row >= 0;
    NewCmd->setEnabled(true);
    EditCmd->setEnabled(selected);
    DeleteCmd->setEnabled(false);
    SaveCmd->setEnabled(false);
    EditableReferenceFields(false);
    store::Database* db = database();
    if (!selected || !db)
        return;

    const store::CommandStore::Found found = store::CommandStore(*db).find(*commandIdAt(row));
    switch (found.outcome) {
    case store::CommandStore::Outcome::Failed:
    case store::CommandStore::Outcome::Missing:
        // The command could not be read (the report says why) or went away
        // behind the window's back: the page shows no other command in its
        // place, and there is nothing to edit.
        EditCmd->setEnabled(false);
        reference::clearCommandPage(CmdEF);
        m_pageNavigation->pageShown({}, std::nullopt);
        if (found.outcome == store::CommandStore::Outcome::Failed)
            BelDbUtil::DisplayDatabaseError(false, *db);
        return;
    case store::CommandStore::Outcome::Done:
        break;
    }

    setFieldsCommand(found.command);
    // A save compares the file with this, the command as read.
    m_editSession->shown(found.command);
    // The page shows what the fields now hold, not the query's values.
    const reference::CommandPage page = reference::composeCommandPage(fieldsCommand());
    reference::showCommandPage(CmdEF, page);
    m_pageNavigation->pageShown(page, found.command.commandId);

    // A row chosen in the list, with the keys or the mouse, keeps the focus
    // there, so that the next key moves on from it.
    if (!m_keyboardSelection)
        CmdEF->setFocus();
    QTextCursor caret(CmdEF->document());
    caret.setPosition(0);
    CmdEF->setTextCursor(caret);
}

bool RbCmdRfcWin::showCommandById(qint64 commandId) {
    settleTypedSearch();
    int row = rowOfCommand(commandId);
    if (row < 0 && !CommandSearchFor->text().isEmpty()) {
        // The search hides it: emptying the search text lists every command.
        CommandSearchFor->setText(QString());
        row = rowOfCommand(commandId);
    }
    if (row < 0)
        return false;
    if (selectedRow() == row)
        CommandLB_Change();
    else
        selectRow(row);
    return true;
}

reference::CommandLookup::Outcome RbCmdRfcWin::showWord(const QString& word) {
    using Outcome = reference::CommandLookup::Outcome;
    settleTypedSearch();
    store::Database* db = database();
    if (!db)
        return Outcome::NoDatabase;
    if (!m_editSession->askToDiscardEdits())
        return Outcome::Kept;
    // The edits are given up: leaving edit mode below asks no second time.
    std::optional<reference::CommandRows> named = reference::CommandLookup::named(*db, word);
    if (!named)
        return Outcome::NoDatabase;

    const bool one = named->size() == 1;
    if (named->size() > 1) {
        // Several: the search row says what the list holds, and the list is
        // what that search gives, in its order: the word among the names.
        // The command the word names best (its whole name) is selected.
        {
            const QSignalBlocker by(SearchBy);
            const QSignalBlocker option(SearchOption);
            const QSignalBlocker text(CommandSearchFor);
            SearchBy->setCurrentIndex(SearchBy->findData(int(reference::SearchField::Name)));
            SearchOption->setCurrentIndex(
                SearchOption->findData(int(reference::MatchMode::Contains)));
            CommandSearchFor->setText(word);
        }
        rememberSearchSettings();
        UpdateCommandList();
        const int best = rowOfCommand(named->constFirst().commandId);
        selectRow(best >= 0 ? best : 0);
        return Outcome::Several;
    }
    {
        const QSignalBlocker text(CommandSearchFor);
        CommandSearchFor->setText(one ? QString() : word);
    }
    rememberSearchSettings();
    if (one) {
        UpdateCommandList();
        showCommandById(named->constFirst().commandId);
        return Outcome::One;
    }
    // None: the list is emptied, without a search that could list other
    // commands.
    PopulateListBox(CommandLB, &*named);
    // Clearing the list took the window to browse mode with nothing shown.
    m_editSession->end();
    CommandLB_Change();
    // In the page's base style: the last page's formats are not carried over.
    reference::clearCommandPage(CmdEF);
    CmdEF->insertPlainText(reference::CommandLookup::noCommandNote(word));
    m_pageNavigation->pageShown({}, std::nullopt);
    return Outcome::None;
}
