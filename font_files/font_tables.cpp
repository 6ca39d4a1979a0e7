/*
 * Parses the table directory, the OS/2 table and the Macintosh name records of a TrueType file
 * through FontSource, which serves bounded pieces from memory or from an open descriptor. Each
 * reader first checks the signature. findTable then walks the directory entries that fit in the
 * file, and FontBytes decodes fields from the loaded pieces. Fields are placed through tables of
 * offsets and member pointers, so readOs2 and readNames are loops. The public wrappers build a
 * source and turn any exception into a cleared record or false.
 */
#include "font_tables.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Byte sizes of the structures the readers slice out: the header, one directory entry, the name
// table header and one name record.
constexpr std::uint64_t min_file_size = 50;
constexpr std::size_t os2_size = 96;
constexpr std::uint64_t min_table_offset = 11;
constexpr std::size_t header_size = 12;
constexpr std::size_t directory_entry_size = 16;
constexpr std::size_t name_header_size = 6;
constexpr std::size_t name_record_size = 12;
// Where a name record's fields lie in it.
constexpr std::size_t record_platform = 0;
constexpr std::size_t record_name_id = 6;
constexpr std::size_t record_length = 8;
constexpr std::size_t record_offset = 10;
constexpr std::uint16_t macintosh_platform = 1;
// Name strings longer than this are skipped, so no single name read takes more than 63 bytes.
constexpr std::uint16_t max_string_length = 63;

// Where the reader's bytes come from: a file in memory, or an open file read
// piece by piece. A piece is given only when it lies wholly within the file.
class FontSource {
public:
    virtual ~FontSource() = default;
    virtual std::uint64_t size() const = 0;
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;

    // Compared without adding: with size 100, offset 90 and length 20 the test is 90 <= 80, false,
    // where a sum of huge values could wrap.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return length <= size() && offset <= size() - length;
    }
    // The buffer is allocated only after holds succeeds, so a length stated in the file never
    // allocates more than the file's size.
    std::optional<std::vector<std::uint8_t>> piece(std::uint64_t offset, std::size_t length) const {
        if (!holds(offset, length))
            return std::nullopt;
        std::vector<std::uint8_t> bytes(length);
        if (!read(offset, bytes))
            return std::nullopt;
        return bytes;
    }
};

class MemorySource final : public FontSource {
public:
    // Holds a view only: the bytes must outlive the source, as they do in the wrappers below.
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        if (!holds(offset, out.size()))
            return false;
        // memcpy is skipped for an empty piece, whose data pointer may be null.
        if (!out.empty())
            std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

class FileSource final : public FontSource {
public:
    // When any step fails, size_ stays 0, so every read of one or more bytes fails in holds and
    // the readers find no font.
    explicit FileSource(const std::filesystem::path &path) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return;
        // Non-blocking, so a pipe put at the path in the meantime cannot hang the open.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat status;
        // fstat checks the opened descriptor itself, since what is at the path may have changed
        // after is_regular_file; an empty file also leaves size_ at 0.
        if (fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
            size_ = static_cast<std::uint64_t>(status.st_size);
    }
    ~FileSource() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copies would close the same descriptor twice.
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;

    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        if (!holds(offset, out.size()))
            return false;
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so the loop reads on from where it stopped;
        // EINTR retries the same call.
        while (done < out.size()) {
            const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) // cut short since the size was taken
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

bool isTrueType(const FontSource &file) {
    // Files shorter than min_file_size are rejected before the signature is compared.
    static constexpr std::uint8_t signature[4] = {0x00, 0x01, 0x00, 0x00};
    std::uint8_t head[4];
    return file.size() >= min_file_size && file.read(0, head) &&
           std::memcmp(head, signature, 4) == 0;
}

// The table directory's entries that lie within the file.
std::vector<std::uint8_t> tableDirectory(const FontSource &file) {
    const auto header = file.piece(0, header_size);
    if (!header)
        return {};
    const std::uint64_t stated = FontBytes(*header).u16(4).value_or(0);
    // The stated count is capped by what fits: with 20 stated and a 100-byte file, (100 - 12) / 16
    // = 5 entries, 80 bytes, are read. The subtraction cannot wrap because the header piece was
    // read.
    const std::uint64_t fitting = (file.size() - header_size) / directory_entry_size;
    const auto count = static_cast<std::size_t>(std::min(stated, fitting));
    return file.piece(header_size, count * directory_entry_size)
        .value_or(std::vector<std::uint8_t>{});
}

// Offset of the first directory entry whose tag is exactly `tag`, or 0.
std::uint64_t findTable(const FontSource &file, const char (&tag)[5]) {
    const std::vector<std::uint8_t> entries = tableDirectory(file);
    const FontBytes view(entries);
    // An entry is a four-byte tag with the table's offset at 8; for a duplicate tag the first
    // entry answers. A return of 0 means absent, which callers reject through min_table_offset.
    for (std::size_t entry = 0; view.holds(entry, directory_entry_size);
         entry += directory_entry_size)
        if (std::memcmp(entries.data() + entry, tag, 4) == 0)
            return view.u32(entry + 8).value_or(0);
    return 0;
}

// Pairs a byte offset in the OS/2 table with the Os2Info member it fills, so readOs2 needs one
// loop per field type.
template <typename T> struct Os2Field {
    std::size_t offset;
    T Os2Info::*field;
};

constexpr Os2Field<std::uint16_t> os2Unsigned16[] = {
    {0, &Os2Info::version},          {4, &Os2Info::usWeightClass}, {6, &Os2Info::usWidthClass},
    {8, &Os2Info::fsType},           {62, &Os2Info::fsSelection},  {64, &Os2Info::usFirstCharIndex},
    {66, &Os2Info::usLastCharIndex}, {74, &Os2Info::usWinAscent},  {76, &Os2Info::usWinDescent},
    {90, &Os2Info::usDefaultChar},   {92, &Os2Info::usBreakChar},  {94, &Os2Info::usMaxContext},
};

constexpr Os2Field<std::int16_t> os2Signed16[] = {
    {2, &Os2Info::xAvgCharWidth},        {10, &Os2Info::ySubscriptXSize},
    {12, &Os2Info::ySubscriptYSize},     {14, &Os2Info::ySubscriptXOffset},
    {16, &Os2Info::ySubscriptYOffset},   {18, &Os2Info::ySuperscriptXSize},
    {20, &Os2Info::ySuperscriptYSize},   {22, &Os2Info::ySuperscriptXOffset},
    {24, &Os2Info::ySuperscriptYOffset}, {26, &Os2Info::yStrikeoutSize},
    {28, &Os2Info::yStrikeoutPosition},  {30, &Os2Info::sFamilyClass},
    {68, &Os2Info::sTypoAscender},       {70, &Os2Info::sTypoDescender},
    {72, &Os2Info::sTypoLineGap},        {86, &Os2Info::sxHeight},
    {88, &Os2Info::sCapHeight},
};

constexpr Os2Field<std::uint32_t> os2Unsigned32[] = {
    {78, &Os2Info::ulCodePageRange1},
    {82, &Os2Info::ulCodePageRange2},
};

constexpr std::size_t panose_offset = 32;
constexpr std::size_t vendor_offset = 58;

// The 96 bytes of the OS/2 table, or nothing.
std::optional<std::vector<std::uint8_t>> os2Table(const FontSource &file) {
    // Signature first, then the table's offset, then exactly os2_size bytes from there; a table
    // with fewer bytes left in the file gives nothing.
    if (!isTrueType(file))
        return std::nullopt;
    const std::uint64_t offset = findTable(file, "OS/2");
    if (offset < min_table_offset)
        return std::nullopt;
    return file.piece(offset, os2_size);
}

void readOs2(const FontSource &file, Os2Info &info) {
    // Cleared first, so every early return leaves the record empty rather than half filled.
    info = Os2Info{};
    const auto bytes = os2Table(file);
    if (!bytes)
        return;
    const FontBytes table(*bytes);
    for (const auto &[offset, field] : os2Unsigned16)
        info.*field = table.u16(offset).value_or(0);
    for (const auto &[offset, field] : os2Signed16)
        info.*field = static_cast<std::int16_t>(table.u16(offset).value_or(0));
    for (const auto &[offset, field] : os2Unsigned32)
        info.*field = table.u32(offset).value_or(0);
    // The table piece is always os2_size bytes, so these copies stay inside it.
    std::memcpy(info.panose, bytes->data() + panose_offset, sizeof info.panose);
    std::memcpy(info.achVendID, bytes->data() + vendor_offset, sizeof info.achVendID);
}

void readNames(const FontSource &file, FontNameInfo &info) {
    info = FontNameInfo{};
    if (!isTrueType(file))
        return;
    const std::uint64_t table = findTable(file, "name");
    const auto header = file.piece(table, name_header_size);
    // A missing name table gives 0, below min_table_offset, and ends here with the record cleared.
    if (table < min_table_offset || !header)
        return;
    const std::uint64_t stated = FontBytes(*header).u16(2).value_or(0);
    // String offsets in records are relative to storage: with the table at 300 and a stated
    // storage offset of 200, strings are read from 500 on.
    const std::uint64_t storage = table + FontBytes(*header).u16(4).value_or(0);
    // The records that lie within the file, read at once.
    const std::uint64_t first_record = table + name_header_size;
    // Example: a table at 300 puts the first record at 306; in a 400-byte file (400 - 306) / 12 =
    // 7 records fit, whatever count is stated.
    const std::uint64_t fitting = (file.size() - first_record) / name_record_size;
    const auto count = static_cast<std::size_t>(std::min(stated, fitting));
    const auto records = file.piece(first_record, count * name_record_size);
    if (!records)
        return;
    const FontBytes view(*records);
    // For each field in fontNameFields order every record is scanned. The first Macintosh record
    // with that ID, a length of 1 to 63 and a string within the file fills the field, and the scan
    // stops.
    for (const auto &[name_id, field] : fontNameFields) {
        for (std::size_t record = 0; record < records->size(); record += name_record_size) {
            const std::uint16_t platform = view.u16(record + record_platform).value_or(0);
            const std::uint16_t id = view.u16(record + record_name_id).value_or(0);
            const std::uint16_t length = view.u16(record + record_length).value_or(0);
            if (id != name_id || platform != macintosh_platform || length < 1 ||
                length > max_string_length)
                continue;
            const std::uint64_t at = storage + view.u16(record + record_offset).value_or(0);
            const auto string = file.piece(at, length);
            if (!string)
                continue;
            info.*field = macRomanText(*string);
            break;
        }
    }
}

bool wholeFont(const FontSource &file) {
    const auto header = file.piece(0, header_size);
    // A whole font also needs the OS/2 table that readOs2 uses.
    if (!header || !os2Table(file))
        return false;
    const std::size_t stated = FontBytes(*header).u16(4).value_or(0);
    const std::vector<std::uint8_t> entries = tableDirectory(file);
    // Every stated entry must fit. With 12 stated and room for only 8, 128 bytes stand against
    // 192, so a cut-off directory fails; a count of 0 fails too.
    if (stated == 0 || entries.size() != stated * directory_entry_size)
        return false;
    const FontBytes view(entries);
    // Each table's offset, at 8, and length, at 12, must lie within the file.
    for (std::size_t entry = 0; entry < entries.size(); entry += directory_entry_size)
        if (!file.holds(view.u32(entry + 8).value_or(0), view.u32(entry + 12).value_or(0)))
            return false;
    return true;
}

constexpr char16_t macRomanHigh[128] = {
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

// Linear search of fontNameFields; IDs 2 and 18 and any ID outside it give null.
std::u16string *fontNameField(int nameId, FontNameInfo &info) noexcept {
    for (const auto &[id, field] : fontNameFields)
        if (id == nameId)
            return &(info.*field);
    return nullptr;
}

std::u16string macRomanText(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const std::uint8_t b : bytes)
        text.push_back(b < 0x80 ? char16_t{b} : macRomanHigh[b - 0x80]);
    return text;
}

// Out of memory while reading leaves the record cleared, as the readers promise.
void readOs2Info(std::span<const std::uint8_t> file, Os2Info &info) noexcept {
    try {
        readOs2(MemorySource(file), info);
    } catch (...) {
        info = Os2Info{};
    }
}

void readFontNames(std::span<const std::uint8_t> file, FontNameInfo &info) noexcept {
    try {
        readNames(MemorySource(file), info);
    } catch (...) {
        info = FontNameInfo{};
    }
}

void readOs2Info(const std::filesystem::path &path, Os2Info &info) noexcept {
    info = Os2Info{};
    try {
        readOs2(FileSource(path), info);
    } catch (...) {
        info = Os2Info{};
    }
}

void readFontNames(const std::filesystem::path &path, FontNameInfo &info) noexcept {
    info = FontNameInfo{};
    try {
        readNames(FileSource(path), info);
    } catch (...) {
        info = FontNameInfo{};
    }
}

bool isWholeFont(const std::filesystem::path &path) noexcept {
    try {
        // Any exception while reading counts as not a whole font.
        return wholeFont(FileSource(path));
    } catch (...) {
        return false;
    }
}
