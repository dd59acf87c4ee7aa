#pragma once

#include <QString>

class QComboBox;

namespace engine {
class Query;
}

// Appends to combo the distinct non-blank values of column in quotedTable (as
// DataModule::quotedTable gives it; rows where condition holds, when it is not blank), in column
// order, as they came; then selects the first item. The list is not emptied first. Runs on sx:
// its text is replaced and its filter switched off; engine errors propagate and the list keeps
// what it had.
void FillComboDistinct(QComboBox *combo, engine::Query &sx, const QString &quotedTable,
                       const QString &condition, const QString &column);

// Selects the first item equal to text regardless of letter case; none leaves no selection.
void SelectComboText(QComboBox *combo, const QString &text);
