#pragma once

#include <QHeaderView>

// A horizontal header in two rows: a band title over the columns that share it, the column
// titles below; a column without a band takes both rows. Bands come from the model's
// header data under QueryTableModel::BandRole.
class BandedHeaderView final : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY(BandedHeaderView)
public:
    explicit BandedHeaderView(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QString bandOf(int logicalIndex) const;
    bool hasBands() const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int rowHeight() const;
};
