/*
 * Fills the test database and drives the register window over it. A test puts in the standard
 * rows, builds the window and hands its steps to runShown, which carries them out inside the
 * window's own event loop; there chooseEmployee and chooseUnit move through the lists. Messages
 * raised on the way reach the responder set by listenToMessages, which shares g_messages and
 * g_answer with the tests, so it has to be installed before the window is used.
 */
#include "EvidentaFixture.h"

#include "ui/DataGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace evidenta {

QList<MessageCall> g_messages;
TErori::Result g_answer = TErori::Result::Da;

void listenToMessages()
{
    g_messages.clear();
    g_answer = TErori::Result::Da;
    TErori::setResponder([](const MessageCall &call) {
        g_messages << call;
        // g_answer is read at each call, so a test may change it between questions. A message
        // without a Da button gets OK.
        return call.buttons.testFlag(TErori::Button::Da) ? g_answer : TErori::Result::OK;
    });
}

void stopListening()
{
    TErori::clearResponder();
}

void runShown(TEvidenta &window, const std::function<void()> &body)
{
    // The timer is set before Execute, which blocks, and fires once its event loop runs. A failed
    // check returns from body only, so reject still closes the window.
    QTimer::singleShot(0, &window, [&] {
        body();
        window.reject();
    });
    window.Execute();
}

void standardRegister(TestDatabase &db)
{
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addUnit(2, QStringLiteral("BETA SA"));
    db.addUnit(3, QStringLiteral("GOL SRL"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.addEmployee(1, 11, QStringLiteral("ANDREI MARIA"), QString(), QStringLiteral("P77"));
    db.addEmployee(2, 12, QStringLiteral("VASILE DAN"));
    db.addContract(1, 10, 100, 5, true, QStringLiteral("01.02.2024"), QStringLiteral("01.08.2024"));
    db.addContract(1, 10, 101, 6, false, QStringLiteral("01.03.2024"),
                   QStringLiteral("01.03.2024"));
    db.addContract(2, 12, 102, 1, false);
    db.addAct(1, 10, 100, 1000, QStringLiteral("CERERE"));
    db.addAct(1, 10, 100, 1001, QStringLiteral("DECIZIE"));
    // The add tests count on the ids that follow these rows: employee 13 and contract 103.
    db.syncIds();
}

Buttons buttonsOf(const TEvidenta &w)
{
    // The values are matched by position and all are bool, so a swapped pair would compile
    // unnoticed; keep the order of the struct.
    return {w.EditUnitB->isEnabled(), w.DelUnitB->isEnabled(), w.AddSalB->isEnabled(),
            w.EditSalB->isEnabled(),  w.DelSalB->isEnabled(),  w.AddCIMB->isEnabled(),
            w.EditCIMB->isEnabled(),  w.DelCIMB->isEnabled(),  w.ListCIMB->isEnabled(),
            w.AddActB->isEnabled(),   w.EditActB->isEnabled(), w.DelActB->isEnabled(),
            w.ListActB->isEnabled()};
}

QString flags(const Buttons &b)
{
    // Same order again: with just the first six buttons enabled the text is 1111110000000.
    const bool all[] = {b.editUnit, b.delUnit, b.addSal, b.editSal, b.delSal, b.addCim, b.editCim,
                        b.delCim,   b.listCim, b.addAct, b.editAct, b.delAct, b.listAct};
    QString s;
    for (bool on : all)
        s += on ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void chooseEmployee(TEvidenta &w, const QString &name)
{
    QAbstractItemModel *model = w.SMDBGrid3->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == name) {
            w.SMDBGrid3->setCurrentIndex(model->index(r, 0));
            return;
        }
    }
    // QFAIL marks the test failed and returns from here only; the caller goes on with the old row.
    QFAIL(qPrintable(QStringLiteral("no employee ") + name));
}

void chooseUnit(TEvidenta &w, const QString &name)
{
    const int index = w.NumeU->findText(name);
    QVERIFY(index >= 0);
    w.NumeU->setCurrentIndex(index);
    // Setting the index in code does not emit activated, so it is emitted as for a user's choice.
    Q_EMIT w.NumeU->activated(index);
}

QString column(QAbstractItemModel *model, int row, const QString &title)
{
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == title)
            return model->index(row, c).data().toString();
    }
    // A missing heading gives a text such as <no column Data>, which shows up in the failed
    // comparison.
    return QStringLiteral("<no column ") + title + QLatin1Char('>');
}

} // namespace evidenta
