// The contract operations of the register window.
#include "register/TEvidenta.h"

#include "changes/RegisterChanges.h"
#include "engine/sql/Query.h"
#include "register/TAddCIM.h"
#include "ui/ListReload.h"
#include "ui/TErori.h"

#include <QComboBox>

namespace tables = core::tables;

namespace {

ContractRecord currentContract(const engine::Query &cx)
{
    const auto f = [&](const char *column) { return cx.asString(QLatin1String(column)); };
    ContractRecord c;
    c.number = f("NRC");
    c.date = f("DATAC");
    c.fixedTerm = cx.asInteger(QStringLiteral("CIMC")) != 0;
    c.start = f("DATASTART");
    c.stop = f("DATASTOP");
    c.months = f("NRLUNI");
    c.occupation = f("FUNCTIA");
    c.occupationCode = f("COR");
    c.partTime = cx.asInteger(QStringLiteral("CIMH")) != 0;
    c.hoursPerDay = f("OREZI");
    c.hoursPerWeek = f("ORESAPT");
    c.holidayDays = f("ZILECON");
    c.salary = f("SALAR");
    return c;
}

} // namespace

void TEvidenta::AddCIMBClick()
{
    if (!canEdit() || !m_addCIM->Execute(QStringLiteral("-1")))
        return;
    const changes::Subject employee = currentSubject();
    QString id;
    {
        FrozenLists frozen{Cx};
        ClosedLists closed{Cx};
        id = m_changes->addContract(employee, m_addCIM->record());
        closed.reopen({Cx});
    }
    Cx->locate(tables::contracts().idColumn, id);
}

void TEvidenta::EditCIMBClick()
{
    if (!canEdit())
        return;
    const changes::Subject contract = currentSubject();
    m_addCIM->ResetFields();
    m_addCIM->load(currentContract(*Cx));
    if (!m_addCIM->Execute(contract.contractId))
        return;
    {
        FrozenLists frozen{Cx};
        ClosedLists closed{Cx};
        m_changes->changeContract(contract, m_addCIM->record());
        closed.reopen({Cx});
    }
    Cx->locate(tables::contracts().idColumn, contract.contractId);
}

void TEvidenta::DelCIMBClick()
{
    if (!canEdit())
        return;
    if (TErori::Mesaj(QStringLiteral("Stergere C.I.M."),
                      QStringLiteral("\rDoriti sa stergeti contractul selectat?"),
                      TErori::Kind::Confirmation,
                      TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return;
    const changes::Subject contract = currentSubject();
    {
        FrozenLists frozen{Cx, Dx};
        ClosedLists closed{Cx, Dx};
        m_changes->deleteContract(contract);
        closed.reopen({Dx, Cx});
    }
    Cx->last();
    TErori::Mesaj(QStringLiteral("Stergere C.I.M."), QStringLiteral("\rContractul a fost sters!"),
                  TErori::Kind::Information, TErori::Button::OK);
}
