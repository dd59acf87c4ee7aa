#pragma once

#include "changes/Companions.h"
#include "core/TableSchemas.h"
#include "register/RegisterPlace.h"
#include "rules/DeleteCounts.h"
#include "rules/RegisterStatements.h"
#include "ui/VemoraDialog.h"

#include <QStringList>

#include <functional>
#include <memory>

class ActOperations;
struct ActContext;
struct ActDialogs;
class DataGrid;
class DataModule;
class QComboBox;
class QLineEdit;
class PersonFinder;
class QMenu;
class QAction;
class QPushButton;
class QSplitter;
class TAddCIM;
class TAddSalariat;
class TAddUnit;
class TRTFReplace;

namespace changes {
class RegisterChanges;
struct Subject;
} // namespace changes
namespace engine {
class Query;
}
namespace documents {
struct Document;
struct DocumentRows;
enum class ContractKind;
} // namespace documents

// The register window: one unit chosen in NumeU, its employees, the current employee's
// contracts and the current contract's acts. The four lists are read once when the window
// opens and narrowed by filters; a change reopens the lists it touched and stands on the
// changed row. A run without administrator rights only browses: every add, change and
// delete stays disabled.
class TEvidenta final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TEvidenta)
public:
    explicit TEvidenta(DataModule &dm, QWidget *parent = nullptr);
    ~TEvidenta() override;

    // Opens the lists, shows the first unit and runs the window modally; closes the lists
    // when it ends.
    void Execute();
    // The same, standing on place instead; an id no longer in its table is passed over.
    void Execute(const RegisterPlace &place);
    // Chooses the place's unit and stands on its employee and contract in the open lists.
    void standOn(const RegisterPlace &place);

    // Every statement the window runs on Sx, as its lines, just before it runs.
    void setStatementObserver(std::function<void(const QStringList &)> observer);

    TAddUnit *addUnitDialog() const { return m_addUnit; }
    TAddSalariat *addSalariatDialog() const { return m_addSalariat; }
    TAddCIM *addCIMDialog() const { return m_addCIM; }
    const ActDialogs &actDialogs() const { return *m_actDialogs; }

    // Steps of the master-detail chain.
    void OpenLists();
    void NumeUChange();
    void BxAfterScroll();
    void CxAfterOpen();
    void DxAfterScroll();

    // Operations started by the buttons.
    void AddUnitBClick();
    void EditUnitBClick();
    void DelUnitBClick();
    void AddSalBClick();
    void EditSalBClick();
    void DelSalBClick();
    void AddCIMBClick();
    void EditCIMBClick();
    void DelCIMBClick();
    void ListCIMBClick();
    // The information given before the contract is signed, and the employment certificate,
    // from the contracts list's menu.
    void ListInformareClick();
    void ListAdeverintaClick();
    void AddActBClick();
    void Cerere1Click();
    void Actaditional1Click();
    void Decizie1Click();
    void Adeverinta1Click();
    void EditActBClick();
    void DelActBClick();
    void ListActBClick();

    engine::Query *Ax = nullptr;
    engine::Query *Bx = nullptr;
    engine::Query *Cx = nullptr;
    engine::Query *Dx = nullptr;
    engine::Query *Sx = nullptr;

    QComboBox *NumeU = nullptr;
    QPushButton *AddUnitB = nullptr;
    QPushButton *EditUnitB = nullptr;
    QPushButton *DelUnitB = nullptr;
    QPushButton *AddSalB = nullptr;
    QPushButton *EditSalB = nullptr;
    QPushButton *DelSalB = nullptr;
    QPushButton *AddCIMB = nullptr;
    QPushButton *EditCIMB = nullptr;
    QPushButton *DelCIMB = nullptr;
    QPushButton *ListCIMB = nullptr;
    QPushButton *AddActB = nullptr;
    QPushButton *EditActB = nullptr;
    QPushButton *DelActB = nullptr;
    QPushButton *ListActB = nullptr;
    QPushButton *CloseBut = nullptr;
    QLineEdit *Cauta = nullptr; // Ctrl+F: an employee of any unit by name or personal code
    PersonFinder *Finder = nullptr;
    QMenu *Pop1 = nullptr;
    QAction *Cerere1 = nullptr;
    QAction *Actaditional1 = nullptr;
    QAction *Decizie1 = nullptr;
    QAction *Adeverinta1 = nullptr;
    QAction *ListInformare = nullptr;
    QAction *ListAdeverinta = nullptr;
    DataGrid *SMDBGrid3 = nullptr;
    DataGrid *SMDBGrid1 = nullptr;
    DataGrid *SMDBGrid2 = nullptr;
    QSplitter *Splitter = nullptr;
    TRTFReplace *RTF1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The employee dialog's companion row for the online register, for a change of unitId.
    changes::Companions registerRows(const QString &unitId);
    void setupUi();
    QWidget *buildHeadingBand();
    QWidget *buildUnitBand(); // the unit choice, its buttons and the employee search
    QLineEdit *buildSearch(QWidget *band);
    void buildListSections(); // employees, contracts and acts, one above the other
    void buildActMenu();
    QWidget *buildBottomBand();
    void setupTabOrder();
    void setupLists();
    void setupGrids();
    void connectButtons();

    void FormKeyDown(QKeyEvent *event);
    // Runs an act operation on the current unit, employee and contract.
    void runAct(const std::function<void(ActOperations &, const ActContext &)> &operation);
    // Writes the document for the current rows under the next free name and opens it.
    void printDocument(const documents::Document &document);
    void printContractDocument(documents::ContractKind kind);
    documents::DocumentRows currentRows(bool withAct) const;

    // Helpers of the operations.
    QString table(const core::tables::TableDef &table) const;
    // How many rows of each table below the unit or employee whose column holds id would go
    // with it; employees are counted only when the column is the unit's.
    DeleteCounts dependents(const QString &column, const QString &id) const;
    void setListSql(engine::Query *list, const core::tables::TableDef &table,
                    const char *orderLine);
    void refillUnitChoice();
    // The chosen unit and the current employee and contract, as a change names them.
    changes::Subject currentSubject() const;
    // A change's statement for a companion row, given the row's id and whether it exists.
    changes::Companions companionRows(
        const core::tables::TableDef &companion,
        const std::function<QStringList(const QString &id, bool exists)> &statement) const;
    // The unit's companion row as the unit dialog shows it, and the change's rows for it.
    UnitDocumentRecord unitDocument(const QString &unitId) const;
    changes::Companions unitDocumentRows(const UnitDocumentRecord &unit) const;
    // The same for the current contract, and for a contract of the employee named.
    ContractDocumentRecord contractDocument(const QString &contractId) const;
    changes::Companions contractDocumentRows(const changes::Subject &employee,
                                             const ContractDocumentRecord &contract) const;
    void allowEdit(QPushButton *button, bool when);
    bool canEdit() const { return m_canEdit; }
    static void setListFilter(engine::Query *list, const QString &expression);
    // For lists about to be opened while the chain is deferred: the unit step that follows
    // filters them again, so they open without spending a pass on the old filter.
    void unfilterDetails();

    DataModule &m_dm;
    TAddUnit *m_addUnit = nullptr;
    TAddSalariat *m_addSalariat = nullptr;
    TAddCIM *m_addCIM = nullptr;
    std::unique_ptr<ActDialogs> m_actDialogs;
    std::unique_ptr<ActOperations> m_acts;
    std::unique_ptr<changes::RegisterChanges> m_changes;
    bool m_reloading = false;
    // Set while lists are reopened right before the unit step runs: that step filters every
    // list below it again, so the steps of the intermediate opens would only repeat work.
    bool m_chainDeferred = false;
    bool m_canEdit = false;
};
