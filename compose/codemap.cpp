#include "codemap.h"

#include <algorithm>
#include <initializer_list>

namespace codemap {

namespace {

struct Entry {
    char16_t code;
    const char *meaning;
};

struct Family {
    const char *name;
    std::initializer_list<Entry> entries;
};

// The font's families, each with the meaning of every code point in it.
// Runs of letters and digits are added by build_glyphs() below.
const Family families[] = {
    {"Frame ends and divider",
     {{0x00EB, "left end of a frame"},
      {0x00EC, "compartment divider"},
      {0x00ED, "right end of a frame"}}},
    {"Empty compartment", {{0x2013, "empty compartment (extends a frame)"}}},
    {"Slanted frame ends",
     {{0x00E9, "slanted left end of a frame"}, {0x00EA, "slanted right end of a frame"}}},
    {"Pointed frame ends",
     {{0x03CB, "pointed left end of a frame"}, {0x03CC, "pointed right end of a frame"}}},
    {"Tall parentheses",
     {{0x00B9, "tall opening parenthesis"}, {0x00B6, "tall closing parenthesis"}}},
    {"Thin vertical bar", {{0x00DC, "thin vertical bar"}}},
    {"Framed characteristics",
     {{0x00FB, "position"},
      {0x00FC, "profile of a line"},
      {0x00E1, "parallelism"},
      {0x00E2, "concentricity"},
      {0x00E3, "perpendicularity"},
      {0x00E4, "flatness"},
      {0x00E5, "cylindricity"},
      {0x00E6, "profile of a surface"},
      {0x00E7, "circular runout"},
      {0x00E8, "total runout"},
      {0x00B2, "angularity"},
      {0x00B3, "straightness"},
      {0x00FF, "symmetry"},
      {0x00BA, "circularity"}}},
    {"Free-standing characteristics",
     {{0x2500, "position"},
      {0x2502, "total runout"},
      {0x250C, "circular runout"},
      {0x2510, "parallelism"},
      {0x2514, "concentricity"},
      {0x2518, "perpendicularity"},
      {0x251C, "cylindricity"},
      {0x2524, "flatness"},
      {0x252C, "profile of a surface"},
      {0x2534, "profile of a line"},
      {0x253C, "angularity"},
      {0x2550, "straightness"},
      {0x2551, "symmetry"},
      {0x2552, "circularity"}}},
    {"Framed modifiers",
     {{0x00DD, "circled L (least material condition)"},
      {0x00DE, "circled M (maximum material condition)"},
      {0x00DF, "circled S (regardless of feature size)"},
      {0x2026, "circled T (tangent plane)"},
      {0x0178, "circled F (free state)"},
      {0x017E, "circled P (projected tolerance zone)"},
      {0x03C7, "circled U (unequally disposed)"},
      {0x03C9, "circled I"}}},
    {"Free-standing modifiers",
     {{0x0153, "circled L (least material condition)"},
      {0x00B8, "circled M (maximum material condition)"},
      {0x00AE, "circled S (regardless of feature size)"},
      {0x00AF, "circled T (tangent plane)"},
      {0x0161, "circled F (free state)"},
      {0x02DC, "circled P (projected tolerance zone)"},
      {0x03C8, "circled U (unequally disposed)"},
      {0x03CE, "circled I"}}},
    {"Framed number signs",
     {{0x00F9, "framed decimal point"},
      {0x00FA, "framed minus sign"},
      {0x03CD, "framed plus sign"},
      {0x2022, "framed degree sign"}}},
    {"Framed diameter and square", {{0x00E0, "framed diameter sign"}, {0x0405, "framed square"}}},
    {"Framed brackets",
     {{0x0401, "framed opening square bracket"},
      {0x0402, "framed closing square bracket"},
      {0x0403, "framed opening parenthesis"},
      {0x0404, "framed closing parenthesis"}}},
    {"Other framed signs",
     {{0x03CA, "framed right-pointing triangle"},
      {0x201E, "statistical tolerance (ST in an elongated hexagon)"}}},
    {"Free-standing dimensioning signs",
     {{0x00A1, "diameter"},
      {0x00B1, "plus-minus"},
      {0x00B0, "degree"},
      {0x201D, "square"},
      {0x00A8, "depth"},
      {0x0192, "counterbore or spotface"},
      {0x2021, "countersink"},
      {0x0160, "arc length"},
      {0x2019, "slope"},
      {0x2039, "conical taper"},
      {0x00A2, "centre line"}}},
    {"Free-standing other shapes",
     {{0x2030, "all around (leader with a circle at its bend)"},
      {0x2018, "circle split by a horizontal line, with a radius in the upper half"},
      {0x0152, "circle with a horizontal diameter"},
      {0x201C, "vertical line crossed by two horizontal lines"},
      {0x00FD, "right-pointing triangle with an X inside"}}},
    {"Units", {{0x201A, "micro-inch (\u00b5in)"}, {0x2020, "micrometre (\u00b5m)"}}},
    {"Surface texture",
     {{0x00FE, "surface texture, basic symbol"},
      {0x00BF, "surface texture, material removal required"},
      {0x02C6, "surface texture, material removal required (heavy bar)"},
      {0x00AC, "surface texture, material removal prohibited"},
      {0x00DB, "surface texture, roughness 8"},
      {0x00DA, "surface texture, roughness 16"},
      {0x00B4, "surface texture, roughness 32"},
      {0x00BB, "surface texture, roughness 63"},
      {0x00AB, "surface texture, roughness 125"}}},
    // Weld ends and weld types carry the names drafters use (AWS A2.4 and A3.0),
    // the arrow side below the reference line and the other side above it.
    {"Weld arrow ends, left",
     {{0x0101, "Tail"},
      {0x0105, "Arrow, field weld, weld all around (up-left)"},
      {0x0107, "Arrow, field weld, weld all around (down-left)"},
      {0x0109, "Arrow, field weld (up-left)"},
      {0x010B, "Arrow, field weld (down-left)"},
      {0x010C, "Arrow, weld all around (down-left)"},
      {0x010D, "Broken arrow (down-left)"},
      {0x0110, "Broken arrow (up-left)"},
      {0x013D, "Arrow (up-left)"},
      {0x013F, "Arrow (down-left)"}}},
    {"Weld arrow ends, right",
     {{0x0102, "Tail"},
      {0x0104, "Arrow, field weld, weld all around (down-right)"},
      {0x0106, "Arrow, field weld, weld all around (up-right)"},
      {0x0108, "Arrow, field weld (down-right)"},
      {0x010A, "Arrow, field weld (up-right)"},
      {0x010E, "Broken arrow (down-right)"},
      {0x010F, "Broken arrow (up-right)"},
      {0x013C, "Arrow (down-right)"},
      {0x013E, "Arrow (up-right)"}}},
    {"Weld types",
     {{0x0103, "V-groove weld, other side, with melt-through"},
      // Two parallel slanted lines: AWS's scarf groove (brazed joints).
      {0x0111, "Scarf-groove weld, arrow side"},
      {0x0112, "Scarf-groove weld, other side"},
      {0x0113, "Scarf-groove weld, both sides"},
      {0x0114, "Flare-bevel groove weld, arrow side"},
      {0x0115, "Flare-bevel groove weld, other side"},
      {0x0116, "Flare-bevel groove weld, both sides"},
      {0x0117, "Flare-V groove weld, other side"},
      {0x0118, "Flare-V groove weld, arrow side"},
      {0x0119, "Flare-V groove weld, both sides"},
      {0x011A, "J-groove weld, arrow side"},
      {0x011B, "J-groove weld, other side"},
      {0x011C, "J-groove weld, both sides"},
      {0x011D, "U-groove weld, both sides"},
      {0x011E, "U-groove weld, other side"},
      {0x011F, "U-groove weld, arrow side"},
      // Unsure: an upright with a curve leaving it at the reference line, perhaps
      // the J-groove as ISO 2553 draws it; named by its shape.
      {0x0120, "Upright with a curve from the line, both sides"},
      {0x0121, "Upright with a curve from the line, other side"},
      {0x0122, "Upright with a curve from the line, arrow side"},
      {0x0123, "V-groove weld, arrow side"},
      {0x0124, "V-groove weld, both sides"},
      {0x0125, "V-groove weld, other side"},
      {0x0126, "Square-groove weld, both sides"},
      {0x0127, "Square-groove weld, other side"},
      {0x0128, "Square-groove weld, arrow side"},
      // Seam and spot centred on the line: no arrow or other side.
      {0x0129, "Seam weld"},
      {0x012A, "Spot or projection weld"},
      // The flange welds of earlier AWS A2.4 editions.
      {0x012B, "Edge-flange weld, other side"},
      {0x012C, "Edge-flange weld, arrow side"},
      {0x012D, "Corner-flange weld, other side"},
      {0x012E, "Corner-flange weld, arrow side"},
      {0x012F, "Surfacing weld"},
      {0x0130, "U-groove weld, arrow side, with back or backing weld"},
      {0x0131, "V-groove weld, other side, with back or backing weld"},
      // Unsure: no standard weld symbol has this shape; named by it.
      {0x0132, "Two bars joined by two uprights, other side"},
      {0x0133, "Two bars joined by two uprights, arrow side"},
      {0x0134, "Stud weld"},
      {0x0135, "Spot or projection weld, arrow side"},
      {0x0136, "Spot or projection weld, other side"},
      {0x0137, "Plug or slot weld, arrow side"},
      {0x0138, "Plug or slot weld, other side"},
      {0x0139, "Bevel-groove weld, both sides"},
      {0x013A, "Bevel-groove weld, other side"},
      {0x013B, "Bevel-groove weld, arrow side"},
      {0x0140, "Edge weld, both sides"},
      {0x0141, "Edge weld, other side"},
      {0x0142, "Edge weld, arrow side"},
      // Fillet welds, after the 47 older types so stored lines keep their meaning.
      {0x0143, "Fillet weld, arrow side"},
      {0x0144, "Fillet weld, other side"},
      {0x0145, "Fillet weld, both sides"},
      {0x0146, "Staggered intermittent fillet weld, both sides"}}},
    {"Weld space", {{0x0390, "Reference line"}}},
};

QString unit(char16_t c) {
    return QString(QChar(c));
}

std::vector<Glyph> build_glyphs() {
    std::vector<Glyph> all;
    for (const Family &f : families)
        for (const Entry &e : f.entries)
            all.push_back({e.code, QString::fromUtf8(f.name), QString::fromUtf8(e.meaning), true});
    for (char16_t d = 0; d < 10; ++d)
        all.push_back({char16_t(0x00EE + d), QStringLiteral("Framed digits"),
                       QStringLiteral("framed digit %1").arg(int(d)), true});
    for (char16_t l = u'A'; l <= u'Z'; ++l) {
        const QString letter = unit(l);
        all.push_back({framed_datum_letter(l), QStringLiteral("Framed datum letters"),
                       QStringLiteral("framed letter %1").arg(letter), true});
    }
    // Weld text: every character the weld fields convert, above and below the line.
    for (char16_t c = u' '; c <= u'Z'; ++c) {
        if (c == u' ')
            continue; // the weld space is its own family
        for (WeldSide side : {WeldSide::Above, WeldSide::Below}) {
            const auto glyph = weld_char(c, side);
            if (!glyph)
                continue;
            const bool above = side == WeldSide::Above;
            all.push_back(
                {*glyph,
                 above ? QStringLiteral("Weld text, above") : QStringLiteral("Weld text, below"),
                 above ? QStringLiteral("\"%1\" above the line (other side)").arg(unit(c))
                       : QStringLiteral("\"%1\" below the line (arrow side)").arg(unit(c)),
                 true});
        }
    }
    for (char16_t c = 0x03AB; c <= 0x03AE; ++c)
        all.push_back({c, QStringLiteral("Reserved"), QString(), false});
    std::sort(all.begin(), all.end(),
              [](const Glyph &a, const Glyph &b) { return a.code < b.code; });
    return all;
}

QStringList items(std::initializer_list<char16_t> codes) {
    QStringList list{QString()};
    for (char16_t c : codes)
        list << unit(c);
    return list;
}

} // namespace

const std::vector<Glyph> &glyphs() {
    static const std::vector<Glyph> all = build_glyphs();
    return all;
}

QString meaning(char16_t code) {
    const auto &all = glyphs();
    const auto it = std::lower_bound(all.begin(), all.end(), code,
                                     [](const Glyph &g, char16_t c) { return g.code < c; });
    return it != all.end() && it->code == code ? it->meaning : QString();
}

const QStringList &symbol_items() {
    static const QStringList list = items({0x00FB, 0x00FC, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5,
                                           0x00E6, 0x00E7, 0x00E8, 0x00B2, 0x00B3, 0x00FF, 0x00BA});
    return list;
}

const QStringList &composite_items() {
    static const QStringList list = items({0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C,
                                           0x2524, 0x252C, 0x2534, 0x253C, 0x2550, 0x2551, 0x2552});
    return list;
}

const QStringList &condition_items() {
    static const QStringList list = items({0x00DD, 0x00DE, 0x00DF, 0x2026, 0x0178, 0x017E, 0x03C7});
    return list;
}

const QStringList &tolerance_items() {
    static const QStringList list = [] {
        QStringList l{QString()};
        for (const char *preset : {".001", ".002", ".004", ".005", ".010", ".015", ".020"})
            l << convert_tolerance(QString::fromLatin1(preset));
        return l;
    }();
    return list;
}

const QStringList &datum_items() {
    static const QStringList list = [] {
        QStringList l{QString()};
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            l << unit(c);
        return l;
    }();
    return list;
}

const QStringList &weld_front_items() {
    static const QStringList list =
        items({0x0101, 0x0105, 0x0107, 0x0109, 0x010C, 0x010D, 0x0110, 0x010B, 0x013D, 0x013F});
    return list;
}

const QStringList &weld_type_items() {
    static const QStringList list = [] {
        QStringList l = items({0x0103});
        for (char16_t c = 0x0111; c <= 0x013B; ++c)
            l << unit(c);
        l << unit(0x0142) << unit(0x0141) << unit(0x0140);
        // The fillet welds come last, so the older items keep their places.
        for (char16_t c = 0x0143; c <= 0x0146; ++c)
            l << unit(c);
        return l;
    }();
    return list;
}

const QStringList &weld_end_items() {
    static const QStringList list =
        items({0x0102, 0x0106, 0x0108, 0x010A, 0x010E, 0x010F, 0x013C, 0x013E, 0x0104});
    return list;
}

const QStringList &font_size_items() {
    static const QStringList list{QString(),
                                  QStringLiteral("8"),
                                  QStringLiteral("9"),
                                  QStringLiteral("10"),
                                  QStringLiteral("11"),
                                  QStringLiteral("12"),
                                  QStringLiteral("14"),
                                  QStringLiteral("16"),
                                  QStringLiteral("18"),
                                  QStringLiteral("20"),
                                  QStringLiteral("24"),
                                  QStringLiteral("28"),
                                  QStringLiteral("36")};
    return list;
}

const std::vector<PaletteRow> &palette_symbols() {
    static const std::vector<PaletteRow> rows = {
        {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA,
         0x00CB, 0x00CC, 0x00CD, 0x00CE},
        {0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9,
         0x00A1, 0x00B1, 0x00B0},
        {0x00FB, 0x00E8, 0x00E7, 0x00E1, 0x00E2, 0x00E3, 0x00E5, 0x00E4, 0x00E6, 0x00B2, 0x00B3,
         0x00FF, 0x2013, 0x00BA},
        {0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5,
         0x00F6, 0x00F7, 0x00F9, 0x00FA, 0x03CD},
        {0x00E9, 0x00EA, 0x00B9, 0x00B6, 0x03C7, 0x00E0, 0x2022, 0x00DF, 0x00DE, 0x00DD, 0x2026,
         0x017E, 0x0178},
    };
    return rows;
}

const std::vector<PaletteRow> &palette_symbols2() {
    static const std::vector<PaletteRow> rows = {
        {0x00FE, 0x00BF, 0x00AC, 0x00DB, 0x00DA, 0x00B4, 0x00BB, 0x00AB, 0x0401, 0x0402, 0x0403,
         0x0404, 0x03C9, 0x03CA},
        {0x201A, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0192, 0x00A2, 0x00FD,
         0x03CB, 0x03CC, 0x0405},
        {0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x00A8, 0x00B8, 0x0153, 0x00AE, 0x02DC, 0x0161,
         0x00AF, 0x03C8, 0x03CE},
        {0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C,
         0x2550, 0x2551, 0x2552},
    };
    return rows;
}

char16_t tolerance_char(char16_t c) {
    if (c == u'.')
        return 0x00F9;
    if (c >= u'0' && c <= u'9')
        return char16_t(0x00EE + (c - u'0'));
    return c;
}

QString convert_tolerance(const QString &text) {
    QString out = text;
    for (QChar &ch : out)
        ch = QChar(tolerance_char(ch.unicode()));
    return out;
}

char16_t framed_datum_letter(char16_t c) {
    return char16_t(c + 127);
}

std::optional<char16_t> weld_char(char16_t c, WeldSide side) {
    const bool above = side == WeldSide::Above;
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + (above ? 848 : 447));
    if (c >= u'(' && c <= u'9')
        return char16_t(c + (above ? 903 : 502));
    if (c == u' ')
        return weld_space;
    return std::nullopt;
}

} // namespace codemap
