/*
 * Drives the benchmark program: groups add themselves to a shared list before main() starts, and
 * main() runs those the first argument selects, whose rows go out through printRow().
 */
#include "benchmark.h"

#include "app.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

namespace {
struct Registered {
    QString name;
    std::function<void()> run;
};
// The list lives inside the function because Group objects in other files are constructed in no
// fixed order; a namespace-scope vector might not exist yet.
std::vector<Registered>& groups() {
    static std::vector<Registered> all;
    return all;
}
} // namespace

Group::Group(const char* name, std::function<void()> run) {
    groups().push_back({QString::fromUtf8(name), std::move(run)});
}

void printMemoryRow(const QString& caseName, int commands, double oursMiB, double limitMiB) {
    printRow(caseName, commands, oursMiB, limitMiB);
}

void printRow(const QString& caseName, int commands, double oursMs, double limitMs) {
    // A limit of zero prints a ratio of 0.00.
    const double ratio = limitMs > 0 ? oursMs / limitMs : 0.0;
    std::printf("%s\t%d\t%.3f\t%.3f\t%.2f\n", caseName.toUtf8().constData(), commands, oursMs,
                limitMs, ratio);
    std::fflush(stdout);
}

// Unlike compare(), this has no warm-up round, so the first run counts too.
double medianMs(int repeats, const std::function<void()>& work) {
    std::vector<double> times;
    times.reserve(repeats);
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

} // namespace bench

int main(int argc, char** argv) {
    // Must come before App, as Qt chooses its platform plugin when the application is built. A
    // value already set is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    App app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--import-peak") == 0)
        return bench::importPeakChild(QString::fromLocal8Bit(argv[2]),
                                      QString::fromLocal8Bit(argv[3]));
    const QString filter = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    std::fprintf(stderr, "case\tcommands\tours_ms\tlimit_ms\tratio\n");
    for (const auto& group : bench::groups()) {
        // Matches either way round: "sea" and "search-name-equals" both run the whole search
        // group.
        if (filter.isEmpty() || group.name.startsWith(filter) || filter.startsWith(group.name)) {
            std::fprintf(stderr, "# %s\n", group.name.toUtf8().constData());
            group.run();
        }
    }
    return 0;
}
