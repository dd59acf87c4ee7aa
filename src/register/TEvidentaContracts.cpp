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

// Copies the row Cx stands on into the record that EditCIMBClick loads into the dialog. Texts are
// taken as they are, while CIMC and CIMH are integer flags: 0 gives false, any other number gives
// true for fixedTerm and partTime.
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

ContractDocumentRecord TEvidenta::contractDocument(const QString &contractId) const
{
    const tables::TableDef &companion = tables::contractsX();
    ContractDocumentRecord contract;
    if (!m_dm.session().tables().exists(m_dm.tablePath(companion)))
        return contract;
    engine::Query q(m_dm.session());
    q.setSql({QStringLiteral("SELECT * FROM ") + table(companion),
              QStringLiteral("WHERE IDCIM=") + contractId});
    q.open();
    if (!q.isEmpty()) {
        const auto f = [&](const char *column) { return q.asString(QLatin1String(column)); };
        // A zero is the default, shown as nothing typed.
        const auto n = [&](const char *column) {
            return f(column).trimmed() == QLatin1String("0") ? QString() : f(column);
        };
        contract = {n("PROBA"),    int(q.asInteger(QStringLiteral("LOCTIP"))),
                    f("LOCMUNCA"), f("TRANSPORT"),
                    f("ORAINC"),   f("ORASF"),
                    f("PROGRAM"),  n("PREAVC"),
                    n("PREAVD"),   f("SPORURI")};
    }
    q.close();
    return contract;
}

changes::Companions TEvidenta::contractDocumentRows(const changes::Subject &employee,
                                                    const ContractDocumentRecord &contract) const
{
    return companionRows(
        tables::contractsX(), [this, employee, contract](const QString &id, bool exists) {
            return ContractDocumentSql(table(tables::contractsX()), employee.unitId,
                                       employee.employeeId, id, contract, exists);
        });
}

void TEvidenta::AddCIMBClick()
{
    if (!canEdit() || !m_addCIM->Execute(QStringLiteral("-1")))
        return;
    const changes::Subject employee = currentSubject();
    QString id;
    {
        FrozenLists frozen{Cx};
        ClosedLists closed{Cx};
        id = m_changes->addContract(employee, m_addCIM->record(),
                                    contractDocumentRows(employee, m_addCIM->documentRecord()));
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
    m_addCIM->loadDocument(contractDocument(contract.contractId));
    if (!m_addCIM->Execute(contract.contractId))
        return;
    {
        FrozenLists frozen{Cx};
        ClosedLists closed{Cx};
        m_changes->changeContract(contract, m_addCIM->record(),
                                  contractDocumentRows(contract, m_addCIM->documentRecord()));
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
                      TErori::Kind::Confirmation, TErori::Button::Da | TErori::Button::Nu,
                      TErori::Button::Nu) != TErori::Result::Da)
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
