#pragma once

#include "acts/ActDialog.h"

class QComboBox;

// The decision that ends or suspends a contract. It remembers the last notice period saved
// with a new decision and offers the articles of earlier decisions.
class TAddDecizie final : public ActDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAddDecizie)
public:
    explicit TAddDecizie(DataModule &dm, QWidget *parent = nullptr);

    // TipDec and Obs3 keep their choice: a new decision starts like the last one shown.
    void ResetFields() override;

    QComboBox *TipDec = nullptr;
    MemoEdit *Obs1 = nullptr;
    QComboBox *Obs2 = nullptr;
    QComboBox *Obs3 = nullptr;
    QDateEdit *DataStop = nullptr;
    TNumericF *Obs4 = nullptr;

protected:
    QWidget *firstInput() const override;
    bool accepts() override;
    void rememberNew() override;

private:
    void fillRecord(ActRecord &act) const override;
    void loadFields(const ActRecord &act) override;
    void setupUi();
    void refillArticles();
};
