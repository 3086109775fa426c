#!/usr/bin/env bash
# The race benchmark against the general-engine peer (a Godot 3 synthetic race), interleaved so
# that drift of a shared machine hits both alike; prints the medians and the ratio.
#   bash scripts/bench-compare.sh PEER_DIR BUILD_DIR      (ROUNDS=5 by default)
# The peer is not part of this repository: without PEER_DIR/run.sh it says so and stops.
set -euo pipefail
peer=${1:-}
build=${2:-build}
rounds=${ROUNDS:-5}
if [ -z "$peer" ] || [ ! -f "$peer/run.sh" ]; then
	echo "bench-compare: no peer benchmark at '${peer}' (set PEER_DIR to its folder); skipped"
	exit 0
fi
bench="$build/kelvora_bench"
[ -x "$bench" ] || { echo "bench-compare: $bench is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 "$rounds"); do
	# One round: the peer's race (run.sh with one timed run of each scene), then ours.
	RUNS=1 bash "$peer/run.sh" >"$work/peer.$i" 2>"$work/peer.$i.err" ||
		{ echo "bench-compare: the peer failed:" >&2; cat "$work/peer.$i.err" >&2; exit 1; }
	awk -F'\t' '$1 == "race" && $2 == "1" { print $3 }' "$work/peer.$i" >>"$work/peer.us"
	SDL_AUDIODRIVER=dummy "$bench" --benchmark_filter='BM_Race/3/' --benchmark_format=csv \
		2>/dev/null >"$work/ours.$i"
	# name,iterations,real_time,cpu_time,time_unit,...
	awk -F',' '$1 ~ /BM_Race\/3\/24/ { print $3 }' "$work/ours.$i" >>"$work/coins.us"
	awk -F',' '$1 ~ /BM_Race\/3\/0/ { print $3 }' "$work/ours.$i" >>"$work/nocoins.us"
	p=$(tail -1 "$work/peer.us") c=$(tail -1 "$work/coins.us") n=$(tail -1 "$work/nocoins.us")
	awk -v p="$p" -v c="$c" 'BEGIN { print c / p }' >>"$work/coins.ratio"
	awk -v p="$p" -v n="$n" 'BEGIN { print n / p }' >>"$work/nocoins.ratio"
	printf 'round %d: peer %s us, BM_Race/3/24 %s us, BM_Race/3/0 %s us\n' "$i" "$p" "$c" "$n"
done

stats() {  # median min max of a column of numbers
	sort -g "$1" | awk '{ a[NR] = $1 } END { m = (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2); printf "%.1f %.1f %.1f\n", m, a[1], a[NR] }'
}
stats3() {  # the same with three decimals, for ratios
	sort -g "$1" | awk '{ a[NR] = $1 } END { m = (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2); printf "%.3f %.3f %.3f\n", m, a[1], a[NR] }'
}
read -r pm pmin pmax < <(stats "$work/peer.us")
read -r cm cmin cmax < <(stats "$work/coins.us")
read -r nm nmin nmax < <(stats "$work/nocoins.us")
echo
read -r crm crmin crmax < <(stats3 "$work/coins.ratio")
read -r nrm nrmin nrmax < <(stats3 "$work/nocoins.ratio")
echo "| measure ($rounds rounds, interleaved) | median us/frame | min | max | ratio to the peer's median | ratio per round: median (min to max) |"
echo "|---|---|---|---|---|---|"
echo "| peer race (Godot 3, Bullet) | $pm | $pmin | $pmax | 1 | 1 |"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "| BM_Race/3/24 (player, 3 bots, 24 coins) | $cm | $cmin | $cmax | $(ratio "$cm" "$pm") | $crm ($crmin to $crmax) |"
echo "| BM_Race/3/0 (no coins) | $nm | $nmin | $nmax | $(ratio "$nm" "$pm") | $nrm ($nrmin to $nrmax) |"
echo "target: BM_Race/3/24 at most 0.10 x the peer"
