#include "commandlookup.h"

#include "commandlistmodel.h"
#include "commandpageview.h"
#include "commandstore.h"
#include "editsession.h"
#include "pagenavigation.h"
#include "rbcmdrfcwin.h"
#include "searchstatement.h"
#include "wordresolution.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTreeView>

namespace reference {

QString CommandLookup::noCommandNote(const QString& word) {
    return QStringLiteral("「%1」という名称のコマンドはありません。").arg(word);
}

CommandLookup::Outcome CommandLookup::show(RbCmdRfcWin& window, const QString& word) {
    store::Database* db = window.database();
    if (!db)
        return Outcome::NoDatabase;
    if (!window.m_editSession->askToDiscardEdits())
        return Outcome::Kept;
    // The edits are given up: leaving edit mode below asks no second time.
    std::optional<CommandRows> all = store::CommandStore(*db).list(searchStatement({}, {}, {}));
    if (!all)
        return Outcome::NoDatabase;

    QVector<NamedEntry> entries;
    entries.reserve(all->size());
    for (const CommandRow& row : std::as_const(*all))
        entries.append({row.commandId, row.text});
    const QVector<qint64> ids = WordResolution(entries).resolveIds(word);

    // The search row is set without rebuilding the list from it: the list
    // holds what the word names, which no single search may give.
    const QString searchText = ids.size() == 1 ? QString() : word;
    {
        const QSignalBlocker text(window.CommandSearchFor);
        window.CommandSearchFor->setText(searchText);
    }
    window.rememberSearchSettings();

    if (ids.size() == 1) {
        window.UpdateCommandList();
        window.showCommandById(ids.constFirst());
        return Outcome::One;
    }

    CommandRows shown;
    for (const qint64 id : ids) {
        for (const CommandRow& row : std::as_const(*all)) {
            if (row.commandId == id) {
                shown.append(row);
                break;
            }
        }
    }
    // The list takes the rows.
    window.PopulateListBox(window.CommandLB, &shown);
    if (window.rowCount() > 0) {
        window.selectRow(0);
        return Outcome::Several;
    }
    // Clearing the list took the window to browse mode with nothing shown.
    window.m_editSession->end();
    window.CommandLB_Change();
    // In the page's base style: the last page's formats are not carried over.
    clearCommandPage(window.CmdEF);
    window.CmdEF->insertPlainText(noCommandNote(word));
    window.m_pageNavigation->pageShown({}, std::nullopt);
    return Outcome::None;
}

} // namespace reference
