// mkcoresp TEMPLATE.XLS DATA.CPP
// Writes the correspondence register's initial template with the workbook layer, reads it back
// to check the markers the report engine looks for, and writes the file's bytes as a C++
// source so that the program carries them.
#include "EmbeddedSource.h"
#include "files/Files.h"
#include "xls/WorkbookBuilder.h"

#include <cstdio>
#include <stdexcept>

namespace {

using H = xls::CellStyle::Horizontal;
using V = xls::CellStyle::Vertical;

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QByteArray buildTemplate()
{
    xls::WorkbookBuilder book(QStringLiteral("Coresp"));
    const int titleFont = book.addFont({QStringLiteral("Arial"), 12, true, false});
    const int boldFont = book.addFont({QStringLiteral("Arial"), 10, true, false});

    xls::CellStyle title;
    title.font = titleFont;
    title.vertical = V::Center;
    xls::CellStyle heading;
    heading.font = boldFont;
    heading.horizontal = H::Center;
    heading.vertical = V::Center;
    heading.wrap = true;
    heading.border = true;
    xls::CellStyle centred;
    centred.horizontal = H::Center;
    centred.border = true;
    xls::CellStyle plain;
    plain.border = true;
    // Day, month and year as the program writes dates everywhere, whatever the reader's locale.
    xls::CellStyle date = centred;
    date.customFormat = QStringLiteral("dd.mm.yyyy");

    book.setText(1, 1, QStringLiteral("Societatea comerciala: [NumeU]"), book.addStyle(title));
    book.merge(1, 1, 1, 4);
    const int headingStyle = book.addStyle(heading);
    const char *const headings[] = {"Numar inreg.", "Data emitere act", "Felul documentului",
                                    "Numele si prenumele salariatului"};
    for (int col = 1; col <= 4; ++col)
        book.setText(3, col, QString::fromLatin1(headings[col - 1]), headingStyle);
    book.setText(4, 1, QStringLiteral("#NRA"), book.addStyle(centred));
    book.setText(4, 2, QStringLiteral("#DATAA"), book.addStyle(date));
    const int plainStyle = book.addStyle(plain);
    book.setText(4, 3, QStringLiteral("#TIPACT"), plainStyle);
    book.setText(4, 4, QStringLiteral("#NUME"), plainStyle);
    book.setText(4, 5, QStringLiteral("#DBF"));

    const double widths[] = {9, 12.7, 22.7, 45.1};
    for (int col = 1; col <= 4; ++col)
        book.setColumnWidth(col, widths[col - 1]);
    const double heights[] = {18.75, 9.75, 32.25, 15};
    for (int row = 1; row <= 4; ++row)
        book.setRowHeight(row, heights[row - 1]);
    // The four columns are a little wider than an A4 page between its default margins.
    book.fitToPageWidth();
    return book.build().toBytes();
}

// The report engine finds its way by these cells; a layer that lost one would ship a
// template that fills nothing.
void checkMarkers(const QByteArray &bytes)
{
    const xls::Workbook book = xls::Workbook::fromBytes(bytes, QStringLiteral("Corespondenta.xls"));
    const char *const markers[] = {"#NRA", "#DATAA", "#TIPACT", "#NUME", "#DBF"};
    for (int col = 1; col <= 5; ++col)
        if (book.cell(4, col).text != QLatin1String(markers[col - 1]))
            fail(
                QStringLiteral("row 4, column %1 does not hold %2").arg(col).arg(markers[col - 1]));
    if (!book.cell(1, 1).text.contains(QLatin1String("[NumeU]")) || book.usedRows() != 4 ||
        book.usedColumns() != 5)
        fail(QStringLiteral("the template read back is not the one written"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkcoresp TEMPLATE.XLS DATA.CPP\n");
        return 2;
    }
    try {
        const QByteArray bytes = buildTemplate();
        checkMarkers(bytes);
        files::replaceFile(QString::fromLocal8Bit(argv[1]), bytes);
        files::replaceFile(QString::fromLocal8Bit(argv[2]),
                           EmbeddedSource(bytes, "mkcoresp", "reports::correspondence",
                                          "templateData", "templateSize"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkcoresp: %s\n", e.what());
        return 1;
    }
    return 0;
}
