#include "RegesSendToolTest.h"
#include "RunTests.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunTests<RegesSendToolTest>(argc, argv);
}
