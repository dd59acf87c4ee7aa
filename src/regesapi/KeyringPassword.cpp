#include "regesapi/KeyringPassword.h"

#include "regesapi/ApiError.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace regesapi::keyring {

namespace {

const QString kService = QStringLiteral("Vemora REGES");

QString keyOf(const QString &fiscalCode, const QString &user)
{
    return fiscalCode.trimmed() + u'/' + user.trimmed();
}

// Runs job to its end under a local event loop; the job is the caller's to delete.
void run(QKeychain::Job &job, const QString &key)
{
    job.setAutoDelete(false);
    // Without a keyring the library would write the password into a settings file.
    job.setInsecureFallback(false);
    job.setKey(key);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

[[noreturn]] void fail(const QKeychain::Job &job)
{
    throw ApiError(ApiError::Kind::NotConfigured,
                   QStringLiteral("Parola nu poate fi pastrata in portofelul de chei al "
                                  "sistemului: %1")
                       .arg(job.errorString()));
}

} // namespace

std::optional<QString> readPassword(const QString &fiscalCode, const QString &user)
{
    QKeychain::ReadPasswordJob job(kService);
    run(job, keyOf(fiscalCode, user));
    if (job.error() == QKeychain::EntryNotFound)
        return std::nullopt;
    if (job.error() != QKeychain::NoError)
        fail(job);
    return job.textData();
}

void keepPassword(const QString &fiscalCode, const QString &user, const QString &password)
{
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(password);
    run(job, keyOf(fiscalCode, user));
    if (job.error() != QKeychain::NoError)
        fail(job);
}

void forgetPassword(const QString &fiscalCode, const QString &user)
{
    QKeychain::DeletePasswordJob job(kService);
    run(job, keyOf(fiscalCode, user));
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        fail(job);
}

} // namespace regesapi::keyring
