#pragma once

#include <QString>

#include <functional>

namespace bench {

// Prints one row of the results table on stdout, tab-separated: the case
// name, the number of commands, our median in ms, the limit's median in ms
// (the same work done by bare SQLite or bare Qt in the same run) and their
// ratio. Everything else the benchmark says goes to stderr.
void printRow(const QString& caseName, int commands, double oursMs, double limitMs);

// The median wall time of `repeats` runs of `work`, in milliseconds.
double medianMs(int repeats, const std::function<void()>& work);

// A group of cases, registered by a static object in its own file; main()
// runs every group whose name starts with the first command-line argument
// (all of them without one).
struct Group {
    Group(const char* name, std::function<void()> run);
};

} // namespace bench
