#pragma once

#include "app/StartupSequence.h"
#include "engine/sql/Session.h"

#include <memory>
#include <optional>

class DataModule;
class TErori;
class TForm1;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TContracteExpira;
class TRegistrulReges;
class TEvidenta;
class TExportXLSModel;
class TLogView;
class TPerSelect;
class TSugestii;

namespace app {

// Every window of the program, created once in the program's order and wired together.
// The start-up window runs the sequence; finish() then hands over to the main window.
class Program
{
public:
    explicit Program(StartupOptions options);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the start-up window, whose timer runs the sequence about a second later and
    // ends the event loop when it is done.
    void start();
    // After the event loop: the main window's run when the sequence allowed it. An error of
    // the run is reported, then the program ends.
    void finish();
    // The outcome of the sequence; none while it has not ended (or ended with an error).
    std::optional<StartupSequence::Outcome> outcome() const { return m_outcome; }

    // Brings the program's window forward, restoring it when minimised: another copy was
    // started.
    void activate();

    DataModule &data();
    engine::Session &session() { return m_session; }
    TForm1 &form1() { return *m_form1; }
    TForm3 &form3() { return *m_form3; }
    TForm4 &form4() { return *m_form4; }
    TForm6 &form6() { return *m_form6; }
    TEvidenta &evidenta() { return *m_evidenta; }
    TSugestii &sugestii() { return *m_sugestii; }

private:
    engine::Session m_session;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<TForm5> m_form5;
    std::unique_ptr<TForm6> m_form6;
    std::unique_ptr<TErori> m_erori;
    std::unique_ptr<TExportXLSModel> m_exportXlsModel;
    std::unique_ptr<TLogView> m_logView;
    std::unique_ptr<TPerSelect> m_perSelect;
    std::unique_ptr<TEvidenta> m_evidenta;
    std::unique_ptr<TContracteExpira> m_contracteExpira;
    std::unique_ptr<TRegistrulReges> m_registrulReges;
    std::unique_ptr<TSugestii> m_sugestii;
    std::optional<StartupSequence::Outcome> m_outcome;
};

} // namespace app
