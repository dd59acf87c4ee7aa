// The unit operations of the register window.
#include "register/TEvidenta.h"

#include "changes/RegisterChanges.h"
#include "engine/sql/Query.h"
#include "register/TAddUnit.h"
#include "ui/FormHelpers.h"
#include "ui/ListReload.h"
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
    {
        FlagScope reloading(m_reloading);
        ClosedLists closed{Ax};
        m_changes->addUnit(unit);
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
    const changes::Subject subject = currentSubject();
    m_addUnit->ResetFields();
    m_addUnit->load(currentUnit(*Ax));
    if (!m_addUnit->Execute(subject.unitId))
        return;
    const UnitRecord unit = m_addUnit->record();
    {
        FlagScope reloading(m_reloading);
        ClosedLists closed{Ax};
        m_changes->changeUnit(subject, unit);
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
    {
        FlagScope reloading(m_reloading);
        m_changes->deleteUnit(currentSubject());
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
