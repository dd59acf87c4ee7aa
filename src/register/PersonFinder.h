#pragma once

#include "rules/PersonSearch.h"

#include <QObject>

#include <functional>

class DataModule;
class PersonMatchesModel;
class QCompleter;
class QLineEdit;

// The register's search field: while the user types a part of a name or the start of a
// personal code, a list under the field shows the employees of every unit that match, with
// their code and unit; Enter or a click on one hands it to the picked handler. Each time the
// field takes the focus the employees are read again if their tables changed meanwhile.
class PersonFinder final : public QObject
{
    Q_OBJECT
public:
    PersonFinder(DataModule &dm, QLineEdit *field, QObject *parent = nullptr);

    void setPicked(std::function<void(const people::Person &)> picked);

    // Reads the employees and shows the matches of text, as typing it would.
    void search(const QString &text);
    // The matches shown, best first.
    const std::vector<const people::Person *> &matches() const;
    // Picks the match in row of the list, as Enter on it would.
    void pick(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMatches(const QString &text);
    void fitColumnsToMatches();

    DataModule &m_dm;
    QLineEdit *m_field;
    QCompleter *m_completer;
    PersonMatchesModel *m_model;
    people::PeopleReader m_people;
    std::function<void(const people::Person &)> m_picked;
};
