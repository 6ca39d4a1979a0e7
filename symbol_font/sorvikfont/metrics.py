"""The design grid: every height and weight the glyph families share."""

UPM = 2000

# One pen for letters and symbols; frame rules are as heavy as their band allows.
PEN = 80
RULE = 64

# Frame rules. Their overhang lets any run of framed glyphs join into one box.
TOP_RULE = (1683, 1747)
BOTTOM_RULE = (-298, -235)
RULE_LEFT = 151   # rules start this far left of the glyph origin
RULE_RIGHT = 139  # and end this far right of the advance
FRAME_MID = (TOP_RULE[0] + BOTTOM_RULE[1]) // 2  # 724, the middle of a compartment
COMPARTMENT = 1929

# Lettering: one cap height and baseline for plain and framed characters, so a
# letter typed between framed digits sits on their line.
CAP = 1100
BASELINE = FRAME_MID - CAP // 2  # 174

# The centre line of the lowercase letters' top strokes: Hershey's x-height
# is 14 of its 21 units of cap height.
X_HEIGHT = BASELINE + CAP * 14 / 21  # 907.3

# Symbols inside a compartment, and free-standing ones, are this tall.
SYMBOL = 1350

# The weld reference line lies on the x-height: its upper edge is the top of
# the lowercase letters (947), the height FreeType's light auto-hinter
# measures from them and snaps in every glyph alike (symbol_font/README.md,
# Hinting). Everything of a weld glyph is placed from the line.
WELD_LINE = round(X_HEIGHT)  # 907, centred in its band y = 793 ... 1022
WELD_LEFT = 141   # a weld glyph's line starts this far left of its origin
WELD_RIGHT = 293  # and ends this far right of its advance
WELD_TOP = WELD_LINE + 914  # weld text above the line reaches up to here (1821)
WELD_BOTTOM = WELD_LINE - 953  # and below it down to here (-46)
WELD_CAP = 620
WELD_GAP = 130  # clearance between weld text and the line

# The line box (ascender + descender). The composite picture stacks the Bottom
# line BOTTOM_LINE_STEP line boxes below the Top line and draws its frame lines
# FRAME_LINE_INSET line boxes inside the outer edges of the two lines. The
# Bottom line's top rule lands on the Top line's bottom rule when the step
# equals the distance between the rules; the ascender then centres the two
# frame lines on the outer rules, splitting what the inset misses between them
# (both still touch their rule).
BOTTOM_LINE_STEP = 0.845
FRAME_LINE_INSET = (1 / 0.89 - 1) / 2
RULE_STEP = (TOP_RULE[0] + TOP_RULE[1] - BOTTOM_RULE[0] - BOTTOM_RULE[1]) / 2  # 1981.5
LINE_BOX = round(RULE_STEP / BOTTOM_LINE_STEP)  # 2345
ASCENDER = round((LINE_BOX + sum(TOP_RULE) / 2 + sum(BOTTOM_RULE) / 2) / 2)  # 1897
DESCENDER = LINE_BOX - ASCENDER  # 448
