#include "findingcodeopen.h"

#include "commandstore.h"
#include "findingcodewindow.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "searchstatement.h"

namespace FindingCodeOpen {

namespace {

// An entry the page names, by its name; a name the user's reference no
// longer has is looked up as a word.
void showEntry(const QString& name) {
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    if (!window)
        return;
    // The entry named so exactly, found by the search row's own statement
    // (the name, matched whole) rather than by reading the whole reference.
    bool shown = false;
    if (RbDB::gRbDB) {
        const QString statement = reference::searchStatement(reference::SearchField::Name,
                                                             reference::MatchMode::Equals, name);
        if (const auto rows = store::CommandStore(*RbDB::gRbDB).list(statement)) {
            for (const reference::CommandRow& row : *rows) {
                if (row.text == name) {
                    shown = window->showCommandById(row.commandId);
                    break;
                }
            }
        }
    }
    if (!shown)
        window->showWord(name);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool showIfCode(const QString& word) {
    return reference::FindingCodeWindow::showCode(word, &showEntry) != nullptr;
}

} // namespace FindingCodeOpen
