// The Load button and the File menu's import and export: glue over the
// command transfer.
#include "rbcmdrfcwin.h"

#include "commandtransfer.h"
#include "editsession.h"
#include "person.h"
#include "searchstatement.h"

#include <QComboBox>
#include <QLineEdit>

// Reads a tagged text file of command descriptions and inserts one command
// per complete entry, in file order. The list is not refilled: the new
// commands show at its next refill. Nothing is said on success.
void RbCmdRfcWin::PushButton1_Action() {
    const QString path = platform::person().chooseFile(QStringLiteral("any"));
    store::Database* db = database();
    if (path.isEmpty() || !db)
        return;
    reference::CommandTransfer(*db).loadFile(path);
    // The list waits for its next refill; the program windows follow now.
    announceChange();
}

// The Load button's import, and then what the button leaves out: the list
// refilled with the first new command selected, and a word on how many were
// added.
bool RbCmdRfcWin::FileImport_Action() {
    store::Database* db = database();
    if (!db)
        return true;
    if (m_editSession->editing()) {
        // Refilling the list would take the window out of the editor and
        // drop what is typed there.
        platform::person().message(tr("編集中のコマンドを保存してから読み込んでください。"));
        return true;
    }
    platform::OpenFileRequest request;
    request.fileType = QStringLiteral("any");
    request.title = tr("読み込むファイル");
    request.filters = {tr("タグ付きテキスト (*.txt *.TXT)"), tr("すべてのファイル (*)")};
    const QString path = platform::person().chooseFileToOpen(request);
    if (path.isEmpty())
        return true;
    const std::optional<qint64> shown = commandIdAt(selectedRow());
    // The list is refilled while the import's dialog still shows, as the
    // last part of the job, before the count is told.
    reference::CommandTransfer(*db).importFile(
        path, [this, shown](const reference::CommandTransfer::Imported& imported) {
            UpdateCommandList();
            announceChange();
            if (imported.firstCommandId)
                showCommandById(*imported.firstCommandId);
            else if (shown && rowOfCommand(*shown) >= 0)
                selectRow(rowOfCommand(*shown));
        });
    return true;
}

// Writes all commands, or those the search lists, to a tagged text file in
// the list's order, for the import to read back.
bool RbCmdRfcWin::FileExport_Action() {
    store::Database* db = database();
    if (!db)
        return true;
    QString statement = reference::allRowsStatement();
    // With no search text the list holds every command: nothing to choose.
    if (!CommandSearchFor->text().isEmpty()) {
        switch (reference::CommandTransfer::askWhichToExport(rowCount())) {
        case reference::CommandTransfer::ExportChoice::Cancelled:
            return true;
        case reference::CommandTransfer::ExportChoice::Listed:
            statement = reference::searchRowsStatement(searchField(), matchMode(),
                                                       CommandSearchFor->text());
            break;
        case reference::CommandTransfer::ExportChoice::All:
            break;
        }
    }
    reference::CommandTransfer(*db).exportCommands(statement);
    return true;
}
