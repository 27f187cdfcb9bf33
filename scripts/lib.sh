# Shared bits of the scripts: a private runtime folder and the build call.
ZX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

zx_runtime_dir() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ] || [ ! -w "${XDG_RUNTIME_DIR}" ]; then
    export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/zaehlix-runtime-$(id -u)"
    mkdir -p "$XDG_RUNTIME_DIR"
  fi
  chmod 0700 "$XDG_RUNTIME_DIR"
}

# zx_build <build dir> <cmake args...>
zx_build() {
  local dir="$1"; shift
  cmake -S "$ZX_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}
