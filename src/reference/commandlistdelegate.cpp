#include "commandlistdelegate.h"

#include <QPainter>

namespace reference {

CommandListDelegate::CommandListDelegate(BackgroundPainter painter, QObject* parent)
    : QStyledItemDelegate(parent), m_backgroundPainter(std::move(painter)) {}

void CommandListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (m_backgroundPainter) {
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
        m_backgroundPainter(painter, option.rect, index.row(), index.column());
        painter->restore();
    }
    QStyledItemDelegate::paint(painter, option, index);
}

} // namespace reference
