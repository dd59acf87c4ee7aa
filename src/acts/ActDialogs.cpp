/*
 * Creates the four act dialogs on one shared data module; the struct has no destructor because
 * parent owns them.
 */
#include "acts/ActDialogs.h"

#include "acts/TAddActA.h"
#include "acts/TAddAdev.h"
#include "acts/TAddCerere.h"
#include "acts/TAddDecizie.h"

ActDialogs::ActDialogs(DataModule &dm, QWidget *parent)
    : cerere(new TAddCerere(dm, parent)), actAditional(new TAddActA(dm, parent)),
      decizie(new TAddDecizie(dm, parent)), adeverinta(new TAddAdev(dm, parent))
{
}
