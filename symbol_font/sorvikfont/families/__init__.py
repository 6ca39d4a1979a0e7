"""One module per glyph family; each offers drawings(): (family, meaning) -> a
function drawing the glyph for a code point (plain ASCII offers glyphs())."""
