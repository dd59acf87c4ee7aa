// A second process for the concurrency tests.
//   append TABLE COUNTER WORKER COUNT  appends COUNT records and adds one to COUNTER each
//                                      time, checking now and then that every record is whole
//   churn TABLE FIRST                  appends, deletes and packs for ever, reporting on
//                                      stdout each step once it has returned
#include "WorkerProtocol.h"

#include "engine/EngineError.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

using namespace engine;
using namespace dbftest;

namespace {

void report(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    if (::write(1, text.constData(), size_t(text.size())) != text.size())
        _exit(4);
}

int append(const QString &table, const QString &counter, int worker, int count)
{
    TableStore store;
    for (int i = 0; i < count; ++i) {
        {
            TableWriter w(store, table);
            w.append(workRecord(worker, i));
        }
        {
            TableWriter c(store, counter);
            const double n = c.current()->value(0, 0).toNumber();
            c.overwrite(0, encodeRecord(kCounterFields, {Value::number(n + 1)}));
        }
        if (i % 10 == 0) {
            const TablePtr t = store.read(table);
            for (int r = 0; r < t->recordCount(); ++r) {
                if (!isWhole(*t, r))
                    return 3;
            }
        }
    }
    return 0;
}

void deleteSeq(TableStore &store, const QString &table, int seq)
{
    TableWriter w(store, table);
    const TablePtr t = w.current();
    for (int r = t->recordCount() - 1; r >= 0; --r) {
        if (int(t->value(r, 1).toNumber()) == seq) {
            w.markDeleted(r);
            return;
        }
    }
}

int churn(const QString &table, int first)
{
    TableStore store;
    for (int i = 0;; ++i) {
        const int seq = first + i;
        {
            TableWriter w(store, table);
            w.append(workRecord(0, seq));
        }
        report("A " + QByteArray::number(seq));
        if (seq % 3 == 0) {
            deleteSeq(store, table, seq);
            report("D " + QByteArray::number(seq));
        }
        if (i % 7 == 6) {
            store.pack(table);
            report("P");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 6 && args[1] == QLatin1String("append"))
            return append(args[2], args[3], args[4].toInt(), args[5].toInt());
        if (args.size() == 4 && args[1] == QLatin1String("churn"))
            return churn(args[2], args[3].toInt());
    } catch (const EngineError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 2;
    }
    std::fprintf(stderr, "usage: append TABLE COUNTER WORKER COUNT | churn TABLE FIRST\n");
    return 1;
}
