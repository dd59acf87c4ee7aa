/*
 * Turns a caught exception into the text a window shows. The dynamic type of the error decides
 * which technical text is taken and whether a table was involved; explanation then searches that
 * text for known causes, and the two are joined. Errors of other types bypass the search.
 */
#include "rules/UserErrorText.h"

#include "core/SettingsError.h"
#include "engine/dbf/EngineError.h"
#include "files/FileError.h"

#include <cerrno>

namespace {

bool saysAny(const QString &text, std::initializer_list<int> errors)
{
    // The cause is recognised by wording, not by error number: a match needs the lower layer to
    // have put the text of files::reasonOf into its message.
    for (const int error : errors) {
        if (text.contains(files::reasonOf(error)))
            return true;
    }
    return false;
}

// What happened and what to do, for the technical text of a lower layer.
QString explanation(const QString &technical, bool table)
{
    // The first match wins, so specific causes stand before general ones: a full disk met while
    // writing a table gets the disk advice, not the table advice.
    if (saysAny(technical, {ENOSPC, EDQUOT}))
        return QStringLiteral("Discul este plin: datele nu au putut fi scrise.\r\n"
                              "Eliberati spatiu pe disc, apoi repetati operatia.");
    if (saysAny(technical, {EACCES, EPERM, EROFS}))
        return QStringLiteral("Un dosar al programului nu poate fi scris.\r\n"
                              "Cereti drept de scriere in dosar (sau alegeti alt dosar), apoi "
                              "repetati operatia.");
    // Matched literally; a message worded differently falls through to the general advice below.
    if (technical.contains(QStringLiteral("Damaged table file")))
        return QStringLiteral("Un tabel al bazei de date este deteriorat.\r\n"
                              "Refaceti baza de date dintr-o salvare; daca nu aveti una, anuntati "
                              "administratorul.");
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
    bool table = false;
    if (const auto *e = dynamic_cast<const engine::EngineError *>(&error)) {
        technical = e->text();
        table = true;
    } else if (const auto *f = dynamic_cast<const files::FileError *>(&error)) {
        technical = f->text();
    } else if (const auto *s = dynamic_cast<const core::SettingsError *>(&error)) {
        technical = s->text();
    } else {
        // There is no technical text to explain here, so what() is read as UTF-8 and returned
        // alone.
        return QString::fromUtf8(error.what());
    }
    return explanation(technical, table) + QStringLiteral("\r\n\r\n") + technical;
}
