#include "ActDialogsTest.h"
#include "ActNumbersTest.h"
#include "ActOperationsTest.h"
#include "acts/ActClock.h"
#include "ActsFixture.h"
#include "RunTests.h"

#include <QApplication>
#include <QLocale>

// One program for the acts: the dialogs, the number register and the operations.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    SetActToday(TestToday);
    return RunTests<ActDialogsTest, ActNumbersTest, ActOperationsTest>(argc, argv);
}
