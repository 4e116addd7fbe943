#pragma once

#include "command.h"
#include "commandstore.h"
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

inline const QString kTableName = QString(reference::kCommandTable);
inline const QString kDatabaseFileName = QStringLiteral("ROBOBASIC_COMMAND.rsd");
inline const QString kTemplateFileName = QStringLiteral("ROBOBASIC_COMMAND_JP.rsd");
inline const QString kEnglishTemplateFileName = QStringLiteral("ROBOBASIC_COMMAND_EN.rsd");
inline const QString& kCreateTableStatement = store::kCreateTableStatement;

// The shipped reference's language for a program that speaks `language`:
// "en" for English when the English template ships, else "ja".
QString referenceLanguageFor(const QString& language);
// The template of the shipped reference in `referenceLanguage` ("en" or
// "ja"), in the resource folder.
QString templateFile(const QString& referenceLanguage);

// Documents/Belvane Utilities/Tamsa/Explanations
QString userDataFolder();
QString databaseFilePath();

// Creates gRbDB, provisions the user data folder and the database file, and
// opens it. Returns false when the file could not be opened or created, and
// that has been reported: the program cannot go on, and the caller must stop
// at once and leave the database alone. Quitting is the program's to do.
[[nodiscard]] bool Initialize();
// Creates a new database file at gRbDB's location with the command table.
// Returns false, after the report, when that failed.
[[nodiscard]] bool CreateDatabaseFile();

// Copies the shipped template to `file` whole or not at all: a copy that
// fails leaves no file behind. False when it failed.
[[nodiscard]] bool CopyTemplate(const QString& templateFile, const QString& file);

} // namespace RbDB
