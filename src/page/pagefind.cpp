#include "pagefind.h"

#include "pagemarks.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace reference {

namespace {

// The colours browsers mark found text with: every match, and the one gone
// to. Only the background: the text keeps its own colour and style.
const QColor kMatchBackground(0xFF, 0xEE, 0x58);
const QColor kCurrentBackground(0xFF, 0x96, 0x32);

QList<QKeySequence> keysWithPlatform(QKeyCombination keys, QKeySequence::StandardKey standard) {
    QList<QKeySequence> all{QKeySequence(keys)};
    for (const QKeySequence& platform : QKeySequence::keyBindings(standard)) {
        if (!all.contains(platform))
            all << platform;
    }
    return all;
}

QToolButton* barButton(QWidget* bar, const char* name, const QString& tip) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // The focus stays in the text, where typing goes on.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

bool isEscape(QEvent* event) {
    return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
           !(static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier);
}

} // namespace

PageFind::PageFind(QWidget* window, QTextEdit* view)
    : QObject(view), m_view(view), m_viewport(view->viewport()) {
    auto* bar = new QFrame(view);
    bar->setObjectName(QStringLiteral("PageFindBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    bar->setPalette(window->palette());
    bar->hide();
    // A click on the bar, its buttons included, leaves the focus in its
    // text rather than giving it to the page below.
    bar->setFocusPolicy(Qt::ClickFocus);
    m_bar = bar;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);

    m_text = new QLineEdit(bar);
    m_text->setObjectName(QStringLiteral("PageFindText"));
    m_text->setPlaceholderText(tr("ページ内を検索"));
    m_text->setClearButtonEnabled(true);
    bar->setFocusProxy(m_text);
    m_count = new QLabel(bar);
    m_count->setObjectName(QStringLiteral("PageFindCount"));
    m_previous = barButton(bar, "PageFindPrevious", tr("前を検索"));
    m_previous->setArrowType(Qt::UpArrow);
    m_next = barButton(bar, "PageFindNext", tr("次を検索"));
    m_next->setArrowType(Qt::DownArrow);
    m_close = barButton(bar, "PageFindClose", tr("閉じる"));
    m_close->setIcon(bar->style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, bar));
    row->addWidget(m_text, 1);
    row->addWidget(m_count);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_close);

    auto addKeys = [&](const char* name, const QList<QKeySequence>& keys, void (PageFind::*go)()) {
        auto* action = new QAction(window);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        // Wherever the focus is in the window, as in a browser.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        connect(action, &QAction::triggered, this, go);
        return action;
    };
    m_nextAction = addKeys("PageFindNextKey", keysWithPlatform(Qt::Key_F3, QKeySequence::FindNext),
                           &PageFind::findNext);
    m_previousAction = addKeys("PageFindPreviousKey",
                               keysWithPlatform(Qt::SHIFT | Qt::Key_F3, QKeySequence::FindPrevious),
                               &PageFind::findPrevious);

    connect(m_text, &QLineEdit::textChanged, this, &PageFind::textEdited);
    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_close, &QToolButton::clicked, this, &PageFind::close);
    connect(PageMarks::of(view), &PageMarks::replaced, this, &PageFind::pageReplaced);
    m_findAgain.setSingleShot(true);
    m_findAgain.setInterval(0);
    connect(&m_findAgain, &QTimer::timeout, this, &PageFind::findAgain);

    m_view->installEventFilter(this);
    m_viewport->installEventFilter(this);
    m_text->installEventFilter(this);
}

bool PageFind::isOpen() const {
    return !m_bar->isHidden();
}

void PageFind::open() {
    // In edit mode the page, and so the bar on it, is hidden.
    if (!m_view->isVisible())
        return;
    const bool opening = !isOpen();
    if (opening) {
        placeBar();
        m_bar->show();
        m_bar->raise();
    }
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
    if (opening && !m_needle.isEmpty()) {
        search();
        if (!m_matches.isEmpty())
            goTo(0);
        showCount();
    }
}

void PageFind::close() {
    if (!isOpen())
        return;
    const bool focused = m_bar->isAncestorOf(QApplication::focusWidget());
    m_bar->hide();
    m_findAgain.stop();
    m_matches.clear();
    m_narrowing.clear();
    m_current = -1;
    m_page.clear();
    m_pageRead = false;
    m_marksStale = true;
    PageMarks::of(m_view)->setMarks(PageMarks::Layer::Found, {});
    if (focused)
        m_view->setFocus(Qt::OtherFocusReason);
}

void PageFind::findNext() {
    if (!isOpen())
        open();
    else
        step(1);
}

void PageFind::findPrevious() {
    if (!isOpen())
        open();
    else
        step(-1);
}

void PageFind::textEdited() {
    m_needle = m_text->text();
    search();
    if (!m_matches.isEmpty())
        goTo(0);
    showCount();
}

void PageFind::search() {
    if (!m_pageRead) {
        // Read once per page: typing on searches the same text.
        m_page = m_view->document()->toPlainText();
        m_pageRead = true;
        m_narrowing.clear();
    }
    m_current = -1;
    m_marksStale = true;
    const qsizetype length = m_needle.size();
    if (length == 0) {
        m_matches.clear();
        m_narrowing.clear();
        showMarks();
        return;
    }
    while (!m_narrowing.isEmpty() &&
           !m_needle.startsWith(m_narrowing.constLast().needle, Qt::CaseInsensitive))
        m_narrowing.removeLast();
    const QStringView page(m_page);
    if (!m_narrowing.isEmpty() && m_narrowing.constLast().needle.size() == length) {
        m_matches = m_narrowing.constLast().matches;
    } else {
        QVector<int> found;
        if (!m_narrowing.isEmpty()) {
            // The longer text matches only where the shorter one did.
            for (const int at : m_narrowing.constLast().matches) {
                if (at + length <= page.size() &&
                    page.sliced(at, length).compare(m_needle, Qt::CaseInsensitive) == 0)
                    found << at;
            }
        } else {
            for (qsizetype at = page.indexOf(m_needle, 0, Qt::CaseInsensitive); at >= 0;
                 at = page.indexOf(m_needle, at + 1, Qt::CaseInsensitive))
                found << int(at);
        }
        m_matches = found;
        m_narrowing.push_back({m_needle, found});
    }
    showMarks();
}

void PageFind::pageReplaced() {
    // The marks went with the page; what was found belongs to it too.
    m_page.clear();
    m_pageRead = false;
    m_matches.clear();
    m_narrowing.clear();
    m_current = -1;
    m_marksStale = true;
    if (isOpen() && !m_needle.isEmpty())
        m_findAgain.start();
    showCount();
}

void PageFind::findAgain() {
    if (!isOpen())
        return;
    // The new page's matches, none gone to yet: the page shows from its top
    // and the next key goes to the first match below the caret.
    search();
    showCount();
}

void PageFind::goTo(int index) {
    m_current = index;
    m_marksStale = true;
    QTextCursor caret(m_view->document());
    caret.setPosition(m_matches[index]);
    // Moving the caret brings it into view.
    m_view->setTextCursor(caret);
    // Not under the bar, which covers the page's foot: in the middle.
    const QRect at = m_view->cursorRect(caret);
    const int shown = m_view->viewport()->height() - (isOpen() ? m_bar->height() : 0);
    if (at.top() < 0 || at.bottom() > shown) {
        QScrollBar* scroll = m_view->verticalScrollBar();
        scroll->setValue(scroll->value() + at.center().y() - shown / 2);
    }
    showCount();
    showMarks();
}

void PageFind::step(int direction) {
    // Editing hides the page, and the keys are the fields' then.
    if (m_matches.isEmpty() || !m_view->isVisible())
        return;
    const int count = int(m_matches.size());
    int index = 0;
    if (m_current >= 0) {
        index = (m_current + direction + count) % count;
    } else {
        // From the caret: the first match at or after it, or the last
        // before it.
        const int caret = m_view->textCursor().position();
        const auto after = std::lower_bound(m_matches.cbegin(), m_matches.cend(), caret);
        if (direction > 0)
            index = after == m_matches.cend() ? 0 : int(after - m_matches.cbegin());
        else
            index = after == m_matches.cbegin() ? count - 1 : int(after - m_matches.cbegin()) - 1;
    }
    goTo(index);
}

void PageFind::showCount() {
    if (m_needle.isEmpty())
        m_count->clear();
    else if (m_matches.isEmpty())
        m_count->setText(tr("見つかりません"));
    else
        m_count->setText(tr("%1 / %2").arg(m_current + 1).arg(m_matches.size()));
}

void PageFind::showMarks() {
    qsizetype first = 0;
    qsizetype last = 0;
    if (isOpen() && !m_matches.isEmpty() && m_view->isVisible()) {
        if (const std::optional<std::pair<int, int>> near = positionsNearView(m_view)) {
            const int length = matchLength();
            const int from = near->first;
            const int to = near->second;
            const auto begin = std::partition_point(m_matches.cbegin(), m_matches.cend(),
                                                    [&](int at) { return at + length <= from; });
            const auto end =
                std::partition_point(begin, m_matches.cend(), [&](int at) { return at < to; });
            first = begin - m_matches.cbegin();
            last = end - m_matches.cbegin();
        }
    }
    if (!m_marksStale && first == m_markedFirst && last == m_markedLast &&
        m_current == m_markedCurrent)
        return;
    m_marksStale = false;
    m_markedFirst = first;
    m_markedLast = last;
    m_markedCurrent = m_current;
    auto mark = [&](int index) {
        QTextEdit::ExtraSelection found;
        found.cursor = QTextCursor(m_view->document());
        found.cursor.setPosition(m_matches[index]);
        found.cursor.setPosition(m_matches[index] + matchLength(), QTextCursor::KeepAnchor);
        found.format.setBackground(index == m_current ? kCurrentBackground : kMatchBackground);
        return found;
    };
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(last - first + 1);
    for (qsizetype i = first; i < last; ++i)
        marks << mark(int(i));
    // The match gone to shows even before the view has been laid out there.
    if (m_current >= 0 && (m_current < first || m_current >= last) && isOpen())
        marks << mark(m_current);
    PageMarks::of(m_view)->setMarks(PageMarks::Layer::Found, marks);
}

void PageFind::placeBar() {
    // Along the foot of the text, above the horizontal scroll bar if any,
    // clear of the vertical one.
    const QRect area = m_view->viewport()->geometry();
    const int height = m_bar->sizeHint().height();
    m_bar->setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

bool PageFind::barKey(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Escape is the bar's, not the window's.
        if (isEscape(event)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (isEscape(event)) {
        close();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        step(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    }
    return false;
}

bool PageFind::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
    if (watched == m_text && key)
        return barKey(event);
    if (watched == m_view) {
        if (type == QEvent::Resize && isOpen()) {
            placeBar();
            m_marksStale = true;
        }
        // Escape on the page closes the bar too, while it is open.
        if (key && isOpen() && isEscape(event)) {
            event->accept();
            if (type == QEvent::KeyPress)
                close();
            return true;
        }
    } else if (m_viewport && watched == m_viewport && type == QEvent::Paint) {
        // Before the page paints: what is about to show is marked.
        showMarks();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reference
