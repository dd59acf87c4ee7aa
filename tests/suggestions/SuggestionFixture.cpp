#include "SuggestionFixture.h"

#include "WhenShown.h"

#include "suggestions/SuggestionEndpoint.h"
#include "ui/ProblemBalloon.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Form encoding turns a blank into +, a slash into %2F and the at sign into %40. The message Buna
// ziua is expected with "Vemora: " in front and a line break, %0D%0A, behind it.
const QByteArray kTypedQuery = "nume=Ion+Popescu&comuna=CLUJ-NAPOCA+%2F+CLUJ&telefon_fax=0722222777"
                               "&mail=ion.pop%40exemplu.ro&produs=Vemora%3A+Buna+ziua%0D%0A";
const QString kTitle = QStringLiteral("Transmitere Sugestie");
const QString kDelivered = QStringLiteral("Mesajul a fost transmis!\rRaspunsul il veti primi in "
                                          "curand in emailul dvs. sau la telefon.\rVa multumim!");
const QString kNotDelivered =
    QStringLiteral("Mesajul nu poate fi transmis!\rVerificati daca aveti internet sau daca nu ati "
                   "restrictionat accesul la internet al programului!");

// A name that matches none of the four compared falls through to produs, so a misspelt one changes
// the message text without any error.
Typed with(const char *field, const QString &value)
{
    Typed typed;
    const QByteArray name(field);
    QString &slot = name == "nume"          ? typed.nume
                    : name == "telefon_fax" ? typed.telefon_fax
                    : name == "mail"        ? typed.mail
                    : name == "comuna"      ? typed.comuna
                                            : typed.produs;
    slot = value;
    return typed;
}

void SuggestionFixture::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("config")));
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    // The loopback server is reached directly, whatever proxy the machine running the tests has.
    for (const char *name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);

    m_session = std::make_unique<engine::Session>();
    m_data = std::make_unique<DataModule>(*m_session);
    m_place = {};
    m_window = std::make_unique<TSugestii>(*m_data, [this] { return m_place; });

    m_messages.clear();
    TErori::setResponder([this](const MessageCall &call) {
        m_messages.append(call);
        return TErori::Result::OK;
    });
    ProblemBalloon::clearLast();
    m_leftOpen = false;
    m_tlsDefaults = QSslConfiguration::defaultConfiguration();
}

void SuggestionFixture::cleanup()
{
    TErori::clearResponder();
    QSslConfiguration::setDefaultConfiguration(m_tlsDefaults);
    m_window.reset();
    m_data.reset();
    m_session.reset();
    m_root.reset();
}

void SuggestionFixture::useServer(const LoopbackServer &server)
{
    m_data->WriteMachineSetting(suggestions::kEndpointKey, server.base());
}

bool SuggestionFixture::send(const Typed &typed)
{
    // Arranged before Execute, because the actions have to be waiting when the window appears.
    // typed is captured by copy.
    WhenShown(m_window.get(), [this, typed] {
        m_window->nume->setText(typed.nume);
        m_window->telefon_fax->setText(typed.telefon_fax);
        m_window->mail->setText(typed.mail);
        m_window->comuna->setText(typed.comuna);
        m_window->produs->setPlainText(typed.produs);
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
        // Read right after the click and before the window is closed below, so it still tells a
        // refused send from a finished one once send has returned.
        m_leftOpen = m_window->isVisible();
        if (m_leftOpen)
            QTest::mouseClick(m_window->CloseBut, Qt::LeftButton);
    });
    return m_window->Execute();
}

void SuggestionFixture::rememberDetails(const Typed &typed)
{
    m_data->WriteMachineSetting(QStringLiteral("SugestieNume"), typed.nume);
    m_data->WriteMachineSetting(QStringLiteral("Telefon_fax"), typed.telefon_fax);
    m_data->WriteMachineSetting(QStringLiteral("Mail"), typed.mail);
    m_data->WriteMachineSetting(QStringLiteral("SugestieComuna"), typed.comuna);
}

Typed SuggestionFixture::rememberedDetails() const
{
    Typed typed;
    typed.nume = m_data->ReadMachineSetting(QStringLiteral("SugestieNume"));
    typed.telefon_fax = m_data->ReadMachineSetting(QStringLiteral("Telefon_fax"));
    typed.mail = m_data->ReadMachineSetting(QStringLiteral("Mail"));
    typed.comuna = m_data->ReadMachineSetting(QStringLiteral("SugestieComuna"));
    // No setting is read for produs, and Typed starts with a default message; without clearing it,
    // that text would look remembered.
    typed.produs.clear();
    return typed;
}

void SuggestionFixture::expectOnlyMessage(const QString &text, TErori::Kind kind) const
{
    // This comes first because a failed comparison returns at once, which keeps m_messages[0] from
    // being read on an empty list. By default the return leaves only this helper, and the calling
    // test goes on.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].title, kTitle);
    QCOMPARE(m_messages[0].text, text);
    QCOMPARE(m_messages[0].kind, kind);
    QCOMPARE(m_messages[0].buttons, TErori::Buttons(TErori::Button::OK));
}
