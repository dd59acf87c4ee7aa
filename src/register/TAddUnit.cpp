#include "register/TAddUnit.h"

#include "core/DataModule.h"
#include "register/DialogParts.h"
#include "register/TCNPEdit.h"
#include "rules/AdminRules.h"
#include "rules/RegisterChecks.h"
#include "rules/TextChecks.h"
#include "ui/CapitalsInput.h"
#include "ui/FieldLabel.h"
#include "ui/FormHelpers.h"
#include "ui/Guarded.h"
#include "ui/HeadingBand.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TAddUnit::TAddUnit(DataModule &dm, QWidget *parent) : VemoraDialog(parent), m_dm(dm)
{
    setupUi();
    askBeforeDroppingTyped();
    // The duplicate-name check reads the units table.
    connect(MemoBut, &QPushButton::clicked, this, guarded(this, &TAddUnit::MemoButClick));
    connect(RenuntBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TAddUnit::setupUi()
{
    setObjectName(QStringLiteral("TAddUnit"));
    setWindowTitle(QStringLiteral("Unitati"));

    NumeU = NewLineEdit(this, "NumeU", 40);
    LocU = NewLineEdit(this, "LocU", 32);
    AdresaU = NewLineEdit(this, "AdresaU", 80);
    JudU = NewCountyList(this, "JudU");
    TelU = NewLineEdit(this, "TelU", 32);
    RJ = NewLineEdit(this, "RJ", 24);
    CF = new TCNPEdit(this);
    CF->setObjectName(QStringLiteral("CF"));
    Reprez = NewLineEdit(this, "Reprez", 32);
    for (QLineEdit *e : {NumeU, LocU, RJ, Reprez})
        TypeInCapitals(e);
    // Empty: the form the trade register number tells.
    FormaJ = new QComboBox(this);
    FormaJ->setObjectName(QStringLiteral("FormaJ"));
    FormaJ->addItems(
        {QString(), "SRL", "SA", "PFA", "II", "IF", "ASOCIATIE", "FUNDATIE", "INSTITUTIE"});
    Calitate = NewLineEdit(this, "Calitate", 40);
    CcmNr = NewLineEdit(this, "CcmNr", 20);
    CcmData = NewLineEdit(this, "CcmData", 10);
    CcmLoc = NewLineEdit(this, "CcmLoc", 60);
    Plata = NewLineEdit(this, "Plata", 40);
    ZiPlata = NewLineEdit(this, "ZiPlata", 2);
    PreavC = NewLineEdit(this, "PreavC", 3);
    PreavD = NewLineEdit(this, "PreavD", 3);

    Titlu = NewHeading(this);
    QLabel *heading = BoldLabel(QStringLiteral("cu sediul in"), this);

    auto *form = new QGridLayout;
    int row = 0;
    const auto add = [&](const char *label, QWidget *input) {
        form->addWidget(FieldLabel(new QLabel(QLatin1String(label), this), input), row, 0);
        form->addWidget(input, row++, 1);
    };
    add("Denumire unitate", NumeU);
    form->addWidget(heading, row++, 0, 1, 2);
    add("Localitatea", LocU);
    add("Adresa", AdresaU);
    add("Judetul", JudU);
    add("Telefon", TelU);
    add("Registrul comertului", RJ);
    add("Cod fiscal", CF);
    add("Reprezentant legal", Reprez);
    form->addWidget(BoldLabel(QStringLiteral("pentru documente (gol: ce prevede legea)"), this),
                    row++, 0, 1, 2);
    add("Forma juridica", FormaJ);
    add("Calitatea reprezentantului", Calitate);
    add("Contract colectiv nr.", CcmNr);
    add("din data (zz.ll.aaaa)", CcmData);
    add("inregistrat la", CcmLoc);
    add("Plata salariului", Plata);
    add("Ziua platii", ZiPlata);
    add("Preaviz concediere (zile lucr.)", PreavC);
    add("Preaviz demisie (zile lucr.)", PreavD);
    form->setColumnStretch(1, 1);
    form->setColumnMinimumWidth(1, 340);

    StackHeadingFormButtons(this, Titlu, form, SaveCancelRow(this, MemoBut, RenuntBut));

    ChainTabOrder({NumeU, LocU, AdresaU, JudU, TelU, RJ, CF, Reprez, FormaJ, Calitate, CcmNr,
                   CcmData, CcmLoc, Plata, ZiPlata, PreavC, PreavD, MemoBut, RenuntBut});
    enterMovesFocus({NumeU, LocU, AdresaU, JudU, TelU, RJ, CF, Reprez, FormaJ, Calitate, CcmNr,
                     CcmData, CcmLoc, Plata, ZiPlata, PreavC, PreavD});
}

bool TAddUnit::Execute(const QString &id)
{
    m_saved = false;
    // Must be set before exec(): nameTaken reads it when the save button is pressed.
    m_id = id;
    if (HeadForRecord(Titlu, id, QStringLiteral("Unitate")))
        ResetFields();
    NumeU->setFocus();
    exec();
    return m_saved;
}

void TAddUnit::ResetFields()
{
    for (QLineEdit *e : {NumeU, LocU, AdresaU, TelU, RJ, static_cast<QLineEdit *>(CF), Reprez,
                         Calitate, CcmNr, CcmData, CcmLoc, Plata, ZiPlata, PreavC, PreavD})
        e->clear();
    FormaJ->setCurrentIndex(0);
    // The office's own county, as the administration window keeps it.
    const QString section = QStringLiteral("CONST");
    const QString key = QStringLiteral("JUDET");
    if (!m_dm.ReadSetting(section, key).trimmed().isEmpty())
        SelectComboText(JudU, admin::counties().value(
                                  admin::countyIndex(m_dm.ReadSettingNumber(section, key))));
}

UnitDocumentRecord TAddUnit::documentRecord() const
{
    return {FormaJ->currentText(),
            CleanText(Calitate->text()),
            CleanText(CcmNr->text()),
            CcmData->text(),
            CleanText(CcmLoc->text()),
            CleanText(Plata->text()),
            ZiPlata->text(),
            PreavC->text(),
            PreavD->text()};
}

void TAddUnit::loadDocument(const UnitDocumentRecord &u)
{
    SelectComboText(FormaJ, u.legalForm);
    Calitate->setText(u.capacity);
    CcmNr->setText(u.agreementNumber);
    CcmData->setText(u.agreementDate);
    CcmLoc->setText(u.agreementPlace);
    Plata->setText(u.payment);
    ZiPlata->setText(u.payDay);
    PreavC->setText(u.dismissalNotice);
    PreavD->setText(u.resignationNotice);
}

UnitRecord TAddUnit::record() const
{
    // Filled by position, so the order must follow the fields of UnitRecord: name, locality,
    // address, county, phone, trade register, fiscal code, representative.
    return {NumeU->text(), LocU->text(), AdresaU->text(), JudU->currentText(),
            TelU->text(),  RJ->text(),   CF->text(),      Reprez->text()};
}

void TAddUnit::load(const UnitRecord &u)
{
    NumeU->setText(u.name);
    LocU->setText(u.locality);
    AdresaU->setText(u.address);
    TelU->setText(u.phone);
    SelectComboText(JudU, u.county);
    RJ->setText(u.tradeRegister);
    CF->setText(u.fiscalCode);
    Reprez->setText(u.representative);
}

bool TAddUnit::nameTaken(const QString &name) const
{
    engine::Query q(m_dm.session());
    // The id lets a unit be saved under its own unchanged name; any row found belongs to another
    // unit.
    q.setSql(DuplicateUnitSql(m_dm.quotedTable(core::tables::units()), m_id, name));
    q.open();
    const bool taken = !q.isEmpty();
    q.close();
    return taken;
}

void TAddUnit::MemoButClick()
{
    UnitRecord u = record();
    // The check receives the lookup as a function, so the rules need no database access of their
    // own.
    const FieldProblem problem =
        CheckUnit(u, [this](const QString &name) { return nameTaken(name); });
    // The cleaned texts go back into the inputs whether or not the unit passed.
    NumeU->setText(u.name);
    LocU->setText(u.locality);
    AdresaU->setText(u.address);
    TelU->setText(u.phone);
    RJ->setText(u.tradeRegister);
    // The county and the fiscal code are not put back and stay as entered.
    Reprez->setText(u.representative);
    if (ShowFieldProblem(this, problem))
        return;
    m_saved = true;
    accept();
}
