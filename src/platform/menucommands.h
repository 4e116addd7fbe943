#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Menu handlers registered by the name of the menu command they serve. A
// handler returns true when it has handled the command.
class MenuHandlerTable {
public:
    void add(const QString& name, const std::function<bool()>& handler);
    bool has(const QString& name) const { return m_handlers.contains(name); }
    // Runs the handler of that name; false when there is none or it declined.
    bool handle(const QString& name) const;
    QStringList names() const { return m_order; }

private:
    QHash<QString, std::function<bool()>> m_handlers;
    QStringList m_order;
};

// A window that serves menu commands while it is frontmost.
class MenuCommandTarget {
public:
    virtual ~MenuCommandTarget();
    virtual const MenuHandlerTable& menuHandlers() const = 0;
};

// The application object's table, consulted after the frontmost window's.
void setApplicationMenuHandlers(const MenuHandlerTable* table);

// Offers a menu command to the frontmost window, then to the application.
bool dispatchMenuCommand(const QString& name);

} // namespace platform
