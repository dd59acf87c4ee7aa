#include "ui/SetAsideReport.h"

#include "files/Bookkeeping.h"
#include "ui/TErori.h"

void ReportSetAside()
{
    for (const files::SetAside &notice : files::takeSetAside()) {
        const QString where =
            notice.movedTo.isEmpty()
                ? QStringLiteral("Nu l-am putut muta deoparte; cereti administratorului sa il "
                                 "stearga.")
                : QStringLiteral("L-am mutat deoparte sub numele\r") + notice.movedTo +
                      QStringLiteral("\rca sa fie cercetat.");
        TErori::Mesaj(QStringLiteral("Fisier suspect"),
                      QStringLiteral("Fisierul\r") + notice.path +
                          QStringLiteral("\rdin dosarul bazei de date nu este unul de incredere "
                                         "al programului si NU a fost folosit.\r") +
                          where + QStringLiteral("\r\r(") + notice.reason + QLatin1Char(')'),
                      TErori::Kind::Warning, TErori::Button::OK);
    }
}
