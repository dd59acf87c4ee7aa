#pragma once

#include <QDialog>
#include <QStringList>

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
    // For dialogs that take typed data: Escape and the close box ask "Renuntati la datele
    // scrise?" (Nu by default) when an input differs from what it showed when the dialog
    // opened; an untouched dialog closes at once.
    void askBeforeDroppingTyped() { m_asks = true; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList inputState() const;
    // True when nothing was typed or the clerk agrees to drop it.
    bool mayDropTyped();

    bool m_asks = false;
    QStringList m_shownState;
};
