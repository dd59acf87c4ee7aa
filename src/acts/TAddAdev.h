#pragma once

#include "acts/ActDialog.h"

// The seniority certificate: the days of unexcused absence and of unpaid leave.
class TAddAdev final : public ActDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAddAdev)
public:
    explicit TAddAdev(DataModule &dm, QWidget *parent = nullptr);

    void ResetFields() override;

    TNumericF *Obs1 = nullptr;
    TNumericF *Obs2 = nullptr;

protected:
    QWidget *firstInput() const override;
    bool accepts() override;

private:
    void fillRecord(ActRecord &act) const override;
    void loadFields(const ActRecord &act) override;
    void setupUi();
};
