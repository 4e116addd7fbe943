#pragma once

#include "command.h"

#include <QString>
#include <QVector>

#include <optional>

namespace store {
class Database;
}

namespace reference {

// The File menu's printing and PDF: which commands (the one shown, those
// the search lists, or all), asked through the person when more than one
// of these is possible; the pages laid out with progress that the person
// can cancel; then the print preview, or the PDF written under a temporary
// name so that a cancel or a failure leaves no half file.
class CommandPrint {
public:
    // What the window offers to print.
    struct Selection {
        // The command shown in the detail view, if any.
        std::optional<qint64> shown;
        // The commands the list holds, in its order.
        QVector<qint64> listed;
        // Whether a search narrows the list (otherwise it lists all).
        bool searching = false;
    };
    enum class Scope { Shown, Listed, All };

    explicit CommandPrint(store::Database& database) : m_database(database) {}

    // The print preview and dialog for the chosen commands.
    void print(const Selection& selection);
    // The chosen commands written to a PDF file the person names.
    void savePdf(const Selection& selection);

    // The scopes the selection allows, in the order they are offered.
    static QVector<Scope> possibleScopes(const Selection& selection);
    // Asks which scope when more than one is possible; nothing when the
    // person cancelled or nothing can be printed.
    static std::optional<Scope> askScope(const Selection& selection, const QString& question);

private:
    std::optional<QVector<Command>> read(const Selection& selection, Scope scope);

    store::Database& m_database;
};

} // namespace reference
