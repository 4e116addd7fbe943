#include "pagenavigation.h"

#include "pagemarks.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QMouseEvent>
#include <QPromise>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace reference {

namespace {

// Alt with an arrow everywhere, and the platform's own keys for the same.
QList<QKeySequence> withPlatformKeys(QKeyCombination keys, QKeySequence::StandardKey standard) {
    QList<QKeySequence> all{QKeySequence(keys)};
    for (const QKeySequence& platform : QKeySequence::keyBindings(standard)) {
        if (!all.contains(platform))
            all << platform;
    }
    return all;
}

int backgroundIndexFrom = PageNavigation::kBackgroundIndexFrom;

} // namespace

void PageNavigation::setBackgroundIndexFrom(int commands) {
    backgroundIndexFrom = commands < 0 ? kBackgroundIndexFrom : commands;
}

PageNavigation::PageNavigation(QWidget* window, QTextEdit* view, QAbstractItemView* list,
                               CommandLister commands, CommandShower show)
    : QObject(window), m_view(view), m_commands(std::move(commands)), m_show(std::move(show)),
      m_viewport(view->viewport()) {
    m_viewport->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
    m_viewCursor = m_view->viewport()->cursor();

    m_back = new QAction(window);
    m_back->setObjectName(QStringLiteral("PageBack"));
    m_back->setShortcuts(withPlatformKeys(Qt::ALT | Qt::Key_Left, QKeySequence::Back));
    m_back->setShortcutContext(Qt::WindowShortcut);
    connect(m_back, &QAction::triggered, this, &PageNavigation::goBack);
    window->addAction(m_back);

    m_forward = new QAction(window);
    m_forward->setObjectName(QStringLiteral("PageForward"));
    m_forward->setShortcuts(withPlatformKeys(Qt::ALT | Qt::Key_Right, QKeySequence::Forward));
    m_forward->setShortcutContext(Qt::WindowShortcut);
    connect(m_forward, &QAction::triggered, this, &PageNavigation::goForward);
    window->addAction(m_forward);

    connect(&m_indexWatcher, &QFutureWatcher<CommandLinkIndex>::finished, this,
            &PageNavigation::indexBuilt);
}

void PageNavigation::commandsChanged() {
    m_indexValid = false;
    ++m_indexGeneration;
    m_namesStamp.reset();
    m_listedCommands.reset();
    // Another list than the one awaited: the index reads the names itself
    // when a page next needs it.
    m_commandsComing = false;
}

void PageNavigation::listRefilled() {
    if (m_namesStamp && m_stamper && m_stamper() == m_namesStamp)
        return;
    commandsChanged();
}

void PageNavigation::commandsListed(CommandRows every, std::optional<TableStamp> readAt) {
    const bool awaited = m_commandsComing;
    commandsChanged();
    m_listedCommands = std::move(every);
    m_namesStamp = readAt;
    if (awaited)
        linkShownPage();
}

void PageNavigation::commandsComing() {
    commandsChanged();
    m_commandsComing = true;
}

const CommandLinkIndex* PageNavigation::index() {
    if (m_indexValid)
        return &m_index;
    if (m_indexBuilding || m_commandsComing)
        return nullptr;
    QVector<LinkTarget> targets;
    if (!m_listedCommands && m_stamper)
        m_namesStamp = m_stamper();
    std::optional<CommandRows> rows =
        m_listedCommands ? std::exchange(m_listedCommands, std::nullopt) : m_commands();
    // Names that could not be read are tried again at the next refill.
    if (!rows)
        m_namesStamp.reset();
    if (rows) {
        targets.reserve(rows->size());
        for (const CommandRow& row : std::as_const(*rows))
            targets.push_back({row.commandId, row.text});
    }
    if (targets.size() < backgroundIndexFrom) {
        m_index = CommandLinkIndex(targets);
        m_indexValid = true;
        return &m_index;
    }
    // The index reads nothing but the names handed to it. The promise is
    // shared so that the pool's copyable task can hold it; the window may
    // close meanwhile, the task then finishes for nobody.
    auto promise = std::make_shared<QPromise<CommandLinkIndex>>();
    m_indexWatcher.setFuture(promise->future());
    promise->start();
    m_indexBuilding = true;
    m_buildingGeneration = m_indexGeneration;
    // The names are released on this thread, as they were made here: a
    // hundred thousand strings freed by the pool's thread take the
    // allocator's lock from under this thread's own allocations, and a
    // list read while they go (the next keystroke's) took a fifth longer.
    // The task drops its share before it finishes, so this one is the last.
    m_indexTargets = targets;
    QThreadPool::globalInstance()->start([promise, targets = std::move(targets)]() mutable {
        CommandLinkIndex index(targets);
        targets = {};
        promise->addResult(std::move(index));
        promise->finish();
    });
    return nullptr;
}

void PageNavigation::indexBuilt() {
    if (!m_indexBuilding)
        return;
    m_indexBuilding = false;
    m_indexTargets = {};
    const QFuture<CommandLinkIndex> future = m_indexWatcher.future();
    if (m_buildingGeneration == m_indexGeneration && future.resultCount() > 0) {
        m_index = future.result();
        m_indexValid = true;
    }
    // The page still shown gets its links (from a fresh index if the list
    // changed while this one was made).
    linkShownPage();
}

void PageNavigation::linkShownPage() {
    if (!m_pageCommand || m_view->document()->revision() != m_pageRevision)
        return;
    const CommandLinkIndex* links = index();
    if (!links)
        return;
    setHovered(std::nullopt);
    m_linker = PageLinker(m_page, *links, *m_pageCommand);
    m_marksStale = true;
    showLinkMarks();
}

void PageNavigation::pageShown(const CommandPage& page, std::optional<qint64> commandId) {
    // The links of the page before point into a document since replaced.
    m_linker = PageLinker();
    m_marksStale = true;
    setHovered(std::nullopt);
    m_pressed.reset();
    m_page = page;
    m_pageCommand = commandId;
    m_pageRevision = m_view->document()->revision();
    if (commandId) {
        if (const CommandLinkIndex* links = index())
            m_linker = PageLinker(page, *links, *commandId);
    }
    showLinkMarks();
    if (!commandId || m_travelling)
        return;
    if (m_current >= 0 && m_history[m_current] == *commandId)
        return;
    m_history.resize(m_current + 1);
    m_history.push_back(*commandId);
    m_current = m_history.size() - 1;
}

const QVector<PageLink>& PageNavigation::links() const {
    m_linker.linkAll();
    return m_linker.links();
}

std::optional<PageLink> PageNavigation::linkAt(int position) const {
    if (position < 0)
        return std::nullopt;
    m_linker.linkUpTo(position + 1);
    const QVector<PageLink>& links = m_linker.links();
    const auto it = std::upper_bound(links.begin(), links.end(), position,
                                     [](int at, const PageLink& link) { return at < link.start; });
    if (it == links.begin())
        return std::nullopt;
    const PageLink& link = *(it - 1);
    if (position < link.start + link.length)
        return link;
    return std::nullopt;
}

int PageNavigation::positionAt(const QPoint& viewportPoint) const {
    const QPointF documentPoint(viewportPoint.x() + m_view->horizontalScrollBar()->value(),
                                viewportPoint.y() + m_view->verticalScrollBar()->value());
    return m_view->document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
}

std::optional<std::pair<qsizetype, qsizetype>> PageNavigation::linksNearView() const {
    const std::optional<std::pair<int, int>> near = positionsNearView(m_view);
    if (!near)
        return std::nullopt;
    const int from = near->first;
    const int to = near->second;
    // The page is linked down to what is near the view, and no further.
    m_linker.linkUpTo(to);
    const QVector<PageLink>& links = m_linker.links();
    const auto begin = std::partition_point(links.begin(), links.end(), [from](const PageLink& l) {
        return l.start + l.length <= from;
    });
    const auto end =
        std::partition_point(begin, links.end(), [to](const PageLink& l) { return l.start < to; });
    return std::pair<qsizetype, qsizetype>{begin - links.begin(), end - links.begin()};
}

void PageNavigation::showLinkMarks() {
    // A dotted underline in the text's own colour: the page's colours and
    // sizes stay as composed, yet a link can be seen before the pointer
    // finds it. Only the links near the view are marked, and the marks are
    // not kept here: every cursor ever made on the page's document slows
    // each later insertion into it (the document keeps room for as many as
    // it once had), so a long page of many thousand links took a minute to
    // replace. A page out of sight gets its marks when it is painted.
    std::optional<std::pair<qsizetype, qsizetype>> near;
    if ((m_linker.done() && m_linker.links().isEmpty()) || !m_view->isVisible())
        near = std::pair<qsizetype, qsizetype>{0, 0};
    else
        near = linksNearView();
    const auto [first, last] = near.value_or(std::pair<qsizetype, qsizetype>{0, 0});
    if (!m_marksStale && first == m_markedFirst && last == m_markedLast &&
        m_hovered == m_markedHover)
        return;
    m_marksStale = false;
    m_markedFirst = first;
    m_markedLast = last;
    m_markedHover = m_hovered;
    QList<QTextEdit::ExtraSelection> extra;
    extra.reserve(last - first + 1);
    for (qsizetype i = first; i < last; ++i) {
        const PageLink& link = m_linker.links()[i];
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_view->document());
        mark.cursor.setPosition(link.start);
        mark.cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::DotLine);
        extra << mark;
    }
    if (m_hovered)
        extra << hoverMark(*m_hovered);
    PageMarks::of(m_view)->setMarks(PageMarks::Layer::Links, extra);
}

QTextEdit::ExtraSelection PageNavigation::hoverMark(const PageLink& link) const {
    QTextEdit::ExtraSelection underline;
    underline.cursor = QTextCursor(m_view->document());
    underline.cursor.setPosition(link.start);
    underline.cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
    underline.format.setFontUnderline(true);
    underline.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    return underline;
}

void PageNavigation::setHovered(std::optional<PageLink> link) {
    if (link == m_hovered)
        return;
    m_hovered = link;
    m_view->viewport()->setCursor(link ? QCursor(Qt::PointingHandCursor) : m_viewCursor);
    showLinkMarks();
}

bool PageNavigation::followLinkAt(int position) {
    const std::optional<PageLink> link = linkAt(position);
    if (!link)
        return false;
    m_show(link->commandId);
    return true;
}

void PageNavigation::goTo(int step) {
    qsizetype target = m_current + step;
    while (target >= 0 && target < m_history.size()) {
        m_travelling = true;
        const bool shown = m_show(m_history[target]);
        m_travelling = false;
        if (shown) {
            m_current = target;
            return;
        }
        // The command is gone: it leaves the history.
        m_history.remove(target);
        if (target < m_current)
            --m_current;
        target = m_current + step;
    }
}

void PageNavigation::goBack() {
    goTo(-1);
}

void PageNavigation::goForward() {
    goTo(1);
}

bool PageNavigation::eventFilter(QObject* watched, QEvent* event) {
    const bool onPage = m_viewport && watched == m_viewport;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::BackButton) {
            goBack();
            return true;
        }
        if (mouse->button() == Qt::ForwardButton) {
            goForward();
            return true;
        }
        if (onPage && mouse->button() == Qt::LeftButton) {
            m_pressed = linkAt(positionAt(mouse->position().toPoint()));
            if (m_pressed)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (onPage && mouse->button() == Qt::LeftButton && m_pressed) {
            const std::optional<PageLink> released =
                linkAt(positionAt(mouse->position().toPoint()));
            const std::optional<PageLink> pressed = std::exchange(m_pressed, std::nullopt);
            if (released == pressed)
                m_show(released->commandId);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (onPage && mouse->buttons() == Qt::NoButton) {
            setHovered(linkAt(positionAt(mouse->position().toPoint())));
            if (m_hovered)
                return true;
        }
        break;
    }
    case QEvent::Leave:
        if (onPage && m_hovered)
            setHovered(std::nullopt);
        break;
    case QEvent::Paint:
        // Before the page paints: what is about to show is laid out.
        if (onPage)
            showLinkMarks();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reference
