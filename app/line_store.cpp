// The Top and Bottom lines: saving and restoring each line's builder
// selections, and composite mode.
#include "mainform.h"

#include "list_routines.h"
#include "widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

void TMainForm::store_tab(int line) {
    tab_data_type *r = line_store.record(line);
    if (!r)
        return;
    r->symbol = get_text(SymbolCombobox);
    r->dia = DiaCheckbox->isChecked();
    r->tolerance = ToleranceText->text();
    r->condition = get_text(ConditionCombobox);
    r->datum1 = get_text(Datum1Combobox);
    r->datum1condition = get_text(DatumCond1ComboBox);
    r->datum2 = get_text(Datum2Combobox);
    r->datum2condition = get_text(DatumCond2ComboBox);
    r->datum3 = get_text(Datum3Combobox);
    r->datum3condition = get_text(DatumCond3ComboBox);
    // The composite choice is stored in the Top record whichever line is saved, so both lines
    // share it.
    line_store.record(0)->Composite = get_text(Composite);
    r->preview_string = line_edit(line)->text();
}

void TMainForm::restore_tab(int line) {
    const tab_data_type *r = line_store.record(line);
    if (!r)
        return;
    // restoring_tab is true while the widgets are set from the record.
    restoring_tab = true;
    select_text(SymbolCombobox, r->symbol);
    ToleranceText->setText(r->tolerance);
    select_text(ConditionCombobox, r->condition);
    select_text(Datum1Combobox, r->datum1);
    select_text(DatumCond1ComboBox, r->datum1condition);
    select_text(Datum2Combobox, r->datum2);
    select_text(DatumCond2ComboBox, r->datum2condition);
    select_text(Datum3Combobox, r->datum3);
    select_text(DatumCond3ComboBox, r->datum3condition);
    select_text(Composite, line_store.top().Composite);
    DiaCheckbox->setChecked(r->dia);
    // The line edit gets the stored preview text last, after all the selections are made.
    display_tab(line);
    restoring_tab = false;
}

void TMainForm::display_tab(int line) {
    if (const tab_data_type *r = line_store.record(line))
        line_edit(line)->setText(r->preview_string);
}

void TMainForm::clear_all_items() {
    // Each builder choice goes back to its first entry; Composite is not reset.
    SymbolCombobox->setCurrentIndex(0);
    DiaCheckbox->setChecked(false);
    ToleranceCombobox->setCurrentIndex(0);
    ToleranceText->clear();
    for (PopupComboBox *c : {ConditionCombobox, Datum1Combobox, DatumCond1ComboBox, Datum2Combobox,
                             DatumCond2ComboBox, Datum3Combobox, DatumCond3ComboBox})
        c->setCurrentIndex(0);
}

void TMainForm::set_composite() {
    const bool on = ImageOnly->isChecked();
    CompositeGroup->setVisible(on);
    // The Bottom page and the "Top" title show only in composite mode, and the Top page is always
    // made current.
    EditTabControl->setPageShown(1, on);
    EditTabControl->setTabText(0, on ? QStringLiteral("Top") : QString());
    EditTabControl->setCurrentIndex(0);
}

void TMainForm::EditTabControlChange() {
    const int n = EditTabControl->currentIndex();
    // The builder still shows the line just left, so that line is stored, but only if its edit is
    // not empty; then the new line is restored.
    if (n == 0 && !BottomDisplayEdit->text().isEmpty())
        store_tab(1);
    if (n == 1 && !TopDisplayEdit->text().isEmpty())
        store_tab(0);
    restore_tab(n);
}

void TMainForm::ImageOnlyChange() {
    // The current line is stored before the mode changes, and the callout is then put on the
    // clipboard again.
    store_tab(current_line());
    set_composite();
    put_in_clipboard();
}

void TMainForm::SymbolTabControlChange() {
    // Symbol page 3 hides the Bottom page and returns to Top. Every other page shows the Bottom
    // page according to ImageOnly.
    if (SymbolTabControl->currentIndex() == 3) {
        EditTabControl->setCurrentIndex(0);
        EditTabControl->setPageShown(1, false);
    } else {
        EditTabControl->setPageShown(1, ImageOnly->isChecked());
    }
}
