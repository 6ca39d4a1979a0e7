// Prints what the font table reader finds in each font file given, one JSON
// object per line: {"file": ..., "fsType": n, "os2": {...}, "names": {"ID": "text", ...}}.
// Used to compare the reader with other font tools.
#include "font_tables.h"

#include <cstdio>
#include <string>

namespace {

std::string json_string(const std::u16string &text) {
    std::string out = "\"";
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            // Seven characters are needed at most (backslash, u, four digits, terminator), because
            // a char16_t never exceeds 0xFFFF and so never prints more than four digits.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out + '"';
}

std::string json_string(const std::string &bytes) {
    // Each byte becomes one code unit without decoding, so multi-byte text is escaped byte by
    // byte.
    return json_string(std::u16string(bytes.begin(), bytes.end()));
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FONT_FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        // Fresh structs for each file, so no field carries over from the previous file.
        Os2Info os2;
        readOs2Info(argv[i], os2);
        FontNameInfo names;
        readFontNames(argv[i], names);
        std::string line = "{\"file\": " + json_string(std::string(argv[i]));
        line += ", \"fsType\": " + std::to_string(os2.fsType);
        line +=
            ", \"os2\": {\"version\": " + std::to_string(os2.version) +
            ", \"usWeightClass\": " + std::to_string(os2.usWeightClass) +
            ", \"usWidthClass\": " + std::to_string(os2.usWidthClass) +
            ", \"sTypoAscender\": " + std::to_string(os2.sTypoAscender) +
            ", \"sTypoDescender\": " + std::to_string(os2.sTypoDescender) +
            ", \"ulCodePageRange1\": " + std::to_string(os2.ulCodePageRange1) +
            ", \"achVendID\": " + json_string(std::string(os2.achVendID, sizeof os2.achVendID)) +
            "}";
        line += ", \"names\": {";
        const char *separator = "";
        // Each entry pairs a name ID with a pointer to a FontNameInfo member, read through
        // names.*field; empty strings are skipped, and the separator starts empty so the first
        // entry has no leading comma.
        for (const auto &[id, field] : fontNameFields) {
            if (!(names.*field).empty()) {
                line +=
                    separator + ("\"" + std::to_string(id) + "\": ") + json_string(names.*field);
                separator = ", ";
            }
        }
        line += "}}";
        // puts adds the newline, giving one JSON object per line.
        std::puts(line.c_str());
    }
    return 0;
}
