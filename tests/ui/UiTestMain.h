#pragma once

#include <QObject>

#include <functional>
#include <memory>

// The window layer's tests run as one program; each test class registers itself here.
bool registerUiTest(std::function<std::unique_ptr<QObject>()> make);

#define VEMORA_UI_TEST(Class)                                                                      \
    static const bool registered##Class = registerUiTest([] { return std::make_unique<Class>(); });
