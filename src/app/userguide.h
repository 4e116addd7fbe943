#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

// The README's part for people who use the program, shown in a window of
// its own from the Help menu: what the program does, its keys, the editors'
// set-ups, the languages and where the data is kept. The part for
// developers (building, the rooms of the code) stays in the file.
namespace UserGuide {

// The user part of the README's Markdown: everything above the heading of
// the part for developers (the whole text when there is no such heading).
QString userPart(const QString& readme);

// The README as the program carries it, with its pictures beside it.
QString shippedReadme();

class Window : public QWidget {
    Q_OBJECT
public:
    // The one guide window, made and shown, or brought forward.
    static Window* show();
    static Window* existing();
    QTextBrowser* browser() const { return m_browser; }

private:
    Window();
    QTextBrowser* m_browser;
};

} // namespace UserGuide
