/*
 * Paints a cell in two passes, the optional background handler first and the standard delegate
 * over it. The handler's return value is not used, so the second pass runs either way.
 */
#include "commandlistdelegate.h"

#include <QPainter>

namespace reference {

CommandListDelegate::CommandListDelegate(BackgroundPainter painter, QObject* parent)
    : QStyledItemDelegate(parent), m_backgroundPainter(std::move(painter)) {}

void CommandListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (m_backgroundPainter) {
        // Saving and restoring keeps the handler's clip, pen and brush from leaking into the text
        // drawn next.
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
        m_backgroundPainter(painter, option.rect, index.row(), index.column());
        painter->restore();
    }
    if (m_selectionShown) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The option is const, so the selected state is cleared in a copy; the selection itself stays
    // untouched.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
}

} // namespace reference
