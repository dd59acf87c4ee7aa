// The employee operations of the register window.
#include "register/TEvidenta.h"

#include "changes/RegisterChanges.h"
#include "engine/sql/Query.h"
#include "reges/EmployeeFields.h"
#include "register/TAddSalariat.h"
#include "ui/ListReload.h"
#include "ui/TErori.h"

#include <QComboBox>

namespace tables = core::tables;

namespace {

// Copies the row bx stands on, so the caller must have bx on the employee meant before calling;
// EditSalBClick uses the result to fill the dialog.
EmployeeRecord currentEmployee(const engine::Query &bx)
{
    const auto f = [&](const char *column) { return bx.asString(QLatin1String(column)); };
    EmployeeRecord e;
    e.name = f("NUME");
    e.locality = f("LOC");
    e.county = f("JUD");
    e.address = f("ADRESA");
    e.phone = f("TEL");
    e.idType = f("TIPCI");
    e.idSeries = f("CISERIA");
    e.idNumber = f("CINR");
    e.idIssuer = f("CIELIB");
    e.idDate = f("CIDATA");
    e.cnp = f("CNP");
    e.permitSeries = f("PMSERIA");
    e.permitNumber = f("PMNR");
    e.permitDate = f("PMDATA");
    return e;
}

} // namespace

changes::Companions TEvidenta::registerRows(const QString &unitId)
{
    return {{core::tables::employeesX(),
             [this, unitId, fields = m_addSalariat->registerFields()](const QString &id) {
                 return reges::employeeFieldsStatements(m_dm, fields, unitId, id);
             }}};
}

void TEvidenta::AddSalBClick()
{
    if (!canEdit() || !m_addSalariat->Execute(QStringLiteral("-1")))
        return;
    const changes::Subject unit = currentSubject();
    QString id;
    {
        ClosedLists closed{Bx, Cx, Dx};
        id = m_changes->addEmployee(unit, m_addSalariat->record(), registerRows(unit.unitId));
        closed.reopen({Dx, Cx, Bx});
    }
    Bx->locate(tables::employees().idColumn, id);
}

void TEvidenta::EditSalBClick()
{
    if (!canEdit())
        return;
    const changes::Subject employee = currentSubject();
    m_addSalariat->ResetFields();
    m_addSalariat->load(currentEmployee(*Bx));
    m_addSalariat->loadRegisterFields(reges::readEmployeeFields(m_dm, employee.employeeId));
    if (!m_addSalariat->Execute(employee.employeeId))
        return;
    FlagScope reloading(m_reloading);
    {
        FrozenLists frozen{Bx};
        ClosedLists closed{Bx};
        m_changes->changeEmployee(employee, m_addSalariat->record(), registerRows(employee.unitId));
        closed.reopen({Bx});
    }
    Bx->locate(tables::employees().idColumn, employee.employeeId);
}

void TEvidenta::DelSalBClick()
{
    if (!canEdit())
        return;
    const QString name = Bx->asString(QStringLiteral("NUME"));
    const QString id = Bx->asString(tables::employees().idColumn);
    const QString goes = WhatGoesWith(dependents(tables::employees().idColumn, id));
    if (TErori::Mesaj(QStringLiteral("Stergere Salariat"),
                      QStringLiteral("\rDoriti sa stergeti salariatul\r") + name +
                          QStringLiteral(" ?") + (goes.isEmpty() ? QString() : u'\r' + goes),
                      TErori::Kind::Warning, TErori::Button::Da | TErori::Button::Nu,
                      TErori::Button::Nu) != TErori::Result::Da)
        return;
    {
        FlagScope reloading(m_reloading);
        m_changes->deleteEmployee(currentSubject());
        ClosedLists closed{Dx, Cx, Bx};
        FlagScope deferred(m_chainDeferred);
        unfilterDetails();
        closed.reopen({Dx, Cx, Bx});
    }
    NumeUChange();
    TErori::Mesaj(QStringLiteral("Stergere Salariat"), QStringLiteral("\rSalariatul a fost sters."),
                  TErori::Kind::Information, TErori::Button::OK);
}
