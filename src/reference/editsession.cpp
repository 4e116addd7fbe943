#include "editsession.h"

#include "beldbutil.h"
#include "commandstore.h"
#include "person.h"
#include "searchstatement.h"
#include "transaction.h"

#include <QCoreApplication>
#include <algorithm>

namespace reference {

namespace {

// Follows the database's own lines when a save is refused.
const QString kNotSavedLine = QCoreApplication::translate(
    "EditSession", "The command was not saved. What you typed is still in the fields.");

// A command being edited was deleted meanwhile: whether to save the typed
// values as a new command.
bool confirmSaveAsNew(qint64 commandId) {
    platform::ConfirmRequest request;
    request.message =
        QCoreApplication::translate("EditSession",
                                    "This command (number %1) no longer exists in the database, "
                                    "so your changes could not be saved.")
            .arg(commandId);
    request.explanation = QCoreApplication::translate(
        "EditSession", "You can save what you typed as a new command, or keep "
                       "editing. What you typed stays in the fields either way.");
    request.actionCaption = QCoreApplication::translate("EditSession", "Save as New");
    request.cancelCaption = QCoreApplication::translate("EditSession", "Keep Editing");
    return platform::person().confirm(request) == platform::Answer::Action;
}

// The command was changed in the file since it was shown (by another
// window on the same database): whether to write over that change.
bool confirmOverwrite() {
    platform::ConfirmRequest request;
    request.message = QCoreApplication::translate(
        "EditSession", "このコマンドはほかで変更されています。上書きしますか？");
    request.explanation = QCoreApplication::translate(
        "EditSession", "What you typed stays in the fields either way.");
    request.actionCaption = QCoreApplication::translate("EditSession", "上書き");
    request.cancelCaption = QCoreApplication::translate("EditSession", "キャンセル");
    return platform::person().confirm(request) == platform::Answer::Action;
}

} // namespace

EditSession::SaveCheck EditSession::checkBeforeSave(store::Database& database) {
    const Command command = m_fields();
    // Spaces alone would list as a blank row just as an empty name does.
    if (command.name.trimmed().isEmpty()) {
        platform::person().message(QCoreApplication::translate(
            "EditSession",
            "名称 (Name) が入力されていません。名称を入力してから保存してください。"));
        return SaveCheck::NameMissing;
    }
    // The list's own search for an equal name; a failed look-up asks
    // nothing and leaves the save to report whatever is wrong.
    const std::optional<CommandRows> same = store::CommandStore(database).list(
        searchStatement(SearchField::Name, MatchMode::Equals, command.name));
    if (!same)
        return SaveCheck::Proceed;
    const bool doubled = std::any_of(same->begin(), same->end(), [&](const CommandRow& row) {
        return !command.commandId || row.commandId != *command.commandId;
    });
    if (!doubled)
        return SaveCheck::Proceed;
    platform::ConfirmRequest request;
    request.message = QCoreApplication::translate(
        "EditSession", "同じ名称のコマンドがあります。このまま保存しますか？");
    request.actionCaption = QCoreApplication::translate("EditSession", "保存");
    request.cancelCaption = QCoreApplication::translate("EditSession", "キャンセル");
    return platform::person().confirm(request) == platform::Answer::Action ? SaveCheck::Proceed
                                                                           : SaveCheck::Declined;
}

void EditSession::begin() {
    if (m_editing)
        return;
    m_editing = true;
    m_loaded = m_fields();
}

bool EditSession::hasUnsavedEdits() const {
    return m_editing && m_fields() != m_loaded;
}

bool EditSession::askToDiscardEdits() {
    if (!hasUnsavedEdits())
        return true;
    platform::ConfirmRequest request;
    request.message = QCoreApplication::translate("EditSession",
                                                  "変更が保存されていません。変更を破棄しますか？");
    request.actionCaption = QCoreApplication::translate("EditSession", "破棄");
    request.cancelCaption = QCoreApplication::translate("EditSession", "キャンセル");
    if (platform::person().confirmDiscard(request) != platform::Answer::Action)
        return false;
    forgetUnsavedEdits();
    return true;
}

void EditSession::forgetUnsavedEdits() {
    m_loaded = m_fields();
}

std::optional<qint64> EditSession::save(store::Database& database) {
    store::CommandStore commands(database);
    const Command command = m_fields();
    if (!command.commandId) {
        const std::optional<qint64> id = commands.insert(command);
        if (!id) {
            BelDbUtil::DisplayDatabaseError(true, database, kNotSavedLine);
            return std::nullopt;
        }
        forgetUnsavedEdits();
        return id;
    }

    for (;;) {
        switch (updateExisting(database, command)) {
        case Written::Failed:
            BelDbUtil::DisplayDatabaseError(true, database, kNotSavedLine);
            return std::nullopt;
        case Written::Missing:
            // Deleted behind the window's back: writing nothing must not
            // pass for a save. What was typed can still become a new command.
            if (!confirmSaveAsNew(*command.commandId))
                return std::nullopt;
            return insertAsNew(database, command);
        case Written::ChangedElsewhere:
            // Asked with no transaction open, so the other program is not
            // held up meanwhile; on 上書き the save is tried again against
            // the change just seen, and asks again should another follow.
            if (!confirmOverwrite())
                return std::nullopt;
            // Overwriting that change, and no later one, is what was agreed.
            m_shown = m_changedElsewhere;
            continue;
        case Written::Done:
            forgetUnsavedEdits();
            return command.commandId;
        }
    }
}

EditSession::Written EditSession::updateExisting(store::Database& database,
                                                 const Command& command) {
    // The comparison and the write in one transaction: between them no other
    // program can commit a change of its own.
    store::Transaction transaction(database);
    if (!transaction.begun())
        return Written::Failed;
    store::CommandStore commands(database);
    const store::CommandStore::Found stored = commands.find(*command.commandId);
    if (stored.outcome == store::CommandStore::Outcome::Failed)
        return Written::Failed;
    if (stored.outcome == store::CommandStore::Outcome::Missing)
        return Written::Missing;
    // Only a command shown from the database has something to compare with.
    if (m_shown.commandId == command.commandId && stored.command != m_shown) {
        m_changedElsewhere = stored.command;
        transaction.rollback();
        return Written::ChangedElsewhere;
    }
    switch (commands.update(command)) {
    case store::CommandStore::Outcome::Failed:
        return Written::Failed;
    case store::CommandStore::Outcome::Missing:
        return Written::Missing;
    case store::CommandStore::Outcome::Done:
        break;
    }
    // What is stored now is what the next save of this command compares
    // with, whether or not the window shows it again.
    const store::CommandStore::Found written = commands.find(*command.commandId);
    if (written.outcome != store::CommandStore::Outcome::Done)
        return Written::Failed;
    if (!transaction.commit())
        return Written::Failed;
    m_shown = written.command;
    return Written::Done;
}

std::optional<qint64> EditSession::insertAsNew(store::Database& database, Command command) {
    command.commandId.reset();
    const std::optional<qint64> id = store::CommandStore(database).insert(command);
    if (!id) {
        BelDbUtil::DisplayDatabaseError(true, database, kNotSavedLine);
        return std::nullopt;
    }
    // Saved: what follows has nothing left to ask about.
    forgetUnsavedEdits();
    return id;
}

bool EditSession::remove(store::Database& database, qint64 commandId) {
    // A deletion is committed on its own; a transaction that did not begin
    // would leave nothing to commit, so it is reported rather than ignored.
    // Left unfinished, the guard rolls back when this ends; the error
    // report rolls back first, after its message.
    store::Transaction transaction(database);
    if (!transaction.begun()) {
        BelDbUtil::DisplayDatabaseError(true, database);
        return false;
    }
    if (!store::CommandStore(database).remove(commandId)) {
        BelDbUtil::DisplayDatabaseError(true, database);
        return false;
    }
    if (!transaction.commit()) {
        // A deletion that did not reach the file is not done.
        BelDbUtil::DisplayDatabaseError(true, database);
        return false;
    }
    // The command is gone, and with it whatever was typed into it.
    forgetUnsavedEdits();
    return true;
}

} // namespace reference
