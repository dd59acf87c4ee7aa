#pragma once

#include "xls/Workbook.h"

#include <QString>

#include <initializer_list>

// One cell as a test expects to read it; every field is compared.
struct ExpectedCell
{
    ExpectedCell(int row, int col, xls::Cell::Kind kind, double number = 0, QString text = {},
                 bool boolean = false)
        : row(row), col(col), kind(kind), number(number), text(std::move(text)), boolean(boolean)
    {
    }

    int row, col;
    xls::Cell::Kind kind;
    double number;
    QString text;
    bool boolean;
};

void expectCells(const xls::Workbook &book, std::initializer_list<ExpectedCell> cells);
