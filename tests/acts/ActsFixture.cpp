/*
 * Builds a small database with one unit, employee and contract, and drives the act dialogs over it
 * without a user. The world inserts its rows through SQL, syncs the id counters and opens the acts
 * list filtered on the contract. SaveNextDialog and CancelNextDialog only arm a callback, so a
 * test calls them before the operation that opens the dialog; the callback fills the inputs and
 * presses a button while that operation is still waiting. ScriptedMessages answers message boxes
 * the same way for as long as it lives.
 */
#include "ActsFixture.h"

#include "WhenShown.h"

#include "ui/ProblemBalloon.h"
#include "ui/TErori.h"

#include "acts/MemoEdit.h"
#include "ui/TNumericF.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QTest>

// ops is built from references to the four dialogs, so it has to stay declared after them in the
// class; members are initialised in declaration order, whatever order this list has.
ActsWorld::ActsWorld()
    : cerere(new TAddCerere(dm, &owner)), actA(new TAddActA(dm, &owner)),
      decizie(new TAddDecizie(dm, &owner)), adev(new TAddAdev(dm, &owner)),
      ops(*cerere, *actA, *decizie, *adev)
{
    exec(QStringLiteral(
        "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU, LOCU, ADRESAU, JUDU, TELU, RJ, CF, REPREZ) "
        "VALUES (1, \"ALFA SRL\", \"BRASOV\", \"Str. Lunga 1\", \"BRASOV\", \"0268111222\", "
        "\"J08/1/2001\", \"18547290\", \"POPESCU ION\")"));
    exec(QStringLiteral(
        "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, LOC, CNP) VALUES (1, 10, "
        "\"POPESCU ION\", \"SIBIU\", \"1800101080016\")"));
    exec(QStringLiteral(
        "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, CIMC, DATASTART, DATASTOP, "
        "NRLUNI, FUNCTIA, COR, CIMH, OREZI, ORESAPT, ZILECON, SALAR) VALUES (1, 10, 100, 5, "
        "\"01.02.2024\", 1, \"01.02.2024\", \"01.08.2024\", 6, \"BUCATAR\", \"512001\", 0, 8, 40, "
        "21, 3000.5)"));
    // The rows above carry explicit ids, so the counters are brought up to date before any
    // operation asks for a new one.
    dm.SyncIdCounters();
    acts.setSql({QStringLiteral("SELECT * FROM ") + dm.quotedTable(QStringLiteral("Acte.dbf")),
                 QStringLiteral("ORDER BY IDCIM, DATAA")});
    // Acts that addAct writes for another contract are in the table but stay out of this list.
    acts.setFilter(QStringLiteral("IDCIM=100"));
    acts.setFiltered(true);
    openActs();
}

ActsWorld::~ActsWorld()
{
    // Both queries work on the session, so they are closed here, before the members and the base
    // class are torn down.
    acts.close();
    sx.close();
}

ActContext ActsWorld::context()
{
    // These literals repeat the rows inserted by the constructor; change both together.
    return {dm,
            acts,
            sx,
            QStringLiteral("1"),
            QStringLiteral("ALFA SRL"),
            QStringLiteral("10"),
            QStringLiteral("POPESCU ION"),
            QStringLiteral("100"),
            QStringLiteral("5"),
            QStringLiteral("01.02.2024")};
}

QStringList ActsWorld::actRows()
{
    return rows(QStringLiteral("SELECT IDACT, IDUNIT, IDSAL, IDCIM, NRA, DATAA, TIPACT, OBS1, "
                               "OBS2, OBS3, OBS4, TIPDEC, DATASTOP FROM \"%1/Acte.dbf\" "
                               "ORDER BY IDACT"));
}

QStringList ActsWorld::actRowsReadElsewhere()
{
    // A separate process sees only what has reached the file, not what this program may still hold
    // in memory. The file is looked up ignoring case, as its name on disk may be written
    // differently from the SQL.
    QDir folder(this->folder());
    const QStringList files = folder.entryList({QStringLiteral("*.dbf")}, QDir::Files);
    QString acte;
    for (const QString &f : files)
        if (f.compare(QStringLiteral("Acte.dbf"), Qt::CaseInsensitive) == 0)
            acte = folder.filePath(f);
    QProcess reader;
    reader.start(QStringLiteral(VEMORA_PYTHON),
                 {QStringLiteral(VEMORA_ACTS_TESTS_DIR "/read_acts.py"), acte});
    // A failure comes back as a single row with the error text, so the caller's comparison fails
    // and shows the cause.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {QStringLiteral("read_acts.py failed: ") +
                QString::fromUtf8(reader.readAllStandardError())};
    QStringList out;
    for (const QJsonValue &row : QJsonDocument::fromJson(reader.readAllStandardOutput()).array()) {
        QStringList cells;
        // toString gives an empty text for a JSON value that is not a string, so the script has to
        // write numbers as strings.
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString ActsWorld::contractRow()
{
    return rows(QStringLiteral("SELECT * FROM \"%1/CIM.dbf\"")).join(QLatin1Char('\n'));
}

void ActsWorld::addAct(int id, int number, const QString &date, const QString &kind,
                       const QString &obs1, const QString &obs2, const QString &obs3,
                       const QString &obs4, const QString &tipDec, const QString &dataStop,
                       int unitId, int contractId)
{
    // The markers are replaced one after another, so a value must not contain a later marker: an
    // obs1 of "@2" would turn into obs2. With id 3 and number 7 the values start 1, 10, 100, 3, 7.
    // "%1" is left for exec.
    QString s = QStringLiteral(
        "INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA, TIPACT, OBS1, OBS2, "
        "OBS3, OBS4, TIPDEC, DATASTOP) VALUES (@U, 10, @C, @I, @N, \"@D\", \"@K\", \"@1\", "
        "\"@2\", \"@3\", \"@4\", \"@T\", \"@S\")");
    s.replace("@U", QString::number(unitId)).replace("@C", QString::number(contractId));
    s.replace("@I", QString::number(id)).replace("@N", QString::number(number));
    s.replace("@D", date).replace("@K", kind).replace("@1", obs1).replace("@2", obs2);
    s.replace("@3", obs3).replace("@4", obs4).replace("@T", tipDec).replace("@S", dataStop);
    exec(s);
    dm.SyncIdCounters();
}

void ActsWorld::openActs(const QString &standOn)
{
    acts.open();
    if (!standOn.isEmpty())
        acts.locate(QStringLiteral("IDACT"), standOn);
}

void SaveNextDialog(ActDialog *dialog, std::function<void()> fill, DialogOutcome *outcome)
{
    WhenShown(dialog, [dialog, fill, outcome] {
        ProblemBalloon::clearLast();
        if (fill)
            fill();
        // Set before the click, so a false value means the dialog did not appear at all.
        outcome->shown = true;
        dialog->MemoBut->click();
        // click() runs its handlers before returning, so visibility now tells whether the save was
        // accepted.
        outcome->stayedOpen = dialog->isVisible();
        outcome->balloon = ProblemBalloon::last().message;
        outcome->balloonAt = ProblemBalloon::last().controlName;
        // A refused dialog would keep its modal loop running and the test would hang, so it is
        // closed, after the balloon has been read.
        if (dialog->isVisible())
            dialog->CloseBut->click();
    });
}

void CancelNextDialog(ActDialog *dialog, std::function<void()> fill)
{
    WhenShown(dialog, [dialog, fill] {
        if (fill)
            fill();
        dialog->CloseBut->click();
    });
}

ScriptedMessages::ScriptedMessages(TErori::Result a) : answer(a)
{
    // The lambda reads the member at each call, so a test may change answer between two messages.
    // It captures this, hence the clearing in the destructor. That clears and does not restore an
    // earlier responder, so use one instance at a time.
    TErori::setResponder([this](const MessageCall &call) {
        calls << call;
        return answer;
    });
}

ScriptedMessages::~ScriptedMessages()
{
    TErori::clearResponder();
}

QDate TestToday()
{
    // A fixed day keeps the expected dates independent of the calendar; main passes this function
    // to SetActToday.
    return QDate(2024, 6, 20);
}

void FillInputs(ActDialog *dialog, const QVariantMap &values)
{
    // The map is walked in key order, not in the order the test wrote it, which matters when
    // setting one input changes another.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QWidget *w = dialog->findChild<QWidget *>(it.key());
        // A failed check returns from this function only; the test is marked as failed, but the
        // caller goes on.
        QVERIFY2(w, qPrintable(it.key()));
        const QString v = it.value().toString();
        if (auto *memo = qobject_cast<MemoEdit *>(w))
            memo->setText(v);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(v);
        else if (auto *date = qobject_cast<QDateEdit *>(w))
            date->setDate(QDate::fromString(v, QStringLiteral("dd.MM.yyyy")));
        else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->isEditable())
            combo->setEditText(v);
        else if (combo)
            combo->setCurrentIndex(combo->findText(v));
        else
            QFAIL(qPrintable(QStringLiteral("no input: ") + it.key()));
    }
}
