#pragma once

#include "command.h"

#include <QObject>

#include <functional>
#include <optional>

class QMenu;
class QPoint;
class QTextEdit;

namespace reference {

// The page's context menu: the view's usual copy and select-all, then
// "例をコピー" and "構文をコピー", which put the shown command's example or
// syntax on the clipboard exactly as stored, with the platform's line ends.
class PageCopyMenu : public QObject {
    Q_OBJECT
public:
    // The command shown on the page as stored, or none (nothing shown, or
    // the fields are being edited).
    using ShownCommand = std::function<std::optional<Command>()>;

    PageCopyMenu(QTextEdit* view, ShownCommand shown);

    // The menu for a click at `position` (the view's viewport coordinates);
    // the caller owns it.
    QMenu* createMenu(const QPoint& position);

    // A stored text with its line ends (CR, CR LF, LF, paragraph separators)
    // as the platform writes them.
    static QString withPlatformLineEnds(const QString& stored);

private:
    QTextEdit* m_view;
    ShownCommand m_shown;
};

} // namespace reference
