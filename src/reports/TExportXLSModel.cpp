#include "reports/TExportXLSModel.h"

#include "core/DataModule.h"
#include "documents/ReportName.h"
#include "files/OutputTarget.h"
#include "reports/TemplateMarkers.h"
#include "ui/FileOpener.h"
#include "ui/TErori.h"
#include "xls/Workbook.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

TExportXLSModel::TExportXLSModel(const DataModule &data, QObject *parent)
    : QObject(parent), m_data(data)
{
    setObjectName(QStringLiteral("TExportXLSModel"));
}

// Defined here because the header only declares Workbook, and unique_ptr needs the whole type to
// delete it.
TExportXLSModel::~TExportXLSModel() = default;

bool TExportXLSModel::OpenModel(const QString &path)
{
    // The old template is dropped before the file is looked at, so a missing file or a failed load
    // cannot leave the earlier one to be filled.
    ModelOpen = false;
    m_book.reset();
    if (!QFileInfo(path).isFile())
        return false;
    m_book = std::make_unique<xls::Workbook>(xls::Workbook::load(path));
    ModelOpen = true;
    return true;
}

xls::Workbook &TExportXLSModel::openBook()
{
    if (!m_book)
        throw std::runtime_error("Nu este deschis nici un model de raport.");
    return *m_book;
}

void TExportXLSModel::ReplaceText(const QString &marker, const QString &value)
{
    reports::ReplaceText(openBook(), marker, value);
}

void TExportXLSModel::FillFromQuery(engine::Query &query)
{
    // Pending window events are handled after each record, so user actions can run in the middle
    // of a fill.
    reports::FillFromQuery(openBook(), query, [] { QCoreApplication::processEvents(); });
}

QString TExportXLSModel::reportFolder() const
{
    return documents::reportFolder(m_data);
}

void TExportXLSModel::SaveAndShow()
{
    if (!ModelOpen || !m_book)
        return;
    const std::unique_ptr<xls::Workbook> book = std::move(m_book);
    const QString folder = reportFolder();
    ReportFile = FreeReportName(folder);
    if (ReportFile.isEmpty()) {
        TErori::Mesaj(QStringLiteral("Raport"), documents::noFreeReportText(folder),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    files::refuseOutput(ReportFile, m_data.databaseFolders());
    book->save(ReportFile);
    FileOpener::open(ReportFile);
}

QString TExportXLSModel::FreeReportName(const QString &folder)
{
    return documents::FreeReportName(folder);
}
