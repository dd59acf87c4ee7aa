#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace regesapi {

// What the register says of a message once it has processed it, from the employer's queue.
struct MessageResult
{
    QString messageId;  // the sender's MessageId, from the result's header
    QString responseId; // the receipt the message was given when it was sent
    QString operation;
    bool success = false; // Code SUCCES (a WARNING is still a success)
    QString codeType;     // SUCCES, WARNING or ERROR
    QString description;  // the register's explanation
    QString ref;          // the register's id of what was processed (employee, contract, ...)
    QString secRef;
    bool relatedResultsExpected = false;
};

// The receipt (ResponseId) of a MessageResponse; empty when there is none.
QString parseReceipt(const QByteArray &xml);
// A MessageResult, or nothing for an empty answer (an empty queue). Throws ApiError (Server)
// for an answer that is not a result.
std::optional<MessageResult> parseResult(const QByteArray &xml);

// A receipt of zeros: the register refused a batch against its schema.
bool isRefusedReceipt(const QString &responseId);

} // namespace regesapi
