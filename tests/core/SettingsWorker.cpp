// A second process for the tests of shared settings files:
//   core_settings_worker next-id DIR KEY COUNT   allocates COUNT ids, one line each
//   core_settings_worker rewrite FILE            rewrites one key until it is killed
#include "core/DataModule.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == "next-id") {
        engine::Session session;
        DataModule data(session);
        data.DataFolder = data.LocalDataFolder = args[2];
        const int count = args[4].toInt();
        for (int i = 0; i < count; ++i)
            std::printf("%s\n", qPrintable(data.NextId(args[3])));
        return 0;
    }
    if (args.size() == 3 && args[1] == "rewrite") {
        for (qint64 round = 0;; ++round)
            core::IniFile(args[2]).setValue("S", "K", QByteArray::number(round).repeated(50));
    }
    std::fprintf(stderr, "usage: core_settings_worker next-id DIR KEY COUNT | rewrite FILE\n");
    return 2;
}
