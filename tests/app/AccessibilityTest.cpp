#include "AccessibilityTest.h"

#include "TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace {

// What a user reaches by the keyboard or reads from: the parts a screen reader must name.
bool needsAName(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget);
}

// A part of another input (a drop-down's edit, a date's text, a grid's corner button) is
// named with it.
bool insideAnInput(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (needsAName(w))
            return true;
    return false;
}

QAccessibleInterface *face(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// A label pointing at the widget, which a screen reader announces with it; on Linux that is
// all a drop-down is known by, its name being the item it shows.
bool labelled(QWidget *widget)
{
    return !face(widget)->relations(QAccessible::Label).isEmpty();
}

bool named(QWidget *widget)
{
    if (qobject_cast<QAbstractButton *>(widget))
        return !face(widget)->text(QAccessible::Name).trimmed().isEmpty();
    return labelled(widget) || !widget->accessibleName().trimmed().isEmpty();
}

QString path(const QWidget *widget)
{
    QStringList names;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join(u'/');
}

} // namespace

void AccessibilityTest::init()
{
    testenv::reset();
}

void AccessibilityTest::everyInputButtonAndGridHasAName()
{
    const auto program = testenv::start();
    QStringList unnamed;
    int walked = 0;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (!needsAName(widget) || insideAnInput(widget) ||
            widget->window()->windowType() == Qt::Popup)
            continue;
        ++walked;
        if (!named(widget))
            unnamed << path(widget);
    }
    unnamed.sort();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    // The walk met the windows: the register's dialogs and the main window at the least.
    QVERIFY(walked > 100);
}

void AccessibilityTest::inputsAreNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withLabel"); // a label on screen points at it for a screen reader

    const auto row = [](const char *window, const char *field, const char *name,
                        bool labelled = true) {
        QTest::addRow("%s/%s", window, field)
            << QString::fromLatin1(window) << QString::fromLatin1(field) << QString::fromUtf8(name)
            << labelled;
    };
    // A drop-down would otherwise be read by the item it shows.
    row("TAddUnit", "JudU", "Judetul");
    row("TAddUnit", "NumeU", "Denumire unitate");
    row("TAddSalariat", "Jud", "Judetul");
    row("TAddCIM", "FunctiaX", "Functia / meseria");
    row("TAddCIM", "DataStart", "Activitatea incepe cu data de");
    row("TAddCIM", "Salar", "Salariul de baza, lei lunar", false);
    row("TAddDecizie", "Obs1", "Tinand seama de");
    row("TAddActA", "Obs3", "Clauza 3");
    row("TPerSelect", "NumeU", "Unitatea");
    row("TSugestii", "telefon_fax", "Telefon");
    row("TForm5", "Edit1", "Introduceti parola");
    // Grids by their captions (a grid reports no label relation).
    row("TEvidenta", "SMDBGrid3", "Salariati", false);
    row("TEvidenta", "SMDBGrid2", "Alte acte", false);
    row("TEvidenta", "NumeU", "Unitatea");
    row("TEvidenta", "Cauta", "Cauta salariat", false);
    row("LogView", "SMDBGrid3", "Ultimele actiuni facute in program", false);
    row("TContracteExpira", "Lista", "Contracte care expira", false);
}

void AccessibilityTest::inputsAreNamedByTheirLabels()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(bool, withLabel);
    const auto program = testenv::start();
    QWidget *found = nullptr;
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == field && widget->window()->objectName() == window)
            found = widget;
    QVERIFY(found);
    QCOMPARE(found->accessibleName(), name);
    QCOMPARE(labelled(found), withLabel);
}
