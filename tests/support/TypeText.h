#pragma once

#include <QString>

class QWidget;

// Types text into widget one key at a time, each key carrying its character, as a keyboard
// layout delivers letters beyond Latin-1 (QTest::keyClicks cannot).
void TypeText(QWidget *widget, const QString &text);
