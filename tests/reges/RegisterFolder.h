#pragma once

#include "core/DataModule.h"
#include "engine/sql/Session.h"

#include <QStringList>
#include <QTemporaryDir>

// A database folder with the program's tables, and statements run over it: @D stands for the
// folder in each line.
struct RegisterFolder
{
    QTemporaryDir dir;
    engine::Session session;
    DataModule dm{session};

    RegisterFolder();
    void exec(const QStringList &lines);
    void exec(const QString &line) { exec(QStringList(line)); }
};
