#pragma once

#include "pagelinks.h"

#include <QCursor>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QTextEdit>
#include <QVector>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAbstractItemView;
class QAction;

namespace reference {

// The command page's cross-references and the way back and forward through
// the commands shown, as in a browser. The links are found as far down the
// page as it is shown (PageLinker), a long page's rest when it is scrolled
// to or asked for, and kept beside it: they change neither colour nor size of the
// text but carry a dotted underline; the pointer over one turns into a
// pointing hand and underlines it fully.
class PageNavigation : public QObject {
    Q_OBJECT
public:
    // Every command of the table (none when it cannot be read), for the
    // index of names the links are found with.
    using CommandLister = std::function<std::optional<CommandRows>()>;
    // Shows the command with this CommandID; false when there is none.
    using CommandShower = std::function<bool(qint64 commandId)>;

    // Links on `view`'s page; the back and forward keys act in `window`, and
    // the mouse's back and forward buttons over `view` and `list` too.
    PageNavigation(QWidget* window, QTextEdit* view, QAbstractItemView* list,
                   CommandLister commands, CommandShower show);

    // The page of this command (none: an empty page) is now shown.
    void pageShown(const CommandPage& page, std::optional<qint64> commandId);
    // The command whose page is shown; none for an empty page.
    std::optional<qint64> shownCommand() const { return m_pageCommand; }
    // The command list changed: the index of names is made again when next
    // needed.
    void commandsChanged();
    // What tells whether the table's content may have changed since (the
    // same stamp, the same table); none when it cannot be told.
    using TableStamp = std::array<qint64, 3>;
    using TableStamper = std::function<std::optional<TableStamp>()>;
    void setTableStamper(TableStamper stamper) { m_stamper = std::move(stamper); }
    // The list was filled again from the table, a search's rows, say: the
    // index of names stays when the table is, as its stamp tells, as it was
    // when the names were read (a search's every keystroke would otherwise
    // read them all again), and is made again otherwise.
    void listRefilled();
    // The same, when the list now holds every command in the table's
    // order: the index is made from these rows, not from a second read of
    // the names (a million of them at start-up). `readAt`: the table's
    // stamp taken before the rows were read, when the caller knows it (rows
    // read away from this thread come without one, and the index is then
    // made afresh at the next refill).
    void commandsListed(CommandRows every, std::optional<TableStamp> readAt = std::nullopt);
    // The list holds the first of every command and the rest is on its
    // way: the index waits for commandsListed() rather than reading the
    // names a second time, and the page on show gets its links then.
    void commandsComing();

    // From how many commands on the index of names is made away from the
    // window's thread, the page's links following once it is ready, so that
    // the window keeps painting (an import of a million commands took
    // seconds to index). Below it the links come with the page.
    static constexpr int kBackgroundIndexFrom = 20000;
    // Tests set a lower number; negative restores kBackgroundIndexFrom.
    static void setBackgroundIndexFrom(int commands);
    // Whether an index is being made in the background, or waits for the
    // commands to come.
    bool indexPending() const { return m_indexBuilding || m_commandsComing; }

    // Every link of the page on show, found now where not yet.
    const QVector<PageLink>& links() const;
    // How far down the page its links have been found (a page offset).
    int linkedUpTo() const { return m_linker.linkedUpTo(); }
    // Follows the link at this page position; false when there is none.
    bool followLinkAt(int position);
    // The link under the pointer, if any.
    std::optional<PageLink> hoveredLink() const { return m_hovered; }

    bool canGoBack() const { return m_current > 0; }
    bool canGoForward() const { return m_current + 1 < m_history.size(); }
    void goBack();
    void goForward();

    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The index, or null while it is made in the background.
    const CommandLinkIndex* index();
    void indexBuilt();
    // Links the page on show, when the index is at hand and the page has
    // not changed since it was shown.
    void linkShownPage();
    std::optional<PageLink> linkAt(int position) const;
    int positionAt(const QPoint& viewportPoint) const;
    void setHovered(std::optional<PageLink> link);
    void showLinkMarks();
    // The links (as [first, last) in the links found) within about a screenful of
    // what the view shows, laying the page out that far and no further;
    // none when the layout cannot place the view.
    std::optional<std::pair<qsizetype, qsizetype>> linksNearView() const;
    QTextEdit::ExtraSelection hoverMark(const PageLink& link) const;
    void goTo(int step);

    QTextEdit* m_view;
    CommandLister m_commands;
    TableStamper m_stamper;
    // The table's stamp when the names the index is (or is being) made of
    // were read; none when not known.
    std::optional<TableStamp> m_namesStamp;
    CommandShower m_show;
    // The page's viewport, kept apart from the view: while the view is being
    // destroyed its viewport still sends events, and the view may no longer
    // be asked for it.
    QPointer<QWidget> m_viewport;
    CommandLinkIndex m_index;
    bool m_indexValid = false;
    // Every command as the list last held them, for the next index.
    std::optional<CommandRows> m_listedCommands;
    bool m_commandsComing = false;
    // A change of the list while an index is made makes that one stale.
    int m_indexGeneration = 0;
    int m_buildingGeneration = 0;
    bool m_indexBuilding = false;
    QFutureWatcher<CommandLinkIndex> m_indexWatcher;
    // The names the index being made reads, held until it is built.
    QVector<LinkTarget> m_indexTargets;
    // The page shown, to link once the index is ready: it is still the
    // page while the document keeps its revision.
    CommandPage m_page;
    std::optional<qint64> m_pageCommand;
    int m_pageRevision = -1;
    // Mutable: finding the links further down changes nothing the page
    // shows, and readers of the links find them as they ask.
    mutable PageLinker m_linker;
    std::optional<PageLink> m_hovered;
    // What the view's marks were last made for.
    bool m_marksStale = true;
    qsizetype m_markedFirst = 0;
    qsizetype m_markedLast = 0;
    std::optional<PageLink> m_markedHover;
    std::optional<PageLink> m_pressed;
    QCursor m_viewCursor;
    QVector<qint64> m_history;
    qsizetype m_current = -1;
    bool m_travelling = false;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
};

} // namespace reference
