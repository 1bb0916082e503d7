#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The hook of .pre-commit-hooks.yaml under Debian's pre-commit, as a firmware repository uses
# it: a scratch repository whose .pre-commit-config.yaml names a copy of this project's hook
# file (committed, as pre-commit clones a hook repository at a revision) and runs the built
# vorlix-header as the one on the PATH. A current header passes; a stale header or table fails
# the commit, naming the header and the line; a header whose date line alone differs passes;
# a pair named by the hook's args is checked as the default one is.
#
# Environment (set by CTest): TOOL (the built vorlix-header, or its runner), SOURCE_DIR.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }
for tool in pre-commit git; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian: pre-commit, git; tools/packages.txt)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-pre-commit.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home PRE_COMMIT_HOME=$work/cache XDG_CACHE_HOME=$work/cache GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.org GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.org
mkdir -p "$HOME" "$work/bin"
git config --global init.defaultBranch main
git config --global protocol.file.allow always
printf '#!/bin/sh\nexec %s "$@"\n' "$TOOL" >"$work/bin/vorlix-header"
chmod +x "$work/bin/vorlix-header"
export PATH=$work/bin:$PATH

hooks=$work/hooks
git init -q "$hooks"
cp "$SOURCE_DIR/.pre-commit-hooks.yaml" "$hooks/"
git -C "$hooks" add .pre-commit-hooks.yaml
git -C "$hooks" commit -q -m hooks
rev=$(git -C "$hooks" rev-parse HEAD)

repo=$work/firmware
git init -q "$repo"
cd "$repo"
config() {  # config [ARGS-LINE FILES-LINE]
  {
    echo "repos:"
    echo "  - repo: $hooks"
    echo "    rev: $rev"
    echo "    hooks:"
    echo "      - id: vorlix-check"
    [ $# -eq 0 ] || printf '        %s\n        %s\n' "$1" "$2"
  } >.pre-commit-config.yaml
}
config
pre-commit install >/dev/null || fail "pre-commit install"

commit_passes() {  # commit_passes MESSAGE
  git add -A
  git commit -q -m "$1" >"$work/commit.log" 2>&1 || { cat "$work/commit.log" >&2; fail "$1: the commit was refused"; }
}
commit_fails() {  # commit_fails MESSAGE TEXT...: refused, its output holding each TEXT
  local message=$1
  shift
  git add -A
  if git commit -q -m "$message" >"$work/commit.log" 2>&1; then
    cat "$work/commit.log" >&2
    fail "$message: the commit went through"
  fi
  for text in "$@"; do
    grep -qF -- "$text" "$work/commit.log" || { cat "$work/commit.log" >&2; fail "$message: no \"$text\" in the hook's output"; }
  done
  git reset -q --hard HEAD
}

cp "$SOURCE_DIR/examples/firmware/table.txt" table.txt
vorlix-header table.txt -o usertcdata.h
commit_passes "a current header"
note "a current header passes"

sed -i 's/^ 50;13.4;13.800/ 50;13.4;13.900/' table.txt
commit_fails "a changed table, its header stale" "usertcdata.h: line 44 differs from the header 'table.txt' gives" \
  "expected:" "found:"
note "a stale header fails: $(grep -m 1 'differs' "$work/commit.log")"

sed -i 's/^#define VBASE_ON 14500U/#define VBASE_ON 14501U/' usertcdata.h
commit_fails "a header edited by hand" "usertcdata.h: line 19 differs" "found:    #define VBASE_ON 14501U"
note "a header edited by hand fails"

SOURCE_DATE_EPOCH=86400 vorlix-header table.txt -o usertcdata.h
git diff --quiet && fail "the date line did not change"
commit_passes "a header whose date line alone differs"
note "a header whose date line alone differs passes"

# Another pair, named by the hook's args (and its files widened to them).
mkdir fw
cp "$SOURCE_DIR/examples/6v-battery.txt" fw/charger.txt
vorlix-header fw/charger.txt -o fw/tc.h
config "args: [--pair, fw/tc.h, fw/charger.txt]" "files: ^fw/"
commit_passes "a pair named by args"
sed -i 's/6\.900/6.950/' fw/charger.txt
commit_fails "a pair named by args, its header stale" "fw/tc.h: line" "'fw/charger.txt'"
note "a pair named by the hook's args is checked"
