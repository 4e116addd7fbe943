#pragma once

#include <QObject>

class QTextEdit;
class QWidget;

namespace reference {

// The zoom of the command page. Ctrl and plus enlarges the page a step,
// Ctrl and minus makes it smaller, Ctrl and 0 brings it back to its
// composed size, and so does Ctrl with the mouse wheel over the page. Every
// size on the page scales alike, so its styles keep their relative sizes.
// The level is kept in the user's settings and lasts across runs.
class PageZoom : public QObject {
    Q_OBJECT
public:
    // The levels the keys and the wheel step through, in percent.
    static constexpr int kLevels[] = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    static constexpr int kComposedSize = 100;
    static constexpr int kWheelStep = 120; // one notch of a common mouse wheel
    // The settings key of the level, in percent.
    static const char* const kSettingsKey;

    // Installs the keys on `window` and the wheel on `view`, and sets the
    // page to the level the settings remember.
    PageZoom(QWidget* window, QTextEdit* view);

    int percent() const { return m_percent; }
    // Sets the level (clamped to the levels' range) and remembers it.
    void setPercent(int percent);
    void zoomIn();
    void zoomOut();
    void resetZoom();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* m_view;
    int m_percent = kComposedSize;
    int m_wheel = 0;
};

} // namespace reference
