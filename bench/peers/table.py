"""The side-by-side table from run.sh's reports: OUT/runs/<maze>_<renderer>_<round>[-<beside>].txt, each
with an "ms_median: X" line. Prints Markdown: per maze the median of the rounds' medians per
renderer, and in brackets each over ours.
    table.py OUT SIZE "MAZES" "PEERS"
"""
import os
import re
import statistics
import sys

TITLES = {"ours": "ours", "osg": "OSG", "osg_opt": "OSG optimized",
          "irr": "Irrlicht (octree)", "limit": "limit", "before": "ours before"}


def median_of(runs, maze, name):
    pattern = re.compile(rf"^{re.escape(maze)}_{re.escape(name)}_\d+(-\w+)?\.txt$")
    values = []
    for file in os.listdir(runs):
        if not pattern.match(file):
            continue
        with open(os.path.join(runs, file)) as f:
            m = re.search(r"^ms_median: ([0-9.]+)", f.read(), re.M)
        if m:
            values.append(float(m.group(1)))
    return statistics.median(values) if values else None


def main():
    out, size, mazes, peers = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4].split()
    runs = os.path.join(out, "runs")
    names = ["ours"] + peers + ["limit"]
    print(f"Median ms per frame at {size}, llvmpipe with 4 threads, interleaved rounds; "
          "in brackets: over ours")
    print()
    print("| maze | " + " | ".join(TITLES[n] for n in names) + " |")
    print("|---" * (len(names) + 1) + "|")
    for maze in mazes:
        ours = median_of(runs, maze, "ours")
        cells = []
        for name in names:
            v = median_of(runs, maze, name)
            if v is None:
                cells.append("–")
            elif name == "ours" or not ours:
                cells.append(f"{v:.2f}")
            else:
                cells.append(f"{v:.2f} ({v / ours:.2f})")
        print(f"| {maze} × {maze} | " + " | ".join(cells) + " |")


main()
