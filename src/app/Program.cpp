#include "app/Program.h"

#include "admin/TForm4.h"
#include "app/AppInfo.h"
#include "app/CarriedFiles.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "app/TForm5.h"
#include "backupwindow/TForm6.h"
#include "history/TLogView.h"
#include "register/TContracteExpira.h"
#include "register/TEvidenta.h"
#include "register/TRegistrulReges.h"
#include "reports/TExportXLSModel.h"
#include "reports/TPerSelect.h"
#include "suggestions/TSugestii.h"
#include "ui/Guarded.h"
#include "ui/TContor.h"
#include "ui/TErori.h"

#include <QApplication>
#include <QThread>

namespace app {

Program::Program(StartupOptions options)
{
    m_form1 = std::make_unique<TForm1>(m_session, std::move(options));
    DataModule &data = m_form1->data();
    m_form3 = std::make_unique<TForm3>(data);
    m_form4 = std::make_unique<TForm4>(data);
    m_form5 = std::make_unique<TForm5>();
    m_form6 = std::make_unique<TForm6>(data);
    TContor::instance();
    m_erori = std::make_unique<TErori>();
    TErori::setInstance(m_erori.get());
    m_exportXlsModel = std::make_unique<TExportXLSModel>(data);
    m_logView = std::make_unique<TLogView>(data);
    m_perSelect = std::make_unique<TPerSelect>(data);
    m_evidenta = std::make_unique<TEvidenta>(data);
    m_contracteExpira = std::make_unique<TContracteExpira>(data);
    m_registrulReges = std::make_unique<TRegistrulReges>(data, app::kTitle, app::kVersionText);
    m_sugestii = std::make_unique<TSugestii>(data, [this] {
        return TSugestii::Place{m_form4->locality(), m_form4->county()};
    });

    m_form1->setWindows(m_form3.get(), m_form4.get());
    m_form1->setFinished([this](StartupSequence::Outcome outcome) {
        m_outcome = outcome;
        // Ends the event loop of start(); without one running (a test drives the sequence
        // itself) there is nothing to end, and exit() would end the next loop at once.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    });
    m_form3->setWindows(m_form4.get(), m_form5.get(), m_logView.get());
    m_form3->setReports(m_perSelect.get(), m_exportXlsModel.get());
    m_form3->setBackup([this] { return m_form6->Execute(); });
    m_form3->setRegister([this] { m_evidenta->Execute(); });
    m_form3->setSuggestions(m_sugestii.get());
    m_contracteExpira->setOpenRegister(
        [this](const RegisterPlace &place) { m_evidenta->Execute(place); });
    m_form3->setExpiring(m_contracteExpira.get());
    m_form3->setReges(m_registrulReges.get());
    m_form4->setExtractModels([&data] { ExtractModels(data); });
    m_form4->setEndProgram([this] { m_form3->CloseWithoutQuestion(); });
}

Program::~Program()
{
    TErori::setInstance(nullptr);
}

DataModule &Program::data()
{
    return m_form1->data();
}

void Program::start()
{
    m_form1->show();
}

void Program::finish()
{
    if (m_outcome != StartupSequence::Outcome::Run)
        return;
    // The run happens after the event loop, so the application's own catch cannot see an
    // error it raises; the report is the same, then the program ends.
    runGuarded([this] { m_form3->Run(); });
}

void Program::activate()
{
    QWidget *window = m_form3->isVisible() ? static_cast<QWidget *>(m_form3.get())
                                           : static_cast<QWidget *>(m_form1.get());
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    // A modal window open over it stays in front.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace app
