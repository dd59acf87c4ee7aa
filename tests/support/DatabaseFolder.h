#pragma once

#include "core/DataModule.h"
#include "engine/sql/Session.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A database folder in a temporary directory holding the program's tables, reached through
// the real engine, with administrator rights and a workstation name.
class DatabaseFolder
{
    QTemporaryDir m_dir; // first: it outlives every table opened in it

public:
    DatabaseFolder();

    engine::Session session;
    DataModule dm{session};

    QString folder() const { return m_dir.path(); }

    // Runs one statement; %1 in it stands for the database folder.
    void exec(const QString &statement);
    // The rows of a SELECT (%1 as in exec), each row as its columns' texts joined by "|".
    QStringList rows(const QString &statement);
    // The action-log texts, oldest first.
    QStringList logTexts();
};
