// Starts the register helper offscreen and passes its figures on.
#include "framework/Bench.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

// Runs the helper as a separate process with this run's repeats and scale, waits for it, and only
// then reprints its output. None of its lines reach compare(), so they leave the worst ratio
// alone.
VEMORA_BENCH(register, 60)
{
    QProcess helper;
    helper.setProgram(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/vemora-bench-register"));
    helper.setArguments({QStringLiteral("--repeats"), QString::number(ctx.repeats()),
                         QStringLiteral("--scale"), QString::number(ctx.scale())});
    // Setting an environment replaces the inherited one, so it starts from a copy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    helper.setProcessEnvironment(env);
    helper.start();
    // No time limit; false also covers a helper that could not start.
    if (!helper.waitForFinished(-1) || helper.exitCode() != 0) {
        ctx.line(QStringLiteral("register: the helper failed: ") +
                 QString::fromLocal8Bit(helper.readAllStandardError()).trimmed());
        return;
    }
    const QStringList lines =
        QString::fromLocal8Bit(helper.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        // Only a name and a number make a figure: "register-open 12.3" does, while
        // "register-open-shown 12.3 15.0 0.82" has four parts and passes through unchanged.
        const double ms = parts.size() == 2 ? parts.at(1).toDouble(&ok) : 0;
        if (ok)
            ctx.figure(parts.at(0), ms);
        else if (!line.trimmed().isEmpty())
            ctx.line(line);
    }
}
