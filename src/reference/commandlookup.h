#pragma once

#include <QString>

class RbCmdRfcWin;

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

    // Shows what `word` names. Unsaved edits are asked about first; keeping
    // them leaves the window as it was.
    static Outcome show(RbCmdRfcWin& window, const QString& word);
};

} // namespace reference
