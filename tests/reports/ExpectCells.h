#pragma once

#include <QJsonObject>

// Checks the cells of a workbook read by peers::dump against a JSON object of cell name ->
// [kind, value]; null stands for an empty cell (none, or an empty text).
void expectCells(const QJsonObject &book, const char *expected);
