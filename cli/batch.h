// Batch files: one NAME<TAB>CALLOUT a line, and the folder their drawings go to.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace cli {

// A name in a batch is a plain file name: it may not lead out of the folder.
bool plain_file_name(const QString &name);

struct BatchLine {
    int number;
    QString text;
    QString error; // a line too long to read
};

// One callout a line; "#" comments and blank lines skipped. Returns the lines
// with their numbers, or nothing when the file cannot be read. A line longer
// than the batch line limit is passed over unread, with its error.
std::optional<QList<BatchLine>> read_batch(const QString &path);

// Why the folder `path` cannot be made: the first part of it in the way, or
// the system's reason the first missing part cannot be made.
QString why_no_folder(const QString &path);

} // namespace cli
