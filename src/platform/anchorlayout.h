#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

namespace platform {

// The window edges a control is anchored to.
struct Anchors {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// Where a control anchored by `anchors` goes when its window's content area
// changes from `baseWindow` to `window`. Per axis: anchored to both edges it
// stretches; anchored to the far edge only it moves; otherwise it stays.
// Sizes may come out zero or negative; the caller decides how to show that.
QRect anchoredGeometry(const QRect& base, Anchors anchors, const QSize& baseWindow,
                       const QSize& window);

// Places the controls of one content area by their anchors whenever the area
// is resized. Geometries are given in content-area coordinates even for
// controls that sit inside a child container; the layout maps them into the
// parent's coordinates. Register parents before their children.
class AnchorLayout : public QObject {
    Q_OBJECT
public:
    AnchorLayout(QWidget* container, QSize baseSize);

    void add(QWidget* control, const QRect& baseGeometry, Anchors anchors);
    // Gives a control a new place at the base size, keeping its anchors.
    void setBaseGeometry(QWidget* control, const QRect& baseGeometry);
    QRect baseGeometry(QWidget* control) const;
    // The control's current place in content-area coordinates, unclamped.
    QRect currentGeometry(QWidget* control) const;
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect base;
        Anchors anchors;
    };
    void place(const Entry& entry);

    QWidget* m_container;
    QSize m_baseSize;
    QVector<Entry> m_entries;
};

} // namespace platform
