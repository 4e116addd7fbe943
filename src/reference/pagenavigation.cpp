/*
 * Makes links of the command names on the shown page and keeps a back and forward history of the
 * commands visited. A page comes in through pageShown(), which finds and marks its links and
 * records its command. Mouse events come in through eventFilter(), which turns the pointer's place
 * into a text position, that into a link, and a click on it into a call of m_show. Links are kept
 * as positions in the view's document, so pageShown() has to run once the view holds the new page.
 */
#include "pagenavigation.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>

namespace reference {

namespace {

// Alt with an arrow everywhere, and the platform's own keys for the same.
QList<QKeySequence> withPlatformKeys(QKeyCombination keys, QKeySequence::StandardKey standard) {
    QList<QKeySequence> all{QKeySequence(keys)};
    for (const QKeySequence& platform : QKeySequence::keyBindings(standard)) {
        // A platform whose own list already holds the Alt key gets it once, not twice.
        if (!all.contains(platform))
            all << platform;
    }
    return all;
}

} // namespace

// The window is the parent of this object and of both actions, so they live as long as it does.
PageNavigation::PageNavigation(QWidget* window, QTextEdit* view, QAbstractItemView* list,
                               CommandLister commands, CommandShower show)
    : QObject(window), m_view(view), m_commands(std::move(commands)), m_show(std::move(show)),
      m_viewport(view->viewport()) {
    m_viewport->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    m_view->viewport()->setMouseTracking(true);
    // On the list only the mouse's back and forward buttons are acted on; the rest of
    // eventFilter() asks for the page's viewport.
    list->viewport()->installEventFilter(this);
    m_viewCursor = m_view->viewport()->cursor();

    m_back = new QAction(window);
    m_back->setObjectName(QStringLiteral("PageBack"));
    m_back->setShortcuts(withPlatformKeys(Qt::ALT | Qt::Key_Left, QKeySequence::Back));
    m_back->setShortcutContext(Qt::WindowShortcut);
    connect(m_back, &QAction::triggered, this, &PageNavigation::goBack);
    // An action's shortcut works only once the action belongs to a widget.
    window->addAction(m_back);

    m_forward = new QAction(window);
    m_forward->setObjectName(QStringLiteral("PageForward"));
    m_forward->setShortcuts(withPlatformKeys(Qt::ALT | Qt::Key_Right, QKeySequence::Forward));
    m_forward->setShortcutContext(Qt::WindowShortcut);
    connect(m_forward, &QAction::triggered, this, &PageNavigation::goForward);
    window->addAction(m_forward);
}

// Built when first needed and reused while m_indexValid holds, so that going from page to page
// does not list every command again.
const CommandLinkIndex& PageNavigation::index() {
    if (!m_indexValid) {
        QVector<LinkTarget> targets;
        if (std::optional<CommandRows> rows = m_commands()) {
            targets.reserve(rows->size());
            for (const CommandRow& row : std::as_const(*rows))
                targets.push_back({row.commandId, row.text});
        }
        m_index = CommandLinkIndex(targets);
        m_indexValid = true;
    }
    return m_index;
}

void PageNavigation::pageShown(const CommandPage& page, std::optional<qint64> commandId) {
    // The marks of the page before point into a document since replaced.
    m_marks.clear();
    // Has to follow the clearing above: when a link was hovered, this hands m_marks to the view
    // again.
    setHovered(std::nullopt);
    // A button pressed on the old page must not follow a link when released on the new one.
    m_pressed.reset();
    m_links = commandId ? pageLinks(page, index(), commandId) : QVector<PageLink>();
    showLinkMarks();
    if (!commandId || m_travelling)
        return;
    // Showing the current command again, as after a refresh, adds no second entry.
    if (m_current >= 0 && m_history[m_current] == *commandId)
        return;
    // A new visit drops what lay ahead: with A, B, C and B current, showing D leaves A, B, D with
    // D current.
    m_history.resize(m_current + 1);
    m_history.push_back(*commandId);
    m_current = m_history.size() - 1;
}

std::optional<PageLink> PageNavigation::linkAt(int position) const {
    if (position < 0)
        return std::nullopt;
    // Finds the first link starting after the position; only the one before it can hold the
    // position. This relies on m_links being sorted by start and not overlapping. With links at 10
    // (length 5) and 30, position 12 gives the first link, while 15, just past its end, gives
    // none.
    const auto it = std::upper_bound(m_links.begin(), m_links.end(), position,
                                     [](int at, const PageLink& link) { return at < link.start; });
    if (it == m_links.begin())
        return std::nullopt;
    const PageLink& link = *(it - 1);
    if (position < link.start + link.length)
        return link;
    return std::nullopt;
}

int PageNavigation::positionAt(const QPoint& viewportPoint) const {
    const QPointF documentPoint(viewportPoint.x() + m_view->horizontalScrollBar()->value(),
                                viewportPoint.y() + m_view->verticalScrollBar()->value());
    // An exact hit gives -1 away from the text, which linkAt() takes as no link.
    return m_view->document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
}

void PageNavigation::showLinkMarks() {
    // A dotted underline in the text's own colour: the page's colours and
    // sizes stay as composed, yet a link can be seen before the pointer
    // finds it.
    m_marks.clear();
    m_marks.reserve(m_links.size());
    for (const PageLink& link : std::as_const(m_links)) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_view->document());
        mark.cursor.setPosition(link.start);
        mark.cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::DotLine);
        m_marks << mark;
    }
    QList<QTextEdit::ExtraSelection> extra = m_marks;
    if (m_hovered)
        extra << hoverMark(*m_hovered);
    m_view->setExtraSelections(extra);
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
    // Moves within one link end here, without setting the selections anew.
    if (link == m_hovered)
        return;
    m_hovered = link;
    // The view replaces its extra selections as a whole, so the dotted marks go along each time.
    QList<QTextEdit::ExtraSelection> extra = m_marks;
    if (link) {
        extra << hoverMark(*link);
        m_view->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        m_view->viewport()->setCursor(m_viewCursor);
    }
    m_view->setExtraSelections(extra);
}

bool PageNavigation::followLinkAt(int position) {
    const std::optional<PageLink> link = linkAt(position);
    if (!link)
        return false;
    m_show(link->commandId);
    return true;
}

// Steps through the history until a command can be shown. If none is left in that direction, the
// current entry stays.
void PageNavigation::goTo(int step) {
    qsizetype target = m_current + step;
    while (target >= 0 && target < m_history.size()) {
        // Keeps pageShown(), when reached through m_show, from recording this as a new visit and
        // cutting off the entries ahead.
        m_travelling = true;
        const bool shown = m_show(m_history[target]);
        m_travelling = false;
        if (shown) {
            m_current = target;
            return;
        }
        // The command is gone: it leaves the history.
        m_history.remove(target);
        // Removing an earlier entry shifts the current one down. Going back from C in A, B, C with
        // B gone leaves A, C, current 1, and tries A next. Going forward, the next entry slides
        // into the same target.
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
            // A press on a link is kept from the view, so it starts no text selection; elsewhere
            // the view handles it as usual.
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
            // Cleared before m_show runs, since that may bring in another page.
            const std::optional<PageLink> pressed = std::exchange(m_pressed, std::nullopt);
            // Only a release on the link that was pressed follows it; dragging off cancels. As the
            // pressed link is set, equality means the released one is too.
            if (released == pressed)
                m_show(released->commandId);
            // Swallowed even when cancelled, because the view never saw the press.
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // While a button is held, as when selecting text, links do not light up.
        if (onPage && mouse->buttons() == Qt::NoButton) {
            setHovered(linkAt(positionAt(mouse->position().toPoint())));
            if (m_hovered)
                return true;
        }
        break;
    }
    // No further move tells that the pointer has left, so the hover mark is taken off here.
    case QEvent::Leave:
        if (onPage && m_hovered)
            setHovered(std::nullopt);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reference
