"""The name table. Every string is plain ASCII and under 64 bytes, so the
Macintosh records (which some readers pass over when longer) carry the same text."""

FAMILY = "Sorvik"
STYLE = "Regular"
VERSION = "Version 1.000"
VENDOR_URL = "https://sorvik-wizard.invalid/"
LICENSE = "Licensed under the SIL Open Font License, Version 1.1"
LICENSE_URL = "https://openfontlicense.org"

STRINGS = {
    0: "Copyright 2026 The Sorvik Wizard developers",
    1: FAMILY,
    2: STYLE,
    3: f"1.000;SRVK;{FAMILY}-{STYLE}",
    4: FAMILY,
    5: VERSION,
    6: f"{FAMILY}-{STYLE}",
    8: "The Sorvik Wizard developers",
    9: "The Sorvik Wizard developers",
    11: VENDOR_URL,
    13: LICENSE,
    14: LICENSE_URL,
}

for _id, _s in STRINGS.items():
    assert _s.isascii() and len(_s) < 64, _id
