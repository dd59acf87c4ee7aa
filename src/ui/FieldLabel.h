#pragma once

class QLabel;
class QWidget;

// Ties label to the input it stands beside: the label points at it (so screen readers report
// the input as labelled by it) and the input carries the label's text as its accessible name,
// without the shortcut mark and a closing colon. Returns label, to be laid out.
QLabel *FieldLabel(QLabel *label, QWidget *field);
