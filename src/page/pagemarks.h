#pragma once

#include <QList>
#include <QObject>
#include <QTextEdit>

#include <optional>
#include <utility>

namespace reference {

// What is laid over the command page without changing its text or its
// styled runs: the view's extra selections, made of one layer per part that
// marks the page (the found text below, the links' underlines above), so
// that one part setting its marks keeps the other's. Each view has one,
// made on first use.
class PageMarks : public QObject {
    Q_OBJECT
public:
    enum class Layer { Found, Links };

    static PageMarks* of(QTextEdit* view);

    // Replaces one layer's marks; the view shows every layer's, in the
    // order of the layers.
    void setMarks(Layer layer, const QList<QTextEdit::ExtraSelection>& marks);
    const QList<QTextEdit::ExtraSelection>& marks(Layer layer) const;

    // The page is about to be replaced: every mark goes, before the old
    // document's cursors would be carried through the new text, and the
    // parts hear of it.
    void pageReplaced();

signals:
    void replaced();

private:
    explicit PageMarks(QTextEdit* view);
    void show();

    QTextEdit* m_view;
    QList<QTextEdit::ExtraSelection> m_found;
    QList<QTextEdit::ExtraSelection> m_links;
};

// The positions [from, to) of the whole blocks within about a screenful
// above and below what the view shows, found by hit tests, which lay the
// page out only down to the point asked for (asking a block for its
// rectangle would lay out every block above it); none when the layout
// cannot place the view.
std::optional<std::pair<int, int>> positionsNearView(const QTextEdit* view);

} // namespace reference
