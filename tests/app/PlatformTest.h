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
    void registrationFollowsTheCopy_data();
    void registrationFollowsTheCopy();
    void desktopExecLine_data();
    void desktopExecLine();
    void foreignExecLinesNameNoProgram();
    void everyCarriedFileIsInTheProgram();
    void extractModelsKeepsExistingFiles();
    void templatesAsShippedEarlierAreReplacedEditedOnesKept();
    void quotedProgramFolderIsRefused();
};
