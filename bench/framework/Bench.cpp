/*
 * Collects benchmark cases during static initialisation, then sorts, filters and runs them one
 * after another against a shared context. A case times its steps with median() and hands the
 * results to the context, which prints each line at once and remembers the highest ratio passed to
 * compare(). An exception from a case is not caught here, so it ends the whole run.
 */
#include "Bench.h"

#include "files/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {

struct Case
{
    const char *name;
    int order;
    CaseFunction function;
};

// Being local to the function, the list is built on first use, so a Registration in another source
// can add to it whatever the order of static initialisation.
std::vector<Case> &registry()
{
    static std::vector<Case> cases;
    return cases;
}

void print(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 3 : 1);
}

} // namespace

Registration::Registration(const char *name, int order, CaseFunction function)
{
    registry().push_back({name, order, function});
}

QString Context::cacheFolder() const
{
    // The user's own, private: a shared temporary folder lets anyone put a link or a table of
    // their own where the data is expected.
    const QString path =
        QDir::tempPath() + QStringLiteral("/vemora-bench-") + QString::number(::getuid());
    files::makePrivateFolder(path);
    return path;
}

double Context::median(const std::function<void()> &step, const std::function<void()> &setup)
{
    constexpr double BudgetMs = 2000;
    constexpr double LongWarmUpMs = 500;
    std::vector<double> times;
    double spent = 0;
    // Pass 0 is the warm-up, so 7 repeats mean at most 8 passes. A 600 ms step has its warm-up
    // counted and stops after the fourth pass, at 2400 ms; a 10 ms step gives 7 times from 8
    // passes. Time in setup does not use up the budget. At least one repeat is needed, or a short
    // warm-up would leave no times to take a median of.
    for (int i = 0; i <= m_repeats; ++i) {
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        step();
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        spent += elapsed;
        if (i > 0 || elapsed > LongWarmUpMs)
            times.push_back(elapsed);
        if (!times.empty() && spent > BudgetMs)
            break;
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // With an even count, the mean of the two middle times.
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

void Context::settle()
{
    ::sync();
}

void Context::compare(const QString &name, double oursMs, double otherMs)
{
    // A peer time of 0 gives ratio 0, which can never become the worst; on a tie the earlier name
    // stays.
    const double ratio = otherMs > 0 ? oursMs / otherMs : 0;
    if (ratio > m_worst) {
        m_worst = ratio;
        m_worstName = name;
    }
    print(QStringLiteral("%1 %2 %3 %4")
              .arg(name, ms(oursMs), ms(otherMs), QString::number(ratio, 'f', 2)));
}

void Context::shown(const QString &name, double oursMs, double peerMs)
{
    print(QStringLiteral("%1-shown %2 %3 %4")
              .arg(name, ms(oursMs), ms(peerMs),
                   QString::number(peerMs > 0 ? oursMs / peerMs : 0, 'f', 2)));
}

void Context::figure(const QString &name, double value)
{
    print(QStringLiteral("%1 %2").arg(name, ms(value)));
}

void Context::line(const QString &text)
{
    print(text);
}

int runAll(Context &ctx, const QStringList &filters)
{
    std::vector<Case> cases = registry();
    // Registration order across sources is not fixed by the language, so order and then name
    // decide the sequence.
    std::stable_sort(cases.begin(), cases.end(), [](const Case &a, const Case &b) {
        return a.order != b.order ? a.order < b.order : qstrcmp(a.name, b.name) < 0;
    });
    int run = 0;
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const bool wanted =
            filters.isEmpty() || std::any_of(filters.begin(), filters.end(), [&](const QString &f) {
                return name.contains(f, Qt::CaseInsensitive);
            });
        if (!wanted)
            continue;
        c.function(ctx);
        ++run;
    }
    return run;
}

} // namespace bench
