"""One module per glyph family; each offers glyphs() -> list of Glyph."""
