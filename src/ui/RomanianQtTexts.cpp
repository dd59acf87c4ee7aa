#include "ui/RomanianQtTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// Source texts as Qt writes them, whatever their context.
const QHash<QString, QString> &table()
{
    // Built on the first call and shared afterwards. Keys must match to the last character,
    // ampersand included, which is why "Save" and "&Save" are separate entries.
    static const QHash<QString, QString> t = {
        {"&Undo", "&Anuleaza"},
        {"&Redo", "&Refa"},
        {"Cu&t", "&Taie"},
        {"&Copy", "&Copiaza"},
        {"&Paste", "&Lipeste"},
        {"Delete", "Sterge"},
        {"Select All", "Selecteaza tot"},
        {"&Select All", "&Selecteaza tot"},
        {"Copy &Link Location", "Copiaza &legatura"},
        {"&Step up", "&Creste"},
        {"Step &down", "&Scade"},
        {"Look in:", "Cauta in:"},
        {"File &name:", "&Nume fisier:"},
        {"Files of type:", "Fisiere de tipul:"},
        {"Directory:", "Dosar:"},
        {"Find Directory", "Alegeti dosarul"},
        {"Open", "Deschide"},
        {"&Open", "&Deschide"},
        {"Save", "Salveaza"},
        {"&Save", "&Salveaza"},
        {"Save As", "Salveaza ca"},
        {"&Choose", "&Alege"},
        {"Cancel", "Renunt"},
        {"&Cancel", "&Renunt"},
        {"OK", "OK"},
        {"&OK", "&OK"},
        {"Close", "Inchide"},
        {"&Yes", "&Da"},
        {"&No", "&Nu"},
        {"Back", "Inapoi"},
        {"Forward", "Inainte"},
        {"Parent Directory", "Dosarul parinte"},
        {"Create New Folder", "Dosar nou"},
        {"New Folder", "Dosar nou"},
        {"&New Folder", "Dosar &nou"},
        {"List View", "Lista"},
        {"Detail View", "Detalii"},
        {"&Rename", "&Redenumeste"},
        {"&Delete", "&Sterge"},
        {"Show &hidden files", "Arata fisierele &ascunse"},
        {"Name", "Nume"},
        {"Size", "Marime"},
        {"Type", "Tip"},
        {"Date Modified", "Data modificarii"},
        {"Computer", "Calculator"},
        {"All Files (*)", "Toate fisierele (*)"},
        {"Directories", "Dosare"},
        {"Folder", "Dosar"},
        {"File", "Fisier"},
    };
    return t;
}

} // namespace

RomanianQtTexts::RomanianQtTexts(QObject *parent) : QTranslator(parent) {}

QString RomanianQtTexts::translate(const char *, const char *sourceText, const char *, int) const
{
    return table().value(QString::fromUtf8(sourceText));
}

void RomanianQtTexts::install(QCoreApplication &application)
{
    // Installed first, asked last: Qt's own catalogue wins where it exists.
    application.installTranslator(new RomanianQtTexts(&application));
    auto *catalogue = new QTranslator(&application);
    if (catalogue->load(QLocale(QLocale::Romanian, QLocale::Romania), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(catalogue);
    else
        delete catalogue;
}
