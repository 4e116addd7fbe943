#pragma once

#include <QString>

#include <functional>

namespace bench {

// Prints one row of the results table on stdout, tab-separated: the case
// name, the number of commands, our median in ms, the limit's median in ms
// (the same work done by bare SQLite or bare Qt in the same run) and their
// ratio. Everything else the benchmark says goes to stderr.
void printRow(const QString& caseName, int commands, double oursMs, double limitMs);

// A row whose name ends in "-memory" carries sizes in MiB in place of the
// times: how far the work raised the process's peak memory, and the size it
// is held against (the input file's), then their ratio.
void printMemoryRow(const QString& caseName, int commands, double oursMiB, double limitMiB);

// The child process of a memory row: runs the import of `file` into the
// database at `database` through the reference window and prints, on
// stdout, the process's resident memory just before and its peak just after,
// in KiB. Run by main() when the program is started with "--import-peak".
int importPeakChild(const QString& file, const QString& database);

// The child process of the startup-1m-memory row: starts the program's window
// on the user's database, waits for the rest of its list and the index of
// its page's links, and prints the resident memory before and the peak
// after, in KiB. Run by main() when the program is started with
// "--startup-peak".
int startupPeakChild();

// The median wall time of `repeats` runs of `work`, in milliseconds.
double medianMs(int repeats, const std::function<void()>& work);

// A group of cases, registered by a static object in its own file; main()
// runs every group whose name starts with the first command-line argument
// (all of them without one).
struct Group {
    Group(const char* name, std::function<void()> run);
};

} // namespace bench
