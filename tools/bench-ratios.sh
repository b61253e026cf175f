#!/bin/bash
# Runs the window benchmarks on the 100 MB sample and prints each figure as a ratio to vim loading
# the same file in the same run, on all cores and on one core (taskset -c 0), with the memory
# figures as multiples of the file and the longest stall of the event loop while resizing.
#   tools/bench-ratios.sh [BUILD_DIR]      (default: build; needs the targets window_bench, kolm_sample)
# vim is only a timing reference: it loads the file as code page 932 and quits.
set -euo pipefail

build=${1:-build}
sample=$build/sample-100mb.txt
bench=$build/bench/window_bench
for f in "$sample" "$bench"; do
    [[ -e $f ]] || { echo "missing $f: cmake --build $build --target kolm_sample window_bench" >&2; exit 2; }
done
command -v vim >/dev/null || { echo "vim is not installed" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is not installed" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One vim load: "wall cpu peak_kib" on a line. No swap file and no viminfo, so nothing is written.
vim_load() {
    /usr/bin/time -f '%e %U %S %M' -o "$out/time" "$@" vim -u NONE -i NONE -n -es \
        --cmd 'set fencs=cp932' -c 'q!' "$sample" </dev/null || true
    awk '{ printf "%s %.3f %s\n", $1, $2 + $3, $4 }' "$out/time"
}

echo "date: $(date -u '+%F %T UTC')"
echo "load: $(uptime | sed 's/.*load average/load average/')   cores: $(nproc)"

for i in 1 2 3; do vim_load >>"$out/vim-all"; done
for i in 1 2 3; do vim_load taskset -c 0 >>"$out/vim-one"; done

# The figures with targets run five times more (their medians are given: the speed of this
# machine's cores wanders from run to run), the rest once.
run() {
    local name=$1
    shift
    QT_QPA_PLATFORM=offscreen "$@" --benchmark_format=json --benchmark_out_format=json \
        --benchmark_out="$out/$name.json" >/dev/null 2>"$out/$name.err" || { cat "$out/$name.err" >&2; exit 1; }
}
targets='OpenFold70/|Refold70To40Recorded'
repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
run all "$bench"
run targets "$bench" --benchmark_filter="$targets" "${repeat[@]}"
run one taskset -c 0 "$bench" --benchmark_filter="$targets" "${repeat[@]}"

# More vim loads after the benchmarks, so the reference sees the load they saw.
for i in 1 2 3; do vim_load >>"$out/vim-all"; done
for i in 1 2 3; do vim_load taskset -c 0 >>"$out/vim-one"; done

python3 - "$out" "$(stat -c %s "$sample")" <<'EOF'
import json, statistics, sys

out, file_bytes = sys.argv[1], int(sys.argv[2])

def vim(name):
    runs = [tuple(map(float, l.split())) for l in open(f"{out}/{name}") if l.strip()]
    return {"wall": statistics.median(r[0] for r in runs), "cpu": statistics.median(r[1] for r in runs),
            "peak": statistics.median(r[2] for r in runs) * 1024, "runs": len(runs)}

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def seconds(b, key):
    return b[key] * UNIT[b["time_unit"]]

# Single runs, and the medians of repeated ones, by name.
def benches(name):
    r = {}
    for b in json.load(open(f"{out}/{name}"))["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        r[b["run_name"].split("/iterations")[0]] = b
    return r

ref = {"all cores": vim("vim-all"), "taskset -c 0": vim("vim-one")}
runs = {"all cores": {**benches("all.json"), **benches("targets.json")}, "taskset -c 0": benches("one.json")}
targets = {("BM_WindowOpenFold70", "all cores"): 0.6,
           ("BM_WindowRefold70To40Recorded", "all cores"): 0.6,
           ("BM_WindowRefold70To40Recorded", "taskset -c 0"): 1.0}

for cores, r in ref.items():
    print(f"vim load ({cores}, median of {r['runs']}): {r['wall']:.2f} s wall, {r['cpu']:.2f} s CPU, "
          f"peak {r['peak'] / 2**20:.0f} MiB ({r['peak'] / file_bytes:.2f}x the file)")
print()
print(f"{'benchmark':<46} {'cores':<13} {'wall s':>7} {'main s':>7} {'proc s':>7} "
      f"{'wall/vim':>9} {'proc/vim':>9} {'target':>7}")
for cores, bs in runs.items():
    r = ref[cores]
    for name, b in bs.items():
        if "proc_cpu_s" not in b or not name.startswith("BM_Window") or "Memory" in name:
            continue
        wall = seconds(b, "real_time")
        main = seconds(b, "cpu_time")
        proc = b["proc_cpu_s"]
        t = targets.get((name, cores))
        mark = "" if t is None else f"{t:.1f}x " + ("ok" if wall / r["wall"] <= t else "over")
        print(f"{name[3:]:<46} {cores:<13} {wall:7.2f} {main:7.2f} {proc:7.2f} "
              f"{wall / r['wall']:8.2f}x {proc / r['cpu']:8.2f}x {mark:>7}")

bs = runs["all cores"]
print()
for name, b in bs.items():
    if "longest_gap_ms" in b:
        what = name[len("BM_Window"):].replace("EventGap", "")
        print(f"longest event-loop gap, {what}: {b['longest_gap_ms']:.0f} ms (target 100 ms)")
m = bs["BM_WindowMemory"]
f = bs["BM_FormatPeakMemory"]
print(f"window with the sample open: {m['open_MiB']:.0f} MiB resident, {m['open_per_file']:.2f}x the file "
      f"(peak {m['open_peak_per_file']:.2f}x; target 2.5x)")
print(f"--format on the sample: peak {f['peak_MiB']:.0f} MiB, {f['peak_per_file']:.2f}x the file (target 2.5x), "
      f"{seconds(f, 'real_time'):.2f} s wall, {f['proc_cpu_s']:.2f} s CPU")
print(f"select all + copy: peak {m['copy_peak_above_open_per_file']:.2f}x the file above the open document "
      f"(target 2x); after the clipboard is replaced {m['replaced_above_open_MiB']:.0f} MiB above it "
      f"({m['trimmed_above_open_MiB']:.0f} MiB after malloc_trim; target 0), with the clipboard history off")
print(f"  with the clipboard history on (its default): peak {m['history_copy_peak_above_open_per_file']:.2f}x, "
      f"and the history keeps the copy: {m['history_replaced_above_open_MiB']:.0f} MiB above the open document")
EOF
