#pragma once

class QComboBox;

// Makes a pick-only list drop down under its input showing the given number of rows. The
// style's own popup would open over the current item and, for a long list, cover the screen.
void MakeDropDownList(QComboBox *combo, int rows);
