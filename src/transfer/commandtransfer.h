#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace store {
class Database;
}

namespace reference {

// Moving commands between the database and tagged text files: the Load
// button's import, the File menu's import (with progress, cancel and a
// count) and its export. What the person sees and answers goes through the
// person seam; nothing here knows a widget.
class CommandTransfer {
public:
    explicit CommandTransfer(store::Database& database) : m_database(database) {}

    // The Load button: every complete entry of the file in one transaction,
    // nothing said on success; a failure is reported.
    void loadFile(const QString& path);

    struct Imported {
        // The commands the import added (0 when it failed as a whole).
        qsizetype added = 0;
        // The first command it added.
        std::optional<qint64> firstCommandId;
        // The entries passed over because a command with the same values
        // was there already.
        qsizetype skipped = 0;
    };
    // The File menu's import: the Load button's, with a progress dialog
    // whose cancel keeps nothing of the file, and a word on how many
    // commands were added. None when the file was refused or the import
    // cancelled: the table is as it was. The dialog covers the whole job:
    // the reading, then the commit and `refill` (the caller's showing of
    // the new commands, run once they are in the table), which can no
    // longer be cancelled and are shown as finishing.
    std::optional<Imported> importFile(const QString& path,
                                       const std::function<void(const Imported&)>& refill = {});

    // Writes the commands that `statement` reads, in its order, to a tagged
    // text file the person chooses, and says how many were written. A
    // command the format cannot carry is never written wrong: it is named,
    // and the person decides whether the others are written without it.
    void exportCommands(const QString& statement);

    // The question before an export while the search lists only some
    // commands (`listed` of them): all commands, or those listed.
    enum class ExportChoice { All, Listed, Cancelled };
    static ExportChoice askWhichToExport(int listed);

private:
    store::Database& m_database;
};

} // namespace reference
