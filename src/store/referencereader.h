#pragma once

#include "referenceentry.h"

#include <QString>
#include <QVector>

#include <optional>

// The one reader of the reference for what checks and explains programs
// (the program window, --check and the language server): every entry's id,
// name, summary, syntax and controller marks, in CommandID order.
namespace store {

class Database;

// From an open database; nothing when the command table cannot be read.
std::optional<QVector<reference::ReferenceEntry>> readReferenceEntries(Database& database);

// From a database file opened for reading only, so that a check beside a
// window that is saving (or many checks at once) never writes and waits
// for a writer instead of failing. Nothing when the file is missing, is not
// a database or has no readable command table.
std::optional<QVector<reference::ReferenceEntry>> readReferenceFile(const QString& databaseFile);

} // namespace store
