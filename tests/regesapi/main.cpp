#include "RegisterApiTest.h"
#include "RegisterExchangeTest.h"
#include "RunTests.h"
#include "UnitSendTest.h"

#include <QCoreApplication>

// The API client links no window library and runs under a plain event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunTests<RegisterApiTest, RegisterExchangeTest, UnitSendTest>(argc, argv);
}
