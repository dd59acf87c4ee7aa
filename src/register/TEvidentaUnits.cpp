// The unit operations of the register window.
#include "register/TEvidenta.h"

#include "core/DataModule.h"
#include "core/LogText.h"
#include "engine/sql/Query.h"
#include "register/ListReload.h"
#include "register/TAddUnit.h"
#include "rules/RegisterStatements.h"
#include "ui/FormHelpers.h"
#include "ui/TErori.h"

#include <QComboBox>

namespace tables = core::tables;

namespace {

UnitRecord currentUnit(const engine::Query &ax)
{
    const auto f = [&](const char *column) { return ax.asString(QLatin1String(column)); };
    return {f("NUMEU"), f("LOCU"), f("ADRESAU"), f("JUDU"),
            f("TELU"),  f("RJ"),   f("CF"),      f("REPREZ")};
}

} // namespace

void TEvidenta::AddUnitBClick()
{
    if (!canEdit() || !m_addUnit->Execute(QStringLiteral("-1")))
        return;
    const UnitRecord unit = m_addUnit->record();
    const QString id = m_dm.AddLogAndNextId(
        LogText({QStringLiteral("Adaugare Unitate: "), LogPiece::name(unit.name)}),
        tables::units().idColumn);
    const QStringList sql = InsertUnitSql(table(tables::units()), id, unit);
    {
        FlagScope reloading(m_reloading);
        ClosedLists closed{Ax};
        runSx(sql);
        refillUnitChoice();
        closed.reopen({Ax});
    }
    NumeU->setCurrentIndex(NumeU->findText(unit.name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    NumeUChange();
}

void TEvidenta::EditUnitBClick()
{
    if (!canEdit())
        return;
    const QString id = Ax->asString(tables::units().idColumn);
    m_addUnit->ResetFields();
    m_addUnit->load(currentUnit(*Ax));
    if (!m_addUnit->Execute(id))
        return;
    const UnitRecord unit = m_addUnit->record();
    m_dm.AddLog(LogText({QStringLiteral("Modificare Unitate: "), LogPiece::name(unit.name)}));
    const QStringList sql = UpdateUnitSql(table(tables::units()), id, unit);
    {
        FlagScope reloading(m_reloading);
        ClosedLists closed{Ax};
        runSx(sql);
        refillUnitChoice();
        SelectComboText(NumeU, unit.name);
        closed.reopen({Ax});
    }
    NumeUChange();
}

void TEvidenta::DelUnitBClick()
{
    if (!canEdit())
        return;
    const QString name = NumeU->currentText();
    if (TErori::Mesaj(
            QStringLiteral("Stergere Unitate"),
            QStringLiteral("\rDoriti sa stergeti unitatea\r") + name + QStringLiteral(" ?"),
            TErori::Kind::Warning, TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return;
    const QString id = Ax->asString(tables::units().idColumn);
    {
        FlagScope reloading(m_reloading);
        // Every employee, contract and act carries its unit's id, so one condition clears
        // the unit and all it holds; never a unit without its employees' contracts, nor a
        // delete without its log entry.
        deleteInOneChange(tables::withCompanions({tables::units(), tables::employees(),
                                                  tables::contracts(), tables::acts()}),
                          tables::units().idColumn, id,
                          LogText({QStringLiteral("Stergere Unitate: "), LogPiece::name(name)}));
        ClosedLists closed{Dx, Cx, Bx, Ax};
        FlagScope deferred(m_chainDeferred);
        unfilterDetails();
        closed.reopen({Dx, Cx, Bx, Ax});
        NumeU->removeItem(NumeU->currentIndex());
        NumeU->setCurrentIndex(NumeU->count() > 0 ? 0 : -1);
    }
    NumeUChange();
    TErori::Mesaj(QStringLiteral("Stergere Unitate"), QStringLiteral("\rUnitatea a fost stearsa."),
                  TErori::Kind::Information, TErori::Button::OK);
}
