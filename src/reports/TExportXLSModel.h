#pragma once

#include <QObject>
#include <QString>

#include <memory>

class DataModule;

namespace engine {
class Query;
}
namespace xls {
class Workbook;
}

// The program's report engine: fills a workbook template with the rows of a query, saves it
// as the next free report file Rap n.xls under the TEMP folder and opens it with the
// desktop's spreadsheet program. Callers go OpenModel, ReplaceText, FillFromQuery,
// SaveAndShow. The markers are described in reports/TemplateMarkers.h.
class TExportXLSModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TExportXLSModel)
public:
    explicit TExportXLSModel(const DataModule &data, QObject *parent = nullptr);
    ~TExportXLSModel() override;

    bool ModelOpen = false;
    QString ReportFile; // the last report written; empty when no free name was found

    // False, without a message, when there is no file at path; a file that is not a workbook
    // throws xls::WorkbookError.
    bool OpenModel(const QString &path);
    // Both throw a clear error when no template is open.
    void ReplaceText(const QString &marker, const QString &value);
    void FillFromQuery(engine::Query &query);
    // Saves the open template as the next report file, closes it and opens the report. When
    // every report name is taken the user is told, and the template is closed unsaved.
    void SaveAndShow();

    static QString FreeReportName(const QString &folder);
    QString reportFolder() const;

private:
    xls::Workbook &openBook();

    const DataModule &m_data;
    std::unique_ptr<xls::Workbook> m_book;
};
