#include "ui/StorableText.h"

#include "rules/TextChecks.h"
#include "ui/KeyOnlyEdit.h"
#include "ui/ProblemBalloon.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QValidator>

namespace {

const char *const SetUp = "vemoraStorableText";

class StorableTextValidator final : public QValidator
{
public:
    explicit StorableTextValidator(QLineEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &) const override
    {
        const QString bad = UnstorableCharacter(input);
        if (bad.isEmpty())
            return Acceptable;
        ShowProblem(UnstorableCharacterMessage(bad), m_edit);
        return Invalid;
    }

private:
    QPointer<QLineEdit> m_edit;
};

bool alreadySetUp(QObject *input)
{
    if (input->property(SetUp).toBool())
        return true;
    input->setProperty(SetUp, true);
    return false;
}

void keepStorable(QLineEdit *edit)
{
    if (edit->echoMode() != QLineEdit::Normal || edit->validator() ||
        qobject_cast<KeyOnlyEdit *>(edit) || qobject_cast<QAbstractSpinBox *>(edit->parent()))
        return;
    edit->setValidator(new StorableTextValidator(edit));
}

// A multi-line input has no validator: what was just put in is taken out again.
void keepStorable(QPlainTextEdit *edit)
{
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                     [edit](int position, int, int added) {
                         if (added <= 0)
                             return;
                         QTextCursor cursor(edit->document());
                         cursor.setPosition(position);
                         cursor.setPosition(position + added, QTextCursor::KeepAnchor);
                         const QString bad = UnstorableCharacter(cursor.selection().toPlainText());
                         if (bad.isEmpty())
                             return;
                         cursor.removeSelectedText();
                         ShowProblem(UnstorableCharacterMessage(bad), edit);
                     });
}

} // namespace

void KeepTextsStorable(QWidget *window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!alreadySetUp(edit))
            keepStorable(edit);
    }
    for (QPlainTextEdit *edit : window->findChildren<QPlainTextEdit *>()) {
        if (!alreadySetUp(edit))
            keepStorable(edit);
    }
}
