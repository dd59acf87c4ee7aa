/*
 * Checks on which days around its stop date a contract is listed, and which acts take it off the
 * list. Qt Test calls listed_data() first and then listed() once per row, which turns the row's
 * day offsets into dates and asks expiry::IsListed. Today is a fixed date, so the results do not
 * depend on the clock.
 */
#include "ExpiringContractsTest.h"

#include "rules/ExpiringContracts.h"

#include <QTest>

namespace {

const QDate kToday(2025, 3, 10);
constexpr int kDays = 30;
constexpr int kNoAct = 100000; // an offset meaning "no act"

} // namespace

void ExpiringContractsTest::listed_data()
{
    QTest::addColumn<bool>("fixedTerm");
    QTest::addColumn<int>("stopIn");   // days from today to the stop date
    QTest::addColumn<QString>("kind"); // the one act issued, if any
    QTest::addColumn<int>("actFromStop");
    QTest::addColumn<bool>("listed");

    const QString none;
    const QString additional = QStringLiteral("ACT ADITIONAL");
    const QString decision = QStringLiteral("DECIZIE");
    QTest::newRow("ends today") << true << 0 << none << kNoAct << true;
    QTest::newRow("ends tomorrow") << true << 1 << none << kNoAct << true;
    QTest::newRow("ends in N days") << true << kDays << none << kNoAct << true;
    // With today at 10.03.2025 the last listed stop date is 09.04.2025; this one is 10.04.2025.
    QTest::newRow("ends in N+1 days") << true << kDays + 1 << none << kNoAct << false;
    QTest::newRow("ended yesterday") << true << -1 << none << kNoAct << true;
    QTest::newRow("ended a year ago") << true << -365 << none << kNoAct << true;
    QTest::newRow("indefinite, stop date stored") << false << 5 << none << kNoAct << false;
    QTest::newRow("fixed term without stop date") << true << kNoAct << none << kNoAct << false;
    // The stop date is 20.03.2025 and the act is dated 18.02.2025, exactly 30 days before it. One
    // day earlier, in the next row, the act no longer counts.
    QTest::newRow("prolonged by an act before the end")
        << true << 10 << additional << -kDays << false;
    QTest::newRow("act just before the warning period")
        << true << 10 << additional << -kDays - 1 << true;
    QTest::newRow("ended by a decision after the stop date")
        << true << -20 << decision << 3 << false;
    QTest::newRow("decision dated on the stop date") << true << 4 << decision << 0 << false;
    QTest::newRow("a request does not settle it")
        << true << 4 << QStringLiteral("CERERE") << 0 << true;
    QTest::newRow("a certificate does not settle it")
        << true << -4 << QStringLiteral("ADEVERINTA") << 1 << true;
    QTest::newRow("act without a date") << true << 4 << decision << kNoAct << true;
}

void ExpiringContractsTest::listed()
{
    QFETCH(bool, fixedTerm);
    QFETCH(int, stopIn);
    QFETCH(QString, kind);
    QFETCH(int, actFromStop);
    QFETCH(bool, listed);

    // The same marker stands for a missing stop date here and a missing act date below; both
    // become a null QDate.
    const QDate stop = stopIn == kNoAct ? QDate() : kToday.addDays(stopIn);
    std::vector<expiry::ActOnContract> acts;
    if (!kind.isEmpty())
        acts.push_back({kind, actFromStop == kNoAct ? QDate() : stop.addDays(actFromStop)});
    QCOMPARE(expiry::IsListed({fixedTerm, stop}, acts, kToday, kDays), listed);
}
