// The per-line store of builder selections: one record for the Top line and
// one for the Bottom line. The composite symbol is kept once, in the Top record.
#pragma once

#include <QString>
#include <array>

struct tab_data_type {
    QString symbol;
    bool dia = false;
    QString tolerance;
    QString condition;
    QString datum1;
    QString datum1condition;
    QString datum2;
    QString datum2condition;
    QString datum3;
    QString datum3condition;
    QString Composite; // used only in the Top line's record
    QString preview_string;

    bool operator==(const tab_data_type &) const = default;
};

class LineStore {
public:
    static bool valid(int line) { return line == 0 || line == 1; }
    // Records for indexes other than 0 and 1 do not exist.
    tab_data_type *record(int line) { return valid(line) ? &records_[size_t(line)] : nullptr; }
    const tab_data_type &top() const { return records_[0]; }
    const tab_data_type &bottom() const { return records_[1]; }

private:
    std::array<tab_data_type, 2> records_{};
};
