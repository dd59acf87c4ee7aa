#include "KeyringTest.h"
#include "RunTests.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunTests<KeyringTest>(argc, argv);
}
