#pragma once

#include "command.h"

#include <functional>
#include <optional>

namespace store {
class Database;
}

namespace reference {

// Edit mode of the reference window, the one place it is known: whether the
// window is editing, the command the fields held when editing began (and so
// the command being edited, or none for a new one), whether the fields now
// differ from it, the question before such edits are thrown away, and the
// writes that save or delete the command. It reads the fields through a
// function and speaks through the person seam: nothing here knows a widget.
class EditSession {
public:
    using FieldsReader = std::function<Command()>;
    explicit EditSession(FieldsReader fields) : m_fields(std::move(fields)) {}

    // Editing begins with what the fields hold now. Beginning again while
    // editing changes nothing: the edits are still measured against what
    // the fields held when editing began.
    void begin();
    // Back to browse mode.
    void end() { m_editing = false; }
    bool editing() const { return m_editing; }
    // The command being edited; none for a new one or in browse mode.
    std::optional<qint64> commandId() const {
        return m_editing ? m_loaded.commandId : std::nullopt;
    }

    // A field or check box differs from what it held when editing began.
    bool hasUnsavedEdits() const;
    // Asks whether to throw the unsaved edits away; true when there are none
    // or the person chose to discard them (what follows then asks no second
    // time).
    bool askToDiscardEdits();
    // What the fields hold counts as what is stored: after a save, a delete,
    // or edits given up.
    void forgetUnsavedEdits();

    // The command as read from the database and put into the fields: what a
    // save of it later compares with what the database then holds, so that
    // a change made meanwhile by another program (a second window on the
    // same file) is not overwritten unasked.
    void shown(const Command& stored) { m_shown = stored; }

    // What the checks before a save found.
    enum class SaveCheck {
        Proceed,     // nothing against saving
        NameMissing, // refused: the name is empty (reported)
        Declined,    // the person chose not to save a doubled name
    };
    // The checks a person's save goes through before save(): a command
    // without a name is refused with a message naming the field, and a name
    // that another command already has (letters in either case) is saved
    // only if the person agrees. Nothing here changes the fields.
    SaveCheck checkBeforeSave(store::Database& database);

    // Writes the fields' command: a new one is added, an existing one
    // updated. A command deleted meanwhile may be saved as a new one if the
    // person agrees; one changed meanwhile is overwritten only if the person
    // agrees. Returns the CommandID written; a failure is reported
    // and leaves the fields and edit mode as they were.
    std::optional<qint64> save(store::Database& database);
    // Deletes the command with this CommandID in a transaction of its own;
    // false (reported) when it could not be.
    bool remove(store::Database& database, qint64 commandId);

private:
    std::optional<qint64> insertAsNew(store::Database& database, Command command);
    enum class Written { Done, Missing, ChangedElsewhere, Failed };
    // One attempt at updating the existing command, in a transaction of its
    // own: the stored row is compared with what was shown before anything is
    // written.
    Written updateExisting(store::Database& database, const Command& command);

    FieldsReader m_fields;
    bool m_editing = false;
    Command m_loaded;
    // The command as last read from the database for the fields.
    Command m_shown;
    // The stored command a save found changed elsewhere, while the person is
    // asked whether to overwrite it.
    Command m_changedElsewhere;
};

} // namespace reference
