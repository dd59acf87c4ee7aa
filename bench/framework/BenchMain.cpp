// vemora-bench [--repeats N] [--scale N] [CASE ...]: times the registered cases (all, or those
// whose name contains one of the CASE words) and ends with the worst ratio and the peak memory.

#include "Bench.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <sys/resource.h>

// Reads the options into one context, runs the matching cases and prints the summary from what
// that context gathered. When no case matches, or one throws, it returns 1 without the summary,
// and cases after the throwing one do not run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the engine and the other areas. Lines read NAME ours_ms other_ms ratio, or "
        "NAME ms; then the worst ratio and the peak memory."));
    parser.addHelpOption();
    const QCommandLineOption repeats(QStringLiteral("repeats"),
                                     QStringLiteral("Timed runs per step (default 7)."),
                                     QStringLiteral("n"), QStringLiteral("7"));
    parser.addOption(repeats);
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Office data times n, generated once per scale (default 1)."),
        QStringLiteral("n"), QStringLiteral("1"));
    parser.addOption(scale);
    parser.addPositionalArgument(QStringLiteral("case"),
                                 QStringLiteral("Runs only matching cases."));
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    bench::Context ctx;
    // toInt() gives 0 for text that is no number, so "--repeats abc" means 1 run, not the default
    // 7; this also keeps median() supplied with at least one time.
    ctx.setRepeats(std::max(1, parser.value(repeats).toInt()));
    ctx.setScale(std::max(1, parser.value(scale).toInt()));
    std::printf("scale x%d\n", ctx.scale());
    try {
        if (bench::runAll(ctx, parser.positionalArguments()) == 0) {
            std::fputs("vemora-bench: no case matches\n", stderr);
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vemora-bench: %s\n", e.what());
        return 1;
    }
    // The name stays empty when no compare() gave a ratio above 0, and then the brackets are left
    // out.
    std::printf(
        "worst ratio %.2f%s\n", ctx.worstRatio(),
        ctx.worstName().isEmpty() ? "" : qPrintable(QStringLiteral(" (%1)").arg(ctx.worstName())));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, so 204800 prints as 200.0 MB. RUSAGE_SELF leaves out
    // child processes, such as the register helper.
    std::printf("peak memory %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
