#pragma once

#include <QObject>

class StartupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void firstStartOnEmptyProgramFolder();
    void weeklyPack_data();
    void weeklyPack();
    void networkFolder_data();
    void networkFolder();
    void quotedServerFolderIsRefused();
    void backupFile_data();
    void backupFile();
    void backupFileWithoutFreeWorkFolder();
    void damagedBackupFileIsNotWorkedIn();
    void lostSettingsEndTheStartInsteadOfDroppingThePassword();
    void olderDatabaseGetsTheCarriedWorkbook_data();
    void olderDatabaseGetsTheCarriedWorkbook();
    void errorLeavesAClosableWindow();
    void plantedBookkeepingAndLeftoversAtStart();
    void weeksSinceEpoch_data();
    void weeksSinceEpoch();
};
