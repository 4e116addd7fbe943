/*
 * Adds two copy entries to a text view's standard context menu and shows it on request. Each time
 * a menu is built, the callback is asked for the current command, whose stored fields, not the
 * text on the page, supply what is copied.
 */
#include "pagecopymenu.h"

#include "fieldcodec.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextEdit>

namespace reference {

PageCopyMenu::PageCopyMenu(QTextEdit* view, ShownCommand shown)
    : QObject(view), m_view(view), m_shown(std::move(shown)) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QMenu* menu = createMenu(position);
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_view->viewport()->mapToGlobal(position));
    });
}

QString PageCopyMenu::withPlatformLineEnds(const QString& stored) {
#ifdef Q_OS_WIN
    const QString lineEnd = QStringLiteral("\r\n");
#else
    const QString lineEnd = QStringLiteral("\n");
#endif
    QStringList lines;
    for (const FieldLine& line : splitFieldText(stored))
        lines << line.text;
    // Line ends go only between lines, so none is added after the last one.
    return lines.join(lineEnd);
}

QMenu* PageCopyMenu::createMenu(const QPoint& position) {
    QMenu* menu = m_view->createStandardContextMenu(position);
    menu->addSeparator();
    const std::optional<Command> shown = m_shown();
    const auto addCopy = [&](const char* name, const QString& caption, const QString& stored) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        // Without a command, or with an empty field, the entry stays visible but disabled.
        action->setEnabled(shown && !stored.isEmpty());
        const QString text = withPlatformLineEnds(stored);
        // The text is captured by value, so the entry copies what was stored when the menu was
        // built.
        connect(action, &QAction::triggered, menu,
                [text] { QApplication::clipboard()->setText(text); });
    };
    addCopy("CopyExample", tr("例をコピー"), shown ? shown->exsample : QString());
    addCopy("CopySyntax", tr("構文をコピー"), shown ? shown->structure : QString());
    return menu;
}

} // namespace reference
