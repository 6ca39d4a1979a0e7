"""The Sorvik symbol font, drawn from code."""
