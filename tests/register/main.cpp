#include "DialogsTest.h"
#include "EvidentaTest.h"
#include "ExpiringWindowTest.h"
#include "InputsTest.h"
#include "RegesWindowTest.h"
#include "RegisterExportTest.h"
#include "RegisterFindTest.h"
#include "RunTests.h"
#include "TypedInputTest.h"

#include <QApplication>
#include <QLocale>

// One program for the register: the inputs, the dialogs and the window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    return RunTests<InputsTest, DialogsTest, EvidentaTest, TypedInputTest, ExpiringWindowTest,
                    RegisterFindTest, RegisterExportTest, RegesWindowTest>(argc, argv);
}
