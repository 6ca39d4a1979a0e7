// Reads the OS/2 and name tables of a TrueType font file. Plain C++: no Qt,
// so the reader also builds alone for fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// The OpenType OS/2 table of versions 2 to 4 (96 bytes), field by field.
struct TOS2Info {
    std::uint16_t version = 0;
    std::int16_t xAvgCharWidth = 0;
    std::uint16_t usWeightClass = 0;
    std::uint16_t usWidthClass = 0;
    std::uint16_t fsType = 0;
    std::int16_t ySubscriptXSize = 0;
    std::int16_t ySubscriptYSize = 0;
    std::int16_t ySubscriptXOffset = 0;
    std::int16_t ySubscriptYOffset = 0;
    std::int16_t ySuperscriptXSize = 0;
    std::int16_t ySuperscriptYSize = 0;
    std::int16_t ySuperscriptXOffset = 0;
    std::int16_t ySuperscriptYOffset = 0;
    std::int16_t yStrikeoutSize = 0;
    std::int16_t yStrikeoutPosition = 0;
    std::int16_t sFamilyClass = 0;
    std::uint8_t panose[10] = {};
    std::uint32_t ulUnicodeRange1 = 0; // not read
    std::uint32_t ulUnicodeRange2 = 0; // not read
    std::uint32_t ulUnicodeRange3 = 0; // not read
    std::uint32_t ulUnicodeRange4 = 0; // not read
    char achVendID[4] = {};
    std::uint16_t fsSelection = 0;
    std::uint16_t usFirstCharIndex = 0;
    std::uint16_t usLastCharIndex = 0;
    std::int16_t sTypoAscender = 0;
    std::int16_t sTypoDescender = 0;
    std::int16_t sTypoLineGap = 0;
    std::uint16_t usWinAscent = 0;
    std::uint16_t usWinDescent = 0;
    std::uint32_t ulCodePageRange1 = 0;
    std::uint32_t ulCodePageRange2 = 0;
    std::int16_t sxHeight = 0;
    std::int16_t sCapHeight = 0;
    std::uint16_t usDefaultChar = 0;
    std::uint16_t usBreakChar = 0;
    std::uint16_t usMaxContext = 0;

    bool operator==(const TOS2Info &) const = default;
};

// The font's descriptive texts from its Macintosh name records.
struct TFontNameInfo {
    std::u16string Copyright;          // name ID 0
    std::u16string FamilyName;         // 1
    std::u16string SubFamilyName;      // never filled: ID 2 is not read
    std::u16string UniqueIdentifier;   // 3
    std::u16string FontName;           // 4
    std::u16string Version;            // 5
    std::u16string PostscriptName;     // 6
    std::u16string Trademark;          // 7
    std::u16string Manufacturer;       // 8
    std::u16string Designer;           // 9
    std::u16string Description;        // 10
    std::u16string URLVendor;          // 11
    std::u16string URLDesigner;        // 12
    std::u16string LicenseDescription; // 13
    std::u16string LisenceInfoURL;     // 14
    std::u16string Reserved;           // 15
    std::u16string PreferedFamily;     // 16
    std::u16string PreferedSubFalily;  // 17
    std::u16string SampleText;         // 19 (ID 18 has no field)
    std::u16string PostScriptCIDname;  // 20
    std::u16string WWSFamilyName;      // 21
    std::u16string WWSSubfamilyName;   // 22

    bool operator==(const TFontNameInfo &) const = default;
};

// Fill `info` from the font file at `path`. Neither raises nor reports: a file
// that cannot be used leaves the record cleared.
void GetOS2Info(const std::filesystem::path &path, TOS2Info &info) noexcept;
void GetFontVersionInfo(const std::filesystem::path &path, TFontNameInfo &info) noexcept;

// The same on a whole font file already in memory.
void read_os2_info(std::span<const std::uint8_t> file, TOS2Info &info) noexcept;
void read_font_name_info(std::span<const std::uint8_t> file, TFontNameInfo &info) noexcept;

// The reader's inner parts, open to the tests.

// The name ID that follows `id` in the order the name records are searched:
// 0, 1, 3, 4, ... 22 (2 left out). `name_chain_end` both starts and ends the chain.
inline constexpr int name_chain_end = 9999;
int get_next_item_number(int id) noexcept;

// Store `text` in the field of `info` that belongs to name ID `id`; an ID
// without a field changes nothing.
void set_font_info(int id, TFontNameInfo &info, std::u16string text);

// Pointer to the field for a name ID, or null (IDs 2, 18 and those above 22).
std::u16string *font_info_field(int id, TFontNameInfo &info) noexcept;

constexpr std::uint16_t Re2Byte(std::uint16_t v) noexcept {
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

constexpr std::uint32_t Re4Byte(std::uint32_t v) noexcept {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

void CopyMemory(void *destination, const void *source, std::size_t length) noexcept;

// A read-only view of the loaded file through which every read goes. A read
// that would reach outside the view gives nothing; offsets and lengths are
// compared without computing a sum that could overflow.
class FontBytes {
public:
    explicit FontBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool holds(std::size_t offset, std::size_t length) const {
        return length <= bytes_.size() && offset <= bytes_.size() - length;
    }
    std::optional<std::span<const std::uint8_t>> bytes(std::size_t offset,
                                                       std::size_t length) const {
        if (!holds(offset, length))
            return std::nullopt;
        return bytes_.subspan(offset, length);
    }
    // The 16- and 32-bit words as a little-endian machine loads them; Re2Byte
    // and Re4Byte turn them into the file's big-endian values.
    std::optional<std::uint16_t> word16(std::size_t offset) const {
        if (!holds(offset, 2))
            return std::nullopt;
        return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    std::optional<std::uint32_t> word32(std::size_t offset) const {
        if (!holds(offset, 4))
            return std::nullopt;
        return std::uint32_t{bytes_[offset]} | std::uint32_t{bytes_[offset + 1]} << 8 |
               std::uint32_t{bytes_[offset + 2]} << 16 | std::uint32_t{bytes_[offset + 3]} << 24;
    }
    std::optional<std::uint16_t> u16(std::size_t offset) const {
        const auto w = word16(offset);
        return w ? std::optional(Re2Byte(*w)) : std::nullopt;
    }
    std::optional<std::uint32_t> u32(std::size_t offset) const {
        const auto w = word32(offset);
        return w ? std::optional(Re4Byte(*w)) : std::nullopt;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Offset of the first table directory entry whose tag is exactly `tag`, or 0.
std::size_t find_table(const FontBytes &file, const char (&tag)[5]) noexcept;

// A Macintosh name string as text, one character per byte (Mac OS Roman).
std::u16string mac_roman_text(std::span<const std::uint8_t> bytes);
