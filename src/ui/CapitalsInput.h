#pragma once

class QLineEdit;

// Turns what the user types in edit into capitals as it is typed, keeping the caret.
void TypeInCapitals(QLineEdit *edit);
