// The employee operations of the register window.
#include "register/TEvidenta.h"

#include "core/DataModule.h"
#include "core/LogText.h"
#include "engine/sql/Query.h"
#include "register/ListReload.h"
#include "register/TAddSalariat.h"
#include "rules/RegisterStatements.h"
#include "ui/TErori.h"

#include <QComboBox>

namespace tables = core::tables;

namespace {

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

QString TEvidenta::employeeLogText(const QString &prefix, const QString &name) const
{
    return LogText({prefix, LogPiece::name(NumeU->currentText()), QStringLiteral(", Salariat: "),
                    LogPiece::name(name)});
}

void TEvidenta::AddSalBClick()
{
    if (!canEdit() || !m_addSalariat->Execute(QStringLiteral("-1")))
        return;
    const EmployeeRecord employee = m_addSalariat->record();
    const QString id =
        m_dm.AddLogAndNextId(employeeLogText(QStringLiteral("Adaugare Unitatea: "), employee.name),
                             tables::employees().idColumn);
    const QStringList sql = InsertEmployeeSql(table(tables::employees()),
                                              Ax->asString(tables::units().idColumn), id, employee);
    {
        ClosedLists closed{Bx, Cx, Dx};
        runSx(sql);
        closed.reopen({Dx, Cx, Bx});
    }
    Bx->locate(tables::employees().idColumn, id);
}

void TEvidenta::EditSalBClick()
{
    if (!canEdit())
        return;
    const QString id = Bx->asString(tables::employees().idColumn);
    m_addSalariat->ResetFields();
    m_addSalariat->load(currentEmployee(*Bx));
    if (!m_addSalariat->Execute(id))
        return;
    const EmployeeRecord employee = m_addSalariat->record();
    m_dm.AddLog(employeeLogText(QStringLiteral("Modificare Unit: "), employee.name));
    const QStringList sql = UpdateEmployeeSql(table(tables::employees()), id, employee);
    FlagScope reloading(m_reloading);
    {
        FrozenLists frozen{Bx};
        ClosedLists closed{Bx};
        runSx(sql);
        closed.reopen({Bx});
    }
    Bx->locate(tables::employees().idColumn, id);
}

void TEvidenta::DelSalBClick()
{
    if (!canEdit())
        return;
    const QString name = Bx->asString(QStringLiteral("NUME"));
    if (TErori::Mesaj(
            QStringLiteral("Stergere Salariat"),
            QStringLiteral("\rDoriti sa stergeti salariatul\r") + name + QStringLiteral(" ?"),
            TErori::Kind::Warning, TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return;
    const QString logText = employeeLogText(QStringLiteral("Stergere Unitatea: "), name);
    const QString id = Bx->asString(tables::employees().idColumn);
    {
        FlagScope reloading(m_reloading);
        deleteInOneChange(
            tables::withCompanions({tables::employees(), tables::contracts(), tables::acts()}),
            tables::employees().idColumn, id, logText);
        ClosedLists closed{Dx, Cx, Bx};
        FlagScope deferred(m_chainDeferred);
        unfilterDetails();
        closed.reopen({Dx, Cx, Bx});
    }
    NumeUChange();
    TErori::Mesaj(QStringLiteral("Stergere Salariat"), QStringLiteral("\rSalariatul a fost sters."),
                  TErori::Kind::Information, TErori::Button::OK);
}
