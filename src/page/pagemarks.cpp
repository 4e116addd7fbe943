#include "pagemarks.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace reference {

PageMarks::PageMarks(QTextEdit* view) : QObject(view), m_view(view) {
    setObjectName(QStringLiteral("PageMarks"));
}

PageMarks* PageMarks::of(QTextEdit* view) {
    if (auto* marks =
            view->findChild<PageMarks*>(QStringLiteral("PageMarks"), Qt::FindDirectChildrenOnly))
        return marks;
    return new PageMarks(view);
}

void PageMarks::setMarks(Layer layer, const QList<QTextEdit::ExtraSelection>& marks) {
    (layer == Layer::Found ? m_found : m_links) = marks;
    show();
}

const QList<QTextEdit::ExtraSelection>& PageMarks::marks(Layer layer) const {
    return layer == Layer::Found ? m_found : m_links;
}

void PageMarks::pageReplaced() {
    m_found.clear();
    m_links.clear();
    m_view->setExtraSelections({});
    emit replaced();
}

void PageMarks::show() {
    if (m_found.isEmpty()) {
        m_view->setExtraSelections(m_links);
        return;
    }
    QList<QTextEdit::ExtraSelection> all = m_found;
    all += m_links;
    m_view->setExtraSelections(all);
}

std::optional<std::pair<int, int>> positionsNearView(const QTextEdit* view) {
    // A screenful above and below what shows, so that scrolling meets
    // marked text while the marks catch up.
    const QTextDocument* document = view->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const int height = view->viewport()->height();
    const int width = view->viewport()->width();
    const int top = view->verticalScrollBar()->value();
    const int left = view->horizontalScrollBar()->value();
    // Inside the document's margin: a point above the first line is placed
    // past it by the layout.
    const qreal margin = document->documentMargin() + 1;
    const int firstHit = layout->hitTest(
        QPointF(left + margin, std::max(margin, qreal(top - height))), Qt::FuzzyHit);
    const int lastHit = layout->hitTest(
        QPointF(left + width, std::max(margin, qreal(top + 2 * height))), Qt::FuzzyHit);
    if (firstHit < 0 || lastHit < 0)
        return std::nullopt;
    // Whole blocks: a line the hit tests cut keeps all its marks.
    const QTextBlock first = document->findBlock(std::min(firstHit, lastHit));
    const QTextBlock last = document->findBlock(std::max(firstHit, lastHit));
    const int from = first.isValid() ? first.position() : 0;
    const int to =
        last.isValid() ? last.position() + last.length() : int(document->characterCount());
    return std::pair<int, int>{from, to};
}

} // namespace reference
