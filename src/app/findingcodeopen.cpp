#include "findingcodeopen.h"

#include "findingcodewindow.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencereader.h"

namespace FindingCodeOpen {

namespace {

// An entry the page names, by its name; a name the user's reference no
// longer has is looked up as a word.
void showEntry(const QString& name) {
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    if (!window)
        return;
    bool shown = false;
    if (RbDB::gRbDB) {
        if (const auto entries = store::readReferenceEntries(*RbDB::gRbDB)) {
            for (const reference::ReferenceEntry& entry : *entries) {
                if (entry.name == name) {
                    shown = window->showCommandById(entry.commandId);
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
