// The settings file; reading and writing it arrive with their own change.
#include "mainform.h"

void TMainForm::load_settings() {
    set_composite();
}

void TMainForm::save_settings() {}
