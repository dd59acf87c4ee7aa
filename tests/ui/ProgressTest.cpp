/*
 * Drives the shared progress window through its own start and stop calls and through the hooks
 * that ContorProgress returns, and checks what happens to the form underneath. Each test gets a
 * fresh form, shown and active, because the progress window is expected to cover whichever window
 * is active. The progress window is one instance used by all the tests, so cleanup stops it even
 * when a test has already done so.
 */
#include "UiTestMain.h"

#include "ui/ContorProgress.h"
#include "ui/TContor.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

class ProgressTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void coversAndUncoversTheActiveWindow();
    void nestedCallsShareTheWindow();
    void stopWithoutStartDoesNothing();
    void archiveHooksDriveTheWindow();

private:
    std::unique_ptr<QWidget> m_form;
};

void ProgressTest::init()
{
    m_form = std::make_unique<QWidget>();
    m_form->setObjectName("Form");
    m_form->resize(300, 200);
    m_form->show();
    m_form->activateWindow();
    // Activation is asynchronous; a test that began too early could find another window active, or
    // none.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void ProgressTest::cleanup()
{
    // A failed check leaves its test at once, so the window may still cover the form; it is
    // stopped before the form is destroyed.
    TContor::instance().StopProgress();
    m_form.reset();
}

void ProgressTest::coversAndUncoversTheActiveWindow()
{
    TContor &c = TContor::instance();
    // A leftover value, so that the 0 read after the start proves a reset.
    c.Bar->setValue(40);
    c.StartProgress();
    QVERIFY(c.isVisible());
    QCOMPARE(c.Bar->value(), 0);
    QCOMPARE(c.coveredWindow(), m_form.get());
    QVERIFY(!m_form->isEnabled());
    QCOMPARE(m_form->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(c.size(), QSize(323, 65));

    c.Bar->setValue(50);
    QCOMPARE(c.Bar->text(), QStringLiteral("50%"));

    c.StopProgress();
    QVERIFY(!c.isVisible());
    QVERIFY(m_form->isEnabled());
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(c.coveredWindow(), nullptr);
    // Activation comes back through the event loop, so this polls instead of comparing once.
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
}

void ProgressTest::nestedCallsShareTheWindow()
{
    TContor &c = TContor::instance();
    c.StartProgress();
    c.Bar->setValue(70);
    // The inner operation only resets the bar; the covered window stays the same one.
    c.StartProgress();
    QCOMPARE(c.Bar->value(), 0);
    QCOMPARE(c.coveredWindow(), m_form.get());
    c.StopProgress();
    QVERIFY(m_form->isEnabled());
    // The outer stop finds the window gone and does nothing more.
    c.StopProgress();
    QVERIFY(m_form->isEnabled());
    QVERIFY(!c.isVisible());
}

void ProgressTest::stopWithoutStartDoesNothing()
{
    m_form->setEnabled(false); // disabled by someone else: not ours to enable
    TContor::instance().StopProgress();
    QVERIFY(!m_form->isEnabled());
    QVERIFY(!TContor::instance().isVisible());
}

void ProgressTest::archiveHooksDriveTheWindow()
{
    TContor &c = TContor::instance();
    const core::Progress p = ContorProgress();
    p.doStart("Salvare date");
    QVERIFY(c.isVisible());
    QCOMPARE(c.Descr->text(), QStringLiteral("Salvare date"));
    QVERIFY(!m_form->isEnabled());
    // Position 2 of 8 is 25%, which a bar still running to 100 would not show.
    p.doSetMaximum(8);
    p.doSetPosition(2);
    p.doPump();
    QCOMPARE(c.Bar->text(), QStringLiteral("25%"));
    p.doStop();
    QVERIFY(!c.isVisible());
    QVERIFY(m_form->isEnabled());
}

VEMORA_UI_TEST(ProgressTest)
#include "ProgressTest.moc"
