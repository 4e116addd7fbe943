#pragma once

#include "command.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <functional>

namespace reference {

// The command list's rows as plain values (one column, heading "コマンド"),
// quick to refill with a hundred thousand commands. Rows come in the order
// given unless the user has sorted by the column; a refill keeps that sort.
class CommandListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that gives a row's CommandID, the tag of its cell.
    static constexpr int CommandIdRole = Qt::UserRole + 1;
    // A longer name's tooltip is cut here and ends in an ellipsis.
    static constexpr qsizetype kToolTipLength = 300;

    explicit CommandListModel(QObject* parent = nullptr);

    void setHeading(const QString& heading);
    // Replaces every row, then sorts them again when the list is sorted.
    void setRows(QVector<CommandRow> rows);
    // Takes `all`, which begins with the rows held in the order they were
    // given: the rest are added after them (and sorted in when the list is
    // sorted), so the selection and the current row stay where they are.
    void extendRows(QVector<CommandRow> all);
    const CommandRow& row(int index) const { return m_rows[index]; }
    bool isSorted() const { return m_sortColumn >= 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void sortRows();
    // Reorders the rows by `change`, the selection and the current row
    // following their commands.
    void rearrange(const std::function<void()>& change);

    QString m_heading;
    QVector<CommandRow> m_rows;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace reference
