/*
 * Collects the test factories registered during static initialization and runs each one through
 * QTest under a single VemoraApplication, returning 1 if anything failed.
 */
#include "UiTestMain.h"

#include "ui/VemoraApplication.h"

#include <QTest>

#include <vector>

namespace {
std::vector<std::function<std::unique_ptr<QObject>()>> &tests()
{
    // Created on first use, since registrations in other source files may run before this file's
    // statics are set up.
    static std::vector<std::function<std::unique_ptr<QObject>()>> all;
    return all;
}
} // namespace

bool registerUiTest(std::function<std::unique_ptr<QObject>()> make)
{
    tests().push_back(std::move(make));
    return true;
}

int main(int argc, char **argv)
{
    VemoraApplication app(argc, argv);
    int failed = 0;
    for (const auto &make : tests()) {
        const std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
