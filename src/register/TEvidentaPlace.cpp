// Standing the register on a given unit, employee and contract.
#include "register/TEvidenta.h"

#include "engine/sql/Query.h"

#include <QComboBox>

namespace tables = core::tables;

void TEvidenta::standOn(const RegisterPlace &place)
{
    if (place.unitId == 0 || !Ax->locate(tables::units().idColumn, QString::number(place.unitId)))
        return;
    // The choice list holds each name once: a unit that shares its name with another is
    // reached through that name, as a click on it would.
    const int index = NumeU->findText(Ax->asString(QStringLiteral("NUMEU")));
    if (index < 0)
        return;
    NumeU->setCurrentIndex(index);
    NumeUChange();
    if (place.employeeId != 0)
        Bx->locate(tables::employees().idColumn, QString::number(place.employeeId));
    if (place.contractId != 0)
        Cx->locate(tables::contracts().idColumn, QString::number(place.contractId));
}
