#include "commandlistmodel.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace reference {

namespace {

// Rows a refill replaced, freed as the event is deleted once delivered.
// Freeing tens of thousands of names takes milliseconds that the list's new
// rows need not wait for: posted at low priority, the event comes after the
// window's pending update, which lays the list out and paints it.
class ReplacedRows : public QEvent {
public:
    explicit ReplacedRows(QVector<CommandRow> rows) : QEvent(type()), m_rows(std::move(rows)) {}
    static Type type() {
        static const Type registered = Type(registerEventType());
        return registered;
    }

private:
    QVector<CommandRow> m_rows;
};

} // namespace

CommandListModel::CommandListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CommandListModel::setHeading(const QString& heading) {
    m_heading = heading;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void CommandListModel::setRows(QVector<CommandRow> rows) {
    beginResetModel();
    QVector<CommandRow> replaced = std::exchange(m_rows, std::move(rows));
    sortRows();
    endResetModel();
    if (!replaced.isEmpty())
        QCoreApplication::postEvent(this, new ReplacedRows(std::move(replaced)),
                                    Qt::LowEventPriority);
}

void CommandListModel::extendRows(QVector<CommandRow> all) {
    const qsizetype held = m_rows.size();
    if (all.size() <= held)
        return;
    beginInsertRows({}, int(held), int(all.size() - 1));
    if (isSorted()) {
        // The rows held are in the list's order, no longer the query's.
        m_rows.append(QVector<CommandRow>(all.cbegin() + held, all.cend()));
    } else {
        m_rows = std::move(all);
    }
    endInsertRows();
    if (isSorted())
        rearrange([this] { sortRows(); });
}

int CommandListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent counts none, as Qt expects of a table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CommandListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant CommandListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CommandRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    // 300 UTF-16 units are shown whole. At 301 the text is cut to 300 plus the ellipsis, or to 299
    // when unit 299, counted from zero, is the first half of a pair.
    case Qt::ToolTipRole:
        // A tooltip is read at a glance: a name of thousands of characters
        // would cover the screen.
        if (row.text.size() > kToolTipLength) {
            // Never between the halves of a surrogate pair.
            const qsizetype cut = row.text.at(kToolTipLength - 1).isHighSurrogate()
                                      ? kToolTipLength - 1
                                      : kToolTipLength;
            return QStringView(row.text).left(cut).toString() + QChar(0x2026);
        }
        return row.text;
    case CommandIdRole:
        return row.commandId;
    default:
        return {};
    }
}

QVariant CommandListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_heading;
    return {};
}

Qt::ItemFlags CommandListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CommandListModel::sort(int column, Qt::SortOrder order) {
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    rearrange([&] {
        m_sortColumn = column;
        m_sortOrder = order;
        if (column < 0) {
            // Back to the order of the query: ascending CommandID.
            std::stable_sort(
                m_rows.begin(), m_rows.end(),
                [](const CommandRow& a, const CommandRow& b) { return a.commandId < b.commandId; });
        } else {
            sortRows();
        }
    });
}

void CommandListModel::rearrange(const std::function<void()>& change) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<qint64> ids;
    ids.reserve(before.size());
    for (const QModelIndex& index : before)
        ids << m_rows[index.row()].commandId;
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        int found = -1;
        for (int r = 0; r < m_rows.size(); ++r) {
            if (m_rows[r].commandId == ids[i]) {
                found = r;
                break;
            }
        }
        after << (found >= 0 ? index(found, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CommandListModel::sortRows() {
    if (m_sortColumn < 0)
        return;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [ascending](const CommandRow& a, const CommandRow& b) {
                         const int c = a.text.compare(b.text, Qt::CaseInsensitive);
                         // Descending swaps the test instead of negating it: equal texts must
                         // compare false both ways, for a valid ordering and so that the stable
                         // sort leaves them in their previous order.
                         return ascending ? c < 0 : c > 0;
                     });
}

} // namespace reference
