#pragma once

#include <QPointer>
#include <QWidget>

class GradientPanel;
class QLabel;
class QProgressBar;

// The progress window that covers a long operation. Callers set Descr's text and Bar's
// maximum and position directly; StartProgress disables the active window under it and
// StopProgress gives it back. Nested operations share the one window.
class TContor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(TContor)
public:
    explicit TContor(QWidget *parent = nullptr);
    ~TContor() override;

    static TContor &instance();

    void StartProgress();
    void StopProgress();

    // Pieces for a GUI-free progress callback: maximum, position, and a pump that lets
    // pending window events run so the window repaints.
    void setMaximum(int maximum);
    void setPosition(int position);
    static void pump();

    // The window disabled by StartProgress; null when none.
    QWidget *coveredWindow() const { return m_covered; }

    GradientPanel *GP1 = nullptr;
    QLabel *Descr = nullptr;
    QProgressBar *Bar = nullptr;

private:
    void setupUi();
    QPointer<QWidget> m_covered;
};
