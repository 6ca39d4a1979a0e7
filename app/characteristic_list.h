// The characteristic list's pop-up in the standards' groups: form,
// orientation, location, profile, runout, each group captioned. Only the
// view is ordered so: the list's items, their indexes and what is stored
// stay as they are.
#pragma once

class PopupComboBox;

void showCharacteristicGroups(PopupComboBox *list);
