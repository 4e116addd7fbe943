/*
 * Draws a borrowed picture unscaled at the widget's top-left corner; only the pointer is kept, so
 * the picture must outlive its use here, and null paints nothing.
 */
#include "canvas.h"

#include "picture.h"

#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const Picture* picture) {
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*) {
    if (!m_backdrop)
        return;
    const QImage image = m_backdrop->forDevicePixelRatio(devicePixelRatioF());
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(0, 0), image);
}
