#include "benchlimits.h"
#include "benchmark.h"

#include "app.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

namespace {
struct Registered {
    QString name;
    std::function<void()> run;
};
std::vector<Registered>& groups() {
    static std::vector<Registered> all;
    return all;
}

// Every run's figures of one row, in the order the rows first came.
struct Measured {
    QString name;
    int commands = 0;
    struct Run {
        double ours = 0;
        double limit = 0;
        double ratio = 0;
    };
    std::vector<Run> runs;
};
std::vector<Measured>& measured() {
    static std::vector<Measured> all;
    return all;
}

void record(const QString& caseName, int commands, double ours, double limit, double ratio) {
    auto& all = measured();
    auto it = std::find_if(all.begin(), all.end(), [&](const Measured& m) {
        return m.name == caseName && m.commands == commands;
    });
    if (it == all.end()) {
        all.push_back({caseName, commands, {}});
        it = all.end() - 1;
    }
    it->runs.push_back({ours, limit, ratio});
}

// The table of the medians on stdout, each row with its bound and whether
// it kept it; true when every row with a bound did. A row is over only when
// the median of its runs is: one run slowed by the machine is not a fault.
bool printSummary(int runs) {
    std::printf("case\tcommands\tours\tlimit\tratio\tbound\tstatus\n");
    bool allWithin = true;
    for (Measured& row : measured()) {
        const std::optional<Limit> limit = limitFor(row.name, row.commands);
        const bool absolute = limit && limit->kind == Limit::Kind::Ours;
        std::sort(row.runs.begin(), row.runs.end(),
                  [absolute](const Measured::Run& a, const Measured::Run& b) {
                      return absolute ? a.ours < b.ours : a.ratio < b.ratio;
                  });
        const Measured::Run& median = row.runs[row.runs.size() / 2];
        QString bound = QStringLiteral("-");
        QString status = QStringLiteral("reported");
        if (limit) {
            const double value = absolute ? median.ours : median.ratio;
            bound = absolute ? QStringLiteral("ours<=%1").arg(limit->bound)
                             : QStringLiteral("ratio<=%1").arg(limit->bound);
            const bool within = value <= limit->bound;
            status = within ? QStringLiteral("ok") : QStringLiteral("OVER");
            allWithin = allWithin && within;
        }
        if (int(row.runs.size()) < runs)
            status += QStringLiteral(" (%1 of %2 runs)").arg(row.runs.size()).arg(runs);
        std::printf("%s\t%d\t%.3f\t%.3f\t%.2f\t%s\t%s\n", row.name.toUtf8().constData(),
                    row.commands, median.ours, median.limit, median.ratio,
                    bound.toUtf8().constData(), status.toUtf8().constData());
    }
    std::fflush(stdout);
    return allWithin;
}
} // namespace

Group::Group(const char* name, std::function<void()> run) {
    groups().push_back({QString::fromUtf8(name), std::move(run)});
}

void printMemoryRow(const QString& caseName, int commands, double oursMiB, double limitMiB) {
    printRow(caseName, commands, oursMiB, limitMiB);
}

void printRow(const QString& caseName, int commands, double oursMs, double limitMs) {
    const double ratio = limitMs > 0 ? oursMs / limitMs : 0.0;
    // Each run's row as it comes, so that a long run shows its progress; the
    // medians follow on stdout at the end.
    std::fprintf(stderr, "%s\t%d\t%.3f\t%.3f\t%.2f\n", caseName.toUtf8().constData(), commands,
                 oursMs, limitMs, ratio);
    std::fflush(stderr);
    record(caseName, commands, oursMs, limitMs, ratio);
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
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    App app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--startup-peak") == 0)
        return bench::startupPeakChild();
    if (argc == 4 && qstrcmp(argv[1], "--import-peak") == 0)
        return bench::importPeakChild(QString::fromLocal8Bit(argv[2]),
                                      QString::fromLocal8Bit(argv[3]));
    // [--runs N] [group]: every group is run N times (three unless told),
    // and each row is judged by its median.
    int runs = 3;
    QString filter;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            filter = QString::fromUtf8(argv[i]);
    }
    std::fprintf(stderr, "case\tcommands\tours_ms\tlimit_ms\tratio\n");
    for (int run = 1; run <= runs; ++run) {
        for (const auto& group : bench::groups()) {
            if (filter.isEmpty() || group.name.startsWith(filter) ||
                filter.startsWith(group.name)) {
                std::fprintf(stderr, "# %s, run %d of %d\n", group.name.toUtf8().constData(), run,
                             runs);
                group.run();
            }
        }
    }
    return bench::printSummary(runs) ? 0 : 1;
}
