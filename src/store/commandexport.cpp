#include "commandexport.h"

#include "database.h"
#include "statement.h"

#include <array>

namespace store {

using reference::Column;

namespace {

// One command of the current row, as the program reads it.
reference::Command commandOf(const Statement& rows) {
    reference::Command command;
    command.commandId = rows.value(reference::columnName(Column::CommandID)).integerValue();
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
    return command;
}

} // namespace

bool readCommands(Database& database, const QString& statement,
                  const std::function<bool(const reference::Command&)>& each) {
    Statement rows(database, statement);
    if (!rows.isValid())
        return false;
    while (rows.nextRow()) {
        if (!each(commandOf(rows)))
            return true;
    }
    return !database.error();
}

bool readUtf8Commands(Database& database, const QString& statement,
                      const std::function<bool(const reference::Utf8Command&)>& each) {
    Statement rows(database, statement);
    if (!rows.isValid())
        return false;
    // The columns are found by name once, not on every row.
    std::array<int, 9> positions{};
    for (int i = 0; i < 9; ++i)
        positions[std::size_t(i)] = rows.position(reference::columnName(Column(i)));
    const auto at = [&positions](Column column) { return positions[std::size_t(column)]; };

    reference::Utf8Command command;
    while (rows.nextRow()) {
        command.commandId = rows.value(at(Column::CommandID)).integerValue();
        command.mrc3000 = rows.value(at(Column::MRC3000)).booleanValue();
        command.mrc2000 = rows.value(at(Column::MRC2000)).booleanValue();
        command.withoutValue = 0;
        bool asStored = true;
        for (Column column : reference::kValueColumns) {
            if (column == Column::MRC3000 || column == Column::MRC2000)
                continue;
            const Statement::StoredText stored = rows.storedText(at(column));
            if (stored.kind == Statement::StoredText::Kind::Null) {
                command.setText(column, QByteArray());
                command.setHasValue(column, false);
                continue;
            }
            if (stored.kind != Statement::StoredText::Kind::Text || !stored.bytes.isValidUtf8()) {
                asStored = false;
                break;
            }
            // Not copied: the row's bytes stay put until the next step.
            command.setText(column,
                            QByteArray::fromRawData(stored.bytes.data(), stored.bytes.size()));
        }
        const bool goOn =
            asStored ? each(command) : each(reference::encodedCommand(commandOf(rows)));
        if (!goOn)
            return true;
    }
    return !database.error();
}

} // namespace store
