#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

// The files the employer's web application exports ("Export salariati", "Export contracte"):
// XML or JSON as the register's schema shapes its records, or a table with a title row (CSV,
// ";" or ","). Their layout is not documented, so the fields are recognised by their titles,
// whatever their order, and other fields are ignored.
namespace reges {

enum class ExportField
{
    EmployeeRef, // the register's id of the employee
    ContractRef, // the register's id of the contract
    Cnp,
    ContractNumber,
    ContractDate,
};

// The title a field is shown under to the clerk ("CNP", "Numar contract", ...).
QString exportFieldTitle(ExportField field);

struct ExportRecord
{
    QMap<ExportField, QString> values;
    QString text(ExportField field) const { return values.value(field); }
};

struct ExportReading
{
    std::vector<ExportRecord> records;
    QStringList titles;       // every title found, as written
    QStringList unrecognised; // titles of no known field
};

// A title as compared: lower case, without diacritics and without anything but letters and
// digits ("Referinta salariat ID" and "ReferintaSalariat/Id" give "referintasalariatid").
QString comparableTitle(const QString &title);

// Reads bytes. named maps a field to the title the clerk named for it, for a file whose title
// was not recognised. Throws std::runtime_error (in Romanian) for what is none of the forms.
ExportReading readExport(const QByteArray &bytes, const QMap<ExportField, QString> &named = {});

} // namespace reges
