#pragma once

#include <QString>
#include <QStringList>

namespace reference {

// The words of an export that meets commands the tagged-text format cannot
// carry. `names` are the commands' names as stored.

// When no command could be written: which ones, and why.
QString unwritableOnlyMessage(const QStringList& names);

// When others can be: which ones cannot, why, and whether to write the
// `writable` others without them.
struct UnwritableQuestion {
    QString message;
    QString explanation;
};
UnwritableQuestion unwritableQuestion(const QStringList& names, qsizetype writable);

// The message names at most this many commands, then how many more.
inline constexpr int kUnwritableNamesShown = 20;

} // namespace reference
