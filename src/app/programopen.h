#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace reference {
class ProgramWindow;
}

// Opening RoboBASIC programs in program windows beside the reference
// window: from the File menu and from the command line.
namespace ProgramOpen {

// Opens the program in a new window beside the reference window, its words
// linked to the open database's entries. A file that cannot be read or
// decoded is told to the person (or, with `failure`, put there); nothing
// opens then.
reference::ProgramWindow* openProgram(const QString& path, QString* failure = nullptr);

// ファイル ▸ プログラムを開く...: the person chooses a file, which opens.
bool chooseAndOpen();

// The first argument that names no existing file (so is no program to
// open); nothing when every one does.
std::optional<QString> firstNotProgram(const QStringList& arguments);

// The settings key of the programs opened last, most recent first.
inline constexpr const char* kRecentProgramsKey = "ProgramOpen/recentPrograms";
// How many of them are kept.
inline constexpr int kRecentProgramsKept = 10;
// The programs opened last, most recent first, as absolute paths.
QStringList recentPrograms();

// Opens each program once the reference window is up; those that cannot
// be opened are told in one message.
void openPrograms(const QStringList& paths);

} // namespace ProgramOpen
