#pragma once

#include "admin/TForm4.h"
#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "ui/TErori.h"

#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One message as the scripted responder saw it.
struct Seen
{
    QString title;
    QString text;
    TErori::Kind kind;
    TErori::Buttons buttons;
};

// A scripted answer that no question takes: the row expects none to be asked.
constexpr TErori::Result NoQuestion{};

// The administration window over a real database folder and settings files, its questions
// answered by a script. One file per area: password, folders, loading and saving, templates.
class AdminWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void memoPass_data();
    void memoPass();
    void enterInEdit2ChangesThePassword();
    void executeEmptiesThePasswordsAndEscapeCloses();

    void modiCaleB_data();
    void modiCaleB();
    void delCaleB_data();
    void delCaleB();
    void modiSaveB_data();
    void modiSaveB();
    void modiSaveBKeepsAFileNamedLikeTheProbe();
    void modiSaveBRefusedInNetworkWorkBeforeAnyDialog();
    void delSaveB_data();
    void delSaveB();

    void loadSettingsBackupDefault_data();
    void loadSettingsBackupDefault();
    void loadSettingsCounty_data();
    void loadSettingsCounty();
    void loadSettingsServerAndLocality();
    void saveSettingsCleansAndCloses();
    void handlerErrorIsReportedAtTheControl_data();
    void handlerErrorIsReportedAtTheControl();
    void checkLocality_data();
    void checkLocality();

    void templateMenuHasEveryEntry();
    void modelEditOpensTheTemplate();
    void modelIniPutsTheTemplateBack_data();
    void modelIniPutsTheTemplateBack();
    void modelIniNeedsExtractModels();

private:
    QString path(const QString &relative) const { return m_root->path() + '/' + relative; }
    void makeDatabase(const QString &folder);
    void answerNext(TErori::Result result) { m_answers.enqueue(result); }
    // No message for an empty title, else exactly this one.
    void expectOneMessageOrNone(const QString &title, const QString &text, TErori::Kind kind) const;
    QString storedPassword() const
    {
        return m_data->ReadSetting(QStringLiteral("INIT"), QStringLiteral("WIN"));
    }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<TForm4> m_form;
    QList<Seen> m_seen;
    QQueue<TErori::Result> m_answers;
    bool m_unscripted = false;
    QStringList m_opened;
    QStringList m_chooserCaptions;
    QString m_chosen;
    int m_ended = 0;
};
