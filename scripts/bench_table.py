#!/usr/bin/env python3
"""Prints the benchmark results of scripts/bench.sh as one table: every figure
beside its baseline (the benchmark of the same name ending in _Baseline), their
ratio, and the goal the figure is held to."""
import json
import sys

# operation: (goal text, check(time_ms, ratio, time_ms_at_1000) -> bool), judged at the largest size
MS = 1.0
GOALS = {
    "Open": ("<= 1.5x baseline", lambda t, r, small: r <= 1.5),
    "BulkAdd": ("<= 2x baseline (reading the guests)", lambda t, r, small: r <= 2.0),
    "MealRename": ("<= 1 ms", lambda t, r, small: t <= 1.0),
    "MealRemove": ("<= 1 ms", lambda t, r, small: t <= 1.0),
    "FindAll": ("<= 5 ms", lambda t, r, small: t <= 5.0),
    "PreviewPage": ("<= 1 ms", lambda t, r, small: t <= 1.0),
    "Startup": ("<= 1.15x baseline", lambda t, r, small: r <= 1.15),
    "PeakMemory": ("<= 1.25x baseline", lambda t, r, small: r <= 1.25),
    "ImportCsv": ("<= 3x baseline (opening the list file)", lambda t, r, small: r <= 3.0),
    "RecoveryWrite": ("<= 2 ms on the window's thread", lambda t, r, small: t <= 2.0),
    "RecoveryWriteCold": ("<= 2 ms on the window's thread", lambda t, r, small: t <= 2.0),
    "SeatingOptimiser": ("<= 1 s, no more wishes broken", lambda t, r, small: t <= 1000.0),
    "SeatingOptimiserFull": ("<= 1 s, no more wishes broken", lambda t, r, small: t <= 1000.0),
    "PlanOpen": ("<= 150 ms", lambda t, r, small: t <= 150.0),
    "PlanMove": ("<= 2 ms", lambda t, r, small: t <= 2.0),
    "PlanMoveWithWishes": ("<= 2 ms", lambda t, r, small: t <= 2.0),
    "PlanDragFrame": ("<= 8 ms", lambda t, r, small: t <= 8.0),
    "PlanZoom": ("<= 16 ms", lambda t, r, small: t <= 16.0),
    "PlanMemory": ("<= 20 MB", lambda t, r, small: t <= 20.0),
    "PlanFileRead": ("<= 16 ms (within a frame of Open)", lambda t, r, small: t <= 16.0),
    "PlanFileWrite": ("<= 16 ms (within a frame of Save)", lambda t, r, small: t <= 16.0),
    "PlanDocumentMemory": ("<= 20 MB with the window", lambda t, r, small: t <= 20.0),
}
EDIT = ("<= 0.5 ms and <= 2x the 1k figure", lambda t, r, small: t <= 0.5 and small is not None and t <= 2 * small)
for op in ("EditAdd", "EditRemove", "EditSwitch", "EditMove", "EditMealDrop", "Undo", "Redo"):
    GOALS[op] = EDIT
REPORT = ("<= 10 ms", lambda t, r, small: t <= 10.0)

UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def parse(name):
    """'BM_EditAdd_Baseline/32767/manual_time' -> ('EditAdd', True, 32767)"""
    parts = name.split("/")
    op = parts[0][3:] if parts[0].startswith("BM_") else parts[0]
    size = next((int(p) for p in parts[1:] if p.isdigit()), None)
    base = op.endswith("_Baseline")
    if base:
        op = op[: -len("_Baseline")]
    return op, base, size


def main(paths):
    figures, baselines, order = {}, {}, []
    broken = {}  # (op, size, is baseline) -> wishes a seating breaks
    for path in paths:
        with open(path) as f:
            text = f.read()
        # A program whose benchmarks the filter left out writes an empty file.
        if not text.strip():
            continue
        data = json.loads(text)
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            op, base, size = parse(b["name"])
            if "peak_kB" in b:
                value, unit = b["peak_kB"] / 1024.0, "MB"
            else:
                value, unit = b["real_time"] * UNIT[b["time_unit"]], "ms"
            (baselines if base else figures)[(op, size)] = (value, unit)
            if "broken" in b:
                broken[(op, size, base)] = int(b["broken"])
            if not base and (op, size) not in order:
                order.append((op, size))
    rows = [("operation", "size", "time", "baseline", "ratio", "goal", "met")]
    for op, size in order:
        value, unit = figures[(op, size)]
        base = baselines.get((op, size)) or baselines.get(("Report", size) if op.startswith("Report_") else None)
        ratio = value / base[0] if base and base[0] > 0 else None
        sizes = sorted(s for (o, s) in figures if o == op and s is not None)
        largest = not sizes or size == sizes[-1]
        goal, check = (REPORT if op.startswith("Report_") else GOALS.get(op, ("", None)))
        met = ""
        if check and largest:
            small = figures.get((op, 1000), (None,))[0]
            met = "yes" if check(value, ratio if ratio is not None else 0, small) else "NO"
            if (op, size, False) in broken and (op, size, True) in broken:
                ours, theirs = broken[(op, size, False)], broken[(op, size, True)]
                goal = f"{goal} ({ours} vs {theirs})"
                if ours > theirs:
                    met = "NO"
            if op in ("EditAdd", "EditRemove", "EditSwitch", "EditMove", "EditMealDrop", "Undo", "Redo") and small:
                goal = f"{goal} (x{value / small:.2f})"
        fmt = (lambda v: f"{v:.1f} {unit}") if unit == "MB" else (lambda v: f"{v:.3f} {unit}")
        rows.append((op, "" if size is None else f"{size:,}", fmt(value), fmt(base[0]) if base else "",
                     f"{ratio:.2f}x" if ratio is not None else "", goal if largest else "", met))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for n, r in enumerate(rows):
        print(" | ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
        if n == 0:
            print("-|-".join("-" * w for w in widths))


if __name__ == "__main__":
    main(sys.argv[1:])
