#!/usr/bin/python3
"""The first level set, as it shipped: every map under its permanent name.

tools/levels/generate.py keeps these maps (those that can be cleared and do
not repeat the rings of a map of another list) and adds its own.

Geometry the maps are tuned for (design points, 960-wide screen): the field
centre is 480 below the top; rings are 20 thick, the innermost reaches out to
radius 110 and each next one 60 further; a plain ball rises from the bottom and
needs 1.5 s to the centre's height, so it meets the rings about 1.1 to 1.4 s
after the tap and always at the bottom of the rings. A ring turns `speed` turns
every SHELL_SPEED seconds. A ball passes a ring only where a segment has been
broken, so every ring holds breakable (0) or double (2) segments; deadly ones (1)
must be avoided. Go-round launchers circle at 384 from the centre, one turn
every |rotate| seconds.

Map names are permanent: progress is stored under them. Never rename or
reuse one; a map that is taken out retires its name (generate.py RETIRED).
"""

import os
from dataclasses import dataclass, field
from typing import List, Optional, Tuple

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

SHELL_SPEED = 4.0  # seconds of one rotation step
SHELL_WIDTH = 20
START_RADIUS = 110
SHELL_DISTANCE = 60
CENTER_RADIUS = 54
BALL_SPEED = 1.5
BALL_RADIUS = 16
RADIAL_SPEED = 1.0

# The colour list (codes 64 + index). Entry 0 is a dark background for colour
# maps; the others read on it and on every scheme.
COLOURS = [
    (45, 48, 56),     # 0 night
    (245, 172, 32),   # 1 orange
    (0, 202, 232),    # 2 cyan
    (226, 40, 145),   # 3 pink
    (140, 214, 90),   # 4 green
    (255, 255, 255),  # 5 white
    (150, 110, 230),  # 6 violet
    (250, 96, 70),    # 7 coral
    (242, 238, 227),  # 8 cream
]
NIGHT, ORANGE, CYAN, PINK, GREEN, WHITE, VIOLET, CORAL, CREAM = range(len(COLOURS))


@dataclass
class ColourRing:
    speed: float
    parts: List[Tuple[int, int]]  # (size, colour index)


@dataclass
class Map:
    name: str
    rings: str = ""  # plain rings, inner first: "bin@speed bin@speed ..."
    flags: str = ""
    lines: List[Tuple[str, float, float]] = field(default_factory=list)  # bin, seconds a loop, pos
    rotate: Optional[float] = None  # go-round: seconds of one launcher turn, sign = sense
    colour_rings: List[ColourRing] = field(default_factory=list)
    balls: List[int] = field(default_factory=list)  # colour indices, first fired first
    background: Optional[Tuple[int, int]] = None  # (background colour, centre colour)

    def plain_rings(self):
        result = []
        for token in self.rings.split():
            bits, speed = token.split("@")
            result.append((bits, float(speed)))
        return result


@dataclass
class Section:
    name: str
    value: int  # first list position of the section
    need: int   # done maps of the mode needed to reach it
    theme: int  # colour scheme


def cmap(name, rings, balls, centre, flags="c", rotate=None):
    """A colour map on the night background; rings are lists of (size, colour)."""
    return Map(name, flags=flags, rotate=rotate,
               colour_rings=[ColourRing(speed, parts) for speed, parts in rings],
               balls=balls, background=(NIGHT, centre))


# -- classic ---------------------------------------------------------------------
CLASSIC_SECTIONS = [Section("first rings", 0, 0, 0), Section("crossing paths", 8, 5, 1),
                    Section("full circle", 16, 12, 12)]
CLASSIC = [
    Map("c001", "000000@0.15"),
    Map("c002", "00000000@-0.2"),
    Map("c003", "000000@0.2 00000000@-0.15"),
    Map("c004", "010101@0.2"),
    Map("c005", "0000@0.25 001001001@-0.2"),
    Map("c006", "020202@0.2"),
    Map("c007", "00000@-0.25 0000000@0.2 000000000@-0.15"),
    Map("c008", "0110@0.3 00000000@-0.2"),
    Map("c009", "000000@0.3 011011@-0.25"),
    Map("c010", "0202@-0.3 00000000@0.3", flags="r"),
    Map("c011", "001001@0.3 000000@-0.35 01010101@0.25"),
    Map("c012", "000000@0.2", lines=[("00000", 6.0, 0.45)]),
    Map("c013", "2020@0.35 0101010@-0.3"),
    Map("c014", "000000@0.25 00000000@-0.2", lines=[("01010", 5.0, 0.4)]),
    Map("c015", "0000@0.3 001001@-0.3 0000000@0.25 011011011@-0.2"),
    Map("c016", "012012@0.35 00000000@-0.3", flags="r"),
    cmap("c017", [(0.2, [(1, ORANGE), (1, CYAN), (1, ORANGE), (1, CYAN)])],
         [ORANGE, CYAN, CYAN], CYAN),
    Map("c018", "0000@0.4 02020@-0.35 00100100@0.3", lines=[("0000", 4.0, 0.5)]),
    cmap("c019", [(0.25, [(1, PINK), (1, GREEN), (1, PINK), (1, GREEN), (1, PINK), (1, GREEN)]),
                  (-0.2, [(2, GREEN), (1, PINK), (2, GREEN), (1, PINK)])],
         [PINK, GREEN, GREEN, PINK, PINK], PINK),
    Map("c020", "0101@0.4 0000@-0.4 010010@0.35 00000000@-0.3"),
    Map("c021", "000@0.25 0000@-0.3 00000@0.35 010101@-0.3 0000000@0.25"),
    Map("c022", "0000@0.3", lines=[("000000", 5.0, 0.35), ("0100", 4.0, 0.55)]),
    cmap("c023", [(0.3, [(1, ORANGE), (1, VIOLET), (1, CYAN)]),
                  (-0.25, [(1, CYAN), (1, ORANGE), (1, VIOLET), (1, ORANGE)])],
         [ORANGE, VIOLET, ORANGE, CYAN, CYAN], CYAN),
    Map("c024", "0220@0.4 011011@-0.35 0000000@0.3 001001001@-0.3", flags="r"),
    Map("c025", "0000@-0.35 010101@0.35 02020@-0.3 0010010@0.3 00000000@-0.25"),
]

# -- termination: only the outermost ring may be hit, the centre comes last -------
TERMINATION_SECTIONS = [Section("clean sweep", 0, 0, 2), Section("layer by layer", 8, 5, 3),
                        Section("last shell standing", 16, 12, 4)]
TERMINATION = [
    Map("t001", "0000@0.15", "t"),
    Map("t002", "000000@-0.2", "t"),
    Map("t003", "000@0.2 0000@-0.2", "t"),
    Map("t004", "010101@0.2", "t"),
    Map("t005", "0000@0.2 001001@-0.2", "t"),
    Map("t006", "0202@0.25", "t"),
    Map("t007", "00@0.2 0000@-0.25 000000@0.2", "t"),
    Map("t008", "0110@-0.25 010010@0.2", "t"),
    Map("t009", "000@0.3 00000@-0.25", "tr"),
    Map("t010", "0101@0.25 0110110@-0.25", "t"),
    Map("t011", "000@-0.3", "t", lines=[("00000", 6.0, 0.45)]),
    Map("t012", "00@0.3 0202@-0.3 000000@0.25", "t"),
    Map("t013", "010@0.3 011011@-0.3", "tr"),
    Map("t014", "0000@0.3 01010@-0.25", "t", lines=[("01010", 5.0, 0.4)]),
    Map("t015", "00@0.3 000@-0.3 0000@0.3 00000@-0.25", "t"),
    Map("t016", "0220@0.35 0101010@-0.3", "t"),
    Map("t017", "0000@0.35 011011@-0.35", "tr"),
    Map("t018", "010@0.3 0202@-0.35 0110110@0.3", "t"),
    Map("t019", "00@-0.35 0000@0.35", "t", lines=[("0000", 4.0, 0.5)]),
    Map("t020", "000@0.4 01010@-0.35 0011001100@0.3", "t"),
    Map("t021", "0202@-0.35 010101@0.35", "tr"),
    Map("t022", "00@0.35 010@-0.35 0110@0.35 01010@-0.3", "t"),
    Map("t023", "0000@0.4 0220220@-0.35", "t", lines=[("000000", 5.0, 0.35)]),
    Map("t024", "010@-0.4 0110@0.4 011010@-0.35", "tr"),
    Map("t025", "00@0.4 0202@-0.4 010101@0.35 01101101@-0.3", "t"),
]

# -- expansion: rings come out one by one, each pushed out by a centre hit --------
EXPANSION_SECTIONS = [Section("growing", 0, 0, 5), Section("pushing out", 8, 5, 6),
                      Section("wide open", 16, 12, 7)]
EXPANSION = [
    Map("e001", "000000@0.15 000000@-0.15", "e"),
    Map("e002", "00000000@0.2 000000@-0.2", "e"),
    Map("e003", "000000@0.2 0000@-0.2 000000@0.15", "e"),
    Map("e004", "010101@0.2 000000@-0.2", "e"),
    Map("e005", "0000@0.25 001001@-0.2 00000000@0.2", "e"),
    Map("e006", "020202@0.2 0000@-0.25", "e"),
    Map("e007", "00000@-0.25 0000000@0.2 000000@-0.2 0000@0.2", "e"),
    Map("e008", "0110@0.3 00000000@-0.2 000000@0.25", "e"),
    Map("e009", "000000@0.3 011011@-0.25 0000@0.25", "e"),
    Map("e010", "0202@-0.3 00000000@0.3", "er"),
    Map("e011", "001001@0.3 000000@-0.35 01010101@0.25", "e"),
    Map("e012", "000000@0.2 0000@-0.25", "e", lines=[("00000", 6.0, 0.45)]),
    Map("e013", "2020@0.35 0101010@-0.3 000000@0.3", "e"),
    Map("e014", "000000@0.25 00000000@-0.2", "e", lines=[("01010", 5.0, 0.4)]),
    Map("e015", "0000@0.3 001001@-0.3 0000000@0.25 011011@-0.2", "e"),
    Map("e016", "012012@0.35 00000000@-0.3 0000@0.3", "er"),
    Map("e017", "0101@0.35 000000@-0.35 0202@0.3", "e"),
    Map("e018", "0000@0.4 02020@-0.35 00100100@0.3", "e", lines=[("0000", 4.0, 0.5)]),
    Map("e019", "010010@0.35 0000@-0.35 011011@0.3 000000@-0.3", "e"),
    Map("e020", "0101@0.4 0000@-0.4 010010@0.35 00000000@-0.3", "e"),
    Map("e021", "000@0.25 0000@-0.3 00000@0.35 010101@-0.3 0000000@0.25", "e"),
    Map("e022", "0000@0.3 000000@-0.3", "e", lines=[("000000", 5.0, 0.35), ("0100", 4.0, 0.55)]),
    Map("e023", "0220@0.4 011011@-0.35 0000000@0.3", "er"),
    Map("e024", "010101@-0.4 0202@0.4 0110110@-0.35 0000@0.35", "e"),
    Map("e025", "0000@-0.35 010101@0.35 02020@-0.3 0010010@0.3 00000000@-0.25", "e"),
]

# -- go round: the ball flies in from a launcher that circles the field -----------
GO_ROUND_SECTIONS = [Section("round and round", 0, 0, 13), Section("orbit", 8, 5, 14),
                     Section("spin cycle", 16, 12, 15)]
GO_ROUND = [
    Map("g001", "000000@0.1", "a", rotate=10.0),
    Map("g002", "00000000@-0.15", "a", rotate=-9.0),
    Map("g003", "000000@0.15 00000000@-0.1", "a", rotate=10.0),
    Map("g004", "010101@0.15", "a", rotate=-9.0),
    Map("g005", "0000@0.2 001001001@-0.15", "a", rotate=8.0),
    Map("g006", "020202@0.2", "a", rotate=-8.0),
    Map("g007", "00000@-0.2 0000000@0.15 000000000@-0.1", "a", rotate=9.0),
    Map("g008", "0110@0.25 00000000@-0.2", "a", rotate=-8.0),
    Map("g009", "000000@0.25 011011@-0.2", "a", rotate=7.0),
    Map("g010", "0202@-0.25 00000000@0.25", "ar", rotate=-7.0),
    Map("g011", "001001@0.25 000000@-0.3 01010101@0.2", "a", rotate=8.0),
    # g012 and gx003 first had their line at 0.45, under the lowest point a
    # go-round ball reaches: it never came into play. It now crosses the flight.
    Map("g012", "000000@0.2 0000@-0.2", "a", rotate=-7.0, lines=[("00000", 6.0, 1.0)]),
    Map("g013", "2020@0.3 0101010@-0.25", "a", rotate=6.0),
    Map("g014", "000000@0.25 00000000@-0.2 0000@0.2", "a", rotate=-6.0),
    Map("g015", "0000@0.3 001001@-0.3 0000000@0.25 011011011@-0.2", "a", rotate=7.0),
    Map("g016", "012012@0.3 00000000@-0.25", "ar", rotate=-6.0),
    Map("g017", "0101@0.3 000000@-0.3 0202@0.25", "a", rotate=6.0),
    Map("g018", "0000@0.35 02020@-0.3 00100100@0.25", "a", rotate=-5.0),
    Map("g019", "010010@0.3 0000@-0.3 011011@0.25 000000@-0.25", "a", rotate=6.0),
    Map("g020", "0101@0.35 0000@-0.35 010010@0.3", "a", rotate=-5.0),
    Map("g021", "000@0.3 0000@-0.3 00000@0.35 010101@-0.3", "ae", rotate=6.0),
    cmap("g022", [(0.2, [(1, ORANGE), (1, GREEN), (1, ORANGE), (1, GREEN)])],
         [ORANGE, GREEN, GREEN, GREEN], GREEN, flags="ac", rotate=8.0),
    Map("g023", "0220@0.35 011011@-0.3 0000000@0.25", "ar", rotate=-5.0),
    Map("g024", "010101@-0.35 0202@0.35 0110110@-0.3", "at", rotate=6.0),
    Map("g025", "0000@-0.35 010101@0.35 02020@-0.3 0010010@0.3", "a", rotate=-4.5),
]

# -- expert lists: faster, more deadly segments, combined rules ------------------
CLASSIC_EXPERT = [
    Map("cx001", "010101@0.45 00100100@-0.4"),
    Map("cx002", "0110@0.5 021021@-0.45 00000000@0.4", flags="r"),
    Map("cx003", "0101@-0.5 011011@0.45", lines=[("01010", 4.0, 0.4)]),
    cmap("cx004", [(0.4, [(1, CORAL), (1, CYAN), (1, WHITE), (1, CYAN)]),
                   (-0.35, [(1, WHITE), (2, CORAL), (1, WHITE), (2, CORAL)])],
         [CORAL, WHITE, CORAL, CYAN, CYAN, CYAN], CYAN),
    Map("cx005", "0110@0.5 010010@-0.5 0011011@0.45 00100100@-0.4"),
    Map("cx006", "0101@-0.55 01110@0.5 010101@-0.45 0110110@0.4 011011011@-0.35", flags="r"),
]
TERMINATION_EXPERT = [
    Map("tx001", "010@0.4 0110@-0.4", "t"),
    Map("tx002", "0202@0.45 011011@-0.4", "tr"),
    Map("tx003", "00@-0.45 0101@0.45 0110110@-0.4", "t"),
    Map("tx004", "010@0.45 01101@-0.45", "t", lines=[("01010", 4.0, 0.45)]),
    Map("tx005", "0110@0.5 011010@-0.45", "tr"),
    Map("tx006", "00@0.5 010@-0.5 0110@0.45 011011@-0.4", "t"),
]
EXPANSION_EXPERT = [
    Map("ex001", "010101@0.45 0110@-0.4", "e"),
    Map("ex002", "0202@0.45 011011@-0.45 0000@0.4", "er"),
    Map("ex003", "0110@-0.5 010101@0.45", "e", lines=[("01010", 4.0, 0.4)]),
    Map("ex004", "010010@0.5 0110@-0.5 0202@0.45 011011@-0.4", "e"),
    Map("ex005", "0110@0.5 01010@-0.5 0110110@0.45", "e", lines=[("0110", 4.0, 0.5)]),
    Map("ex006", "0101@-0.55 0110@0.5 010101@-0.45 0110110@0.4 011011@-0.35", "er"),
]
GO_ROUND_EXPERT = [
    Map("gx001", "010101@0.35 0110@-0.3", "a", rotate=5.0),
    Map("gx002", "0202@0.4 011011@-0.35", "ar", rotate=-4.5),
    Map("gx003", "0110@-0.4 010101@0.35", "a", rotate=4.5, lines=[("01010", 4.0, 1.0)]),  # see g012
    cmap("gx004", [(0.3, [(1, VIOLET), (1, ORANGE), (1, VIOLET), (1, ORANGE), (1, VIOLET)])],
         [VIOLET, ORANGE, ORANGE, ORANGE], ORANGE, flags="ac", rotate=-6.0),
    Map("gx005", "010010@0.4 0110@-0.4 0202@0.35", "ae", rotate=5.0),
    Map("gx006", "0101@-0.45 0110@0.4 010101@-0.35 0110110@0.3", "ar", rotate=-4.0),
]

# mode element, its maps, its sections (normal modes only), an optional difficulty element
MODES = [
    ("classic", CLASSIC, CLASSIC_SECTIONS, "easy"),
    ("termination", TERMINATION, TERMINATION_SECTIONS, "normal"),
    ("expansion", EXPANSION, EXPANSION_SECTIONS, None),
    ("goRound", GO_ROUND, GO_ROUND_SECTIONS, None),
    ("classicExpert", CLASSIC_EXPERT, [], "hard"),
    ("terminationExpert", TERMINATION_EXPERT, [], None),
    ("expansionExpert", EXPANSION_EXPERT, [], None),
    ("goRoundExpert", GO_ROUND_EXPERT, [], None),
]
