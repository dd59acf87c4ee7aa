/*
 * Makes the platform tests visible to Qt Test, which runs init() before each of them;
 * desktopExecLine_data() only supplies rows and is not a case itself.
 */
#pragma once

#include <QObject>

class PlatformTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void secondCopyHandsOverToTheFirst();
    void socketOfAKilledCopyIsTakenOver();
    void workFolderIsPrivate();
    void workFolderOfAnotherUserIsRefused();
    void socketOfAnotherUserIsNotTrusted();
    void backupFileTypeIsRegisteredOnce();
    void desktopExecLine_data();
    void desktopExecLine();
    void everyCarriedFileIsInTheProgram();
    void extractModelsKeepsExistingFiles();
    void quotedProgramFolderIsRefused();
};
