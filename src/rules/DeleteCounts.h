#pragma once

#include <QString>

// What a register delete takes with it, counted before the clerk answers.
struct DeleteCounts
{
    int employees = 0;
    int contracts = 0;
    int acts = 0;
};

// The sentence the delete question adds: "Se vor sterge si 3 salariati, 4 contracte si 12 acte."
// Nothing is named that has none; empty when nothing goes with the row. Counts of twenty and
// more take "de", as Romanian writes them ("20 de acte").
QString WhatGoesWith(const DeleteCounts &counts);
