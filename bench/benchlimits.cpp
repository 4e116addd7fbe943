#include "benchlimits.h"

#include <iterator>

namespace bench {

namespace {

// Each row's bound as the project set it; the README's performance section
// lists the same. A name ending in '*' stands for every row it starts.
// Rows measured with fewer commands than `fromCommands` are only reported
// (a search of 300 commands spends a fixed tenth of a millisecond the bare
// query does not).
struct Entry {
    const char* name;
    int fromCommands;
    Limit limit;
};

constexpr Limit ratio(double bound) {
    return {Limit::Kind::Ratio, bound};
}
constexpr Limit ours(double bound) {
    return {Limit::Kind::Ours, bound};
}

const Entry kLimits[] = {
    {"search-*", 100000, ratio(1.5)},     {"large-search-10k-100k", 0, ratio(1.5)},
    {"typing-100k", 0, ratio(1.5)},       {"page-100k", 0, ratio(2.0)},
    {"page-200k", 0, ratio(2.0)},         {"page-400k", 0, ratio(2.0)},
    {"large-page-10mb", 0, ratio(3.0)},   {"import-tagged-text", 0, ratio(2.0)},
    {"large-import-100k", 0, ratio(2.0)}, {"import-100k-memory", 0, ratio(2.0)},
    {"export-100k", 0, ratio(2.0)},       {"startup-update-check-100k", 0, ratio(1.5)},
    {"startup-1m", 0, ratio(2.0)},        {"startup-1m-memory", 0, ours(300.0)},
    {"check-5000", 0, ratio(1.5)},        {"check-branchy-10000", 0, ratio(3.0)},
    {"program-view-5000", 0, ratio(2.0)}, {"lsp-change-5000", 0, ratio(1.5)},
    {"lsp-hover", 0, ours(1.0)},          {"pdf-1000", 0, ratio(2.0)},
    {"pdf-3000", 0, ratio(2.5)},          {"large-find-10mb", 0, ratio(2.0)},
};

bool matches(const char* pattern, const QString& caseName) {
    const QString name = QString::fromUtf8(pattern);
    if (name.endsWith(QLatin1Char('*')))
        return caseName.startsWith(name.chopped(1));
    return caseName == name;
}

} // namespace

std::optional<Limit> limitFor(const QString& caseName, int commands) {
    for (const Entry& entry : kLimits) {
        if (!matches(entry.name, caseName))
            continue;
        if (commands < entry.fromCommands)
            return std::nullopt;
        return entry.limit;
    }
    return std::nullopt;
}

} // namespace bench
