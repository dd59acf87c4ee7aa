#pragma once

class QWidget;

// Makes every text input of window refuse a character the tables cannot hold, where it is
// typed or pasted, with the balloon naming it; so nothing reaches a table as "?". Password
// inputs are left alone (a password is never stored as text), and so are inputs that already
// check their text (dates, numbers, codes). Safe to call again: inputs are set up once.
void KeepTextsStorable(QWidget *window);
