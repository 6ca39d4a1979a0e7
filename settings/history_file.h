// The history file beside the settings file: the callouts put on the
// clipboard and the favourites (callout_history.h), written whole.
#pragma once

#include "callout_history.h"

#include <QString>

inline const QString history_file_name = QStringLiteral("SorvikWizard.history");

struct HistoryLoad {
    CalloutHistory history;
    // A file that is there but cannot be read (a folder, too large, no
    // permission): why, and it is not to be written over, so nothing in it
    // is lost.
    QString error;
};

// A missing file gives an empty history.
HistoryLoad load_history(const QString &path);
// Writes the whole history; false with the reason (naming a link's target).
bool save_history(const QString &path, const CalloutHistory &history, QString *error);
