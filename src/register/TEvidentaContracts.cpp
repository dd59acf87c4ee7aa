// The contract operations of the register window.
#include "register/TEvidenta.h"

#include "core/DataModule.h"
#include "core/LogText.h"
#include "engine/sql/Query.h"
#include "register/ListReload.h"
#include "register/TAddCIM.h"
#include "rules/RegisterStatements.h"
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

QString TEvidenta::contractLogText(const QString &verb, const QString &number,
                                   const QString &date) const
{
    return LogText({verb + QStringLiteral(" Unitatea: "), LogPiece::name(NumeU->currentText()),
                    QStringLiteral(", Salariat: "),
                    LogPiece::name(Bx->asString(QStringLiteral("NUME"))),
                    QStringLiteral(", CIM: ") + number + QLatin1Char('/') + date});
}

void TEvidenta::AddCIMBClick()
{
    if (!canEdit() || !m_addCIM->Execute(QStringLiteral("-1")))
        return;
    const ContractRecord contract = m_addCIM->record();
    const QString id = m_dm.AddLogAndNextId(
        contractLogText(QStringLiteral("Adaugare"), contract.number, contract.date),
        tables::contracts().idColumn);
    const QStringList sql =
        InsertContractSql(table(tables::contracts()), Ax->asString(tables::units().idColumn),
                          Bx->asString(tables::employees().idColumn), id, contract);
    {
        FrozenLists frozen{Cx};
        ClosedLists closed{Cx};
        runSx(sql);
        closed.reopen({Cx});
    }
    Cx->locate(tables::contracts().idColumn, id);
}

void TEvidenta::EditCIMBClick()
{
    if (!canEdit())
        return;
    const QString id = Cx->asString(tables::contracts().idColumn);
    m_addCIM->ResetFields();
    m_addCIM->load(currentContract(*Cx));
    if (!m_addCIM->Execute(id))
        return;
    const ContractRecord contract = m_addCIM->record();
    m_dm.AddLog(contractLogText(QStringLiteral("Modificare"), contract.number, contract.date));
    const QStringList sql = UpdateContractSql(table(tables::contracts()), id, contract);
    {
        FrozenLists frozen{Cx};
        ClosedLists closed{Cx};
        runSx(sql);
        closed.reopen({Cx});
    }
    Cx->locate(tables::contracts().idColumn, id);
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
    const QString logText =
        contractLogText(QStringLiteral("Stergere"), Cx->asString(QStringLiteral("NRC")),
                        Cx->asString(QStringLiteral("DATAC")));
    const QString id = Cx->asString(tables::contracts().idColumn);
    {
        FrozenLists frozen{Cx, Dx};
        ClosedLists closed{Cx, Dx};
        // The contract's acts first, then the contract.
        deleteInOneChange(tables::withCompanions({tables::acts(), tables::contracts()}),
                          tables::contracts().idColumn, id, logText);
        closed.reopen({Dx, Cx});
    }
    Cx->last();
    TErori::Mesaj(QStringLiteral("Stergere C.I.M."), QStringLiteral("\rContractul a fost sters!"),
                  TErori::Kind::Information, TErori::Button::OK);
}
