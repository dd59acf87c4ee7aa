#include "ExpiringContractsTest.h"
#include "PersonSearchTest.h"
#include "RulesTest.h"
#include "RunTests.h"
#include "TextChecksTest.h"
#include "UserErrorTextTest.h"

#include <QCoreApplication>
#include <QLocale>

// The rules run without a window system: the program links no window library.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    return RunTests<RulesTest, TextChecksTest, ExpiringContractsTest, PersonSearchTest>(argc, argv);
}
