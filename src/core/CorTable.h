#pragma once

#include <QByteArray>
#include <QString>

// The occupation table "Cor.dbf" the program carries: built from resources/cor/cor.tsv.
namespace core::cortable {

// The whole file.
QByteArray bytes();

// Writes folder/Cor.dbf (temporary file, then rename) when no file of that name in any letter
// case exists there. Returns whether it wrote; throws core::SettingsError "Unable to write to
// <path>" when it cannot.
bool writeIfMissing(const QString &folder);

} // namespace core::cortable
