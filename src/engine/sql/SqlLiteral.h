#pragma once

#include <QDate>
#include <QString>

namespace engine {

// A value written into a statement. The dialect's texts run from one double quote to the
// next with no escaping, so a double quote inside the value becomes a blank: it can never end
// the value early, and the value keeps its length. Every statement builder quotes through here.
QString textLiteral(const QString &text);

// The date as dd.MM.yyyy between double quotes.
QString dateLiteral(const QDate &date);

} // namespace engine
