#include "suggestions/TSugestii.h"

#include "core/DataModule.h"
#include "rules/TextChecks.h"
#include "suggestions/SuggestionDownload.h"
#include "suggestions/SuggestionEndpoint.h"
#include "suggestions/SuggestionRequest.h"
#include "ui/CapitalsInput.h"
#include "ui/FieldLabel.h"
#include "ui/Guarded.h"
#include "ui/ProblemBalloon.h"
#include "ui/TContor.h"
#include "ui/TErori.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Transmitere Sugestie");

// Machine settings keys of the remembered contact details.
const QString kNameKey = QStringLiteral("SugestieNume");
const QString kPhoneKey = QStringLiteral("Telefon_fax");
const QString kMailKey = QStringLiteral("Mail");
const QString kLocalityKey = QStringLiteral("SugestieComuna");

QLineEdit *newEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton *newButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter belongs to the inputs: it never sends by surprise.
    button->setAutoDefault(false);
    // Both properties are cleared because a button in a dialog is auto-default unless told
    // otherwise, and Enter would then press it.
    button->setDefault(false);
    return button;
}

} // namespace

TSugestii::TSugestii(DataModule &dm, std::function<Place()> place, QWidget *parent)
    : VemoraDialog(parent), m_data(dm), m_place(std::move(place))
{
    setupUi();
    askBeforeDroppingTyped();
    connectControls();
}

TSugestii::~TSugestii() = default;

void TSugestii::setupUi()
{
    setObjectName(QStringLiteral("TSugestii"));
    setWindowTitle(QStringLiteral("Trimitere sugestie"));

    nume = newEdit(this, "nume", 60);
    // Digits are what counts: room for the blanks, dots and dashes a number is written with.
    telefon_fax = newEdit(this, "telefon_fax", 20);
    TypeInCapitals(telefon_fax);
    mail = newEdit(this, "mail", 60);
    comuna = newEdit(this, "comuna", 60);
    TypeInCapitals(comuna);
    produs = new QPlainTextEdit(this);
    produs->setObjectName(QStringLiteral("produs"));
    produs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    produs->setTabChangesFocus(true);
    MemoBut = newButton(this, "MemoBut", QStringLiteral("&Trimite sugestia"));
    CloseBut = newButton(this, "CloseBut", QStringLiteral("&Renunt"));
    Neconfigurat =
        new QLabel(QStringLiteral("Trimiterea sugestiilor nu este configurata pe acest calculator: "
                                  "administratorul trebuie sa scrie adresa la care pleaca (%1) in "
                                  "setarile calculatorului. Nu se trimite nimic.")
                       .arg(suggestions::kEndpointKey),
                   this);
    Neconfigurat->setObjectName(QStringLiteral("Neconfigurat"));
    Neconfigurat->setWordWrap(true);
    Neconfigurat->hide();

    // The long fields take the whole width; the ten-digit one leaves room for its example.
    auto *form = new QGridLayout;
    const auto addRow = [this, form](int row, const QString &label, QWidget *field, int span) {
        form->addWidget(FieldLabel(new QLabel(label, this), field), row, 0);
        form->addWidget(field, row, 1, 1, span);
    };
    addRow(0, QStringLiteral("Numele dvs."), nume, 2);
    addRow(1, QStringLiteral("Telefon"), telefon_fax, 1);
    telefon_fax->setFixedWidth(
        telefon_fax->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12 + 12);
    form->addWidget(new QLabel(QStringLiteral("exemplu. 0722222777"), this), 1, 2);
    addRow(2, QStringLiteral("Email"), mail, 2);
    addRow(3, QStringLiteral("Localitate / Judet"), comuna, 2);
    form->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MemoBut);
    buttons->addWidget(CloseBut);

    auto *page = new QVBoxLayout(this);
    page->addWidget(Neconfigurat);
    page->addLayout(form);
    page->addWidget(FieldLabel(new QLabel(QStringLiteral("Sugestia dvs."), this), produs));
    page->addWidget(produs, 1);
    page->addLayout(buttons);
    resize(520, 400);

    setTabOrder(nume, telefon_fax);
    setTabOrder(telefon_fax, mail);
    setTabOrder(mail, comuna);
    setTabOrder(comuna, produs);
    setTabOrder(produs, MemoBut);
    setTabOrder(MemoBut, CloseBut);
}

void TSugestii::connectControls()
{
    // The suggestion is left out of the list, since Enter has to start a new line there.
    enterMovesFocus({nume, telefon_fax, mail, comuna});
    // Reading the endpoint's settings can fail; the error is reported where the handler runs.
    connect(MemoBut, &QPushButton::clicked, this, guarded(this, &TSugestii::MemoButClick));
    connect(CloseBut, &QPushButton::clicked, this, &TSugestii::reject);
}

bool TSugestii::Execute()
{
    Attempted = false;
    Sent = false;
    fillContactDetails();
    showWhetherSetUp(suggestions::ReadEndpoint(m_data).isSetUp());
    nume->setFocus();
    exec();
    if (!Attempted)
        return Sent;
    if (Sent) {
        produs->clear();
        TErori::Mesaj(kTitle,
                      QStringLiteral("Mesajul a fost transmis!\rRaspunsul il veti primi in curand "
                                     "in emailul dvs. sau la telefon.\rVa multumim!"),
                      TErori::Kind::Information, TErori::Button::OK);
        // After the report: a settings file that cannot be written must not hide that the
        // suggestion went.
        rememberContactDetails();
    } else {
        TErori::Mesaj(kTitle,
                      QStringLiteral("Mesajul nu poate fi transmis!\rVerificati daca aveti "
                                     "internet sau daca nu ati restrictionat accesul la internet "
                                     "al programului!"),
                      TErori::Kind::Error, TErori::Button::OK);
    }
    return Sent;
}

void TSugestii::fillContactDetails()
{
    telefon_fax->setText(m_data.ReadMachineSetting(kPhoneKey));
    mail->setText(m_data.ReadMachineSetting(kMailKey));
    nume->setText(m_data.ReadMachineSetting(kNameKey));
    comuna->setText(m_data.ReadMachineSetting(kLocalityKey));
    if (comuna->text().trimmed().isEmpty()) {
        const Place place = m_place();
        comuna->setText(place.locality + QStringLiteral(" / ") + place.county);
    }
}

// Called only after a confirmed send. The name and phone are stored as MemoButClick cleaned them,
// the mail and locality as they stand in their fields.
void TSugestii::rememberContactDetails()
{
    m_data.WriteMachineSetting(kPhoneKey, telefon_fax->text());
    m_data.WriteMachineSetting(kMailKey, mail->text());
    m_data.WriteMachineSetting(kNameKey, nume->text());
    m_data.WriteMachineSetting(kLocalityKey, comuna->text());
}

bool TSugestii::showWhetherSetUp(bool setUp)
{
    Neconfigurat->setVisible(!setUp);
    MemoBut->setEnabled(setUp);
    return setUp;
}

// Focus moves first, then the balloon is shown at the field, which can be typed in at once.
// Nothing is thrown and the window stays open.
void TSugestii::refuse(const QString &message, QWidget *field)
{
    field->setFocus();
    ShowProblem(message, field);
}

void TSugestii::MemoButClick()
{
    if (m_sending)
        return;
    nume->setText(CleanText(nume->text()));
    if (nume->text().size() <= 2)
        return refuse(QStringLiteral("Nume incorect!"), nume);
    telefon_fax->setText(CleanText(telefon_fax->text()));
    if (!TelefonCorect(telefon_fax->text()))
        return refuse(QStringLiteral("Telefon incorect! Scrieti 10 cifre, incepand cu 07, 03, 02 "
                                     "sau 01; spatiile, punctele si cratimele raman cum le-ati "
                                     "scris."),
                      telefon_fax);
    if (!EmailCorect(mail->text()))
        return refuse(QStringLiteral("Email incorect!"), mail);
    if (CleanText(produs->toPlainText()).size() < 2)
        return refuse(QStringLiteral("Sugestia dvs este prea scurta!"), produs);

    const suggestions::SuggestionEndpoint endpoint = suggestions::ReadEndpoint(m_data);
    // The address may have been taken away since the window opened.
    if (!showWhetherSetUp(endpoint.isSetUp()))
        return;
    const QByteArray address = suggestions::SuggestionAddress(
        endpoint.base,
        {nume->text(), comuna->text(), telefon_fax->text(), mail->text(), produs->toPlainText()});
    const QScopedValueRollback sending(m_sending, true);
    // A refusal from an earlier press would still point at its field while the answer comes.
    if (ProblemBalloon *balloon = ProblemBalloon::current())
        balloon->close();
    TContor &progress = TContor::instance();
    progress.Descr->setText(QStringLiteral("Transmit mesajul..."));
    progress.setMaximum(2);
    progress.StartProgress();
    Attempted = true;
    Sent = suggestions::SendQuery(address, endpoint.timeout);
    progress.setPosition(2);
    TContor::pump();
    progress.StopProgress();
    accept();
}
