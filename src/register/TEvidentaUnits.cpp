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

// The values are matched to UnitRecord by position, and all are strings, so swapping two of them
// would still compile and put, say, the county in the address. Keep this order in step with the
// record.
UnitRecord currentUnit(const engine::Query &ax)
{
    const auto f = [&](const char *column) { return ax.asString(QLatin1String(column)); };
    return {f("NUMEU"), f("LOCU"), f("ADRESAU"), f("JUDU"),
            f("TELU"),  f("RJ"),   f("CF"),      f("REPREZ")};
}

} // namespace

UnitDocumentRecord TEvidenta::unitDocument(const QString &unitId) const
{
    const tables::TableDef &companion = tables::unitsX();
    if (!m_dm.session().tables().exists(m_dm.tablePath(companion)))
        return {};
    engine::Query q(m_dm.session());
    q.setSql({QStringLiteral("SELECT * FROM ") + table(companion),
              QStringLiteral("WHERE IDUNIT=") + unitId});
    q.open();
    UnitDocumentRecord unit;
    if (!q.isEmpty()) {
        const auto f = [&](const char *column) { return q.asString(QLatin1String(column)); };
        // A zero is the default, shown as nothing typed.
        const auto n = [&](const char *column) {
            return f(column).trimmed() == QLatin1String("0") ? QString() : f(column);
        };
        unit = {f("FORMAJ"), f("CALITATE"), f("CCMNR"),  f("CCMDATA"), f("CCMLOC"),
                f("PLATA"),  n("ZIPLATA"),  n("PREAVC"), n("PREAVD")};
    }
    q.close();
    return unit;
}

changes::Companions TEvidenta::unitDocumentRows(const UnitDocumentRecord &unit) const
{
    return companionRows(tables::unitsX(), [this, unit](const QString &id, bool exists) {
        return UnitDocumentSql(table(tables::unitsX()), id, unit, exists);
    });
}

void TEvidenta::AddUnitBClick()
{
    if (!canEdit() || !m_addUnit->Execute(QStringLiteral("-1")))
        return;
    const UnitRecord unit = m_addUnit->record();
    {
        FlagScope reloading(m_reloading);
        ClosedLists closed{Ax};
        m_changes->addUnit(unit, unitDocumentRows(m_addUnit->documentRecord()));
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
    m_addUnit->loadDocument(unitDocument(subject.unitId));
    if (!m_addUnit->Execute(subject.unitId))
        return;
    const UnitRecord unit = m_addUnit->record();
    {
        FlagScope reloading(m_reloading);
        ClosedLists closed{Ax};
        m_changes->changeUnit(subject, unit, unitDocumentRows(m_addUnit->documentRecord()));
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
    const QString id = Ax->asString(tables::units().idColumn);
    const QString goes = WhatGoesWith(dependents(tables::units().idColumn, id));
    if (TErori::Mesaj(QStringLiteral("Stergere Unitate"),
                      QStringLiteral("\rDoriti sa stergeti unitatea\r") + name +
                          QStringLiteral(" ?") + (goes.isEmpty() ? QString() : u'\r' + goes),
                      TErori::Kind::Warning, TErori::Button::Da | TErori::Button::Nu,
                      TErori::Button::Nu) != TErori::Result::Da)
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
