#pragma once

#include <QString>

#include <functional>

// A tiny registry of benchmark cases. Each area defines its cases with VEMORA_BENCH in its own
// sources; vemora-bench runs them all in one process, in ascending order (then by name), and
// each case prints its own lines through the context:
//
//   VEMORA_BENCH(engine_lists, 10)
//   {
//       const double ours = ctx.median([&] { ... });
//       const double theirs = ctx.median([&] { ... });
//       ctx.compare("list-acte", ours, theirs); // "list-acte 12.3 15.0 0.82"
//   }
//
// compare() lines count towards the "worst ratio" printed at the end; figure() lines do not.
namespace bench {

class Context
{
public:
    // How many times median() runs a step (after one warm-up run).
    int repeats() const { return m_repeats; }
    void setRepeats(int n) { m_repeats = n; }
    // How many times the office data is grown (1: one office).
    int scale() const { return m_scale; }
    void setScale(int n) { m_scale = n; }
    // A folder that survives between runs, for generated data (under the system temp folder).
    QString cacheFolder() const;

    // The median time of up to repeats() runs of step, in milliseconds, after a warm-up run;
    // setup runs before each run, outside the timing. Long steps are run fewer times, so the
    // whole program stays within about a minute: repeating stops once the runs have taken
    // two seconds, and a warm-up longer than half a second counts as the first run.
    double median(const std::function<void()> &step, const std::function<void()> &setup = {});

    // Puts what the setup wrote (copies of the tables, of the SQLite file) on the disk, so
    // that no timing runs while the system writes a gigabyte back: a user's files are at rest.
    static void settle();

    // "NAME ours_ms other_ms ratio"
    void compare(const QString &name, double oursMs, double otherMs);
    // "NAME-shown ours_ms peer_ms ratio": a user action against SQLite doing what a window
    // built on it would do. Apart from the worst ratio, which is the engine's.
    void shown(const QString &name, double oursMs, double peerMs);
    // "NAME ms"
    void figure(const QString &name, double ms);
    // Any other line, as given.
    void line(const QString &text);

    double worstRatio() const { return m_worst; }
    QString worstName() const { return m_worstName; }

private:
    int m_repeats = 7;
    int m_scale = 1;
    double m_worst = 0;
    QString m_worstName;
};

using CaseFunction = void (*)(Context &);

// Registers a case; used by VEMORA_BENCH at static initialisation.
struct Registration
{
    Registration(const char *name, int order, CaseFunction function);
};

// Runs the registered cases whose name contains one of filters (all when empty); returns
// the number run.
int runAll(Context &ctx, const QStringList &filters);

} // namespace bench

#define VEMORA_BENCH(name, order)                                                                  \
    static void bench_case_##name(bench::Context &ctx);                                            \
    static const bench::Registration bench_registration_##name(#name, order, bench_case_##name);   \
    static void bench_case_##name(bench::Context &ctx)
