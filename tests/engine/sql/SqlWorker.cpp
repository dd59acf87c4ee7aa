// A second process for the tests of what a kill leaves: runs each statement given, in one
// session, in turn (a SELECT is opened, as a list is).
//   engine_sql_worker DIE_AT STATEMENT...
// DIE_AT 0 lets every statement finish; otherwise the worker kills itself at that write,
// flush, rename or removal of the file layer (DyingHooks.h).
#include "DyingHooks.h"

#include "engine/dbf/EngineError.h"
#include "engine/sql/Session.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    engine::Session session;
    dbftest::dieAt(std::atoi(argv[1]));
    try {
        for (int i = 2; i < argc; ++i) {
            if (QByteArrayView(argv[i]).startsWith("SELECT"))
                session.select(argv[i]);
            else
                session.execute(argv[i]);
        }
    } catch (const engine::EngineError &e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
