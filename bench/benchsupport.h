#pragma once

#include "command.h"

#include <QList>
#include <QString>

#include <functional>

class RbCmdRfcWin;

namespace bench {

// Command texts of the lengths the shipped reference has (a name of about 7
// characters, a classification of 6, an abstract of 23, a syntax of 32, an
// explanation of 150, an example of 120), in its mix of Japanese and
// RoboBASIC, drawn from a fixed seed so every run measures the same data.
using SyntheticCommand = reference::Command;

SyntheticCommand syntheticCommand(int index);

// An explanation of about `characters` characters whose lines hold many
// one-letter words and words with the letter "A" in them.
QString longExplanation(int characters);

// Writes a new command database at `path` with the program's table, holding
// `count` synthetic commands followed by `extra`, in one transaction.
void writeCommandDatabase(const QString& path, int count,
                          const QList<SyntheticCommand>& extra = {});

// A line of /proc/self/status in KiB: "VmRSS" (resident now) or "VmHWM"
// (the peak). getrusage's peak would not do: it carries the peak of the
// process this one was forked from.
long statusKiB(const char* field);

// Connects gRbDB to the database at `path` and opens the reference window on
// it, shown, with its first paint done.
RbCmdRfcWin* openWindow(const QString& path);
// Closes the window (which closes gRbDB) and deletes it.
void closeWindow(RbCmdRfcWin* window);

// Medians of our work and of its limit over `repeats` rounds, the two taking
// turns so that a noisy machine slows both alike. `setUp` runs untimed
// before each of our runs; `settle` runs untimed after each.
struct Comparison {
    double oursMs = 0;
    double limitMs = 0;
};
Comparison compare(int repeats, const std::function<void()>& setUp,
                   const std::function<void()>& ours, const std::function<void()>& limit,
                   const std::function<void()>& settle = {});

// Start-up's opening of the user's database at `path` (RbDB::Initialize,
// with whatever it checks), against opening the file with bare SQLite and
// stepping through `limitQuery`.
Comparison compareStartUp(const QString& path, const QByteArray& limitQuery);

// A motion program of `lines` lines of the usual shape (start-up in a
// subroutine, a remote-control main loop, motion routines of MOVE and WAIT
// under Japanese labels), lines ending in CR LF.
QString motionProgram(int lines);

// A competition-style menu program of `lines` lines: nested ON...GOTO menus
// and GOSUB routines under IF blocks, lines ending in CR LF.
QString branchyProgram(int lines);

} // namespace bench
