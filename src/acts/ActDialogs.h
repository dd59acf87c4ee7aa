#pragma once

#include <QtGlobal>

class DataModule;
class QWidget;
class TAddActA;
class TAddAdev;
class TAddCerere;
class TAddDecizie;

// The four act dialogs, created once and reused, so that what ResetFields leaves alone
// stays as the last use left it. They belong to parent.
struct ActDialogs
{
    ActDialogs(DataModule &dm, QWidget *parent);
    Q_DISABLE_COPY(ActDialogs)

    TAddCerere *cerere;
    TAddActA *actAditional;
    TAddDecizie *decizie;
    TAddAdev *adeverinta;
};
