// The Weld page: rebuilding the welding symbol in the Top line.
#include "mainform.h"

#include "edit_caret.h"
#include "list_routines.h"
#include "weld.h"
#include "widgets.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

void TMainForm::write_weld_preview() {
    WeldSelection sel;
    sel.front = get_char(WeldFrontCombo);
    sel.type = get_char(WeldTypeCombo);
    sel.end = get_char(WeldEndCombo);
    sel.before_above = BeforeAbove->text();
    sel.before_below = BeforeBelow->text();
    sel.after_above = AfterAbove->text();
    sel.after_below = AfterBelow->text();
    const EditCaret kept(TopDisplayEdit);
    TopDisplayEdit->setText(compose_weld(sel));
    kept.restore(TopDisplayEdit);
    put_in_clipboard();
}

void TMainForm::WeldTypeComboClosePopup() {
    write_weld_preview();
    focus_current_line();
}

bool TMainForm::BeforeAboveKeyDown(QLineEdit *field, QKeyEvent *event) {
    const QString text = event->text();
    if (text.size() != 1 || text[0] < u'a' || text[0] > u'z')
        return false;
    // The field takes the capital instead of the typed letter.
    QKeyEvent upper(event->type(), event->key(), event->modifiers(), text.toUpper(),
                    event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(field, &upper);
    return true;
}

void TMainForm::BeforeBelowKeyUp() {
    write_weld_preview();
}
