#pragma once

#include <QString>

#include <functional>

// The one way the program opens a file with the program the desktop associates with it.
// Tests install a recorder instead, so nothing is started.
class FileOpener
{
public:
    static bool open(const QString &path);
    static void setRecorder(std::function<void(const QString &path)> recorder);
    static void clearRecorder();
};
