#pragma once

#include "reges/Pending.h"
#include "regesapi/RegisterExchange.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <vector>

class DataModule;

namespace regesapi {

// Who sends, as the messages' headers name it.
struct Sender
{
    QString user;
    QString application;
    QString version;
};

// What one send of a unit ended with, a line per entry sent in it, for the clerk.
struct SendSummary
{
    QStringList accepted;
    QStringList refused;
    QStringList waiting; // sent, no last result yet: the next send reads it
    QStringList incomplete;
};

// Works out a database's entries as they stand (reges::workOutEntries over the folder); asked
// again after each round, so that contracts go with the ids their employees were just given.
using WorkOut = std::function<std::vector<reges::Entry>()>;

// Sends what unit has to send in three rounds, employees, then contracts, then every other
// change, each round's results read before the next for at most resultWait, under one
// exchange (see RegisterExchange). An entry "in curs" goes again with its message id. An
// exchange that fails (sign-on, network) throws ApiError after storing what was answered.
SendSummary sendUnit(DataModule &dm, RegisterApi &api, qint64 unitId, const WorkOut &workOut,
                     const Sender &sender, std::chrono::milliseconds resultWait,
                     const RegisterExchange::Report &report);

} // namespace regesapi
