/*
 * Parses a TrueType file's OS/2 and name tables from bytes held whole in memory. GetOS2Info and
 * GetFontVersionInfo load the file through load_font_file and pass the bytes to read_os2_info or
 * read_font_name_info. Those readers check the signature, locate the table through find_table and
 * read every field through a FontBytes view, so an offset out of range gives a default value or a
 * skipped record instead of a read past the buffer. Each entry point clears its output record
 * first, and again on any exception, so a failure at any step leaves it all zero or empty.
 */
#include "font_tables.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t min_file_size = 50;
constexpr std::size_t os2_size = 96;
// A table offset below this is refused; this also covers the 0 that find_table returns when the
// tag is absent.
constexpr std::size_t min_table_offset = 11;
constexpr std::size_t name_header_size = 6;
constexpr std::size_t name_record_size = 12;
// The table directory follows a 12-byte header and has 16-byte entries, so entry i starts at 12 +
// 16·i; entry 2, for example, starts at 44.
constexpr std::size_t directory_start = 12;
constexpr std::size_t directory_entry_size = 16;
constexpr std::uint16_t macintosh_platform = 1;
// Name strings longer than this many bytes are skipped, so each stored text has at most 63
// characters.
constexpr std::uint16_t max_string_length = 63;

// Applies the same size and signature gate as load_font_file, so bytes handed straight to the
// readers are held to it too.
bool is_truetype(std::span<const std::uint8_t> file) {
    static constexpr std::uint8_t signature[4] = {0x00, 0x01, 0x00, 0x00};
    return file.size() >= min_file_size && std::memcmp(file.data(), signature, 4) == 0;
}

// Closes the descriptor on every path out of the loader.
struct FileDescriptor {
    // A negative value, as from a failed open, is never closed.
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The whole file at `path`, read at once; empty when the file is missing, not
// a regular file, unreadable, shorter than 50 bytes or not a TrueType font.
std::vector<std::uint8_t> load_font_file(const std::filesystem::path &path) {
    std::error_code error;
    // The error_code overload reports errors through `error` and does not throw; any error makes
    // this false and the result empty.
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    // Non-blocking, so a pipe put at the path in the meantime cannot hang the open.
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return {};
    // Checked again on the open descriptor, because the path may name a different file than the
    // one tested above.
    struct stat status;
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < static_cast<off_t>(min_file_size))
        return {};
    // The signature is read before the whole file, so a large non-font file is refused before its
    // full size is allocated.
    std::uint8_t head[4];
    if (::pread(file.fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
        head[0] != 0 || head[1] != 1 || head[2] != 0 || head[3] != 0)
        return {};
    const auto length = static_cast<std::size_t>(status.st_size);
    // The size comes from fstat; a very large file can make this allocation throw, and the
    // callers' catch then clears the record.
    std::vector<std::uint8_t> buffer(length);
    // A file that shrank after fstat gives a short read and an empty result.
    if (::pread(file.fd, buffer.data(), length, 0) != static_cast<ssize_t>(length))
        return {};
    return buffer;
}

// Reinterprets a field read as unsigned: 0xFFFF becomes -1 and 0x8000 becomes -32768.
std::int16_t s16(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}

// Characters for the bytes 0x80 to 0xFF, indexed by the byte minus 0x80.
constexpr char16_t mac_roman_high[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

} // namespace

// memcpy with a null pointer is undefined even for length 0, so a zero-length copy skips it.
void CopyMemory(void *destination, const void *source, std::size_t length) noexcept {
    if (length > 0)
        std::memcpy(destination, source, length);
}

// Example: 9999 gives 0, 0 gives 1, 1 gives 3 (2 is skipped), 21 gives 22, and 22 or any unlisted
// ID such as 2 or 50 gives name_chain_end, which ends the loop in read_font_name_info.
int get_next_item_number(int id) noexcept {
    if (id == name_chain_end)
        return 0;
    if (id == 0)
        return 1;
    if (id == 1)
        return 3;
    if (id >= 3 && id < 22)
        return id + 1;
    return name_chain_end;
}

// IDs without a case return null, and set_font_info then stores nothing.
std::u16string *font_info_field(int id, TFontNameInfo &info) noexcept {
    switch (id) {
    case 0:
        return &info.Copyright;
    case 1:
        return &info.FamilyName;
    case 3:
        return &info.UniqueIdentifier;
    case 4:
        return &info.FontName;
    case 5:
        return &info.Version;
    case 6:
        return &info.PostscriptName;
    case 7:
        return &info.Trademark;
    case 8:
        return &info.Manufacturer;
    case 9:
        return &info.Designer;
    case 10:
        return &info.Description;
    case 11:
        return &info.URLVendor;
    case 12:
        return &info.URLDesigner;
    case 13:
        return &info.LicenseDescription;
    case 14:
        return &info.LisenceInfoURL;
    case 15:
        return &info.Reserved;
    case 16:
        return &info.PreferedFamily;
    case 17:
        return &info.PreferedSubFalily;
    case 19:
        return &info.SampleText;
    case 20:
        return &info.PostScriptCIDname;
    case 21:
        return &info.WWSFamilyName;
    case 22:
        return &info.WWSSubfamilyName;
    default:
        return nullptr;
    }
}

void set_font_info(int id, TFontNameInfo &info, std::u16string text) {
    if (std::u16string *field = font_info_field(id, info))
        *field = std::move(text);
}

// A byte below 0x80 is taken as the same code point, so 0x41 becomes u'A'; any other byte is
// looked up in mac_roman_high, with 0x80 giving its first entry.
std::u16string mac_roman_text(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const std::uint8_t b : bytes)
        text.push_back(b < 0x80 ? char16_t{b} : mac_roman_high[b - 0x80]);
    return text;
}

// The entry count is read at offset 4. A directory that claims more entries than the file holds
// stops at the first entry that would run past the end. The table offset is the entry's third
// 32-bit word, at entry + 8.
std::size_t find_table(const FontBytes &file, const char (&tag)[5]) noexcept {
    const std::uint16_t count = file.u16(4).value_or(0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = directory_start + directory_entry_size * i;
        const auto bytes = file.bytes(entry, directory_entry_size);
        if (!bytes)
            break;
        // Only the first matching entry counts, and the tag is compared case-sensitively over
        // exactly four bytes.
        if (std::memcmp(bytes->data(), tag, 4) == 0)
            return file.u32(entry + 8).value_or(0);
    }
    return 0;
}

void read_os2_info(std::span<const std::uint8_t> file_bytes, TOS2Info &info) noexcept {
    info = TOS2Info{};
    if (!is_truetype(file_bytes))
        return;
    const FontBytes file(file_bytes);
    const std::size_t offset = find_table(file, "OS/2");
    // All 96 bytes from the offset must lie inside the file; otherwise the record stays cleared.
    const auto table_bytes = file.bytes(offset, os2_size);
    if (offset < min_table_offset || !table_bytes)
        return;
    // The field offsets below are relative to the table start; with 96 bytes present, none of the
    // value_or fallbacks is taken.
    const FontBytes table(*table_bytes);
    const auto u16 = [&](std::size_t at) { return table.u16(at).value_or(0); };
    const auto u32 = [&](std::size_t at) { return table.u32(at).value_or(0); };
    info.version = u16(0);
    info.xAvgCharWidth = s16(u16(2));
    info.usWeightClass = u16(4);
    info.usWidthClass = u16(6);
    info.fsType = u16(8);
    info.ySubscriptXSize = s16(u16(10));
    info.ySubscriptYSize = s16(u16(12));
    info.ySubscriptXOffset = s16(u16(14));
    info.ySubscriptYOffset = s16(u16(16));
    info.ySuperscriptXSize = s16(u16(18));
    info.ySuperscriptYSize = s16(u16(20));
    info.ySuperscriptXOffset = s16(u16(22));
    info.ySuperscriptYOffset = s16(u16(24));
    info.yStrikeoutSize = s16(u16(26));
    info.yStrikeoutPosition = s16(u16(28));
    info.sFamilyClass = s16(u16(30));
    // panose takes bytes 32 to 41; bytes 42 to 57 are not read, so the ulUnicodeRange fields stay
    // zero.
    if (const auto panose = table.bytes(32, sizeof info.panose))
        CopyMemory(info.panose, panose->data(), sizeof info.panose);
    if (const auto vendor = table.bytes(58, sizeof info.achVendID))
        CopyMemory(info.achVendID, vendor->data(), sizeof info.achVendID);
    info.fsSelection = u16(62);
    info.usFirstCharIndex = u16(64);
    info.usLastCharIndex = u16(66);
    info.sTypoAscender = s16(u16(68));
    info.sTypoDescender = s16(u16(70));
    info.sTypoLineGap = s16(u16(72));
    info.usWinAscent = u16(74);
    info.usWinDescent = u16(76);
    info.ulCodePageRange1 = u32(78);
    info.ulCodePageRange2 = u32(82);
    info.sxHeight = s16(u16(86));
    info.sCapHeight = s16(u16(88));
    info.usDefaultChar = u16(90);
    info.usBreakChar = u16(92);
    info.usMaxContext = u16(94);
}

void read_font_name_info(std::span<const std::uint8_t> file_bytes, TFontNameInfo &info) noexcept {
    info = TFontNameInfo{};
    if (!is_truetype(file_bytes))
        return;
    const FontBytes file(file_bytes);
    const std::size_t table = find_table(file, "name");
    // The six-byte header holds the record count at +2 and, at +4, the offset of the string
    // storage relative to the table.
    if (table < min_table_offset || !file.holds(table, name_header_size))
        return;
    const std::uint16_t count = file.u16(table + 2).value_or(0);
    // Example: a table at 300 with a string offset of 54 puts storage at 354; a record with offset
    // 10 and length 5 then reads bytes 364 to 368.
    const std::size_t storage = table + file.u16(table + 4).value_or(0);
    try {
        // For each ID, the records are scanned in file order and the first usable one wins, so a
        // later record for the same ID is never read. ID 18 is visited, but it has no field, so
        // its text is dropped.
        for (int id = get_next_item_number(name_chain_end); id != name_chain_end;
             id = get_next_item_number(id)) {
            for (std::size_t i = 0; i < count; ++i) {
                // Record i starts at table + 6 + 12·i; a record that reaches past the end of the
                // file stops the scan for this ID.
                const std::size_t record = table + name_header_size + name_record_size * i;
                if (!file.holds(record, name_record_size))
                    break;
                // Record layout: platform at +0, name ID at +6, length at +8, and the string
                // offset from storage at +10. Encoding and language are not consulted.
                const std::uint16_t platform = file.u16(record).value_or(0);
                const std::uint16_t name_id = file.u16(record + 6).value_or(0);
                const std::uint16_t length = file.u16(record + 8).value_or(0);
                // Only Macintosh records of 1 to 63 bytes are used; any other record lets the
                // search move on to the next one.
                if (name_id != id || platform != macintosh_platform || length < 1 ||
                    length > max_string_length)
                    continue;
                const auto string = file.bytes(storage + file.u16(record + 10).value_or(0), length);
                // A string whose bytes fall outside the file is skipped just like a record that
                // does not match.
                if (!string)
                    continue;
                set_font_info(id, info, mac_roman_text(*string));
                break;
            }
        }
    } catch (...) {
        // Out of memory for a string of at most 63 characters: the record stays cleared.
        info = TFontNameInfo{};
    }
}

void GetOS2Info(const std::filesystem::path &path, TOS2Info &info) noexcept {
    // Cleared before loading, so the empty vector that load_font_file returns on failure, which
    // fails is_truetype's size test, also leaves the record cleared.
    info = TOS2Info{};
    try {
        const std::vector<std::uint8_t> file = load_font_file(path);
        read_os2_info(file, info);
    } catch (...) {
        info = TOS2Info{};
    }
}

void GetFontVersionInfo(const std::filesystem::path &path, TFontNameInfo &info) noexcept {
    info = TFontNameInfo{};
    try {
        const std::vector<std::uint8_t> file = load_font_file(path);
        read_font_name_info(file, info);
    } catch (...) {
        info = TFontNameInfo{};
    }
}
