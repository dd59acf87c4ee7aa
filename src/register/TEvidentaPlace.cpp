// Standing the register on a given unit, employee and contract.
#include "register/TEvidenta.h"

#include "engine/sql/Query.h"

#include <QComboBox>

void TEvidenta::standOn(const RegisterPlace &place)
{
    if (place.unitId == 0 || !Ax->locate(QStringLiteral("IDUNIT"), QString::number(place.unitId)))
        return;
    // The choice list holds each name once: a unit that shares its name with another is
    // reached through that name, as a click on it would.
    const int index = NumeU->findText(Ax->asString(QStringLiteral("NUMEU")));
    if (index < 0)
        return;
    NumeU->setCurrentIndex(index);
    NumeUChange();
    if (place.employeeId != 0)
        Bx->locate(QStringLiteral("IDSAL"), QString::number(place.employeeId));
    if (place.contractId != 0)
        Cx->locate(QStringLiteral("IDCIM"), QString::number(place.contractId));
}
