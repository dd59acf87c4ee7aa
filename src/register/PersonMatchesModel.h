#pragma once

#include "rules/PersonSearch.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

// The person finder's list: one row per match (name, personal code, unit), read-only. The
// matches point into the index they were found in, which the model keeps alive.
class PersonMatchesModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY(PersonMatchesModel)
public:
    explicit PersonMatchesModel(QObject *parent = nullptr);

    // Replaces every row in one reset: a view (and the completer's proxy in front of it)
    // would lay itself out again for each row inserted one by one.
    void setMatches(std::shared_ptr<const people::PersonIndex> index,
                    std::vector<const people::Person *> matches);
    const std::vector<const people::Person *> &matches() const { return m_matches; }
    // The text of a cell as the list shows it.
    static const QString &text(const people::Person &person, int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::shared_ptr<const people::PersonIndex> m_index;
    std::vector<const people::Person *> m_matches;
};
