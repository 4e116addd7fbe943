#include "commandexport.h"

#include "database.h"
#include "statement.h"

namespace store {

using reference::Column;

bool readCommands(Database& database, const QString& statement,
                  const std::function<bool(const reference::Command&)>& each) {
    Statement rows(database, statement);
    if (!rows.isValid())
        return false;
    reference::Command command;
    while (rows.nextRow()) {
        command.commandId = rows.value(reference::columnName(Column::CommandID)).integerValue();
        command.withoutValue = 0;
        for (Column column : reference::kValueColumns) {
            const FieldValue value = rows.value(reference::columnName(column));
            if (column == Column::MRC3000)
                command.mrc3000 = value.booleanValue();
            else if (column == Column::MRC2000)
                command.mrc2000 = value.booleanValue();
            else {
                command.setText(column, value.stringValue());
                command.setHasValue(column, !value.isNull());
            }
        }
        if (!each(command))
            return true;
    }
    return !database.error();
}

} // namespace store
