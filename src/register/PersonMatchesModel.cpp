/*
 * Serves search results to a view as a table of three columns. setMatches swaps in a whole result,
 * and the other methods answer from it on demand, reading the texts straight from the persons
 * pointed to.
 */
#include "register/PersonMatchesModel.h"

namespace {

constexpr int kColumns = 3;

} // namespace

PersonMatchesModel::PersonMatchesModel(QObject *parent) : QAbstractTableModel(parent) {}

void PersonMatchesModel::setMatches(std::shared_ptr<const people::PersonIndex> index,
                                    std::vector<const people::Person *> matches)
{
    beginResetModel();
    // Letting go of the former index may destroy the persons the old pointers still name, so both
    // members change inside the reset, before any view reads again.
    m_index = std::move(index);
    m_matches = std::move(matches);
    endResetModel();
}

// Returns a reference into person, valid only as long as that person lives. Every column but 0 and
// 1 gives the unit's name.
const QString &PersonMatchesModel::text(const people::Person &person, int column)
{
    switch (column) {
    case 0:
        return person.name;
    case 1:
        return person.cnp;
    default:
        return person.unitName;
    }
}

int PersonMatchesModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a cell has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_matches.size());
}

int PersonMatchesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant PersonMatchesModel::data(const QModelIndex &index, int role) const
{
    // The completer hands on the edit role of a row picked.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() ||
        index.row() >= rowCount() || index.column() >= kColumns)
        return {};
    return text(*m_matches[static_cast<size_t>(index.row())], index.column());
}

QVariant PersonMatchesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString titles[kColumns] = {QStringLiteral("Nume si prenume"),
                                             QStringLiteral("CNP"), QStringLiteral("Unitatea")};
    // Row headers and other roles keep Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles[section];
}

Qt::ItemFlags PersonMatchesModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
