#include "pagezoom.h"

#include "commandpageview.h"

#include <QAction>
#include <QSettings>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace reference {

const char* const PageZoom::kSettingsKey = "CommandPage/zoom";

PageZoom::PageZoom(QWidget* window, QTextEdit* view) : QObject(view), m_view(view) {
    auto addKeys = [&](const char* name, const QList<QKeySequence>& keys,
                       void (PageZoom::*zoom)()) {
        auto* action = new QAction(window);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        // The keys work wherever the focus is in the window: the list, the
        // search field or the page.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        connect(action, &QAction::triggered, this, zoom);
    };
    // Ctrl and "=" too: on many keyboards "+" is the shifted "=".
    addKeys("PageZoomIn",
            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            &PageZoom::zoomIn);
    addKeys("PageZoomOut", {QKeySequence(QKeySequence::ZoomOut)}, &PageZoom::zoomOut);
    addKeys("PageZoomReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &PageZoom::resetZoom);
    // The page's own Ctrl-wheel zoom would enlarge only its base style.
    view->viewport()->installEventFilter(this);

    bool readable = false;
    const int remembered =
        QSettings().value(QLatin1String(kSettingsKey), kComposedSize).toInt(&readable);
    m_percent = readable ? std::clamp(remembered, kLevels[0], kLevels[std::size(kLevels) - 1])
                         : kComposedSize;
    setPageZoom(m_view, m_percent / 100.0);
}

void PageZoom::setPercent(int percent) {
    percent = std::clamp(percent, kLevels[0], kLevels[std::size(kLevels) - 1]);
    if (percent == m_percent)
        return;
    m_percent = percent;
    setPageZoom(m_view, m_percent / 100.0);
    QSettings().setValue(QLatin1String(kSettingsKey), m_percent);
}

void PageZoom::zoomIn() {
    const auto* next = std::upper_bound(std::begin(kLevels), std::end(kLevels), m_percent);
    if (next != std::end(kLevels))
        setPercent(*next);
}

void PageZoom::zoomOut() {
    const auto* next = std::lower_bound(std::begin(kLevels), std::end(kLevels), m_percent);
    if (next != std::begin(kLevels))
        setPercent(*(next - 1));
}

void PageZoom::resetZoom() {
    setPercent(kComposedSize);
}

bool PageZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Fine-grained wheels and touch pads send small steps: a level
            // changes once they add up to one notch.
            m_wheel += wheel->angleDelta().y();
            for (; m_wheel >= kWheelStep; m_wheel -= kWheelStep)
                zoomIn();
            for (; m_wheel <= -kWheelStep; m_wheel += kWheelStep)
                zoomOut();
            wheel->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reference
