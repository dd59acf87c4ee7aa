#include "ui/DateInput.h"

#include "engine/dbf/Value.h"
#include "ui/ProblemBalloon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");
// Where each of the eight typed digits goes in dd.MM.yyyy.
constexpr int DigitPlace[8] = {0, 1, 3, 4, 6, 7, 8, 9};

const QString BadDate = QStringLiteral("Data incorecta!");

bool isSeparator(QChar c)
{
    return c == u'.' || c == u',' || c == u'/' || c == u'-';
}

// Typed digits before each section of dd.MM.yyyy.
constexpr int DigitsBefore[3] = {0, 2, 4};

} // namespace

QString OverlayDateDigits(const QString &shown, const QString &digits)
{
    QString text = shown;
    for (qsizetype i = 0; i < digits.size() && i < 8; ++i) {
        if (DigitPlace[i] < text.size())
            text[DigitPlace[i]] = digits.at(i);
    }
    return text;
}

DateInput::DateInput(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(DateFormat);
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    // Month and day names of the calendar in Romanian; the text stays dd.MM.yyyy.
    setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    // A click lands on the inner text input, not on this one.
    lineEdit()->installEventFilter(this);
}

bool DateInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        startTyping();
    return QDateEdit::eventFilter(watched, event);
}

QDate DateInput::dateIn(const QString &text) const
{
    const QDate d = engine::parseDate(text);
    // The picker's own range counts too: 31.12.1899 lies before the minimum and gives a null
    // QDate.
    return d.isValid() && d >= minimumDate() && d <= maximumDate() ? d : QDate();
}

QDate DateInput::shownDate() const
{
    return dateIn(text());
}

void DateInput::showUnchecked(const QString &text, int caret)
{
    // Left to itself the picker would bend an impossible date into a possible one (31.02 to
    // 28.02) or fall back to the date held, and the user would save what was not shown.
    QLineEdit *edit = lineEdit();
    // With its signals blocked the line edit does not tell the picker of the new text, so the held
    // date is not touched.
    const QSignalBlocker quiet(edit);
    const QValidator *bending = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setCursorPosition(caret);
    edit->setValidator(bending);
}

bool DateInput::takeShownDate()
{
    const QDate d = shownDate();
    if (!d.isValid()) {
        ShowProblem(BadDate, this);
        setFocus();
        return false;
    }
    if (d != date())
        setDate(d);
    return true;
}

void DateInput::startTyping()
{
    m_digits.clear();
    m_base = text();
}

void DateInput::showTyped()
{
    const QString typed = OverlayDateDigits(m_base, m_digits);
    const QDate d = dateIn(typed);
    // Just after the last typed digit: 310 over 15.06.2024 gives 31.06.2024, which is no date,
    // with the caret at 4, inside the month.
    const int caret = m_digits.isEmpty() ? 0 : DigitPlace[m_digits.size() - 1] + 1;
    if (d.isValid()) {
        setDate(d);
        lineEdit()->setCursorPosition(caret);
    } else {
        showUnchecked(typed, caret);
    }
    // Fewer digits may pass through impossible dates on the way to a good one, so only a full
    // entry is refused.
    if (m_digits.size() == 8 && !d.isValid())
        ShowProblem(BadDate, this);
}

bool DateInput::typeCharacter(QChar c)
{
    if (c.isDigit() && c.unicode() < 0x80) {
        // A ninth digit starts the date again.
        m_digits = m_digits.size() < 8 ? m_digits + c : QString(c);
        showTyped();
        return true;
    }
    if (isSeparator(c)) {
        // "1.1.2027": a day or month of one digit is padded.
        if (m_digits.size() == 1 || m_digits.size() == 3) {
            m_digits.insert(m_digits.size() - 1, QLatin1Char('0'));
            showTyped();
        }
        return true;
    }
    return false;
}

void DateInput::moveSection(int step)
{
    const int section = std::clamp(currentSectionIndex() + step, 0, 2);
    // The digits shown before the section are kept, as if typed; typing goes on from there.
    m_base = text();
    m_digits.clear();
    for (const QChar c : m_base) {
        if (m_digits.size() == DigitsBefore[section])
            break;
        if (c.isDigit())
            m_digits.append(c);
    }
    setCurrentSectionIndex(section);
    const int start = DigitPlace[DigitsBefore[section]];
    lineEdit()->setSelection(start, section == 2 ? 4 : 2);
}

void DateInput::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QString t = event->text();
    if (plain && t.size() == 1 && typeCharacter(t.at(0))) {
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Backspace && !m_digits.isEmpty()) {
        m_digits.chop(1);
        showTyped();
        event->accept();
        return;
    }
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        moveSection(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        startTyping();
        for (const QChar c : QGuiApplication::clipboard()->text().trimmed())
            typeCharacter(c);
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
    startTyping();
}

bool DateInput::focusNextPrevChild(bool next)
{
    // The picker's own Tab walks its day, month and year; the clerk expects the next field.
    return QWidget::focusNextPrevChild(next);
}

void DateInput::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    startTyping();
}

void DateInput::focusOutEvent(QFocusEvent *event)
{
    // Taken before the base handler, which may replace an impossible text; it is put back below.
    const QString shown = text();
    const bool impossible = !dateIn(shown).isValid();
    QDateEdit::focusOutEvent(event);
    if (impossible) {
        showUnchecked(shown, 0);
        ShowProblem(BadDate, this);
    }
    startTyping();
}

DateInput *NewDateInput(QWidget *parent, const char *objectName)
{
    auto *edit = new DateInput(parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

bool TakeShownDates(QWidget *dialog)
{
    const QList<DateInput *> inputs = dialog->findChildren<DateInput *>();
    for (DateInput *input : inputs) {
        // isVisibleTo skips inputs hidden inside the dialog, even while the dialog itself is not
        // on screen. Inputs before a failing one have already taken their dates.
        if (input->isVisibleTo(dialog) && !input->takeShownDate())
            return false;
    }
    return true;
}
