#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QPainterPath;

// The validation balloon: a frameless bubble titled "Problema !" with an error mark and the
// message, pointing at the offending control; it closes by itself after five seconds, as soon
// as the user types or the focus moves, or with the window it belongs to.
class ProblemBalloon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ProblemBalloon)
public:
    static constexpr int DisplayMs = 5000;

    struct Shown
    {
        QString message;
        QString controlName; // objectName of the control pointed at
    };

    // Shows message at control and returns at once; a balloon already shown is replaced.
    static void show(const QString &message, QWidget *control);
    static Shown last();
    static void clearLast();
    static ProblemBalloon *current(); // the balloon on screen, null when none

    QString message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProblemBalloon(const QString &message, QWidget *control);
    void placeAt(QWidget *control);
    QPainterPath outline() const;

    QString m_message;
    QPointer<QWidget> m_control;
    bool m_pointsUp = true;
    int m_tipX = 20;
};

void ShowProblem(const QString &message, QWidget *control);
