// The history file beside the settings file: the callouts put on the
// clipboard and the favourites (callout_history.h), written whole.
#pragma once

#include "callout_history.h"

#include <QString>
#include <cstddef>
#include <functional>

inline const QString history_file_name = QStringLiteral("SorvikWizard.history");

struct HistoryLoad {
    CalloutHistory history;
    // A file that is there but cannot be read (a folder, too large, no
    // permission): why, and it is not to be written over, so nothing in it
    // is lost.
    QString error;
    // Lines of the file that could not be read and are not in `history`.
    std::size_t dropped = 0;
};

// A missing file gives an empty history.
HistoryLoad load_history(const QString &path);
// Every write below holds the history's lock: with any number of writers
// (windows, the command line) each reads, changes and writes the file in
// turn, and no entry is lost.

// Writes the whole history; false with the reason (naming a link's target).
bool save_history(const QString &path, const CalloutHistory &history, QString *error);
// Writes `history`, keeping the entries other writers put in the file since
// `base` (the file as this writer last read or wrote it); both become what
// was written. False with the reason, the file as it was.
bool save_history(const QString &path, CalloutHistory &history, CalloutHistory &base,
                  QString *error);
// Reads the file, lets `change` change it and writes it back, all as one
// writer; `dropped` is set to the lines that could not be read.
bool update_history(const QString &path, const std::function<void(CalloutHistory &)> &change,
                    QString *error, std::size_t *dropped = nullptr);
