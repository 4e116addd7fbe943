#pragma once

#include "databaserecord.h"
#include "taggedtextparser.h"

namespace reference {

// The columns an imported entry writes into a command record, in table
// order; a column the entry never set is left out, so the database gives it
// no value. The import and the template builder both write through this.
inline store::DatabaseRecord commandRecord(const CommandEntry& entry) {
    store::DatabaseRecord record;
    const auto text = [&record](const QString& column, const std::optional<QString>& value) {
        if (value)
            record.setColumn(column, *value);
    };
    const auto flag = [&record](const QString& column, const std::optional<bool>& value) {
        if (value)
            record.setBooleanColumn(column, *value);
    };
    // Literal names: no allocation per entry for a large import.
    text(QStringLiteral("Name"), entry.name);
    text(QStringLiteral("Classify"), entry.classify);
    text(QStringLiteral("Abstract"), entry.abstract);
    flag(QStringLiteral("MRC3000"), entry.mrc3000);
    flag(QStringLiteral("MRC2000"), entry.mrc2000);
    text(QStringLiteral("Structure"), entry.structure);
    text(QStringLiteral("Explanation"), entry.explanation);
    text(QStringLiteral("Exsample"), entry.exsample);
    return record;
}

} // namespace reference
