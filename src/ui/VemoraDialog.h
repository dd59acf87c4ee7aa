#pragma once

#include <QDialog>

// Base of the program's dialogs: Escape and the close box give up (reject), and chosen
// controls pass the focus on to the next control in tab order when Enter is pressed.
class VemoraDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VemoraDialog(QWidget *parent = nullptr);

    // Enter in each of these controls moves the focus on instead of pressing a button.
    void enterMovesFocus(std::initializer_list<QWidget *> controls);
    void enterMovesFocus(QWidget *control);

public Q_SLOTS:
    // Moves the focus to the next control in tab order; connectable to returnPressed and the
    // like.
    void EnterTab();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
