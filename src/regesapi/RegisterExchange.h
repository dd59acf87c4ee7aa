#pragma once

#include "reges/Entries.h"
#include "regesapi/RegisterApi.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class DataModule;
namespace files {
class File;
}

namespace regesapi {

// One message ready to go: its entry (message id fixed, ids of the register's rows it speaks
// of) and its text as built and checked against the schema.
struct Outgoing
{
    reges::StoredEntry entry;
    QByteArray xml;
};

// A database's exchange with the online register: sending entries and storing what the
// register answers, under one lock beside the entries, so that two workstations never send
// the same entry nor consume each other's results. Rules that always hold:
// 1. An entry is stored "in curs" before its message leaves, so a resend after a crash or a
//    lost answer reuses its message id instead of making a second entry.
// 2. A receipt is stored before anything else is done; nothing is marked sent that the
//    register did not acknowledge.
// 3. A result is committed past in the queue only after it is stored; one that is not ours
//    is recorded in the action log and committed past, or the queue would return it forever.
// 4. A contract's register id is the one its AdaugareContract result gave; results of later
//    changes never replace it. A refusal never overwrites an accepted entry.
class RegisterExchange
{
public:
    using Report = std::function<void(const QString &line)>;

    // Takes the lock, waiting for another workstation's exchange for at most wait (ApiError
    // NotAnswering when it does not end), and signs on, so that a refused password leaves
    // every entry as it was.
    RegisterExchange(DataModule &dm, RegisterApi &api, std::chrono::milliseconds wait,
                     Report report);
    ~RegisterExchange();
    RegisterExchange(const RegisterExchange &) = delete;
    RegisterExchange &operator=(const RegisterExchange &) = delete;

    // Sends one entry unless the stored entries already hold it acknowledged.
    // A refusal against the schema is stored as refused with the register's text; other
    // failures leave the entry "in curs" and throw.
    void send(const Outgoing &outgoing);
    // Reads results until every sent entry has its last one or budget runs out, polling
    // every pause while the queue is empty. Returns the results stored.
    int collectResults(std::chrono::milliseconds budget,
                       std::chrono::milliseconds pause = std::chrono::milliseconds(1000));

    // The database's place in the employer's queue, made once and kept in its settings.
    static QString consumerId(DataModule &dm);

private:
    bool store(const MessageResult &result);

    DataModule &m_dm;
    RegisterApi &m_api;
    Report m_report;
    std::unique_ptr<files::File> m_lockFile;
    QString m_consumer;
};

// The lock file beside the entries.
QString exchangeLockPath(const DataModule &dm);

} // namespace regesapi
