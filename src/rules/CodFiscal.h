#pragma once

#include <QString>

// The fiscal identification code check: up to ten digits, the last a control digit over the
// weights 753217532. Blanks and a leading prefix of non-digits (a country code such as "RO")
// are ignored.
bool CodFiscalCorect(const QString &text);
