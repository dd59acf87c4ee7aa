// The administration window's templates: the menu, editing one, putting one back.
#include "AdminWindowTest.h"

#include "rules/AdminRules.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

void AdminWindowTest::templateMenuHasEveryEntry()
{
    const QStringList titles = {"Contract individual de munca",
                                "Cerere",
                                "Decizie",
                                "Adeverinta",
                                "Act aditional",
                                "Informare",
                                "Adeverinta de salariat",
                                "Corespondenta"};
    const QList<QAction *> entries = m_form->Pop1->actions();
    QCOMPARE(entries.size(), titles.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i]->text(), titles[i]);
        QMenu *sub = entries[i]->menu();
        QVERIFY(sub);
        QCOMPARE(sub->actions().size(), 2);
        QCOMPARE(sub->actions()[0]->text(), QStringLiteral("Aranjare model"));
        QCOMPARE(sub->actions()[1]->text(), QStringLiteral("Initializare model"));
    }

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->ModList->click();
    QVERIFY(m_form->Pop1->isVisible());
    QCOMPARE(m_form->Pop1->pos(),
             m_form->ModList->mapToGlobal(m_form->ModList->rect().bottomLeft()));
    m_form->Pop1->hide();
}

void AdminWindowTest::modelEditOpensTheTemplate()
{
    // A database copied from a system that ignores case may spell the file in any way.
    QFile spelled(path(QStringLiteral("data/cim.RTF")));
    QVERIFY(spelled.open(QIODevice::WriteOnly));
    // Left empty: only the name matters here, since the test compares paths and not contents.
    spelled.close();

    m_form->findChild<QAction *>(QStringLiteral("CIMEdit"))->trigger();
    m_form->findChild<QAction *>(QStringLiteral("CorespondentaEdit"))->trigger();

    // The first path keeps the spelling found on disk, "cim.RTF", and not the "CIM.rtf" of the
    // template list. For the second the test makes no file, and the listed name is passed on
    // without a message.
    QCOMPARE(m_opened, (QStringList{path(QStringLiteral("data/cim.RTF")),
                                    path(QStringLiteral("data/Corespondenta.xls"))}));
    QVERIFY(m_seen.isEmpty());
}

void AdminWindowTest::modelIniPutsTheTemplateBack_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<TErori::Result>("answer");
    QTest::addColumn<bool>("carried"); // whether ExtractModels has an initial copy of it

    QTest::newRow("workbook") << "CorespondentaIni"
                              << "Corespondenta.xls" << TErori::Result::Da << true;
    QTest::newRow("contract") << "CIMIni"
                              << "CIM.rtf" << TErori::Result::Da << true;
    // An initial copy exists in this row, so the file stays as edited because of the answer alone.
    QTest::newRow("declined") << "DecizieIni"
                              << "Decizie.rtf" << TErori::Result::Nu << true;
    QTest::newRow("not carried") << "CerereIni"
                                 << "Cerere.rtf" << TErori::Result::Da << false;
}

void AdminWindowTest::modelIniPutsTheTemplateBack()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(TErori::Result, answer);
    QFETCH(bool, carried);

    // Every template edited by the user; the carried copies are written only where missing.
    for (const admin::TemplateEntry &t : admin::templates()) {
        QFile edited(path(QStringLiteral("data/")) + QLatin1String(t.fileName));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("edited");
    }
    int extracted = 0;
    // Behaves like an extraction that never overwrites. If the window left the user's file in
    // place, the text would stay "edited" and the "workbook" and "contract" rows would fail.
    m_form->setExtractModels([&] {
        ++extracted;
        for (const admin::TemplateEntry &t : admin::templates()) {
            QFile initial(path(QStringLiteral("data/")) + QLatin1String(t.fileName));
            // With "carried" false only the tested file is held back: for "Cerere.rtf" the bracket
            // is false for that name and true for the other templates.
            if ((carried || file != QLatin1String(t.fileName)) && !initial.exists() &&
                initial.open(QIODevice::WriteOnly))
                initial.write("initial");
        }
    });
    // One answer is enough, because the responder answers a message that has only an OK button
    // without taking from the queue.
    answerNext(answer);

    m_form->findChild<QAction *>(entry)->trigger();

    const bool asked = answer == TErori::Result::Da;
    const bool reset = asked && carried;
    // After Da a second message tells the outcome, good or bad; after Nu the question is the only
    // one.
    QCOMPARE(m_seen.size(), asked ? 2 : 1);
    QCOMPARE(m_seen[0].title, QStringLiteral("Initializare model"));
    QCOMPARE(m_seen[0].text, QStringLiteral("\rDoriti sa refaceti Modelul de listare initial?"));
    QCOMPARE(m_seen[0].kind, TErori::Kind::Warning);
    if (reset) {
        QCOMPARE(m_seen[1].text, QStringLiteral("\rModelul a fost refacut!"));
        QCOMPARE(m_seen[1].kind, TErori::Kind::Information);
    } else if (asked) {
        // Nothing could take the user's template's place: it stays, and no success is told.
        QCOMPARE(m_seen[1].text,
                 QStringLiteral("\rModelul initial nu este inclus in aceasta versiune!"));
        QCOMPARE(m_seen[1].kind, TErori::Kind::Error);
    }
    // Extraction is tried once after Da, even when it turns out to have no copy, and not at all
    // after Nu.
    QCOMPARE(extracted, asked ? 1 : 0);
    // Goes over all templates and not just the chosen one, to prove that resetting one leaves the
    // others as the user edited them.
    for (const admin::TemplateEntry &t : admin::templates()) {
        QFile current(path(QStringLiteral("data/")) + QLatin1String(t.fileName));
        QVERIFY(current.open(QIODevice::ReadOnly));
        const bool isThis = file == QLatin1String(t.fileName);
        QCOMPARE(current.readAll(), QByteArray(reset && isThis ? "initial" : "edited"));
    }
    // No copy set aside is left behind.
    QCOMPARE(QDir(path(QStringLiteral("data"))).entryList(QDir::Files).size(),
             admin::templates().size());
}

void AdminWindowTest::modelIniNeedsExtractModels()
{
    auto *reset = m_form->findChild<QAction *>(QStringLiteral("CIMIni"));
    QVERIFY(!reset->isEnabled());
    // An empty function will do: the entries depend on one being set, not on what it does.
    m_form->setExtractModels([] {});
    QVERIFY(reset->isEnabled());
    QVERIFY(m_form->findChild<QAction *>(QStringLiteral("CorespondentaIni"))->isEnabled());
}
