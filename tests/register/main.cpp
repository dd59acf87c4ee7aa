#include "DialogsTest.h"
#include "EvidentaTest.h"
#include "InputsTest.h"
#include "RulesTest.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

// One program for the register: the rules, the inputs, the dialogs and the window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    int failed = 0;
    {
        RulesTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        InputsTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        DialogsTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        EvidentaTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
