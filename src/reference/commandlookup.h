#pragma once

#include "command.h"

#include <QString>

#include <optional>

namespace store {
class Database;
}

namespace reference {

// A word brought from outside the window (the command line, a link, a
// second start of the program) shown in the reference window: the commands
// the word names, resolved as everywhere else a word is looked up.
class CommandLookup {
public:
    enum class Outcome {
        // The person kept the unsaved edits: nothing changed.
        Kept,
        // One command named: it is selected and shown.
        One,
        // Several named: the list holds them, the first selected.
        Several,
        // None named: the search field holds the word, the list is empty and
        // the page says so.
        None,
        // No database is open.
        NoDatabase,
    };

    // The note on the page when the word names no command.
    static QString noCommandNote(const QString& word);

    // The rows of the commands `word` names, whole names first, in the
    // order the table holds them; none when the table cannot be read. The
    // reference window shows them (RbCmdRfcWin::showWord).
    static std::optional<CommandRows> named(store::Database& database, const QString& word);
};

} // namespace reference
