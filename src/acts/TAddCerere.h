#pragma once

#include "acts/ActDialog.h"

// The request: what the employee asks for, after the words "va rog sa-mi:".
class TAddCerere final : public ActDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAddCerere)
public:
    explicit TAddCerere(DataModule &dm, QWidget *parent = nullptr);

    void ResetFields() override;

    MemoEdit *Obs1 = nullptr;

protected:
    QWidget *firstInput() const override;
    bool accepts() override;

private:
    void fillRecord(ActRecord &act) const override;
    void loadFields(const ActRecord &act) override;
    void setupUi();
};
