#pragma once

#include <QWidget>

class Picture;

// A plain drawing area with a background picture, drawn at its top-left
// corner at the picture's own size. It takes no keyboard focus and leaves
// mouse clicks to the window beneath it.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    const Picture* backdrop() const { return m_backdrop; }
    void setBackdrop(const Picture* picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Picture* m_backdrop = nullptr;
};
