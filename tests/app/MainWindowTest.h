#pragma once

#include <QObject>

class MainWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void closePrompts_data();
    void closePrompts();
    void keysBeforeUnlocking();
    void keyboardOnly();
    void unlockPaths_data();
    void unlockPaths();
    void secondClickOpensAdministration();
    void administrationFailsClosedWhenTheSettingsGo();
    void automaticCopyNames();
    void automaticCopyLogsWhatItLeftOut();
    void copyInsideBackupFile_data();
    void copyInsideBackupFile();
    void unwritableCopyTargetIsReported();
    void menuEntries();
    void correspondenceFromTheReportsMenu();
    void restoreThroughTheMenuEndsTheRun();
    void leavingTheServerEndsTheRunWithoutQuestion();
    void templateResetThroughTheProgramsCarriedFiles();
};
