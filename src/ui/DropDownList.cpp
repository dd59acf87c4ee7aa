#include "ui/DropDownList.h"

#include <QComboBox>
#include <QStyledItemDelegate>

void MakeDropDownList(QComboBox *combo, int rows)
{
    combo->setMaxVisibleItems(rows);
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"
                                        "QComboBox QAbstractItemView::item { min-height: 22px; }"));
    combo->setItemDelegate(new QStyledItemDelegate(combo));
}
