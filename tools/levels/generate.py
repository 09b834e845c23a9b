#!/usr/bin/python3
"""Writes assets/maps.xml: the level set, every map proven by the game's solver.

    /usr/bin/python3 tools/levels/generate.py [--yulox PATH] [--jobs N]

1. Candidates: today's maps (shipped.py) and maps proposed from design rules
   per list and section (see propose_*): ring counts, segment counts and
   patterns, speeds and senses, doubles, revert, lines, colour maps and the
   combinations of rules the game allows. Every random choice comes from a
   generator seeded by the list, the section and the candidate's number.
2. Proof: each candidate not in the cache (CACHE, keyed by the map's content)
   is searched alone by `yulox --solve FILE --json` with a budget of BUDGET
   seconds. A map answered false or null is not kept; what the solver said is
   cached either way, so a re-run asks it nothing and writes the same file.
3. Order: each list takes its maps by measured difficulty (score, below, to
   a tenth; the simpler map first within a tenth) so that the curve rises
   without jumps (see select and check_list), then is cut into sections of
   8 to 15 maps.
4. Output: assets/maps.xml, one map a line, assets/patch.xml (the legacy
   numbering, which does not change), and SOLVED, the solver's own
   --json document for that file (the hints of CI's run), made again only when
   maps.xml changed.

Difficulty score of a proven map, from the solver's figures:

    work  = precisionBits + log2(60 / narrowestWindowFrames) + shots / 4
    score = 1 + work * max(0.02, (1 - blindClearShare) ** 3)

precisionBits is what the player must get right over the whole map (the sum
over taps of log2(moments tried / moments that work)); the second term adds
the narrowest window (in bits against one second), the third the length of
the plan. A map that taps at random clear from most start moments is easy
whatever its figures say: the share of start moments from which they fail,
cubed (but at least a fiftieth, so that such maps still rank by their
work), scales the work. The 1 keeps the easiest maps comparable (the
curve's rule compares each map with twice the median of the five before).

Names are permanent (progress is stored under them): a map keeps the name it
shipped with, found by content in the current maps.xml; a new map takes the
next free number of its list's prefix; a name that left the file is listed in
RETIRED and never used again.
"""

import argparse
import hashlib
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from dataclasses import dataclass, field
from typing import Dict, List, Optional

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import shipped  # noqa: E402
from shipped import COLOURS, ColourRing, Map  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
HERE = os.path.join(ROOT, "tools", "levels")
MAPS_XML = os.path.join(ROOT, "assets", "maps.xml")
PATCH_XML = os.path.join(ROOT, "assets", "patch.xml")
CACHE = os.path.join(HERE, "candidates.json")
SOLVED = os.path.join(HERE, "maps.solved.json")
BUDGET = 30  # seconds of search per candidate
# The whole file's run: some of the first maps (ex004, ex006) take most of a minute.
PROOF_BUDGET = 150
SEED = 20261225

# Names that left the level file: never reused. cx006 cannot be cleared; the
# others repeat the rings of a map of an earlier list.
RETIRED = [
    "cx006",
    "e010", "e011", "e014", "e018", "e020", "e021", "e025",  # classic's rings
    "g006", "g015",  # classic's rings
    "t004",  # c004's rings
]

NIGHT, ORANGE, CYAN, PINK, GREEN, WHITE, VIOLET, CORAL, CREAM = range(len(COLOURS))
BALL_COLOURS = [ORANGE, CYAN, PINK, GREEN, WHITE, VIOLET, CORAL]


# -- the lists ---------------------------------------------------------------------

@dataclass
class ListPlan:
    mode: str          # the mode element
    prefix: str        # of the map names
    flag: str          # the mode's own rule letter ("" for classic)
    count: int         # maps wanted
    difficulty: Optional[str]  # difficulty element written before the list
    legacy: List[Map]
    sections: List[str] = field(default_factory=list)  # names, in order
    themes: List[int] = field(default_factory=list)    # schemes of the sections

    @property
    def expert(self):
        return self.mode.endswith("Expert")


LISTS = [
    ListPlan("classic", "c", "", 122, "easy", shipped.CLASSIC,
             ["first rings", "crossing paths", "full circle", "double take", "turnabout",
              "crossfire", "true colours", "tight gaps", "clockwork", "the long way"],
             [0, 1, 12, 2, 3, 4, 5, 6, 7, 13]),
    ListPlan("termination", "t", "t", 61, "normal", shipped.TERMINATION,
             ["clean sweep", "layer by layer", "last shell standing", "peeling", "bare core"],
             [2, 3, 4, 14, 15]),
    ListPlan("expansion", "e", "e", 61, None, shipped.EXPANSION,
             ["growing", "pushing out", "wide open", "ripples", "big bang"],
             [5, 6, 7, 0, 1]),
    ListPlan("goRound", "g", "a", 61, None, shipped.GO_ROUND,
             ["round and round", "orbit", "spin cycle", "slingshot", "eclipse"],
             [13, 14, 15, 12, 3]),
    ListPlan("classicExpert", "cx", "", 26, "hard", shipped.CLASSIC_EXPERT),
    ListPlan("terminationExpert", "tx", "t", 26, None, shipped.TERMINATION_EXPERT),
    ListPlan("expansionExpert", "ex", "e", 26, None, shipped.EXPANSION_EXPERT),
    ListPlan("goRoundExpert", "gx", "a", 26, None, shipped.GO_ROUND_EXPERT),
]
SECTION_SIZE = 12  # maps per section, about
# The hardest score a normal list takes from the proposals (its shipped maps
# may lie above): where the normal list ends and its expert list begins.
TOP = {"classic": 52.0, "termination": 55.0, "expansion": 51.0, "goRound": 30.0}
TEACH = 3          # the first maps of each normal list: its rule alone, plain rings


# -- map text ----------------------------------------------------------------------

def fmt(value):
    return f"{value:g}"


def map_body(m):
    """The map's children as one line of XML (no map element)."""
    parts = []
    if m.rotate is not None:
        parts.append(f'<rotate speed="{fmt(m.rotate)}"/>')
    if m.background is not None:
        parts.append(f'<background color="{m.background[0]}" center="{m.background[1]}"/>')
    for bits, speed in m.plain_rings():
        parts.append(f'<shell bin="{bits}" speed="{fmt(speed)}"/>')
    for ring in m.colour_rings:
        segments = "".join(f'<segment size="{size}" color="{colour}"/>' for size, colour in ring.parts)
        parts.append(f'<cshell speed="{fmt(ring.speed)}">{segments}</cshell>')
    for bits, seconds, pos in m.lines:
        parts.append(f'<line bin="{bits}" speed="{fmt(seconds)}" pos="{fmt(pos)}"/>')
    for ball in m.balls:
        parts.append(f'<cball color="{ball}"/>')
    return "".join(parts)


def content_key(m):
    """What the game plays: the flags and the children (not the name)."""
    return f'flags="{m.flags}" ' + map_body(m)


def ring_key(m):
    """The rings alone: no two lists may share a map's rings."""
    if m.colour_rings:
        return " ".join(f"{fmt(r.speed)}:" + ",".join(f"{s}/{c}" for s, c in r.parts)
                        for r in m.colour_rings)
    return m.rings.strip()


def map_line(m):
    return f'      <map name="{m.name}" flags="{m.flags}">{map_body(m)}</map>'


def header():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Made by tools/levels/generate.py; edit the design rules there. -->',
           '<levels>']
    for r, g, b in COLOURS:
        out.append(f'  <global-color red="{r}" green="{g}" blue="{b}"/>')
    out.append(f'  <global-shell speed="{fmt(shipped.SHELL_SPEED)}" width="{shipped.SHELL_WIDTH}" '
               f'startradius="{shipped.START_RADIUS}" shelldist="{shipped.SHELL_DISTANCE}" '
               f'centerradius="{shipped.CENTER_RADIUS}"/>')
    out.append(f'  <global-ball speed="{fmt(shipped.BALL_SPEED)}" radius="{shipped.BALL_RADIUS}" '
               f'radialspeed="{fmt(shipped.RADIAL_SPEED)}"/>')
    out.append('  <world>')
    return out


def level_file(lists):
    """lists: (ListPlan, [(section name, value, need, theme)], [Map]) in mode order."""
    out = header()
    for plan, sections, maps in lists:
        out.append(f'    <{plan.mode}>')
        if plan.difficulty:
            out.append(f'      <{plan.difficulty}/>')
        for name, value, need, theme in sections:
            out.append(f'      <seperator name="{name}" value="{value}" need="{need}" theme="{theme}"/>')
        out += [map_line(m) for m in maps]
        out.append(f'    </{plan.mode}>')
    out += ['  </world>', '</levels>', '']
    return "\n".join(out)


def patch_file():
    """Earlier installations numbered the first classic list 1, 2, 3 ...: the
    n-th name is the map that number n stands for, whatever the order now."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Earlier installations numbered the classic maps 1, 2, 3 ...; -->',
           '<!-- the n-th name here is the map that number n stands for. -->',
           '<patches>']
    out += [f'  <patch name="{m.name}"/>' for m in shipped.CLASSIC]
    out += ['</patches>', '']
    return "\n".join(out)


def read_shipped_names(path):
    """Content key -> name of every map of the level file now at `path`."""
    names = {}
    if not os.path.exists(path):
        return names
    pattern = re.compile(r'^\s*<map name="([^"]*)" (flags="[^"]*")>(.*)</map>$')
    with open(path, encoding="utf-8") as f:
        for line in f:
            found = pattern.match(line)
            if found:
                names[f"{found.group(2)} {found.group(3)}"] = found.group(1)
    return names


# -- proposals ---------------------------------------------------------------------

def rnd(value, step=0.05):
    return round(round(value / step) * step, 2)


UNITS_BY_TIER = [
    ["0"],
    ["0", "0", "0001", "00001"],
    ["0", "001", "0001", "01"],
    ["01", "001", "0011", "011"],
    ["01", "011", "0011", "0111", "01"],
]


def ring_bits(rng, tier, doubles):
    unit = rng.choice(UNITS_BY_TIER[min(tier, len(UNITS_BY_TIER) - 1)])
    repeats = rng.choice([1, 2, 3, 4]) if len(unit) > 1 else rng.randint(2, 10)
    bits = unit * repeats
    if len(bits) > 12:
        bits = unit * max(1, 12 // len(unit))
    if len(bits) < 2:
        bits = bits * 2
    if doubles:
        bits = "".join("2" if c == "0" and rng.random() < doubles else c for c in bits)
    if "0" not in bits and "2" not in bits:
        bits = "0" + bits[1:]
    # a turned pattern: the deadly part does not always start at angle 0
    shift = rng.randrange(len(bits))
    return bits[shift:] + bits[:shift]


def ring_speeds(rng, n, base, spread):
    sense = rng.choice([1, -1])
    same = rng.random() < 0.25
    speeds = []
    for _ in range(n):
        value = max(0.1, min(0.6, rnd(base + rng.uniform(-spread, spread))))
        speeds.append(sense * value)
        if not same:
            sense = -sense
    return speeds


def plain_rings(rng, n, tier, base, spread, doubles):
    bits = [ring_bits(rng, tier, doubles) for _ in range(n)]
    return " ".join(f"{b}@{fmt(s)}" for b, s in zip(bits, ring_speeds(rng, n, base, spread)))


def a_line(rng, go_round, tier):
    k = rng.randint(3, 7)
    units = ["0", "01", "001"] if tier < 3 else ["01", "011", "001"]
    bits = (rng.choice(units) * 7)[:k]
    if "0" not in bits:
        bits = "0" + bits[1:]
    seconds = rnd(rng.uniform(3.0, 7.0), 0.5)
    # where the ball flies: below the rings of a plain map; inside the launcher's
    # circle, under the rings, on a go-round map
    pos = rnd(rng.uniform(0.98, 1.08), 0.01) if go_round else rnd(rng.uniform(0.33, 0.7), 0.01)
    return (bits, seconds, pos)


def colour_map(rng, name, n, base, spread, flags, rotate, double_balls):
    palette = rng.sample(BALL_COLOURS, rng.choice([2, 2, 3]))
    rings = []
    for speed in ring_speeds(rng, n, base, spread):
        k = rng.randint(3, 6)
        parts = [(rng.choice([1, 1, 2]), palette[i % len(palette)]) for i in range(k)]
        rings.append(ColourRing(speed, parts))
    balls = []
    for ring in reversed(rings):  # the outer ring first
        colours = [c for _, c in ring.parts]
        balls.append(rng.choice(colours))
        if double_balls:
            balls.append(rng.choice(colours))
    centre = rng.choice(palette)
    balls.append(centre)
    return Map(name, flags=flags, rotate=rotate, colour_rings=rings, balls=balls,
               background=(NIGHT, centre))


def propose(plan, index, count, series=""):
    """Candidate `index` of `count` for list `plan`: a map of growing difficulty.
    Series "m" and "n" fill the middle of a normal list (the part between the
    maps blind taps clear and the hard ones) more densely."""
    rng = random.Random(f"{SEED}/{plan.mode}/{series}{index}")
    x = index / max(1, count - 1)  # 0 the easiest the list asks for, 1 the hardest
    if plan.expert:
        x = 0.55 + 0.45 * x
    if series == "m":
        x = 0.12 + 0.43 * x
    elif series == "n":
        x = 0.3 + 0.32 * x
    tier = min(4, int(x * 5))
    go_round = plan.flag == "a"
    teach = not plan.expert and index < count * 0.08
    name = f"?{plan.prefix}{series}{index}"
    flags = plan.flag
    extras = rng.random()
    if not teach:
        # combinations, more of them later in a list
        if x > 0.15 and extras < 0.22:
            flags += "r"
        elif x > 0.3 and plan.flag in ("a",) and extras < 0.3:
            flags += rng.choice(["t", "e"])
        elif x > 0.3 and plan.flag in ("", "a") and extras < 0.42:
            flags += "c"
    lines = []
    if not teach and "c" not in flags and x > 0.2 and rng.random() < 0.25 + 0.2 * x:
        lines = [a_line(rng, go_round, tier) for _ in range(1 if rng.random() < 0.75 else 2)]
    doubles = 0.0 if teach else (0.35 if rng.random() < 0.3 else 0.0)
    most = {"": 5, "t": 4, "e": 5, "a": 4}[plan.flag]
    least = 2 if plan.flag == "e" else 1
    n = max(least, min(most, least + int(x * (most - least + 0.6) + rng.random() * 1.2)))
    base = (0.12 + 0.3 * x) if not go_round else (0.1 + 0.25 * x)
    rotate = None
    if go_round:
        rotate = rng.choice([1, -1]) * max(3.5, rnd(10.0 - 6.0 * x + rng.uniform(-1, 1), 0.5))
    if "c" in flags:
        m = colour_map(rng, name, min(n, 3), base, 0.05, flags, rotate, x > 0.7 and rng.random() < 0.5)
    else:
        if "t" in flags and go_round:
            n = min(n, 3)
        m = Map(name, plain_rings(rng, n, tier, base, 0.06, doubles), flags, lines=lines, rotate=rotate)
    return m


# -- the solver --------------------------------------------------------------------

def candidate_file(m):
    alone = Map("m", m.rings, m.flags, list(m.lines), m.rotate, list(m.colour_rings), list(m.balls),
                m.background)
    plan = ListPlan("classic", "c", "", 1, None, [])
    return level_file([(plan, [], [alone])])


def solve_one(yulox, m, budget):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "maps.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(candidate_file(m))
        start = time.monotonic()
        run = subprocess.run([yulox, "--solve", path, "--json", "--jobs", "1", "--budget", str(budget),
                              "--assets", os.path.join(ROOT, "assets")],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        seconds = time.monotonic() - start
    try:
        answer = json.loads(run.stdout)["maps"][0]
    except (ValueError, KeyError, IndexError):
        return {"clearable": None, "note": f"the solver failed (exit {run.returncode})"}
    result = {"clearable": answer.get("clearable"), "seconds": round(seconds, 1)}
    if answer.get("clearable"):
        result["shots"] = answer.get("shots")
        result["difficulty"] = answer.get("difficulty")
    else:
        result["note"] = answer.get("note", "")
    return result


def load_cache():
    if os.path.exists(CACHE):
        with open(CACHE, encoding="utf-8") as f:
            return json.load(f)
    return {"maps": {}}


def save_cache(cache):
    with open(CACHE, "w", encoding="utf-8", newline="\n") as f:
        json.dump(cache, f, indent=1, sort_keys=True)
        f.write("\n")


def solve_all(yulox, jobs, maps, cache):
    todo = {}
    for m in maps:
        key = content_key(m)
        if key not in cache["maps"] and key not in todo:
            todo[key] = m
    if not todo:
        return
    print(f"solving {len(todo)} maps with {jobs} jobs", file=sys.stderr)
    done = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(solve_one, yulox, m, BUDGET): key for key, m in todo.items()}
        for future in as_completed(futures):
            cache["maps"][futures[future]] = future.result()
            done += 1
            if done % 10 == 0:
                save_cache(cache)
                print(f"  {done}/{len(todo)}", file=sys.stderr)
    save_cache(cache)


def score(result):
    d = result["difficulty"]
    window = max(1, d["narrowestWindowFrames"])
    work = d["precisionBits"] + math.log2(60 / window) + d["shots"] / 4
    return round(2 + work * max(0.1, (1 - d["blindClearShare"]) ** 3), 3)


def blind(result):
    return result["difficulty"]["blindClearShare"] > 0.5


def proven(result):
    return result.get("clearable") is True and result.get("difficulty") is not None


# -- choosing and ordering -----------------------------------------------------------

@dataclass
class Entry:
    map: Map
    result: dict
    legacy: bool

    @property
    def score(self):
        return score(self.result)


def every_segment_breaks(m):
    """A colour map whose every segment colour some ball carries (the level
    checker warns about the others: those segments could never break)."""
    return all(c in m.balls for ring in m.colour_rings for _, c in ring.parts)


def pure(m, plan):
    """A map that shows the list's rule alone: its letter only, plain rings, no lines."""
    return m.flags == plan.flag and not m.lines and not m.colour_rings


def median(values):
    ordered = sorted(values)
    half = len(ordered) // 2
    return ordered[half] if len(ordered) % 2 else (ordered[half - 1] + ordered[half]) / 2


def jumps(scores):
    """Positions whose score is more than twice the median of the five before it."""
    return [i for i in range(1, len(scores)) if scores[i] > 2 * median(scores[max(0, i - 5):i])]


def section_sizes(count, first):
    """Sizes of the sections of a list of `count` maps whose first section holds `first`."""
    rest = count - first
    sections = max(1, round(rest / SECTION_SIZE))
    sizes = [rest // sections] * sections
    for i in range(rest % sections):
        sizes[-1 - i] += 1
    return [first] + sizes


def complexity(m):
    """Among maps of one score, the simpler comes first: fewer rules, lines,
    doubles, rings and segments."""
    rings = m.colour_rings or m.plain_rings()
    segments = sum(len(r.parts) if isinstance(r, ColourRing) else len(r[0]) for r in rings)
    doubles = any("2" in bits for bits, _ in m.plain_rings())
    return (len(m.flags), len(m.lines), doubles, len(rings), segments)


def tenth(value):
    """The score's tenth: 1.05 and 1.09 are both 1.0."""
    return math.floor(value * 10 + 1e-9) / 10


def order_key(e):
    """Maps are ordered by score to a tenth; within a tenth the simpler first."""
    return (tenth(e.score), complexity(e.map), content_key(e.map))


def ordered(entries):
    return sorted(entries, key=order_key)


def spread(entries, wanted):
    """`wanted` of `entries` (ordered), evenly by rank."""
    if wanted <= 0 or not entries:
        return []
    if wanted >= len(entries):
        return list(entries)
    step = (len(entries) - 1) / max(1, wanted - 1)
    return [entries[round(i * step)] for i in range(wanted)] if wanted > 1 else [entries[0]]


def blinds_first(entries, first):
    """Every map that blind taps clear lies in the first section."""
    return all(i < first for i, e in enumerate(entries) if blind(e.result))


def select(plan, mandatory, pool, floor, ceiling):
    """`plan.count` maps: every mandatory one and the rest from `pool`, spread by
    score between `floor` and `ceiling`, repaired where the curve would jump.
    Returns the maps in order and the size of the first section."""
    blinds = [e for e in mandatory if blind(e.result)]
    first = min(15, max(SECTION_SIZE if not plan.expert else plan.count, len(blinds)))
    top_blind = max((e.score for e in blinds), default=0.0)
    in_range = [e for e in ordered(pool) if floor <= e.score <= ceiling]
    eligible = [e for e in in_range if not blind(e.result)]
    blind_pool = [] if plan.expert else [e for e in in_range if blind(e.result)]
    # below the last blind map only as many as leave the blind ones in the first section
    low = [e for e in eligible if e.score < top_blind]
    high = [e for e in eligible if e.score >= top_blind]
    room = max(0, first - len([e for e in mandatory if e.score <= top_blind]))
    if not plan.expert:
        first_pure = [e for e in low if pure(e.map, plan)][:min(room, TEACH)]
        low = first_pure + [e for e in low if e not in first_pure][:room - len(first_pure)]
    else:
        low = low[:room]
    eligible = ordered(low + high)
    chosen = list(mandatory) + low
    chosen += spread([e for e in high if e not in chosen], plan.count - len(chosen))
    chosen = ordered(chosen)
    # the first maps teach the rule alone: pure maps easier than a combined one there
    for _ in range(TEACH):
        if plan.expert:
            break
        mixed = [i for i, e in enumerate(chosen[:TEACH]) if not pure(e.map, plan)]
        if not mixed:
            break
        bound = chosen[mixed[0]].score
        fill = [e for e in eligible if e not in chosen and pure(e.map, plan) and e.score <= bound]
        if not fill:
            break
        chosen = ordered(chosen + fill[:len(mixed)])
    teach = chosen[:TEACH]
    # fill the jumps with unused maps between the two scores
    for _ in range(300):
        scores = [e.score for e in chosen]
        bad = jumps(scores)
        if not bad:
            break
        i = bad[0]
        limit = 2 * median(scores[max(0, i - 5):i])
        least = median(scores[max(0, i - 5):i])
        fill = [e for e in high if e not in chosen and least <= e.score <= limit]
        # or a map blind taps clear, where the first section still has room for it
        fill += [e for e in blind_pool if e not in chosen and least <= e.score <= limit
                 and blinds_first(ordered(chosen + [e]), first)]
        if not fill:
            break
        chosen = ordered(chosen + [max(fill, key=lambda e: e.score)])
    # too many: drop optional maps where the curve is densest, never making a jump
    while len(chosen) > plan.count:
        best = None
        for i in range(1, len(chosen) - 1):
            e = chosen[i]
            if e.legacy or e in low or e in teach:
                continue
            trial = [t.score for t in chosen[:i] + chosen[i + 1:]]
            if jumps(trial):
                continue
            gap = chosen[i + 1].score - chosen[i - 1].score
            if best is None or gap < best[0]:
                best = (gap, i)
        if best is None:
            break
        del chosen[best[1]]
    # too few: maps blind taps clear, while the first section (at most 15) holds them
    for e in blind_pool:
        if len(chosen) >= plan.count:
            break
        trial = ordered(chosen + [e])
        if e not in chosen and blinds_first(trial, 15) and not jumps([t.score for t in trial]):
            chosen = trial
    last_blind = max((i for i, e in enumerate(chosen) if blind(e.result)), default=-1)
    first = max(first, min(15, last_blind + 1))
    return chosen, first


def check_list(plan, entries, first, floor):
    problems = []
    scores = [e.score for e in entries]
    least = 25 if plan.expert else (120 if plan.mode == "classic" else 60)
    if len(entries) < least:
        problems.append(f"{len(entries)} maps, fewer than {least}")
    for i in jumps(scores):
        problems.append(f"{entries[i].map.name} ({scores[i]}) is more than twice the median "
                        f"of the five before it")
    blinds = sum(1 for e in entries if blind(e.result))
    for i, e in enumerate(entries):
        # shipped maps that blind taps clear and that the largest first section
        # cannot all hold: the easiest fill it, the others open the second one
        if blind(e.result) and i >= first and not (e.legacy and blinds > 15 and i < blinds):
            problems.append(f"{e.map.name}: blind taps clear it, beyond the first section")
    tenths = [tenth(v) for v in scores]
    if tenths != sorted(tenths):
        problems.append("not ordered by score")
    if plan.expert and scores and scores[0] < floor:
        problems.append(f"starts at {scores[0]}, below its normal list's last section ({floor})")
    if not plan.expert:
        for e in entries[:TEACH]:
            if not pure(e.map, plan):
                problems.append(f"{e.map.name}: a first map that combines rules")
    return problems


def sections_of(plan, count, first):
    if plan.expert:
        return []
    out, value = [], 0
    for j, size in enumerate(section_sizes(count, first)):
        need = value // 2
        out.append((plan.sections[j % len(plan.sections)], value, need, plan.themes[j % len(plan.themes)]))
        value += size
    return out


# -- names -------------------------------------------------------------------------

def name_maps(lists, old_names):
    """Gives every new map of `lists` (ListPlan, [Entry]) its permanent name."""
    taken = set(RETIRED) | set(old_names.values())
    for plan in LISTS:
        taken |= {m.name for m in plan.legacy}
    numbers = {}
    for plan, entries in lists:
        for e in entries:
            if e.legacy:
                continue
            known = old_names.get(content_key(e.map))
            if known is not None:
                e.map.name = known
                continue
            n = numbers.get(plan.prefix, 1)
            while f"{plan.prefix}{n:03d}" in taken:
                n += 1
            e.map.name = f"{plan.prefix}{n:03d}"
            taken.add(e.map.name)
            numbers[plan.prefix] = n + 1


# -- main ----------------------------------------------------------------------------

def bridge(plan, index):
    """A map between the ones blind taps clear and the ones that want timing:
    one or two slow rings of breakable segments with one or two deadly ones."""
    rng = random.Random(f"{SEED}/{plan.mode}/bridge/{index}")
    n = (2 if plan.flag == "e" else 1) + index % 2
    rings = []
    for speed in ring_speeds(rng, n, 0.12 + 0.1 * rng.random(), 0.04):
        k = rng.randint(3, 9)
        bits = ["0"] * k
        bits[rng.randrange(k)] = "1"
        if k >= 6 and rng.random() < 0.5:
            bits[(bits.index("1") + k // 2) % k] = "1"
        rings.append(f"{''.join(bits)}@{fmt(speed)}")
    rotate = None
    if plan.flag == "a":
        rotate = rng.choice([1, -1]) * rnd(rng.uniform(7.0, 10.0), 0.5)
    return Map(f"?{plan.prefix}b{index}", " ".join(rings), plan.flag, rotate=rotate)


BRIDGES = {"classic": 40, "termination": 20, "expansion": 20, "goRound": 20}
MIDDLE = {"classic": 70, "termination": 20, "expansion": 25, "goRound": 25}
MORE = {"classic": 60}
# The last proposal made of a list: hard expansion maps take the search long,
# and the first ones gave the expert list enough.
LAST = {"expansionExpert": 25}
# Proposals per list (the place in this range sets a proposal's difficulty).
PROPOSED = {"classic": 250, "termination": 124, "expansion": 124, "goRound": 124,
            "classicExpert": 84, "terminationExpert": 84, "expansionExpert": 84, "goRoundExpert": 84}


def proposals(plan):
    count = PROPOSED[plan.mode]
    # a normal list's hardest proposals would lie above its TOP: not made
    # (and an expert list's, which the solver seldom clears)
    top = 0.75 if plan.expert else 0.8
    # every other one of the lists after classic: their middle series fills in
    every = 2 if plan.mode in ("termination", "expansion", "goRound") else 1
    last = LAST.get(plan.mode, count)
    maps = [propose(plan, i, count) for i in range(0, count, every)
            if i <= top * (count - 1) and i <= last]
    maps += [bridge(plan, i) for i in range(BRIDGES.get(plan.mode, 0))]
    middle = MIDDLE.get(plan.mode, 0)
    maps += [propose(plan, i, middle, "m") for i in range(middle)]
    more = MORE.get(plan.mode, 0)
    return maps + [propose(plan, i, more, "n") for i in range(more)]


def build(cache):
    """The lists, as (ListPlan, first section size, expert floor, [Entry]), and
    the shipped names that must retire."""
    results = cache["maps"]
    used_rings = set()
    legacy_kept = {}
    retired = []
    for plan in LISTS:
        kept = []
        for m in plan.legacy:
            r = results.get(content_key(m), {})
            if not proven(r) or ring_key(m) in used_rings:
                retired.append(m.name)
                continue
            used_rings.add(ring_key(m))
            kept.append(Entry(m, r, True))
        legacy_kept[plan.mode] = kept
    pools = {}
    for plan in LISTS:
        pool, seen = [], set()
        for m in proposals(plan):
            r = results.get(content_key(m), {})
            if (proven(r) and every_segment_breaks(m) and ring_key(m) not in used_rings
                    and ring_key(m) not in seen):
                seen.add(ring_key(m))
                pool.append(Entry(m, r, False))
        pools[plan.mode] = pool
    by_mode = {plan.mode: plan for plan in LISTS}
    taken_all = set()
    out = {}
    for plan in LISTS:
        if plan.expert:
            continue
        expert = by_mode[plan.mode + "Expert"]
        # a shipped expert map that measures below where the normal list ends
        # (or that blind taps clear) moves to the normal list, under its name;
        # a normal map never leaves its list (its mode's done count opens sections)
        moved = [e for e in legacy_kept[expert.mode] if blind(e.result)]
        for _ in range(6):
            mandatory = legacy_kept[plan.mode] + moved
            pool = [e for e in pools[plan.mode] if ring_key(e.map) not in taken_all]
            entries, first = select(plan, mandatory, pool, 0.0, TOP[plan.mode])
            last = section_sizes(len(entries), first)[-1]
            floor = median([e.score for e in entries[-last:]])
            again = [e for e in legacy_kept[expert.mode] if blind(e.result) or e.score < floor]
            if again == moved:
                break
            moved = again
        taken_all |= {ring_key(e.map) for e in entries}
        rest = [e for e in legacy_kept[expert.mode] if e not in moved]
        # the expert list's own proposals, and the normal list's that measured above its TOP
        above = [e for e in pools[plan.mode] if e.score > TOP[plan.mode]]
        pool = [e for e in pools[expert.mode] + above if ring_key(e.map) not in taken_all]
        expert_entries, expert_first = select(expert, rest, pool, floor, math.inf)
        taken_all |= {ring_key(e.map) for e in expert_entries}
        out[plan.mode] = (plan, first, 0.0, entries)
        out[expert.mode] = (expert, expert_first, floor, expert_entries)
    return [out[plan.mode] for plan in LISTS], retired


def make(cache):
    """The text of maps.xml from what the cache knows, or SystemExit with the
    rules it breaks."""
    lists, retired = build(cache)
    problems = []
    for plan, first, floor, entries in lists:
        problems += [f"{plan.mode}: {p}" for p in check_list(plan, entries, first, floor)]
    seen = {}
    for plan, _, _, entries in lists:
        for e in entries:
            if seen.setdefault(ring_key(e.map), plan.mode) != plan.mode:
                problems.append(f"{plan.mode}: {e.map.name} repeats the rings of a "
                                f"{seen[ring_key(e.map)]} map")
    schemes = set(range(8, 12))
    for plan, first, _, entries in lists:
        schemes |= {s[3] for s in sections_of(plan, len(entries), first)}
    if schemes != set(range(16)):
        problems.append(f"schemes never used: {sorted(set(range(16)) - schemes)}")
    missing = sorted(set(retired) - set(RETIRED))
    if missing:
        problems.append(f"maps taken out: add {missing} to RETIRED")
    old_names = read_shipped_names(MAPS_XML)
    name_maps([(plan, entries) for plan, _, _, entries in lists], old_names)
    names = {e.map.name for _, _, _, entries in lists for e in entries}
    gone = sorted(set(old_names.values()) - names - set(RETIRED))
    if gone:
        problems.append(f"shipped names left the file: add {gone} to RETIRED")
    reused = sorted(names & set(RETIRED))
    if reused:
        problems.append(f"retired names reused: {reused}")
    for plan, first, floor, entries in lists:
        if entries:
            print(f"{plan.mode}: {len(entries)} maps, scores {entries[0].score} to "
                  f"{entries[-1].score}, first section {first}, floor {floor}", file=sys.stderr)
    if problems:
        raise SystemExit("levels:\n  " + "\n  ".join(problems))
    text = level_file([(plan, sections_of(plan, len(entries), first), [e.map for e in entries])
                       for plan, first, _, entries in lists])
    return text, {e.map.name: content_key(e.map) for _, _, _, entries in lists for e in entries}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--yulox", default=os.path.join(ROOT, "build", "default", "app", "yulox"))
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--no-solve", action="store_true", help="use the cache only")
    parser.add_argument("--dry-run", action="store_true", help="check and report, write nothing")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 unless the cache gives the committed files byte for byte")
    args = parser.parse_args()
    cache = load_cache()
    if args.check:
        text, _ = make(cache)
        with open(MAPS_XML, encoding="utf-8", newline="") as f:
            same = f.read() == text
        with open(PATCH_XML, encoding="utf-8", newline="") as f:
            same = same and f.read() == patch_file()
        digest = hashlib.sha256(text.encode("utf-8")).hexdigest()
        if not same or cache.get("shipped") != digest:
            raise SystemExit("levels: assets/maps.xml or patch.xml is not what generate.py writes,"
                             " or the shipped file was not proven (run generate.py)")
        return
    everything = [m for plan in LISTS for m in plan.legacy]
    for plan in LISTS:
        everything += proposals(plan)
    if not args.no_solve:
        solve_all(args.yulox, args.jobs, everything, cache)
    for _ in range(4):
        text, keys = make(cache)
        if args.dry_run:
            return
        with open(MAPS_XML, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        with open(PATCH_XML, "w", encoding="utf-8", newline="\n") as f:
            f.write(patch_file())
        digest = hashlib.sha256(text.encode("utf-8")).hexdigest()
        if cache.get("shipped") == digest and os.path.exists(SOLVED):
            return
        if args.no_solve:
            raise SystemExit("levels: maps.xml changed; run without --no-solve to prove it")
        failed = prove_shipped(args.yulox, args.jobs)
        if not failed:
            cache["shipped"] = digest
            save_cache(cache)
            return
        # not cleared in the whole file's run: not kept, and the cache says why
        for name in failed:
            cache["maps"][keys[name]] = {"clearable": None,
                                         "note": "not cleared when the shipped file was proven"}
        save_cache(cache)
    raise SystemExit("levels: the shipped file's run keeps failing")


def prove_shipped(yulox, jobs):
    """Writes SOLVED, the solver's --json document for the shipped file; returns
    the names of the maps it did not clear."""
    print("proving assets/maps.xml", file=sys.stderr)
    # The plans of the last proof are replayed first (a map whose plan no
    # longer clears it is searched); the new document replaces the old only
    # once it is whole.
    hints = ["--hints", SOLVED] if os.path.exists(SOLVED) else []
    run = subprocess.run([yulox, "--solve", "assets/maps.xml", "--json", "--jobs", str(jobs),
                          "--budget", str(PROOF_BUDGET), "--assets", "assets"] + hints,
                         cwd=ROOT, stdout=subprocess.PIPE, text=True)
    document = json.loads(run.stdout)
    with open(SOLVED + ".new", "w", encoding="utf-8", newline="\n") as f:
        f.write(run.stdout)
    os.replace(SOLVED + ".new", SOLVED)
    return [m["name"] for m in document["maps"] if m.get("clearable") is not True]


if __name__ == "__main__":
    main()
