#pragma once

#include <QDialog>

class QPushButton;

// Base of the program's windows: Escape and the close box give up (reject), chosen controls
// pass the focus on to the next control in tab order when Enter is pressed, and no text input
// takes a character the tables cannot hold.
class VemoraDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VemoraDialog(QWidget *parent = nullptr);

    // Enter in each of these controls moves the focus on instead of pressing a button.
    void enterMovesFocus(std::initializer_list<QWidget *> controls);
    void enterMovesFocus(QWidget *control);

    // save is the default button: Enter on it, or on a control that does not take Enter
    // itself, saves. Enter on a focused other button presses that one.
    static void makeSaveDefault(QPushButton *save, std::initializer_list<QPushButton *> others);

public Q_SLOTS:
    // Moves the focus to the next control in tab order; connectable to returnPressed and the
    // like.
    void EnterTab();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
