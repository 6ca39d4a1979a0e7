// INI text held in memory: read completely, looked up and changed there, and
// written back whole, every line that was not changed as it was, so sections,
// keys, comments and empty lines of other programs survive.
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
    // mark at the very start of the text. Lines end with LF, CRLF or CR. A
    // value is the text after the first "=".
    static IniFile parse(QByteArray text);

    // Section and key names are compared without regard to letter case; the
    // first match counts.
    std::optional<QString> value(QStringView section, QStringView key) const;
    QString read_string(QStringView section, QStringView key, const QString &fallback) const;
    // An integer value other than 0 is true; a value that is no integer gives `fallback`.
    bool read_bool(QStringView section, QStringView key, bool fallback) const;

    // Sets the key's value: a changed value rewrites the key's line as
    // "key=value"; a missing key goes after the section's last entry, a missing
    // section at the end of the text, followed by an empty line.
    void write_string(QStringView section, QStringView key, QStringView value);

    // The whole text: every line as it was read, unless write_string changed
    // it, with its own line break; added lines end like the text's first line.
    QByteArray text() const;

private:
    // Views into `raw_` or into `owned_`, whose bytes never change or move.
    struct Line {
        enum class Kind { Blank, Comment, Header, Entry, Other };
        Kind kind;
        QByteArrayView text; // as written, without its line break
        QByteArrayView end;  // its line break; empty for a last line without one
        QByteArrayView name; // a header's section name or an entry's key
        QByteArrayView value;
    };

    static void classify(Line &line);
    std::size_t find_header(QStringView name) const;
    std::size_t section_end(std::size_t header) const;
    QByteArrayView keep(QByteArray text);
    void insert_line(std::size_t at, QByteArray text);

    QByteArray raw_;
    std::vector<QByteArray> owned_;
    QByteArrayView bom_;
    QByteArrayView line_end_ = "\n";
    std::vector<Line> lines_;
    std::vector<std::size_t> headers_; // the section headers' places in `lines_`, in order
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

// Writes the file whole or not at all (writeFileAtomically): a failed write
// leaves the old file as it was. On failure returns false and says why in `error`.
bool save_ini_file(const IniFile &ini, const QString &path, QString *error);
