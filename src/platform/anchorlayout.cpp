/*
 * Each control keeps its rectangle as recorded at the base window size, and its place is worked
 * out afresh from that and the container's present size, so a control clamped to zero regains its
 * size when the window grows. Adding or changing an entry places it at once; later resizes reach
 * the event filter, which places the entries again in the order they were added. A nested
 * control's placement reads its parent's position, so that order matters.
 */
#include "anchorlayout.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace platform {

QRect anchoredGeometry(const QRect& base, Anchors anchors, const QSize& baseWindow,
                       const QSize& window) {
    const int dw = window.width() - baseWindow.width();
    const int dh = window.height() - baseWindow.height();
    int left = base.x();
    int top = base.y();
    int width = base.width();
    int height = base.height();
    // With a base width of 400 and a window width of 500, dw is 100: a control at x 300, 80 wide,
    // moves to 400 if anchored right only, or stays and becomes 180 wide if anchored to both
    // sides.
    if (anchors.left && anchors.right)
        width += dw;
    else if (anchors.right)
        left += dw;
    if (anchors.top && anchors.bottom)
        height += dh;
    else if (anchors.bottom)
        top += dh;
    // QRect(x, y, w, h) keeps w and h as given, negative ones included.
    return QRect(left, top, width, height);
}

AnchorLayout::AnchorLayout(QWidget* container, QSize baseSize)
    : QObject(container), m_container(container), m_baseSize(baseSize) {
    container->installEventFilter(this);
}

void AnchorLayout::add(QWidget* control, const QRect& baseGeometry, Anchors anchors) {
    m_entries.push_back({control, baseGeometry, anchors});
    place(m_entries.back());
}

void AnchorLayout::setBaseGeometry(QWidget* control, const QRect& baseGeometry) {
    for (Entry& entry : m_entries) {
        if (entry.control == control) {
            entry.base = baseGeometry;
            place(entry);
        }
    }
}

QRect AnchorLayout::baseGeometry(QWidget* control) const {
    for (const Entry& entry : m_entries) {
        if (entry.control == control)
            return entry.base;
    }
    return {};
}

QRect AnchorLayout::currentGeometry(QWidget* control) const {
    for (const Entry& entry : m_entries) {
        if (entry.control == control)
            return anchoredGeometry(entry.base, entry.anchors, m_baseSize, m_container->size());
    }
    return {};
}

void AnchorLayout::relayout() {
    for (const Entry& entry : m_entries)
        place(entry);
}

void AnchorLayout::place(const Entry& entry) {
    QWidget* control = entry.control;
    // A deleted control leaves its entry behind with a null QPointer.
    if (!control)
        return;
    QRect rect = anchoredGeometry(entry.base, entry.anchors, m_baseSize, m_container->size());
    // A control squeezed to nothing keeps its place with an empty size.
    rect.setWidth(std::max(0, rect.width()));
    rect.setHeight(std::max(0, rect.height()));
    // setGeometry() takes parent coordinates: under a parent at (20, 10), a control at (50, 40) is
    // set to (30, 30).
    QWidget* parent = control->parentWidget();
    if (parent && parent != m_container)
        rect.translate(-parent->mapTo(m_container, QPoint(0, 0)));
    control->setGeometry(rect);
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_container && event->type() == QEvent::Resize)
        relayout();
    return QObject::eventFilter(watched, event);
}

} // namespace platform
