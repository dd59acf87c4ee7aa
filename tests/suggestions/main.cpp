#include "RunTests.h"
#include "SuggestionSendTest.h"
#include "SuggestionWindowTest.h"

#include <QApplication>

// One program for the suggestion window and what it sends.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return RunTests<SuggestionSendTest, SuggestionWindowTest>(argc, argv);
}
