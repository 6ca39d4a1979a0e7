// Builds small font files from their fields, so that each test shows the bytes
// it is about. Every number is written big-endian, as in a font file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

using Bytes = std::vector<std::uint8_t>;

struct Writer {
    Bytes bytes;
    Writer &u8(unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Writer &u16(unsigned v) { return u8(v >> 8).u8(v); }
    Writer &u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Writer &text(const std::string &s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Writer &raw(const Bytes &b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Writer &zeros(std::size_t n) {
        bytes.resize(bytes.size() + n);
        return *this;
    }
};

constexpr std::uint32_t truetype = 0x00010000;

struct Table {
    std::string tag; // four letters
    Bytes body;
};

// A font file: the header, one directory entry per table, then the tables one
// after another. `num_tables` overrides the count that the header states.
inline Bytes font_file(const std::vector<Table> &tables, std::uint32_t signature = truetype,
                       int num_tables = -1) {
    const auto count = static_cast<unsigned>(num_tables >= 0 ? num_tables : tables.size());
    Writer w;
    w.u32(signature).u16(count).u16(0).u16(0).u16(0);
    std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
    for (const Table &t : tables) {
        w.text(t.tag).u32(0).u32(offset).u32(static_cast<std::uint32_t>(t.body.size()));
        offset += static_cast<std::uint32_t>(t.body.size());
    }
    for (const Table &t : tables)
        w.raw(t.body);
    return w.bytes;
}

// A 96-byte OS/2 table of version 3: every field holds a value of its own
// (see expected_os2 in the tests), fsType the given one.
inline Bytes os2_table(unsigned fsType) {
    Writer w;
    w.u16(3).u16(0xFFF6).u16(400).u16(5).u16(fsType);                  // 0..9
    w.u16(650).u16(600).u16(0xFFFE).u16(75);                           // subscript
    w.u16(651).u16(601).u16(3).u16(350);                               // superscript
    w.u16(50).u16(259).u16(0x0801);                                    // strikeout, family
    w.u8(2).u8(11).u8(6).u8(3).u8(5).u8(4).u8(2).u8(2).u8(4).u8(9);    // panose at 32
    w.u32(0x11111111).u32(0x22222222).u32(0x33333333).u32(0x44444444); // unicode ranges
    w.text("SRVK").u16(0x0040).u16(0x20).u16(0xF0FF);                  // 58..67
    w.u16(1600).u16(0xFE70).u16(90).u16(1900).u16(500);                // 68..77
    w.u32(0x80000001).u32(0x00010002);                                 // code pages at 78
    w.u16(1000).u16(1400).u16(0).u16(32).u16(3);                       // 86..95
    return w.bytes;
}

struct NameRecord {
    unsigned platform;
    unsigned name_id;
    std::string text; // bytes as stored
    unsigned encoding = 0;
    unsigned language = 0;
    int length = -1; // stated length; the text's by default
    int offset = -1; // stated offset into the storage; where the text is put by default
};

// A name table: header, records, then the strings one after another.
inline Bytes name_table(const std::vector<NameRecord> &records) {
    Writer w;
    const auto count = static_cast<unsigned>(records.size());
    w.u16(0).u16(count).u16(6 + 12 * count);
    Writer storage;
    for (const NameRecord &r : records) {
        const auto at = static_cast<unsigned>(storage.bytes.size());
        storage.text(r.text);
        w.u16(r.platform).u16(r.encoding).u16(r.language).u16(r.name_id);
        w.u16(r.length >= 0 ? unsigned(r.length) : unsigned(r.text.size()));
        w.u16(r.offset >= 0 ? unsigned(r.offset) : at);
    }
    return w.raw(storage.bytes).bytes;
}

// ASCII text as the UTF-16 bytes of a Windows name record.
inline std::string utf16be(const std::string &ascii) {
    std::string out;
    for (const char c : ascii)
        out += std::string(1, '\0') + c;
    return out;
}

constexpr unsigned mac = 1;
constexpr unsigned windows = 3;

} // namespace fixture
