#include "UiTestMain.h"

#include "ui/GradientPanel.h"
#include "ui/TErori.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// What the dialog showed while it was open.
struct Seen
{
    // Stays false when the dialog was not on screen as the timer fired, which is how a test proves
    // that nothing was shown.
    bool shown = false;
    QString caption;
    QString title;
    QString text;
    QStringList buttons;
    // Left and top edges of the visible buttons, in the same order as their texts in the list
    // above, from BE1 to BE4.
    QList<int> lefts;
    QList<int> tops;
    QString focused;
    QColor from;
    QColor to;
};

// Answers the dialog once it is on screen: look at it, then press a key or a button. A
// dialog left open by a failing check is closed with 99 so that the test ends.
TErori::Result answer(const QString &title, const QString &text, TErori::Kind kind,
                      TErori::Buttons buttons, const QString &action, Seen *seen)
{
    // Mesaj blocks until the dialog closes, so this is queued before it and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [=] {
        TErori *d = TErori::instance();
        if (!d->isVisible())
            return;
        seen->shown = true;
        seen->caption = d->windowTitle();
        seen->title = d->Label1->text();
        seen->text = d->EroText->text();
        for (QPushButton *b : {d->BE1, d->BE2, d->BE3, d->BE4}) {
            // Hidden buttons still exist with their old text and place. isVisibleTo asks only
            // whether the button itself would show within the dialog, so those not wanted for this
            // message are left out.
            if (b->isVisibleTo(d)) {
                seen->buttons << b->text();
                seen->lefts << b->geometry().left();
                seen->tops << b->geometry().top();
            }
        }
        seen->from = d->GradientPanel1->fromColor();
        seen->to = d->GradientPanel1->toColor();
        QWidget *focus = d->focusWidget();
        seen->focused = focus ? focus->objectName() : QString();
        // Return is sent to the focused button, so its result also tells which button had the
        // focus. An action that is not one of the three words is taken as the object name of a
        // button, such as "BE2", and clicked.
        if (action == QLatin1String("Return") && focus)
            QTest::keyClick(focus, Qt::Key_Return);
        else if (action == QLatin1String("Escape"))
            QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
        else if (action == QLatin1String("close"))
            d->close();
        else if (QPushButton *b = d->findChild<QPushButton *>(action))
            QTest::mouseClick(b, Qt::LeftButton);
    });
    // This timer is not tied to a dialog and also fires after the call has returned, so it first
    // checks that the shared dialog is open. 99 matches no expected result.
    QTimer::singleShot(3000, [] {
        if (TErori::instance()->isVisible())
            TErori::instance()->done(99);
    });
    return TErori::Mesaj(title, text, kind, buttons);
}

} // namespace

class MessageDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { TErori::clearResponder(); }
    void layoutAndResult_data();
    void layoutAndResult();
    void buttonLefts_data();
    void buttonLefts();
    void noButtonsShowsNothing();
    void bandsRunFromRightToLeft();
    void leadingLineBreakGivesEmptyFirstLine();
    void longTextIsShownWhole();
    void everyLineIsCentred_data();
    void everyLineIsCentred();
    void eachCallStartsAfresh();
    void responderAnswersInsteadOfTheDialog();
    void messageDuringMessageKeepsTheFirst();
};

// The table is in the call's own numbers (kinds, button flags, results), so that it pins them
// as well as what each shows.
void MessageDialogTest::layoutAndResult_data()
{
    // Kinds are 0 warning, 1 error, 2 information, 3 confirmation. Button flags are 1 Da, 2 Nu, 4
    // OK, 8 Renunt, and results are 6 Da, 7 Nu, 1 OK, 2 Renunt. Flags are added up, so 3 asks for
    // Da and Nu.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QColor>("from");
    QTest::addColumn<int>("result");

    const QColor confirm(129, 162, 211), error(255, 213, 213), info(225, 222, 250),
        warning(183, 177, 138);
    const QStringList daNu{"&Da", "&Nu"};
    QTest::newRow("Da/Nu, Enter") << 3 << 3 << "Return"
                                  << "Confirmare" << daNu << QList<int>{65, 203} << confirm << 6;
    // Escape gives 2, the result of Renunt, although this dialog has no such button. A caller that
    // asks Da/Nu must be ready for a third answer.
    QTest::newRow("Da/Nu, Escape") << 3 << 3 << "Escape"
                                   << "Confirmare" << daNu << QList<int>{65, 203} << confirm << 2;
    QTest::newRow("Da/Nu, close box")
        << 3 << 3 << "close"
        << "Confirmare" << daNu << QList<int>{65, 203} << confirm << 2;
    QTest::newRow("Da/Nu, click Nu") << 3 << 3 << "BE2"
                                     << "Confirmare" << daNu << QList<int>{65, 203} << confirm << 7;
    QTest::newRow("error OK") << 1 << 4 << "Return"
                              << "Eroare" << QStringList{"&OK"} << QList<int>{134} << error << 1;
    QTest::newRow("kind 7 is an error")
        << 7 << 4 << "Return"
        << "Eroare" << QStringList{"&OK"} << QList<int>{134} << error << 1;
    // Kinds outside 0 to 3, here 7 and -1, are shown as errors. Escape on a lone OK button still
    // gives 2 and not 1.
    QTest::newRow("negative kind is an error")
        << -1 << 4 << "Escape"
        << "Eroare" << QStringList{"&OK"} << QList<int>{134} << error << 2;
    QTest::newRow("all four, Escape") << 0 << 15 << "Escape"
                                      << "Atentie !" << QStringList{"&Da", "&Nu", "&Renunt", "&OK"}
                                      << QList<int>{10, 93, 176, 259} << warning << 2;
    QTest::newRow("all four, click OK")
        << 0 << 15 << "BE4"
        << "Atentie !" << QStringList{"&Da", "&Nu", "&Renunt", "&OK"}
        << QList<int>{10, 93, 176, 259} << warning << 1;
    QTest::newRow("three, Enter on Da") << 2 << (1 | 2 | 8) << "Return"
                                        << "Informatie" << QStringList{"&Da", "&Nu", "&Renunt"}
                                        << QList<int>{30, 133, 236} << info << 6;
    // With BE1 hidden the focus must go to the first visible button, so Enter gives 7 for Nu.
    QTest::newRow("Nu alone holds the focus")
        << 0 << 2 << "Return"
        << "Atentie !" << QStringList{"&Nu"} << QList<int>{134} << warning << 7;
    // The flags add up to 12. The places follow BE1 to BE4 and not the flag values: Renunt (8)
    // stands before OK (4), gets the focus and answers Enter with 2.
    QTest::newRow("Renunt and OK, Enter on Renunt")
        << 2 << (4 | 8) << "Return"
        << "Informatie" << QStringList{"&Renunt", "&OK"} << QList<int>{65, 203} << info << 2;
    // 16 | 4 is 20; the bit for 16 belongs to no button, so only OK is left, centred at 134 like
    // any single button.
    QTest::newRow("flags above 15 are ignored")
        << 3 << (16 | 4) << "Return"
        << "Confirmare" << QStringList{"&OK"} << QList<int>{134} << confirm << 1;
}

void MessageDialogTest::layoutAndResult()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, lefts);
    QFETCH(QColor, from);
    QFETCH(int, result);

    Seen seen;
    // Raw numbers are turned into the enum types without a check, so out-of-range kinds and
    // unknown flags really reach Mesaj.
    const TErori::Result got = answer("Titlu", "Mesaj", TErori::Kind(kind),
                                      TErori::Buttons::fromInt(buttons), action, &seen);
    QVERIFY(seen.shown);
    QCOMPARE(int(got), result);
    QCOMPARE(seen.caption, caption);
    QCOMPARE(seen.title, QStringLiteral("Titlu"));
    QCOMPARE(seen.buttons, texts);
    QCOMPARE(seen.lefts, lefts);
    QCOMPARE(seen.tops, QList<int>(texts.size(), 138));
    QCOMPARE(seen.from, from);
    // Derives the expected focus from the first expected text: "&Nu" has index 1 in the full list,
    // so the focused object must be "BE2".
    QCOMPARE(seen.focused,
             QStringLiteral("BE%1").arg(
                 QStringList{"&Da", "&Nu", "&Renunt", "&OK"}.indexOf(texts.first()) + 1));
    QCOMPARE(TErori::instance()->size(), QSize(339, 171));
}

// The distance between buttons shrinks as their number grows: 138 pixels for two, 103 for three,
// 83 for four. The numbers are those that the dialog test expects on screen, checked here on the
// calculation alone.
void MessageDialogTest::buttonLefts_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("none") << 0 << QList<int>{};
    QTest::newRow("one") << 1 << QList<int>{134};
    QTest::newRow("two") << 2 << QList<int>{65, 203};
    QTest::newRow("three") << 3 << QList<int>{30, 133, 236};
    QTest::newRow("four") << 4 << QList<int>{10, 93, 176, 259};
}

void MessageDialogTest::buttonLefts()
{
    QFETCH(int, n);
    QFETCH(QList<int>, lefts);
    QCOMPARE(TErori::buttonLefts(n), lefts);
}

// 0, 16 and 0x8000 contain none of the four button flags. A dialog without buttons could not be
// answered, so Mesaj returns Renunt at once and shows nothing.
void MessageDialogTest::noButtonsShowsNothing()
{
    for (int buttons : {0, 16, 0x8000}) {
        Seen seen;
        QCOMPARE(answer("Titlu", "Mesaj", TErori::Kind::Confirmation,
                        TErori::Buttons::fromInt(buttons), "Return", &seen),
                 TErori::Result::Renunt);
        QVERIFY(!seen.shown);
    }
    // Not even a responder is asked: nobody would have seen the message.
    bool asked = false;
    TErori::setResponder([&](const MessageCall &) {
        asked = true;
        return TErori::Result::Da;
    });
    QCOMPARE(TErori::Mesaj("Titlu", "Mesaj", TErori::Kind::Confirmation, {}),
             TErori::Result::Renunt);
    QVERIFY(!asked);
}

void MessageDialogTest::bandsRunFromRightToLeft()
{
    TErori dialog;
    dialog.prepare("Titlu", "Mesaj", TErori::Kind::Error, TErori::Button::OK);
    for (GradientPanel *band : {dialog.GradientPanel1, dialog.GradientPanel2}) {
        // grab() paints the panel into an image without showing the dialog. The row at half height
        // is read at the right end, where the start colour belongs, and at the left end, which
        // must be pure red.
        const QImage image = band->grab().toImage();
        const int y = image.height() / 2;
        QCOMPARE(QColor(image.pixel(image.width() - 1, y)), QColor(255, 213, 213));
        QCOMPARE(QColor(image.pixel(0, y)), QColor(255, 0, 0));
        const QColor middle(image.pixel(image.width() / 2, y));
        // Green runs from 213 down to 0 across the band, so a value strictly between them in the
        // middle proves a gradual change and not two flat halves.
        QVERIFY(middle.green() > 0 && middle.green() < 213);
    }
    QCOMPARE(dialog.GradientPanel1->height(), 49);
    // The lower band ends flush with the dialog: 129 + 42 = 171, its fixed height.
    QCOMPARE(dialog.GradientPanel2->geometry(), QRect(0, 129, 339, 42));
}

void MessageDialogTest::leadingLineBreakGivesEmptyFirstLine()
{
    Seen seen;
    const TErori::Buttons daNu = TErori::Button::Da | TErori::Button::Nu;
    answer("Inchidere program", "\rDoriti sa inchideti programul?", TErori::Kind::Confirmation,
           daNu, "Escape", &seen);
    // A lone carriage return counts as a line break, so the text starts with an empty line.
    QCOMPARE(seen.text.split(u'\n'), QStringList({"", "Doriti sa inchideti programul?"}));

    answer("Administrare", "\r    ATENTIE!\r\nNu aveti nici o parola!", TErori::Kind::Warning,
           TErori::Button::OK, "Escape", &seen);
    // The leading "\r" is one break and the "\r\n" is also one, not two, which gives three lines.
    // The spaces before "ATENTIE!" are kept.
    QCOMPARE(seen.text.split(u'\n'), QStringList({"", "    ATENTIE!", "Nu aveti nici o parola!"}));

    // Markup in a message is shown as typed, not interpreted.
    answer("Eroare", "Unknown column <b>X</b>", TErori::Kind::Error, TErori::Button::OK, "Escape",
           &seen);
    QCOMPARE(seen.text, QStringLiteral("Unknown column <b>X</b>"));
    QCOMPARE(TErori::instance()->EroText->textFormat(), Qt::PlainText);
}

void MessageDialogTest::longTextIsShownWhole()
{
    // An engine error with a path and a statement needs more lines than the fixed area.
    const QString longText =
        QStringLiteral("Syntax error at \"FROM\": SELECT IDUNIT, NUMEU, CODFISCAL, LOCALIT, "
                       "JUDET, ADRESA FROM \"/home/contabilitate/Documente/Baze de date "
                       "partajate/Vemora/Data/Unitati.dbf\" WHERE IDUNIT = 12 ORDER BY NUMEU\r\n"
                       "Verificati baza de date si reporniti programul!");
    TErori dialog;
    dialog.prepare("Eroare", longText, TErori::Kind::Error, TErori::Button::OK);
    // The height the text needs at the label's width depends on the font, so it is asked from the
    // label instead of written as a number. The next check makes sure the sample really exceeds
    // the fixed 65 pixels, or the test would prove nothing.
    const int needed = dialog.EroText->heightForWidth(dialog.EroText->width());
    QVERIFY2(needed > 65, "the text must need more than the fixed area to show the fault");
    QVERIFY(dialog.EroText->height() >= needed);
    // The bottom band and the button sit below the grown area, inside the dialog.
    QVERIFY(dialog.GradientPanel2->y() >= dialog.EroText->geometry().bottom());
    QCOMPARE(dialog.GradientPanel2->geometry().bottom(), dialog.height() - 1);
    // The button keeps its distance from the top of the lower band: 138 - (171 - 42) = 9 pixels,
    // as in the fixed layout, however far both have moved down.
    QCOMPARE(dialog.BE4->y() - dialog.GradientPanel2->y(), 138 - (171 - 42));
    QCOMPARE(dialog.width(), 339);

    // The next, short message is back to the fixed layout.
    dialog.prepare("Confirmare", "Doriti?", TErori::Kind::Confirmation,
                   TErori::Button::Da | TErori::Button::Nu);
    QCOMPARE(dialog.size(), QSize(339, 171));
    QCOMPARE(dialog.EroText->height(), 65);
    QCOMPARE(dialog.BE1->y(), 138);
    QCOMPARE(dialog.GradientPanel2->y(), 171 - 42);
}

// Both calls use the one shared dialog. The first shows four buttons with the focus on BE1; the
// second must hide three of them, move the focus to BE4 and replace title, text and caption.
void MessageDialogTest::eachCallStartsAfresh()
{
    Seen first, second;
    answer("Unu", "Primul", TErori::Kind::Confirmation,
           TErori::Button::Da | TErori::Button::Nu | TErori::Button::Renunt | TErori::Button::OK,
           "Escape", &first);
    answer("Doi", "Al doilea", TErori::Kind::Error, TErori::Button::OK, "Escape", &second);
    QCOMPARE(second.title, QStringLiteral("Doi"));
    QCOMPARE(second.text, QStringLiteral("Al doilea"));
    QCOMPARE(second.buttons, QStringList{"&OK"});
    QCOMPARE(second.focused, QStringLiteral("BE4"));
    QCOMPARE(second.caption, QStringLiteral("Eroare"));
}

void MessageDialogTest::responderAnswersInsteadOfTheDialog()
{
    QList<MessageCall> calls;
    TErori::setResponder([&](const MessageCall &call) {
        calls.append(call);
        // The answer depends on the buttons offered, so the two calls below get different results
        // and each can be seen to return its own.
        return call.buttons.testFlag(TErori::Button::Nu) ? TErori::Result::Nu : TErori::Result::OK;
    });
    QCOMPARE(TErori::Mesaj("Salvare", "Nu pot scrie in /x!", TErori::Kind(9), TErori::Button::OK),
             TErori::Result::OK);
    QCOMPARE(TErori::Mesaj("Stergere", "\rDoriti?", TErori::Kind::Confirmation,
                           TErori::Button::Da | TErori::Button::Nu),
             TErori::Result::Nu);
    QVERIFY(!TErori::instance()->isVisible());
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].title, QStringLiteral("Salvare"));
    QCOMPARE(calls[0].text, QStringLiteral("Nu pot scrie in /x!"));
    // The responder receives the kind as the caller gave it, 9, while the caption is already
    // worked out and reads "Eroare" as for any unknown kind.
    QCOMPARE(calls[0].kind, TErori::Kind(9));
    QCOMPARE(calls[0].caption, QStringLiteral("Eroare"));
    QCOMPARE(calls[0].buttonTexts, QStringList{"&OK"});
    QCOMPARE(calls[1].caption, QStringLiteral("Confirmare"));
    // The responder also gets the button places computed for the call, so layout can be checked
    // without a dialog on screen.
    QCOMPARE(calls[1].lefts, (QList<int>{65, 203}));
}

void MessageDialogTest::messageDuringMessageKeepsTheFirst()
{
    // An error reported while a question is open (e.g. from a timer) must not take over the
    // question's dialog.
    TErori::Result inner{};
    Seen outer;
    QTimer::singleShot(0, [&] {
        // The inner Mesaj blocks too, so its key press has to be queued before it is called.
        QTimer::singleShot(0, [] {
            // The inner message must use a dialog other than the shared instance, and the test has
            // no pointer to it. It is found among the top-level windows as a visible TErori that
            // is not instance().
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<TErori *>(w);
                if (d && d != TErori::instance() && d->isVisible())
                    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            }
        });
        inner = TErori::Mesaj("Eroare", "Interior", TErori::Kind::Error, TErori::Button::OK);
    });
    const TErori::Result result = answer("Intrebare", "Exterior", TErori::Kind::Confirmation,
                                         TErori::Button::Da | TErori::Button::Nu, "Return", &outer);
    // Each call gets its own answer: OK for the inner message, Da for the question. The recorded
    // text and buttons show that the question's dialog was not overwritten.
    QCOMPARE(inner, TErori::Result::OK);
    QVERIFY(outer.shown);
    QCOMPARE(outer.text, QStringLiteral("Exterior"));
    QCOMPARE(outer.buttons, (QStringList{"&Da", "&Nu"}));
    QCOMPARE(result, TErori::Result::Da);
}

VEMORA_UI_TEST(MessageDialogTest)
void MessageDialogTest::everyLineIsCentred_data()
{
    QTest::addColumn<TErori::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // at least; wrapping depends on the font
    QTest::newRow("one short line") << TErori::Kind::Information << "Salvare reusita." << 1;
    // The empty first line leaves no ink, so only one line of text is expected here.
    QTest::newRow("after a leading break")
        << TErori::Kind::Confirmation << "\rDoriti sa inchideti programul?" << 1;
    QTest::newRow("lines of different lengths")
        << TErori::Kind::Warning
        << "Nu pot scrie in /tmp/x !\r\nAlegeti alta cale, unde sa pot scrie!" << 2;
    QTest::newRow("a wrapped line")
        << TErori::Kind::Error
        << "Nu pot deschide tabela Unitati.dbf din dosarul de date partajat, verificati "
           "drepturile si reporniti programul"
        << 2;
}

// Whatever its kind, breaks or length, each line of a message sits in the middle of the area.
void MessageDialogTest::everyLineIsCentred()
{
    QFETCH(TErori::Kind, kind);
    QFETCH(QString, text);
    QFETCH(int, lines);
    TErori dialog;
    dialog.prepare("Mesaj", text, kind, TErori::Button::OK);
    const QImage image = dialog.EroText->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QList<QPair<int, int>> bands; // left and right ink column of each text line
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = x;
            }
        }
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand)
            bands.append({left, right});
        bands.last() = {std::min(bands.last().first, left), std::max(bands.last().second, right)};
        inBand = true;
    }
    QVERIFY(bands.size() >= lines);
    for (const auto &[left, right] : std::as_const(bands)) {
        const int margins = left - (image.width() - 1 - right);
        QVERIFY2(
            std::abs(margins) <= 3,
            qPrintable(QStringLiteral("ink %1..%2 of %3").arg(left).arg(right).arg(image.width())));
    }
}

#include "MessageDialogTest.moc"
