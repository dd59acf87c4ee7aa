#include "register/TTrimiteReges.h"

#include "core/DataModule.h"
#include "reges/Pending.h"
#include "regesapi/ApiError.h"
#include "regesapi/KeyringPassword.h"
#include "regesapi/UnitApiUser.h"
#include "regesapi/UnitSend.h"
#include "ui/Guarded.h"
#include "ui/PasswordInput.h"
#include "ui/TContor.h"
#include "ui/TErori.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTrimiteReges::TTrimiteReges(DataModule &dm, qint64 unitId, const QString &unitName,
                             QString application, QString version, QWidget *parent)
    : VemoraDialog(parent), m_dm(dm), m_unitId(unitId), m_application(std::move(application)),
      m_version(std::move(version)), m_fiscalCode(regesapi::readFiscalCode(dm, unitId))
{
    setupUi(unitName);
    Utilizator->setText(regesapi::readApiUser(dm, unitId));
    if (!Utilizator->text().isEmpty()) {
        try {
            if (const auto kept =
                    regesapi::keyring::readPassword(m_fiscalCode, Utilizator->text())) {
                Parola->setText(*kept);
                Memoreaza->setChecked(true);
            }
        } catch (const regesapi::ApiError &) {
            // No keyring on this desktop: the password is asked for, which is no error.
        }
    }
    connect(TrimiteB, &QPushButton::clicked, this, guarded(this, &TTrimiteReges::TrimiteBClick));
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::accept);
}

void TTrimiteReges::setupUi(const QString &unitName)
{
    setObjectName(QStringLiteral("TTrimiteReges"));
    setWindowTitle(QStringLiteral("Trimite catre REGES"));
    resize(640, 460);
    UnitateL = new QLabel(unitName, this);
    UnitateL->setObjectName(QStringLiteral("UnitateL"));
    Utilizator = new QLineEdit(this);
    Utilizator->setObjectName(QStringLiteral("Utilizator"));
    Utilizator->setAccessibleName(QStringLiteral("Utilizator API"));
    Parola = NewPasswordInput(this, QStringLiteral("Parola"));
    Parola->setAccessibleName(QStringLiteral("Parola"));
    Memoreaza = new QCheckBox(QStringLiteral("&Memoreaza parola"), this);
    Memoreaza->setObjectName(QStringLiteral("Memoreaza"));
    Memoreaza->setToolTip(QStringLiteral("Parola se pastreaza in portofelul de chei al "
                                         "sistemului, niciodata in fisierele programului"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Unitatea:"), UnitateL);
    form->addRow(QStringLiteral("&Utilizator API:"), Utilizator);
    form->addRow(QStringLiteral("&Parola:"), Parola);
    form->addRow(QString(), Memoreaza);

    Jurnal = new QPlainTextEdit(this);
    Jurnal->setObjectName(QStringLiteral("Jurnal"));
    Jurnal->setReadOnly(true);
    Jurnal->setAccessibleName(QStringLiteral("Raspunsurile registrului"));
    TrimiteB = new QPushButton(QStringLiteral("&Trimite"), this);
    TrimiteB->setObjectName(QStringLiteral("TrimiteB"));
    CloseBut = new QPushButton(QStringLiteral("&Inchide"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    makeSaveDefault(TrimiteB, {CloseBut});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(TrimiteB);
    buttons->addWidget(CloseBut);

    auto *body = new QVBoxLayout(this);
    body->addLayout(form);
    body->addWidget(Jurnal, 1);
    body->addLayout(buttons);
    enterMovesFocus({Utilizator, Parola});
}

void TTrimiteReges::keepOrForgetPassword()
{
    const QString user = Utilizator->text().trimmed();
    if (Memoreaza->isChecked()) {
        regesapi::keyring::keepPassword(m_fiscalCode, user, Parola->text());
        return;
    }
    try {
        regesapi::keyring::forgetPassword(m_fiscalCode, user);
    } catch (const regesapi::ApiError &) {
        // Without a keyring nothing was kept there to forget.
    }
}

void TTrimiteReges::TrimiteBClick()
{
    const QString user = Utilizator->text().trimmed();
    if (user.isEmpty() || Parola->text().isEmpty()) {
        TErori::Mesaj(QStringLiteral("REGES"),
                      QStringLiteral("Completati utilizatorul API si parola lui!"),
                      TErori::Kind::Warning, TErori::Button::OK);
        (user.isEmpty() ? Utilizator : Parola)->setFocus();
        return;
    }
    const regesapi::ApiAddresses addresses = regesapi::machineAddresses(m_dm);
    const QString problem = regesapi::configurationProblem(addresses);
    if (!problem.isEmpty()) {
        TErori::Mesaj(QStringLiteral("REGES"),
                      problem + QStringLiteral("\nAdresele se completeaza in setarile "
                                               "calculatorului (RegesAdresa, RegesAutentificare, "
                                               "RegesSecretClient)."),
                      TErori::Kind::Warning, TErori::Button::OK);
        return;
    }
    regesapi::SignOn signOn(addresses, user, Parola->text());
    regesapi::RegisterApi api(signOn);
    TContor &contor = TContor::instance();
    contor.Descr->setText(QStringLiteral("Se trimite catre REGES..."));
    contor.StartProgress();
    const QDate today = QDate::currentDate();
    regesapi::SendSummary summary;
    const bool sent = runGuarded([&] {
        summary = regesapi::sendUnit(
            m_dm, api, m_unitId, [&] { return reges::workOutEntries(m_dm, today); },
            {user, m_application, m_version}, addresses.wait,
            [&](const QString &line) {
                Jurnal->appendPlainText(line);
                TContor::pump();
            });
    });
    contor.StopProgress();
    if (!sent)
        return;
    regesapi::keepApiUser(m_dm, m_unitId, user);
    runGuarded([&] { keepOrForgetPassword(); });
    Jurnal->appendPlainText(QStringLiteral("\nAcceptate: %1, refuzate: %2, in asteptare: %3, "
                                           "incomplete: %4")
                                .arg(summary.accepted.size())
                                .arg(summary.refused.size())
                                .arg(summary.waiting.size())
                                .arg(summary.incomplete.size()));
    for (const QString &line : summary.refused)
        Jurnal->appendPlainText(QStringLiteral("Refuzat: ") + line);
}
