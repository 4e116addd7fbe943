#pragma once

#include "command.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class RbCmdRfcWin;

namespace testsupport {

// A reference window on a database of its own: a temporary home, a command
// database file in it made from `commands` (or by `makeDatabase`), gRbDB
// connected to that file, and the window built on it. Destruction closes the
// window and clears gRbDB.
class ReferenceWindow {
public:
    explicit ReferenceWindow(const QList<CommandFixture>& commands);
    // `makeDatabase` creates the database file at the path it is given.
    explicit ReferenceWindow(const std::function<void(const QString&)>& makeDatabase);
    ~ReferenceWindow();
    ReferenceWindow(const ReferenceWindow&) = delete;
    ReferenceWindow& operator=(const ReferenceWindow&) = delete;

    RbCmdRfcWin* operator->() const { return m_window; }
    RbCmdRfcWin* window() const { return m_window; }
    QString databaseFile() const { return m_databaseFile; }

    // The names the list shows, top to bottom.
    QStringList listedNames() const;

private:
    TempHome m_home;
    QString m_databaseFile;
    QPointer<RbCmdRfcWin> m_window;
};

// The CommandID in the tag of a list row's first cell, as text.
QString rowTag(const QWidget* window, int row);
QString rowTag(const ReferenceWindow& window, int row);

// The command the reference fields hold, read off the controls.
reference::Command typedCommand(const ReferenceWindow& window);

} // namespace testsupport
