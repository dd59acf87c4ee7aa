#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The four kinds of act, told apart in the table by their TIPACT text.
enum class ActKind
{
    Cerere,
    ActAditional,
    Decizie,
    Adeverinta
};

// "CERERE", "ACT ADITIONAL", "DECIZIE", "ADEVERINTA".
QString TipAct(ActKind kind);
// The kind a TIPACT text names (blanks at the ends ignored); none for any other text.
std::optional<ActKind> KindOfTipAct(const QString &tipAct);

// What an act dialog holds: the number and date of the act and its kind-dependent fields, as
// they go into the table. Texts are already cleaned.
struct ActRecord
{
    ActKind kind = ActKind::Cerere;
    qint64 number = 0;
    QDate date;
    QString obs1;
    QString obs2;
    QString obs3;
    QString obs4;
    QString tipDec;
    QDate dataStop;
};
