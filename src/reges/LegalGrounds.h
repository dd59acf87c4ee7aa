#pragma once

#include <QString>
#include <QStringList>

// The legal grounds of a termination or a suspension, as the online register lists them
// (its TemeiIncetare and TemeiSuspendare), proposed from the article a clerk typed.
namespace reges {

const QStringList &terminationGrounds();
const QStringList &suspensionGrounds();

// The one ground of the list that the typed reference names ("art. 55 lit. b" gives
// "Art55LitB", "65" gives "Art65Alin1", "art. 52 alin. (1) lit. c" gives
// "Art52Alin1LiteraC"); empty when it names none or several.
QString proposeGround(const QStringList &grounds, const QString &typed);

} // namespace reges
