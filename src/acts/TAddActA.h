#pragma once

#include "acts/ActDialog.h"

// The additional act: up to four changed clauses of the contract. A number that breaks the
// register may be kept after a question.
class TAddActA final : public ActDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAddActA)
public:
    explicit TAddActA(DataModule &dm, QWidget *parent = nullptr);

    void ResetFields() override;

    MemoEdit *Obs1 = nullptr;
    MemoEdit *Obs2 = nullptr;
    MemoEdit *Obs3 = nullptr;
    MemoEdit *Obs4 = nullptr;

protected:
    QWidget *firstInput() const override;
    bool accepts() override;

private:
    void fillRecord(ActRecord &act) const override;
    void loadFields(const ActRecord &act) override;
    void setupUi();
};
