#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace reference {

// Draws the command list's cells: first the window's cell-background
// handler paints the cell's background, then the ordinary painting draws
// the text and, for the selected row, the highlight over it.
class CommandListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // (painter, cell, row, column) -> true when the handler painted the whole
    // background. The text and selection are drawn either way.
    using BackgroundPainter = std::function<bool(QPainter*, const QRect&, int, int)>;

    explicit CommandListDelegate(BackgroundPainter painter, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Whether the selected row is drawn highlighted. While a new command is
    // entered the row stays selected (the window returns to it) but is not
    // drawn as the command being worked on.
    void setSelectionShown(bool shown) { m_selectionShown = shown; }
    bool selectionShown() const { return m_selectionShown; }
    // The window's handler that paints a cell's background.
    const BackgroundPainter& backgroundPainter() const { return m_backgroundPainter; }

private:
    BackgroundPainter m_backgroundPainter;
    bool m_selectionShown = true;
};

} // namespace reference
