#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

class QAction;
class QLabel;
class QLineEdit;
class QTextEdit;
class QToolButton;
class QWidget;

namespace reference {

// Finding text in the command page, as documentation browsers do: a small
// bar along the page's foot takes the text, every match on the page is
// marked and the bar counts them; F3 and Shift+F3 (Enter and Shift+Enter in
// the bar) go to the next and the previous one, round the end; Escape closes
// the bar and takes the marks away. Matching ignores letter case as the
// search row does, full-width and accented letters included. The marks are
// the page's extra selections (its text and styles stay as composed), and
// only those near what the view shows are made, so a page of megabytes
// takes no more marks than a short one. A page shown in place of the one
// searched loses its marks at once and is searched again.
class PageFind : public QObject {
    Q_OBJECT
public:
    // The bar on `view`; the next and previous keys act in `window`.
    PageFind(QWidget* window, QTextEdit* view);

    // Shows the bar with the focus in its text, all of it selected, and
    // finds it in the page, going to its first match; nothing while the
    // page is hidden (in edit mode).
    void open();
    // Hides the bar and takes the marks away; the text stays for the next
    // opening.
    void close();
    bool isOpen() const;
    void findNext();
    void findPrevious();

    // Every match, as start positions in the page; each is as long as the
    // text. A match may overlap the one before.
    const QVector<int>& matches() const { return m_matches; }
    int matchLength() const { return int(m_needle.size()); }
    // The index of the match gone to; -1 for none.
    int current() const { return m_current; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited();
    void search();
    void pageReplaced();
    void findAgain();
    void goTo(int index);
    void step(int direction);
    void showCount();
    void showMarks();
    void placeBar();
    bool barKey(QEvent* event);

    QTextEdit* m_view;
    // Kept apart from the view: while the view is being destroyed its
    // viewport still sends events, and the view may no longer be asked.
    QPointer<QWidget> m_viewport;
    QWidget* m_bar;
    QLineEdit* m_text;
    QLabel* m_count;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_close;
    QAction* m_nextAction;
    QAction* m_previousAction;
    // The page's text as last read, null once the page is replaced.
    QString m_page;
    bool m_pageRead = false;
    QString m_needle;
    QVector<int> m_matches;
    int m_current = -1;
    // The matches of shorter texts that the one searched starts with, each
    // the one before lengthened: typing on narrows the last one's matches
    // rather than searching the page again, and erasing goes back to them.
    struct Found {
        QString needle;
        QVector<int> matches;
    };
    QVector<Found> m_narrowing;
    // A replaced page is searched once it is in place.
    QTimer m_findAgain;
    // What the marks were last made for.
    bool m_marksStale = true;
    qsizetype m_markedFirst = 0;
    qsizetype m_markedLast = 0;
    int m_markedCurrent = -1;
};

} // namespace reference
