// Reads the OS/2 and name tables of a TrueType font file. Plain C++: no Qt,
// so the reader also builds alone for fuzzing. From a file it reads only the
// table directory and the pieces of the two tables it uses, never the whole
// file, so a file of any size costs a few small reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// The OpenType OS/2 table of versions 2 to 4 (96 bytes), field by field.
struct Os2Info {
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

    bool operator==(const Os2Info &) const = default;
};

// The font's descriptive texts from its Macintosh name records.
struct FontNameInfo {
    std::u16string copyright;
    std::u16string familyName;
    std::u16string subfamilyName; // never filled: name ID 2 is not read
    std::u16string uniqueIdentifier;
    std::u16string fontName;
    std::u16string version;
    std::u16string postScriptName;
    std::u16string trademark;
    std::u16string manufacturer;
    std::u16string designer;
    std::u16string description;
    std::u16string vendorUrl;
    std::u16string designerUrl;
    std::u16string licenseDescription;
    std::u16string licenseInfoUrl;
    std::u16string reserved;
    std::u16string preferredFamily;
    std::u16string preferredSubfamily;
    std::u16string sampleText;
    std::u16string postScriptCidName;
    std::u16string wwsFamilyName;
    std::u16string wwsSubfamilyName;

    bool operator==(const FontNameInfo &) const = default;
};

// The name ID each field is read from, in the order the IDs are searched.
// IDs 2 and 18 have no entry and are never read.
struct FontNameField {
    int nameId;
    std::u16string FontNameInfo::*field;
};
inline constexpr FontNameField fontNameFields[] = {
    {0, &FontNameInfo::copyright},
    {1, &FontNameInfo::familyName},
    {3, &FontNameInfo::uniqueIdentifier},
    {4, &FontNameInfo::fontName},
    {5, &FontNameInfo::version},
    {6, &FontNameInfo::postScriptName},
    {7, &FontNameInfo::trademark},
    {8, &FontNameInfo::manufacturer},
    {9, &FontNameInfo::designer},
    {10, &FontNameInfo::description},
    {11, &FontNameInfo::vendorUrl},
    {12, &FontNameInfo::designerUrl},
    {13, &FontNameInfo::licenseDescription},
    {14, &FontNameInfo::licenseInfoUrl},
    {15, &FontNameInfo::reserved},
    {16, &FontNameInfo::preferredFamily},
    {17, &FontNameInfo::preferredSubfamily},
    {19, &FontNameInfo::sampleText},
    {20, &FontNameInfo::postScriptCidName},
    {21, &FontNameInfo::wwsFamilyName},
    {22, &FontNameInfo::wwsSubfamilyName},
};

// The field of `info` for a name ID, or null when the ID has none.
std::u16string *fontNameField(int nameId, FontNameInfo &info) noexcept;

// Fill `info` from the font file at `path`. Neither raises nor reports: a file
// that cannot be used leaves the record cleared.
void readOs2Info(const std::filesystem::path &path, Os2Info &info) noexcept;
void readFontNames(const std::filesystem::path &path, FontNameInfo &info) noexcept;

// The same on a whole font file already in memory.
void readOs2Info(std::span<const std::uint8_t> file, Os2Info &info) noexcept;
void readFontNames(std::span<const std::uint8_t> file, FontNameInfo &info) noexcept;

// Whether the file at `path` is a whole TrueType font as far as the reader can
// tell: a TrueType signature, a table directory of at least one entry, every
// table it lists lying within the file (a cut-off file fails here), and an
// OS/2 table that readOs2Info reads.
bool isWholeFont(const std::filesystem::path &path) noexcept;

// A read-only view of bytes through which every read of a loaded piece goes.
// Numbers are read big-endian, as the file stores them. A read that would
// reach outside the view gives nothing; offsets and lengths are compared
// without computing a sum that could overflow.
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
    std::optional<std::uint16_t> u16(std::size_t offset) const {
        if (!holds(offset, 2))
            return std::nullopt;
        return static_cast<std::uint16_t>(bytes_[offset] << 8 | bytes_[offset + 1]);
    }
    std::optional<std::uint32_t> u32(std::size_t offset) const {
        if (!holds(offset, 4))
            return std::nullopt;
        return std::uint32_t{bytes_[offset]} << 24 | std::uint32_t{bytes_[offset + 1]} << 16 |
               std::uint32_t{bytes_[offset + 2]} << 8 | std::uint32_t{bytes_[offset + 3]};
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// A Macintosh name string as text, one character per byte (Mac OS Roman).
std::u16string macRomanText(std::span<const std::uint8_t> bytes);
