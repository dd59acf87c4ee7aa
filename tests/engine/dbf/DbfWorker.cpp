// A second process for the concurrency tests.
//   append TABLE COUNTER WORKER COUNT  appends COUNT records and adds one to COUNTER each
//                                      time, checking now and then that every record is whole
//   pack TABLE TIMES                   packs the table again and again
//   change TABLE RECORD SEQ|delete     puts workRecord(1, SEQ) over RECORD, or marks it deleted
//   churn TABLE FIRST [DIE_AT]         appends, deletes and packs for ever, reporting on
//                                      stdout each step once it has returned; with DIE_AT
//                                      it kills itself at that write, flush or rename call,
//                                      halfway through a write of more than one byte
//   rewrite TABLE SEQ DIE_AT           puts SEQ into every record in one change
//   erase TABLE DIE_AT                 marks every record deleted in one change
//   erase-all DIE_AT TABLE...          the same for several tables in one transaction
//   pair FIRST SECOND TIMES            TIMES transactions over both tables, each adding one
//                                      record to each, the tables named in the order given
// DIE_AT 0 lets the change finish; otherwise the worker kills itself at that write, flush,
// rename or removal, as churn does.
#include "DyingHooks.h"
#include "WorkerProtocol.h"

#include "engine/dbf/EngineError.h"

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

int pack(const QString &table, int times)
{
    TableStore store;
    for (int i = 0; i < times; ++i)
        store.pack(table);
    return 0;
}

int change(const QString &table, int record, const QString &how)
{
    TableStore store;
    TableWriter w(store, table);
    if (how == QLatin1String("delete"))
        w.markDeleted(record);
    else
        w.overwrite(record, workRecord(1, how.toInt()));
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

int pair(const QString &first, const QString &second, int times)
{
    TableStore store;
    for (int i = 0; i < times; ++i) {
        store.begin({first, second});
        for (const QString &table : {first, second}) {
            TableWriter w(store, table);
            w.append(workRecord(0, i));
        }
        store.commit();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 6 && args[1] == QLatin1String("append"))
            return append(args[2], args[3], args[4].toInt(), args[5].toInt());
        if (args.size() == 4 && args[1] == QLatin1String("pack"))
            return pack(args[2], args[3].toInt());
        if (args.size() == 5 && args[1] == QLatin1String("change"))
            return change(args[2], args[3].toInt(), args[4]);
        if ((args.size() == 4 || args.size() == 5) && args[1] == QLatin1String("churn")) {
            if (args.size() == 5)
                dieAt(args[4].toInt());
            return churn(args[2], args[3].toInt());
        }
        if (args.size() == 5 && args[1] == QLatin1String("rewrite")) {
            TableStore store;
            dieAt(args[4].toInt());
            rewriteAll(store, args[2], args[3].toInt());
            return 0;
        }
        if (args.size() == 4 && args[1] == QLatin1String("erase")) {
            TableStore store;
            dieAt(args[3].toInt());
            eraseAll(store, args[2]);
            return 0;
        }
        if (args.size() >= 4 && args[1] == QLatin1String("erase-all")) {
            TableStore store;
            const QStringList tables = args.mid(3);
            store.begin(tables);
            dieAt(args[2].toInt());
            for (const QString &table : tables)
                eraseAll(store, table);
            store.commit();
            return 0;
        }
        if (args.size() == 5 && args[1] == QLatin1String("pair"))
            return pair(args[2], args[3], args[4].toInt());
    } catch (const EngineError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 2;
    }
    std::fprintf(stderr, "usage: append TABLE COUNTER WORKER COUNT | pack TABLE TIMES | change "
                         "TABLE RECORD SEQ|delete | churn TABLE FIRST [DIE_AT] | rewrite TABLE "
                         "SEQ DIE_AT | erase TABLE DIE_AT | erase-all DIE_AT TABLE... | pair "
                         "FIRST SECOND TIMES\n");
    return 1;
}
