#include "ActDialogsTest.h"
#include "ActNumbersTest.h"
#include "ActOperationsTest.h"
#include "acts/ActClock.h"
#include "ActsFixture.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

// One program for the acts: the dialogs, the number register and the operations.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    SetActToday(TestToday);
    int failed = 0;
    {
        ActDialogsTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        ActNumbersTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        ActOperationsTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
