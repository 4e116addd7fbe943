#pragma once

#include <QString>

#include <optional>

namespace bench {

// What a row is held against. Most rows compare our time with the bare
// library's for the same work (their ratio); a few hold our own figure to
// an absolute bound (a hover in milliseconds, a peak in MiB).
struct Limit {
    enum class Kind { Ratio, Ours };
    Kind kind = Kind::Ratio;
    double bound = 0;
};

// The limit of the row `caseName` measured with `commands` commands; none
// for a row that is only reported.
std::optional<Limit> limitFor(const QString& caseName, int commands);

} // namespace bench
