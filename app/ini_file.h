// INI text held in memory: read completely, looked up and changed there, and
// written back whole, so sections and keys of other programs survive.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

// The integer an INI value stands for: decimal with an optional sign, or
// hexadecimal after "0x" or "0X"; nothing when the text is no 32-bit integer.
std::optional<int> read_integer(QStringView text);

class IniFile {
public:
    IniFile() = default;
    IniFile(IniFile &&) = default;
    IniFile &operator=(IniFile &&) = default;
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // Reads INI text in UTF-8. Blanks around lines, names and values are
    // ignored, as are empty lines, lines beginning with ";" and a byte-order
    // mark. Lines end with LF, CRLF or CR. A value is the text after the first
    // "=". Lines before the first section are kept as they are.
    static IniFile parse(QByteArray text);

    // Section and key names are compared without regard to letter case; the
    // first match counts.
    std::optional<QString> value(QStringView section, QStringView key) const;
    QString read_string(QStringView section, QStringView key, const QString &fallback) const;
    // An integer value other than 0 is true; a value that is no integer gives `fallback`.
    bool read_bool(QStringView section, QStringView key, bool fallback) const;

    // Sets the key's value, adding the section or the key at its end when missing.
    void write_string(QStringView section, QStringView key, QStringView value);

    // The whole file: every section as "[name]", its "key=value" lines and an
    // empty line, each ended by LF.
    QByteArray text() const;

private:
    // Views into `raw_` or into `owned_`, whose bytes never change or move.
    struct Entry {
        QByteArrayView key;
        QByteArrayView value;
        bool has_value = false; // a line without "=" is kept as it was
    };
    struct Section {
        QByteArrayView name;
        bool header = true; // false for the lines before the first section
        std::vector<Entry> entries;
    };

    const Section *find_section(QStringView name) const;
    QByteArrayView keep(QStringView text);

    QByteArray raw_;
    std::vector<QByteArray> owned_;
    std::vector<Section> sections_;
};

// What reading an INI file from disk gave.
enum class IniState {
    Missing,    // no such file: an empty one
    Loaded,     // read and parsed
    Unreadable, // present but not read: a folder, too large, or not to be opened
};

struct IniLoad {
    IniFile file;
    IniState state = IniState::Missing;
    QString error; // why an Unreadable file was not read
};

// Files larger than this are not read, and so never rewritten.
inline constexpr qint64 max_ini_file_size = 32 * 1024 * 1024;

IniLoad load_ini_file(const QString &path);

// Writes the file through a temporary file renamed over the old one, so a
// failed write leaves the old file as it was. On failure returns false and
// says why in `error`.
bool save_ini_file(const IniFile &ini, const QString &path, QString *error);
