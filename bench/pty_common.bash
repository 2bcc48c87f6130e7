# Shared by the pseudo-terminal benchmark scripts (sourced, not run by bench/run.sh): the build
# directory from the first argument, the first-frame timer, a scratch directory removed at the
# end, and the figures read from first-frame's output. RUNS may be set before sourcing.
set -euo pipefail

BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
FF="$BUILD/first-frame"
RUNS=${RUNS:-20}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-bench.XXXXXX")
trap 'tmux -L tavorin-bench kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

# The median of a first-frame report.
median() { sed -n 's/^median \([0-9.]*\).*/\1/p'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
