#include "ActOperationsTest.h"

#include "ActsFixture.h"
#include "engine/dbf/EngineError.h"
#include "files/Hooks.h"
#include "ui/TErori.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {

using Lines = QStringList;

// The switch has no default, so a compiler can point out a kind added later. Adeverinta leaves by
// break and shares the final return, which also gives the function a result for a value outside
// the enum.
ActDialog *dialogFor(ActsWorld &w, ActKind kind)
{
    switch (kind) {
    case ActKind::Cerere:
        return w.cerere;
    case ActKind::ActAditional:
        return w.actA;
    case ActKind::Decizie:
        return w.decizie;
    case ActKind::Adeverinta:
        break;
    }
    return w.adev;
}

// The lines are taken by value, so the replacement works on a copy and the fetched test data keeps
// its placeholder.
Lines withFolder(Lines lines, const QString &folder)
{
    for (QString &l : lines)
        l.replace(QStringLiteral("%1"), folder);
    return lines;
}

// Two acts of the contract already there, an earlier and a later one, so that the list has
// to move to find the new or changed act.
void twoActs(ActsWorld &w)
{
    // Number 1 in February and number 9 at the end of June leave a gap. The acts added later,
    // numbers 3 to 6 in mid-June, fit between them by number as well as by date, so the order of
    // the register holds.
    w.addAct(1, 1, "01.02.2024", "CERERE", "concediu");
    w.addAct(2, 9, "30.06.2024", "ADEVERINTA", "0", "0", {}, {}, {}, "30.06.2024");
}

// The disk refuses the first write to one table (full for a moment); its file is named in
// any letter case.
class FailingWrite
{
public:
    explicit FailingWrite(const QByteArray &fileName)
    {
        // The leading slash ties the match to a whole file name: /Log.dbf fits a path ending in
        // /log.DBF but not one ending in /OldLog.dbf.
        s_suffix = "/" + fileName;
        s_fd = -1;
        s_failed = false;
        files::hooks().open = open;
        files::hooks().pwrite = pwrite;
    }
    ~FailingWrite() { files::hooks() = files::defaultHooks(); }
    static bool failed() { return s_failed; }

private:
    // Opens the file as usual and remembers the descriptor if the path ends in the wanted name.
    // Only files opened while the hook is in place are noticed, so the operation under test has to
    // open the table itself; failed() tells whether that led to a refused write.
    static int open(const char *path, int flags, mode_t mode)
    {
        const int fd = ::open(path, flags, mode);
        const size_t n = std::strlen(path);
        const size_t m = size_t(s_suffix.size());
        // The length test comes first because path + n - m would point before the start of a path
        // shorter than the suffix.
        if (fd >= 0 && n >= m && ::strcasecmp(path + n - m, s_suffix.constData()) == 0)
            s_fd = fd;
        return fd;
    }
    // Refuses one write only. Later writes to the same table go through, so whatever the operation
    // writes to undo its change is not blocked as well. errno is set because a caller of pwrite
    // learns the reason from there.
    static ssize_t pwrite(int fd, const void *buf, size_t size, off_t offset)
    {
        if (fd == s_fd && !s_failed) {
            s_failed = true;
            errno = ENOSPC;
            return -1;
        }
        return ::pwrite(fd, buf, size, offset);
    }
    // The hook functions are static and have no object to look at, so their state is static too.
    // It outlives each FailingWrite, which is why the constructor clears it, and two instances at
    // the same time would overwrite each other's target.
    static inline QByteArray s_suffix;
    static inline int s_fd = -1;
    static inline bool s_failed = false;
};

} // namespace

void ActOperationsTest::add_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<Lines>("statement");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("row");

    // The part of the INSERT that is the same for all four kinds. The last value is the new IDACT:
    // twoActs stores acts 1 and 2, so the next one is 3. Each row below appends its own nine
    // values, from NRA to DATASTOP, with an empty string for a column its dialog does not fill.
    const Lines head = {"INSERT INTO \"%1/Acte.dbf\"",
                        "(IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA,",
                        "TIPACT,  OBS1, OBS2, OBS3, OBS4, TIPDEC, DATASTOP)",
                        "VALUES (",
                        "1,",
                        "10,",
                        "100,",
                        "3,"};
    const QString log = "Adaugare Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: 5/01.02.2024, ";

    QTest::newRow("request, with a line break kept")
        << int(ActKind::Cerere)
        << QVariantMap{{"NrA", "3"}, {"DataA", "10.06.2024"}, {"Obs1", "concediu\nde odihna"}}
        << head +
               Lines{"3,",    "\"10.06.2024\",", "\"CERERE\",", "\"concediu\nde odihna\",", "\"\",",
                     "\"\",", "\"\",",           "\"\",",       "\"10.06.2024\")"}
        << log + "CERERE: 3/10.06.2024"
        << "3|1|10|100|3|10.06.2024|CERERE|concediu\nde odihna|||||10.06.2024";
    QTest::newRow("additional act")
        << int(ActKind::ActAditional) << QVariantMap{{"NrA", "4"},
                                                     {"DataA", "11.06.2024"},
                                                     {"Obs1", "salariul 3500"},
                                                     {"Obs2", "functia SEF"},
                                                     {"Obs3", ""},
                                                     {"Obs4", "norma 6 ore"}}
        << head + Lines{"4,",
                        "\"11.06.2024\",",
                        "\"ACT ADITIONAL\",",
                        "\"salariul 3500\",",
                        "\"functia SEF\",",
                        "\"\",",
                        "\"norma 6 ore\",",
                        "\"\",",
                        "\"11.06.2024\")"}
        << log + "ACT ADITIONAL: 4/11.06.2024"
        << "3|1|10|100|4|11.06.2024|ACT ADITIONAL|salariul 3500|functia SEF||norma 6 ore||"
           "11.06.2024";
    QTest::newRow("decision, its own stop date")
        << int(ActKind::Decizie) << QVariantMap{{"NrA", "5"},
                                                {"DataA", "12.06.2024"},
                                                {"TipDec", "incetare"},
                                                {"Obs1", "demisie"},
                                                {"Obs2", "81 alin. 1"},
                                                {"Obs3", "inceteaza"},
                                                {"DataStop", "01.07.2024"},
                                                {"Obs4", "20"}}
        << head + Lines{"5,",           "\"12.06.2024\",", "\"DECIZIE\",",
                        "\"demisie\",", "\"81 alin. 1\",", "\"inceteaza\",",
                        "\"20\",",      "\"incetare\",",   "\"01.07.2024\")"}
        << log + "DECIZIE: 5/12.06.2024"
        << "3|1|10|100|5|12.06.2024|DECIZIE|demisie|81 alin. 1|inceteaza|20|incetare|01.07.2024";
    // The stop date 20.06.2024 differs from the act's date, 13.06.2024, so a stop date merely
    // copied from DATAA, as the request and the additional act have it, would fail here.
    QTest::newRow("certificate, stopped on the day saved")
        << int(ActKind::Adeverinta)
        << QVariantMap{{"NrA", "6"}, {"DataA", "13.06.2024"}, {"Obs1", "2"}, {"Obs2", "0"}}
        << head + Lines{"6,",    "\"13.06.2024\",", "\"ADEVERINTA\",", "\"2\",",         "\"0\",",
                        "\"\",", "\"\",",           "\"\",",           "\"20.06.2024\")"}
        << log + "ADEVERINTA: 6/13.06.2024"
        << "3|1|10|100|6|13.06.2024|ADEVERINTA|2|0||||20.06.2024";
}

void ActOperationsTest::add()
{
    QFETCH(int, kind);
    QFETCH(QVariantMap, inputs);
    QFETCH(Lines, statement);
    QFETCH(QString, log);
    QFETCH(QString, row);
    ActsWorld w;
    twoActs(w);
    w.openActs();
    const QString contract = w.contractRow();
    const QStringList before = w.actRows();
    // The counter holds the id that the next log entry will take, so it has to be read before the
    // operation: the entry must carry this value and the counter must then stand one higher.
    const QString logId = w.dm.ReadCounterText("INDEX", "IDLOG");
    ActDialog *d = dialogFor(w, ActKind(kind));
    DialogOutcome outcome;
    SaveNextDialog(
        d, [&] { FillInputs(d, inputs); }, &outcome);

    QVERIFY(w.ops.addAct(ActKind(kind), w.context()));
    QCOMPARE(outcome.balloon, QString());
    QCOMPARE(w.sx.sql(), withFolder(statement, w.folder()));
    QCOMPARE(w.logTexts(), QStringList{log});
    // The entry has the log's own counter, drawn with the act's.
    QCOMPARE(w.rows("SELECT IDLOG FROM \"%1/Log.dbf\""), QStringList{logId});
    QCOMPARE(w.dm.ReadCounterText("INDEX", "IDLOG"), QString::number(logId.toInt() + 1));
    QCOMPARE(w.actRows(), before + QStringList{row});
    QCOMPARE(w.actRowsReadElsewhere(), w.actRows());
    QCOMPARE(w.contractRow(), contract);
    QVERIFY(w.acts.isActive());
    // The new act's date lies between the two existing ones, so a list that simply stayed on its
    // first row or jumped to its last would show act 1 or 2 instead.
    QCOMPARE(w.acts.asString("IDACT"), QStringLiteral("3"));
    QCOMPARE(w.acts.recordCount(), 3);
    QVERIFY(!w.acts.controlsDisabled());
}

void ActOperationsTest::edit_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariantMap>("loaded"); // what the dialog showed
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<Lines>("statement");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("row");

    const QString log = "Modificare Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: 5/01.02.2024, ";
    // Double quotes delimit texts in the statement, so the typed ones are dropped: concediu
    // "medical" is stored as concediu medical. DATASTOP is absent from the SET list, and the row
    // keeps 05.03.2024 although DATAA moves to 04.03.2024.
    QTest::newRow("request keeps its stop date")
        << 11 << QVariantMap{{"NrA", "3"}, {"DataA", "05.03.2024"}, {"Obs1", "concediu"}}
        << QVariantMap{{"NrA", "2"}, {"DataA", "04.03.2024"}, {"Obs1", "concediu \"medical\""}}
        << Lines{"UPDATE \"%1/Acte.dbf\"", "SET NRA=2,", "DATAA=\"04.03.2024\",",
                 "OBS1=\"concediu medical\"", "WHERE IDACT=11"}
        << log + "CERERE: 2/04.03.2024"
        << "11|1|10|100|2|04.03.2024|CERERE|concediu medical|||||05.03.2024";
    // Only Obs1 and Obs4 are typed, yet the statement writes all the dialog's fields, the
    // untouched ones with the values loaded from the row. An emptied field is written as an empty
    // text, not left out, so c4 really disappears.
    QTest::newRow("additional act")
        << 12 << QVariantMap{{"NrA", "4"},   {"DataA", "06.04.2024"}, {"Obs1", "c1"},
                             {"Obs2", "c2"}, {"Obs3", "c3"},          {"Obs4", "c4"}}
        << QVariantMap{{"Obs1", "clauza 1"}, {"Obs4", ""}}
        << Lines{"UPDATE \"%1/Acte.dbf\"",
                 "SET NRA=4,",
                 "DATAA=\"06.04.2024\",",
                 "OBS1=\"clauza 1\",",
                 "OBS2=\"c2\",",
                 "OBS3=\"c3\",",
                 "OBS4=\"\"",
                 "WHERE IDACT=12"}
        << log + "ACT ADITIONAL: 4/06.04.2024"
        << "12|1|10|100|4|06.04.2024|ACT ADITIONAL|clauza 1|c2|c3|||06.04.2024";
    // Of the four kinds, this is the one whose UPDATE also sets TIPDEC and DATASTOP, since both
    // are inputs of its dialog.
    QTest::newRow("decision moves its stop date")
        << 13 << QVariantMap{{"NrA", "5"},
                             {"DataA", "07.05.2024"},
                             {"TipDec", "suspendare"},
                             {"Obs1", "cererea"},
                             {"Obs2", "54"},
                             {"Obs3", "suspenda"},
                             {"DataStop", "10.05.2024"},
                             {"Obs4", "5"}}
        << QVariantMap{{"TipDec", "incetare"},
                       {"Obs3", "desface"},
                       {"DataStop", "31.05.2024"},
                       {"Obs4", "15"}}
        << Lines{"UPDATE \"%1/Acte.dbf\"", "SET NRA=5,",           "DATAA=\"07.05.2024\",",
                 "OBS1=\"cererea\",",      "OBS2=\"54\",",         "OBS3=\"desface\",",
                 "OBS4=\"15\",",           "TIPDEC=\"incetare\",", "DATASTOP=\"31.05.2024\"",
                 "WHERE IDACT=13"}
        << log + "DECIZIE: 5/07.05.2024"
        << "13|1|10|100|5|07.05.2024|DECIZIE|cererea|54|desface|15|incetare|31.05.2024";
    // The act's date moves back to 01.06.2024 while the stop date stays at 09.06.2024, which is
    // neither the old nor the new DATAA.
    QTest::newRow("certificate keeps the day it was first saved")
        << 14 << QVariantMap{{"NrA", "6"}, {"DataA", "08.06.2024"}, {"Obs1", "1"}, {"Obs2", "2"}}
        << QVariantMap{{"DataA", "01.06.2024"}, {"Obs2", "0"}} << Lines{"UPDATE \"%1/Acte.dbf\"",
                                                                        "SET NRA=6,",
                                                                        "DATAA=\"01.06.2024\",",
                                                                        "OBS1=\"1\",",
                                                                        "OBS2=\"0\"",
                                                                        "WHERE IDACT=14"}
        << log + "ADEVERINTA: 6/01.06.2024"
        << "14|1|10|100|6|01.06.2024|ADEVERINTA|1|0||||09.06.2024";
}

void ActOperationsTest::edit()
{
    QFETCH(int, id);
    QFETCH(QVariantMap, loaded);
    QFETCH(QVariantMap, inputs);
    QFETCH(Lines, statement);
    QFETCH(QString, log);
    QFETCH(QString, row);
    ActsWorld w;
    w.addAct(11, 3, "05.03.2024", "CERERE", "concediu", {}, {}, {}, {}, "05.03.2024");
    w.addAct(12, 4, "06.04.2024", "ACT ADITIONAL", "c1", "c2", "c3", "c4", {}, "06.04.2024");
    w.addAct(13, 5, "07.05.2024", "DECIZIE", "cererea", "54", "suspenda", "5", "suspendare",
             "10.05.2024");
    w.addAct(14, 6, "08.06.2024", "ADEVERINTA", "1", "2", {}, {}, {}, "09.06.2024");
    // Changing an act must leave the proposal alone. A save treated as new would replace 7, for
    // example with 3 after the request's number 2.
    w.dm.WriteSetting("ALFA SRL", "NRA", "7");
    w.openActs(QString::number(id));
    const QString contract = w.contractRow();
    QStringList expected = w.actRows();
    // The acts have ids 11 to 14 and were added in that order, so id - 11 is the row's index: act
    // 13 is at index 2. The other three rows stay in the expectation and prove that WHERE hit one
    // act only.
    expected[id - 11] = row;

    // The result is dereferenced without a test, which holds because each TIPACT stored above is
    // one of the four known texts.
    const ActKind kind = *KindOfTipAct(w.acts.asString("TIPACT"));
    ActDialog *d = dialogFor(w, kind);
    QVariantMap shown;
    DialogOutcome outcome;
    SaveNextDialog(
        d,
        [&] {
            // The loaded values must be collected before FillInputs overwrites them. Each widget
            // class keeps its content in a different property, and a date is turned into
            // dd.MM.yyyy text so that the map can be compared with the expected strings.
            for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
                QWidget *input = d->findChild<QWidget *>(it.key());
                const QByteArray property = input->inherits("QDateEdit")        ? "date"
                                            : input->inherits("QComboBox")      ? "currentText"
                                            : input->inherits("QPlainTextEdit") ? "plainText"
                                                                                : "text";
                QVariant v = input->property(property);
                shown[it.key()] = v.typeId() == QMetaType::QDate ? v.toDate().toString("dd.MM.yyyy")
                                                                 : v.toString();
            }
            FillInputs(d, inputs);
        },
        &outcome);
    ScriptedMessages answers(TErori::Result::Nu);
    const bool changed = w.ops.editAct(w.context());
    // Checked ahead of the result: if the dialog refused the input, the failure then prints the
    // refusal's text instead of a bare false.
    QCOMPARE(outcome.balloon, QString());
    QVERIFY(changed);
    QCOMPARE(shown, loaded);
    QCOMPARE(w.sx.sql(), withFolder(statement, w.folder()));
    QCOMPARE(w.logTexts(), QStringList{log});
    QCOMPARE(w.actRows(), expected);
    QCOMPARE(w.actRowsReadElsewhere(), expected);
    QCOMPARE(w.contractRow(), contract);
    QCOMPARE(w.acts.asString("IDACT"), QString::number(id));
    QCOMPARE(w.dm.ReadSetting("ALFA SRL", "NRA"), QStringLiteral("7"));
}

void ActOperationsTest::remove_data()
{
    QTest::addColumn<TErori::Result>("answer");
    QTest::newRow("Da") << TErori::Result::Da;
    QTest::newRow("Nu") << TErori::Result::Nu;
    QTest::newRow("closed") << TErori::Result::Renunt;
}

void ActOperationsTest::remove()
{
    QFETCH(TErori::Result, answer);
    ActsWorld w;
    twoActs(w);
    w.addAct(3, 3, "15.03.2024", "DECIZIE", "x", "55", "inceteaza", "", "incetare", "01.04.2024");
    w.openActs("3");
    const QStringList before = w.actRows();
    ScriptedMessages answers(answer);

    const bool deleted = w.ops.deleteAct(w.context());
    QCOMPARE(answers.calls.size(), 1);
    QCOMPARE(answers.calls[0].title, QStringLiteral("Stergere DECIZIE"));
    QCOMPARE(answers.calls[0].text, QStringLiteral("\rDoriti sa stergeti actul selectat?"));
    QCOMPARE(answers.calls[0].kind, TErori::Kind::Confirmation);
    QCOMPARE(answers.calls[0].buttons, TErori::Button::Da | TErori::Button::Nu);
    QCOMPARE(deleted, answer == TErori::Result::Da);
    if (!deleted) {
        QCOMPARE(w.actRows(), before);
        QCOMPARE(w.logTexts(), QStringList());
        QCOMPARE(w.acts.asString("IDACT"), QStringLiteral("3"));
        return;
    }
    // The act's companion row goes last, in the same change.
    QCOMPARE(w.sx.sql(), withFolder({"DELETE FROM \"%1/ActeX.dbf\"", "WHERE IDACT=3"}, w.folder()));
    QCOMPARE(w.logTexts(), QStringList{"Stergere Unitatea: ALFA SRL, Salariat: POPESCU ION, CIM: "
                                       "5/01.02.2024, DECIZIE: 3/15.03.2024"});
    QCOMPARE(w.actRows(), QStringList(before.mid(0, 2)));
    QCOMPARE(w.actRowsReadElsewhere(), QStringList(before.mid(0, 2)));
    // The list stands on its last row, the later act.
    QCOMPARE(w.acts.asString("IDACT"), QStringLiteral("2"));

    // The last act of the contract: the list comes back empty.
    w.ops.deleteAct(w.context());
    w.ops.deleteAct(w.context());
    QVERIFY(w.acts.isActive());
    QVERIFY(w.acts.isEmpty());
    QCOMPARE(w.actRows(), QStringList());
    // Nothing left to delete or change: no question, nothing written.
    answers.calls.clear();
    QVERIFY(!w.ops.deleteAct(w.context()));
    QVERIFY(!w.ops.editAct(w.context()));
    QVERIFY(answers.calls.isEmpty());
    QCOMPARE(w.logTexts().size(), 3);
}

void ActOperationsTest::givingUpWritesNothing()
{
    ActsWorld w;
    twoActs(w);
    w.openActs("2");
    const QStringList before = w.actRows();
    // Read beforehand so that an id drawn when the dialog opens, and then lost by the cancel,
    // would show up as a changed counter.
    const QString counter = w.dm.ReadSetting("INDEX", "IDACT");
    for (ActKind kind :
         {ActKind::Cerere, ActKind::ActAditional, ActKind::Decizie, ActKind::Adeverinta}) {
        CancelNextDialog(dialogFor(w, kind), [&] {
            FillInputs(dialogFor(w, kind), {{"NrA", "9"}, {"DataA", "01.09.2024"}});
        });
        QVERIFY(!w.ops.addAct(kind, w.context()));
    }
    // Act 2 is the current one and is a certificate, so the change opens the adev dialog.
    CancelNextDialog(w.adev, [&] { FillInputs(w.adev, {{"NrA", "9"}}); });
    QVERIFY(!w.ops.editAct(w.context()));
    QCOMPARE(w.actRows(), before);
    QCOMPARE(w.logTexts(), QStringList());
    QCOMPARE(w.dm.ReadSetting("INDEX", "IDACT"), counter);
    QCOMPARE(w.dm.ReadSetting("ALFA SRL", "NRA"), QString());
    QCOMPARE(w.acts.asString("IDACT"), QStringLiteral("2"));
}

void ActOperationsTest::readOnlyRunChangesNothing()
{
    ActsWorld w;
    twoActs(w);
    w.openActs();
    // Set after the rows are prepared and the list is open, so that only the three operations run
    // without write access.
    w.dm.AdminOpen = false;
    ScriptedMessages answers(TErori::Result::Da);
    // Should a dialog open anyway, it is saved, and the rows show it.
    DialogOutcome outcome;
    SaveNextDialog(
        w.cerere,
        [&] {
            FillInputs(w.cerere, {{"Obs1", "concediu"}});
        },
        &outcome);
    const QStringList before = w.actRows();
    QVERIFY(!w.ops.addAct(ActKind::Cerere, w.context()));
    QVERIFY(!w.ops.editAct(w.context()));
    QVERIFY(!w.ops.deleteAct(w.context()));
    // Lets the event loop run for a moment, so that a dialog or callback still waiting there would
    // show itself before the checks.
    QTest::qWait(20);
    QVERIFY(!outcome.shown);
    QVERIFY(answers.calls.isEmpty());
    QCOMPARE(w.actRows(), before);
    QCOMPARE(w.logTexts(), QStringList());
}

// An act and its log entry are one change: a log entry that cannot be written takes the
// act's change back with it, an act that cannot be written leaves no log entry, and the list
// shows the acts as they were.
void ActOperationsTest::failedWriteLeavesNoChange_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("failing");
    // Each operation meets each failing table, six cases in all. Having both tables matters
    // because the failure has to undo the change whichever of the two writes is refused.
    for (const char *operation : {"add", "edit", "delete"}) {
        for (const char *file : {"Log.dbf", "Acte.dbf"})
            QTest::addRow("%s, %s", operation, file) << QString(operation) << QByteArray(file);
    }
}

void ActOperationsTest::failedWriteLeavesNoChange()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, failing);
    ActsWorld w;
    twoActs(w);
    w.openActs("2");
    const QStringList before = w.actRows();
    DialogOutcome outcome;
    if (operation != "delete")
        SaveNextDialog(
            w.adev,
            [&] {
                FillInputs(w.adev, {{"NrA", "12"}, {"DataA", "01.09.2024"}});
            },
            &outcome);
    ScriptedMessages answers(TErori::Result::Da);
    bool thrown = false;
    {
        FailingWrite full(failing);
        try {
            if (operation == "add")
                w.ops.addAct(ActKind::Adeverinta, w.context());
            else if (operation == "edit")
                w.ops.editAct(w.context());
            else
                w.ops.deleteAct(w.context());
        } catch (const engine::EngineError &) {
            thrown = true;
        }
        QCOMPARE(outcome.balloon, QString());
        QVERIFY(FailingWrite::failed());
    }
    QVERIFY(thrown);
    QCOMPARE(w.actRows(), before);
    QCOMPARE(w.actRowsReadElsewhere(), before);
    QCOMPARE(w.logTexts(), QStringList());
    QVERIFY(w.acts.isActive());
    QCOMPARE(w.acts.recordCount(), 2);
}

void ActOperationsTest::contextOfTheRegisterRows()
{
    ActsWorld w;
    // Opens a whole table and hands over the query, which must stay alive and open while the
    // context is built from its current row.
    const auto opened = [&](const char *table) {
        auto q = std::make_unique<engine::Query>(w.session);
        q->setSql({QStringLiteral("SELECT * FROM ") + w.dm.quotedTable(QLatin1String(table))});
        q->open();
        return q;
    };
    auto units = opened("Unitati.dbf");
    auto employees = opened("Salariati.dbf");
    auto contracts = opened("CIM.dbf");
    // The unit's name is passed in separately, while the ids, the employee's name and the
    // contract's number and date come from the rows. The last two are what the log texts show as
    // CIM: 5/01.02.2024.
    const ActContext c =
        CurrentActContext(w.dm, *units, *employees, *contracts, w.acts, w.sx, "ALFA SRL");
    QCOMPARE(QStringList({c.unitId, c.unitName, c.employeeId, c.employeeName, c.contractId,
                          c.contractNumber, c.contractDate}),
             QStringList({"1", "ALFA SRL", "10", "POPESCU ION", "100", "5", "01.02.2024"}));
    // Addresses are compared, not contents: the context must refer to the caller's own act list
    // and statement query, since the operations move the one and leave their SQL in the other,
    // where the tests above read it.
    QCOMPARE(&c.acts, &w.acts);
    QCOMPARE(&c.sx, &w.sx);
}
