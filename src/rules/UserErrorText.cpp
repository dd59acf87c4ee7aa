#include "rules/UserErrorText.h"

#include "core/SettingsError.h"
#include "engine/dbf/EngineError.h"
#include "files/FileError.h"

namespace {

// What happened and what to do, for a failure of that kind in a table or in another file.
QString explanation(files::Failure failure, bool table)
{
    switch (failure) {
    case files::Failure::DiskFull:
        return QStringLiteral("Discul este plin: datele nu au putut fi scrise.\r\n"
                              "Eliberati spatiu pe disc, apoi repetati operatia.");
    case files::Failure::NoRight:
        return QStringLiteral("Un dosar al programului nu poate fi scris.\r\n"
                              "Cereti drept de scriere in dosar (sau alegeti alt dosar), apoi "
                              "repetati operatia.");
    case files::Failure::Damaged:
        return QStringLiteral("Un tabel al bazei de date este deteriorat.\r\n"
                              "Refaceti baza de date dintr-o salvare; daca nu aveti una, anuntati "
                              "administratorul.");
    case files::Failure::Locked:
        return QStringLiteral("Datele sunt folosite chiar acum de alt program sau de alt "
                              "calculator.\r\n"
                              "Asteptati putin, apoi repetati operatia.");
    case files::Failure::Missing:
        if (table)
            return QStringLiteral("Un tabel al bazei de date lipseste.\r\n"
                                  "Verificati ca dosarul bazei de date este cel bun; daca "
                                  "tabelul a fost sters, refaceti baza de date dintr-o salvare.");
        break;
    case files::Failure::Other:
        break;
    }
    if (table)
        return QStringLiteral("Baza de date nu a putut fi citita sau scrisa.\r\n"
                              "Verificati ca dosarul bazei de date este accesibil, apoi repetati "
                              "operatia; daca eroarea se repeta, refaceti baza de date dintr-o "
                              "salvare.");
    return QStringLiteral("Un fisier al programului nu a putut fi citit sau scris.\r\n"
                          "Verificati ca discul si dosarul sunt accesibile, apoi repetati "
                          "operatia.");
}

} // namespace

QString UserErrorText(const std::exception &error)
{
    QString technical;
    files::Failure failure = files::Failure::Other;
    bool table = false;
    if (const auto *e = dynamic_cast<const engine::EngineError *>(&error)) {
        technical = e->text();
        failure = e->failure();
        table = true;
    } else if (const auto *f = dynamic_cast<const files::FileError *>(&error)) {
        technical = f->text();
        failure = f->failure();
    } else if (const auto *s = dynamic_cast<const core::SettingsError *>(&error)) {
        technical = s->text();
        failure = s->failure();
    } else {
        return QString::fromUtf8(error.what());
    }
    return explanation(failure, table) + QStringLiteral("\r\n\r\n") + technical;
}
