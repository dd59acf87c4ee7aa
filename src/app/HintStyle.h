#pragma once

#include <QObject>

// Hints of the program: white, and shown for five seconds.
class HintStyle final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(HintStyle)
public:
    explicit HintStyle(QObject *parent = nullptr);

    // Installs the filter on the application and sets the hint colours.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
