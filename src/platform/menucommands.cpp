/*
 * A command name passes through up to two handler tables, and a handler that returns false lets
 * the next one try; the application's table is held as a plain pointer and not owned, so it must
 * outlive its registration.
 */
#include "menucommands.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {
const MenuHandlerTable*& applicationTable() {
    static const MenuHandlerTable* table = nullptr;
    return table;
}
} // namespace

void MenuHandlerTable::add(const QString& name, const std::function<bool()>& handler) {
    // Adding a name again replaces its handler but keeps its first position, so names() lists it
    // once.
    if (!m_handlers.contains(name))
        m_order << name;
    m_handlers.insert(name, handler);
}

bool MenuHandlerTable::handle(const QString& name) const {
    const auto it = m_handlers.constFind(name);
    return it != m_handlers.constEnd() && (*it)();
}

MenuCommandTarget::~MenuCommandTarget() = default;

void setApplicationMenuHandlers(const MenuHandlerTable* table) {
    applicationTable() = table;
}

bool dispatchMenuCommand(const QString& name) {
    if (auto* target = dynamic_cast<MenuCommandTarget*>(QApplication::activeWindow())) {
        if (target->menuHandlers().handle(name))
            return true;
    }
    const MenuHandlerTable* table = applicationTable();
    return table && table->handle(name);
}

} // namespace platform
