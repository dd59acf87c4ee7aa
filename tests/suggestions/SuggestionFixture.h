#pragma once

#include "LoopbackServer.h"

#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "suggestions/TSugestii.h"
#include "ui/TErori.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What the user has in the five fields when pressing "&Trimite sugestia".
struct Typed
{
    QString nume = QStringLiteral("Ion Popescu");
    QString telefon_fax = QStringLiteral("0722222777");
    QString mail = QStringLiteral("ion.pop@exemplu.ro");
    QString comuna = QStringLiteral("CLUJ-NAPOCA / CLUJ");
    QString produs = QStringLiteral("Buna ziua");
};
Q_DECLARE_METATYPE(Typed)

// The query Typed() arrives as, and the two reports of a send.
extern const QByteArray kTypedQuery;
extern const QString kTitle;
extern const QString kDelivered;
extern const QString kNotDelivered;

// Typed() with one field, named by its component name, changed.
Typed with(const char *field, const QString &value);

// The suggestion window over a machine settings file of its own, the place it is given, and a
// scripted Mesaj that records every report and answers OK.
// No proxy of the machine running the tests is used.
class SuggestionFixture : public QObject
{
    Q_OBJECT
protected Q_SLOTS:
    void init();
    void cleanup();

protected:
    QString path(const QString &relative) const { return m_root->path() + '/' + relative; }
    void useServer(const LoopbackServer &server);
    // Runs Execute; once the window shows, puts typed into the fields and presses
    // "&Trimite sugestia". A window a refusal left open is closed with "&Renunt".
    bool send(const Typed &typed);
    void rememberDetails(const Typed &typed);
    Typed rememberedDetails() const;
    void expectOnlyMessage(const QString &text, TErori::Kind kind) const;

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<DataModule> m_data;
    TSugestii::Place m_place; // the program's locality and county, as the window is given them
    std::unique_ptr<TSugestii> m_window;
    QList<MessageCall> m_messages;
    bool m_leftOpen = false;
    QSslConfiguration m_tlsDefaults;
};
