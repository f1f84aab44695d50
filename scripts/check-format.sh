#!/usr/bin/env bash
# Checks that every tracked C++ source (.cpp, .h) is formatted as
# .clang-format says. Generated sources are skipped: name them, one glob
# pattern per line, in .clang-format-ignore at the root (# starts a comment).
# To fix what it reports: clang-format -i <the files it lists>
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is missing (Debian: apt-get install clang-format," \
    "or bash scripts/install-deps.sh)" >&2
  exit 1
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  echo "check-format: not a git checkout; checking every source under src tests fuzz bench"
  mapfile -d '' files < <(find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0)
fi

ignored=()
if [ -f .clang-format-ignore ]; then
  while IFS= read -r pattern; do
    pattern=${pattern%%#*}
    pattern=${pattern//[[:space:]]/}
    [ -n "$pattern" ] && ignored+=("$pattern")
  done < .clang-format-ignore
fi

checked=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue  # deleted in the work tree
  skip=0
  for pattern in "${ignored[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    if [[ $f == $pattern ]]; then skip=1; break; fi
  done
  [ "$skip" = 1 ] || checked+=("$f")
done

bad=$(clang-format --dry-run "${checked[@]}" 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' |
  sort -u)
if [ -n "$bad" ]; then
  echo "check-format: these files differ from .clang-format ($(clang-format --version)):" >&2
  printf '  %s\n' $bad >&2
  echo "check-format: fix them with: clang-format -i $(echo $bad)" >&2
  exit 1
fi
echo "check-format: ${#checked[@]} files formatted"
