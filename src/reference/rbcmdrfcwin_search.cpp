#include "rbcmdrfcwin.h"

#include "commandlistmodel.h"
#include "commandpageview.h"
#include "commandstore.h"
#include "database.h"
#include "editsession.h"
#include "listquery.h"
#include "pagenavigation.h"
#include "searchstatement.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTreeView>

#include <utility>

void RbCmdRfcWin::CommandLB_Open() {
    m_commandModel->setHeading(tr("コマンド"));
    m_listOpening = true;
    UpdateCommandList();
    // The rows listed so far: the first row is the same in the whole list.
    selectListRow(0);
}

bool RbCmdRfcWin::CommandLB_CellBackgroundPaint(QPainter* graphics, const QRect& cell, int row,
                                                int column) {
    Q_UNUSED(column);
    if (row >= 0 && row % 2 == 0)
        graphics->fillRect(cell, QColor(0xED, 0xF3, 0xFE));
    return false;
}

void RbCmdRfcWin::SearchBy_Change() {
    if (acceptSearchChange())
        UpdateCommandList();
}
void RbCmdRfcWin::SearchOption_Change() {
    if (acceptSearchChange())
        UpdateCommandList();
}
void RbCmdRfcWin::CommandSearchFor_TextChange() {
    const bool typed = std::exchange(m_searchTyped, false);
    if (!acceptSearchChange())
        return;
    // What the user types is looked up away from the window's thread: the
    // field, the caret and the page stay live while the query runs, a newer
    // keystroke stops the older query, and the list takes only the newest
    // rows. A text the program sets is looked up at once, for the callers
    // that read the list next.
    store::Database* db = database();
    if (!typed || !db || !db->isConnected() || db->databaseFile().isEmpty()) {
        UpdateCommandList();
        return;
    }
    followDatabase();
    // The newer rows come instead of the rest of the opening list.
    m_firstRows.reset();
    m_queryReadAt = db->contentStamp();
    m_typedQuery->start(db->databaseFile(), reference::searchStatement(searchField(), matchMode(),
                                                                       CommandSearchFor->text()));
}
void RbCmdRfcWin::BevelButton1_Action() {
    CommandSearchFor->setText(QString());
}

void RbCmdRfcWin::UpdateCommandList() {
    // A failing query is not reported: the list keeps the rows it had. The
    // store reads every row before the list changes, so a scan that fails
    // half way (a damaged file) leaves the rows of the last good query
    // rather than part of a result.
    // A rebuild now makes the rows of a typed search still to come stale.
    m_typedQuery->cancel();
    m_firstRows.reset();
    const bool opening = std::exchange(m_listOpening, false);
    store::Database* db = database();
    if (!db)
        return;
    followDatabase();
    const QString statement =
        reference::searchStatement(searchField(), matchMode(), CommandSearchFor->text());
    store::CommandStore commands(*db);
    if (opening && db->isConnected() && !db->databaseFile().isEmpty()) {
        // A large table shows its first rows as the window opens, and the
        // same statement read again away from the window's thread brings
        // the rest; whatever needs the whole list takes it in first.
        const std::optional<std::array<qint64, 3>> readAt = db->contentStamp();
        std::optional<store::CommandStore::FirstRows> first =
            commands.firstRows(statement, kListAtOnceUpTo);
        if (!first)
            return;
        if (!first->complete) {
            m_queryReadAt = readAt;
            m_typedQuery->start(db->databaseFile(), statement);
            m_firstRows = first->rows;
        }
        m_listReadAt = readAt;
        PopulateListBox(CommandLB, &first->rows);
        return;
    }
    const std::optional<std::array<qint64, 3>> readAt = db->contentStamp();
    std::optional<reference::CommandRows> result = commands.list(statement);
    if (!result)
        return;
    m_listReadAt = readAt;
    PopulateListBox(CommandLB, &*result);
}

void RbCmdRfcWin::takeRestOfList(std::optional<reference::CommandRows> rows) {
    const reference::CommandRows first = *std::exchange(m_firstRows, std::nullopt);
    if (!rows) {
        // The second read failed: the list keeps the rows it has, as after
        // any failed query, and the page's links read the names themselves.
        m_commandModel->setHeading(tr("コマンド (%1)").arg(m_commandModel->rowCount()));
        m_pageNavigation->commandsChanged();
        return;
    }
    bool same = rows->size() >= first.size();
    for (qsizetype i = 0; same && i < first.size(); ++i)
        same = (*rows)[i].commandId == first[i].commandId && (*rows)[i].text == first[i].text;
    if (!same) {
        // The table changed between the two reads (another program wrote
        // to it): the list is built again from the later read and opens on
        // its first row, as the window does.
        m_listReadAt = m_queryReadAt;
        PopulateListBox(CommandLB, &*rows);
        selectListRow(0);
        return;
    }
    // Shared with the model's rows, for the page's links.
    const reference::CommandRows every = *rows;
    m_commandModel->extendRows(std::move(*rows));
    m_commandModel->setHeading(tr("コマンド (%1)").arg(m_commandModel->rowCount()));
    m_pageNavigation->commandsListed(every, m_queryReadAt);
}

void RbCmdRfcWin::PopulateListBox(QTreeView* list, reference::CommandRows* result) {
    auto* model = qobject_cast<reference::CommandListModel*>(list->model());
    if (!model)
        return;
    reference::CommandRows rows;
    if (result)
        rows = std::move(*result);
    // Removing the rows clears the selection. A model reset drops it without
    // telling anyone, so clear it first: that raises the list's Change event,
    // which takes the window back to browse mode.
    list->selectionModel()->clearSelection();
    // Without a search text the list holds every command in the table's
    // order: the page's links are found among these names. The copy is
    // shared with the model's until one of them changes.
    const bool every = list == CommandLB && CommandSearchFor->text().isEmpty();
    // Only the first rows of every command, the rest still to come.
    const bool first = list == CommandLB && m_firstRows;
    const reference::CommandRows listed = every && !first ? rows : reference::CommandRows();
    // Only for the rows read just now by the caller.
    const std::optional<std::array<qint64, 3>> readAt = std::exchange(m_listReadAt, std::nullopt);
    model->setRows(std::move(rows));
    // The heading counts what is listed, once it is all there.
    model->setHeading(first ? tr("コマンド") : tr("コマンド (%1)").arg(model->rowCount({})));
    // The table may have changed (another program writes to it): the
    // page's links look their names up afresh unless its stamp says it has
    // not.
    if (first)
        m_pageNavigation->commandsComing();
    else if (every)
        m_pageNavigation->commandsListed(listed, readAt);
    else
        m_pageNavigation->listRefilled();
    if (list == CommandLB && model->rowCount({}) == 0) {
        // Nothing listed: the page shows no command the list no longer has,
        // and says why when a search found nothing.
        reference::clearCommandPage(CmdEF);
        if (!CommandSearchFor->text().isEmpty())
            CmdEF->insertPlainText(tr("該当するコマンドはありません"));
        m_pageNavigation->pageShown({}, std::nullopt);
    }
}

// Edits not yet saved are never thrown away without a word: whatever would
// take the window out of edit mode (another row, a change of the search, the
// window closing, quitting) first asks, and a refusal leaves everything as
// it was.
void RbCmdRfcWin::listSelectionChanged(const QItemSelection& deselected) {
    if (m_revertingSelection)
        return;
    // A key the list handles can change the selection more than once; once
    // the user has kept the edits, the rest of that key is put back unasked.
    const bool kept = m_keyboardSelection && m_editsKept;
    if (kept || !m_editSession->askToDiscardEdits()) {
        if (m_keyboardSelection)
            m_editsKept = true;
        // Put the row back without running the selection handler, which
        // would leave edit mode.
        m_revertingSelection = true;
        QItemSelectionModel* selection = CommandLB->selectionModel();
        const QModelIndexList before = deselected.indexes();
        if (before.isEmpty())
            selection->clearSelection();
        else
            selection->setCurrentIndex(before.first(), QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        m_revertingSelection = false;
        return;
    }
    CommandLB_Change();
}

bool RbCmdRfcWin::acceptSearchChange() {
    if (!m_editSession->askToDiscardEdits()) {
        // Back to the settings the list was built with; blocked, so that
        // nothing is rebuilt.
        const QSignalBlocker by(SearchBy);
        const QSignalBlocker option(SearchOption);
        const QSignalBlocker text(CommandSearchFor);
        SearchBy->setCurrentIndex(m_searchByIndex);
        SearchOption->setCurrentIndex(m_searchOptionIndex);
        CommandSearchFor->setText(m_searchText);
        return false;
    }
    rememberSearchSettings();
    return true;
}

bool RbCmdRfcWin::searchPending() const {
    return m_typedQuery->pending();
}

void RbCmdRfcWin::settleTypedSearch() const {
    m_typedQuery->finish();
}

void RbCmdRfcWin::rememberSearchSettings() {
    m_searchByIndex = SearchBy->currentIndex();
    m_searchOptionIndex = SearchOption->currentIndex();
    m_searchText = CommandSearchFor->text();
}
