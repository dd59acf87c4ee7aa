#pragma once

#include <QTest>

// One test program over several test objects, run in the order given; 0 when all passed.
template <class Test> int RunTest(int argc, char **argv)
{
    Test test;
    return QTest::qExec(&test, argc, argv);
}

template <class... Tests> int RunTests(int argc, char **argv)
{
    int failed = 0;
    ((failed += RunTest<Tests>(argc, argv)), ...);
    return failed == 0 ? 0 : 1;
}
