#pragma once

#include "database.h"

#include <QString>

#include <memory>

// The command database: where its file lives, how it is provisioned on first
// run, and the program-wide handle through which every part of the program
// reads and writes commands.
namespace RbDB {

// The open command database; null until the first Initialize and after the
// reference window has closed it.
inline std::unique_ptr<store::Database> gRbDB;

inline const QString kTableName = QStringLiteral("ROBOBASIC_COMMAND");
inline const QString kDatabaseFileName = QStringLiteral("ROBOBASIC_COMMAND.rsd");
inline const QString kTemplateFileName = QStringLiteral("ROBOBASIC_COMMAND_JP.rsd");
// The two blanks before NOT NULL are part of the schema as it has always
// been written; files made by earlier versions carry the same text.
inline const QString kCreateTableStatement = QStringLiteral(
    "create table ROBOBASIC_COMMAND (CommandID integer NOT NULL PRIMARY KEY, Name varchar  NOT "
    "NULL, Classify varchar, Abstract varchar, MRC3000 Boolean, MRC2000 Boolean, Structure "
    "Text, Explanation Text, Exsample Text)");

// Documents/Belvane Utilities/Tamsa/Explanations
QString userDataFolder();
QString databaseFilePath();

// Creates gRbDB, provisions the user data folder and the database file, and
// opens it. Returns false when it has asked the program to quit (the file
// could not be opened or created); the caller must then stop at once and
// leave the database alone.
bool Initialize();
// Creates a new database file at gRbDB's location with the command table.
// Returns false when it has asked the program to quit.
bool CreateDatabaseFile();

} // namespace RbDB
