"""The font table reader against fontTools, on every TrueType file under
/usr/share/fonts and the project's own fonts: the same fsType (and other OS/2
fields) and, per name ID, the same text from the first usable Macintosh record.
Usage: test_fonttools_crosscheck.py DUMPER FONT_DIR..."""
import json
import pathlib
import subprocess
import sys

from fontTools.ttLib import TTFont

OS2_FIELDS = ["version", "usWeightClass", "usWidthClass", "sTypoAscender",
              "sTypoDescender", "ulCodePageRange1"]
NAME_IDS = [i for i in range(23) if i not in (2, 18)]


def expected(path):
    """What the reader should give: fsType, some OS/2 fields and the names."""
    data = path.read_bytes()
    cleared = {"fsType": 0, "os2": None, "names": {}}
    if len(data) < 50 or data[:4] != b"\x00\x01\x00\x00":
        return cleared
    font = TTFont(str(path), lazy=True)
    result = dict(cleared)
    entry = font.reader.tables.get("OS/2")
    if entry is not None and entry.offset >= 11 and entry.offset + 96 <= len(data):
        os2 = font["OS/2"]
        result["fsType"] = os2.fsType
        result["os2"] = {f: getattr(os2, f, 0) for f in OS2_FIELDS}
        result["os2"]["achVendID"] = data[entry.offset + 58:entry.offset + 62].decode("latin-1")
    entry = font.reader.tables.get("name")
    if entry is not None and entry.offset >= 11:
        names = {}
        for record in font["name"].names:  # in the order the file stores them
            if (record.platformID != 1 or record.nameID not in NAME_IDS
                    or record.nameID in names or not 1 <= len(record.string) <= 63):
                continue
            raw = record.string if isinstance(record.string, bytes) else record.toBytes()
            names[record.nameID] = (record.toUnicode() if record.getEncoding() == "mac_roman"
                                    else raw.decode("mac_roman"))
        result["names"] = {str(k): v for k, v in names.items()}
    font.close()
    return result


def main():
    dumper = sys.argv[1]
    files = sorted({p for folder in sys.argv[2:] for p in pathlib.Path(folder).rglob("*")
                    if p.suffix.lower() == ".ttf" and p.is_file()})
    if not any(p.name == "sorvik.ttf" for p in files) or len(files) < 3:
        sys.exit(f"too few fonts to compare: {files}")
    lines = subprocess.run([dumper, *map(str, files)], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    failures = 0
    mac_names = 0
    for path, line in zip(files, lines, strict=True):
        got = json.loads(line)
        want = expected(path)
        problems = []
        if got["fsType"] != want["fsType"]:
            problems.append(f"fsType {got['fsType']} != {want['fsType']}")
        if want["os2"] is not None:
            for field, value in want["os2"].items():
                if got["os2"][field] != value:
                    problems.append(f"OS/2 {field} {got['os2'][field]!r} != {value!r}")
        if got["names"] != want["names"]:
            problems.append(f"names {got['names']} != {want['names']}")
        mac_names += len(want["names"])
        if problems:
            failures += 1
            print(f"FAIL {path}: " + "; ".join(problems))
    print(f"{len(files)} fonts, {mac_names} Macintosh names compared, {failures} differ")
    sys.exit(1 if failures else 0)


main()
