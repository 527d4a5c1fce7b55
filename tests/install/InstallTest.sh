#!/usr/bin/env bash
# InstallTest.sh CHECK CMAKE BUILD_DIR SOURCE_DIR TREE_VYR
#   installed     cmake --install into a temporary prefix; the installed vyr, started
#                 from an unrelated folder, finds its content, validates it and flies;
#                 moved to another prefix it still does; without content it says where it looked.
#   environment   the installed vyr with VYR_CONTENT pointing at a copy of the content.
#   same-mission  the build tree's vyr flies the same mission (same seed, same report)
#                 from the source tree's root, from another folder and installed.
set -euo pipefail
check=$1 cmake=$2 build=$3 source=$4 tree_vyr=$5

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vyr-install-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A player's account of its own: nothing from the caller's settings or content.
export HOME="$tmp/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME VYR_CONTENT
mkdir -p "$HOME" "$tmp/elsewhere"

install_into() {
  "$cmake" --install "$build" --prefix "$1" > "$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }
}

# run NAME COMMAND...: runs in the current folder, output kept in $tmp/NAME.out and .err;
# a non-zero exit or anything on stderr fails the test.
run() {
  local name=$1; shift
  if ! "$@" > "$tmp/$name.out" 2> "$tmp/$name.err"; then
    cat "$tmp/$name.out" "$tmp/$name.err"; fail "$name: $* exited with an error"
  fi
  if [ -s "$tmp/$name.err" ]; then cat "$tmp/$name.err"; fail "$name: $* wrote errors"; fi
}

# expect_failure NAME TEXT COMMAND...: must exit non-zero and name TEXT on stderr.
expect_failure() {
  local name=$1 text=$2; shift 2
  if "$@" > "$tmp/$name.out" 2> "$tmp/$name.err"; then fail "$name: $* succeeded"; fi
  grep -qF -- "$text" "$tmp/$name.err" || { cat "$tmp/$name.err"; fail "$name: no mention of $text"; }
}

expect_line() { grep -qxF -- "$2" "$tmp/$1.out" || { cat "$tmp/$1.out"; fail "$1: no line '$2'"; }; }

# The report without the one line that measures the machine, not the mission.
mission_of() { grep -v '"wallSeconds"' "$1"; }

headless() { # headless NAME VYR: a short mission with seed 7 and a fresh settings file
  run "$1" "$2" play --headless --seed 7 --duration 4 --prefs "$tmp/$1.settings.json" --report "$tmp/$1.json"
  grep -q '"aircraft"' "$tmp/$1.json" || fail "$1: empty report"
}

case "$check" in
installed)
  prefix="$tmp/prefix"
  install_into "$prefix"
  for f in games/vyr share/games/vyr/content/aircraft/list.json share/applications/vyr.desktop \
           share/metainfo/vyr.metainfo.xml share/man/man6/vyr.6.gz share/doc/vyr/copyright; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
  done
  for n in 16 22 24 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${n}x${n}/apps/vyr.png" ] || fail "no ${n}x${n} icon"
  done
  grep -qxF "Exec=$prefix/games/vyr play" "$prefix/share/applications/vyr.desktop" || fail "desktop entry's Exec"

  cd "$tmp/elsewhere"
  run version "$prefix/games/vyr" --version
  expect_line version "content: $prefix/share/games/vyr/content (installed)"
  run validate "$prefix/games/vyr" validate
  expect_line validate "content: $prefix/share/games/vyr/content (installed)"
  grep -q ' 0 errors$' "$tmp/validate.out" || { cat "$tmp/validate.out"; fail "validate found errors"; }
  run play "$prefix/games/vyr" play --headless --duration 3
  grep -q '^headless mission: seed 1' "$tmp/play.out" || fail "no mission flown"
  # Settings in the XDG folder, nothing in the working folder.
  [ -f "$HOME/.config/vyr/settings.json" ] || fail "settings not in ~/.config/vyr"
  [ -z "$(ls -A "$tmp/elsewhere")" ] || fail "files written into the working folder: $(ls -A "$tmp/elsewhere")"

  # Moved elsewhere, the install still finds its own content.
  mv "$prefix" "$tmp/moved"
  run moved "$tmp/moved/games/vyr" --version
  expect_line moved "content: $tmp/moved/share/games/vyr/content (installed)"
  rm -rf "$tmp/moved/share/games/vyr/content"
  expect_failure missing "$tmp/moved/share/games/vyr/content" "$tmp/moved/games/vyr" validate
  expect_failure missing-play "no content folder found" "$tmp/moved/games/vyr" play --headless
  ;;
environment)
  prefix="$tmp/prefix"
  install_into "$prefix"
  cp -r "$source/content" "$tmp/mine"
  cd "$tmp/elsewhere"
  VYR_CONTENT="$tmp/mine" run version "$prefix/games/vyr" --version
  expect_line version "content: $tmp/mine (VYR_CONTENT)"
  VYR_CONTENT="$tmp/mine" run play "$prefix/games/vyr" play --headless --duration 3
  # The copy is what is read: a broken file in it is found, by its name there.
  echo '{' > "$tmp/mine/formations/pair.json"
  if VYR_CONTENT="$tmp/mine" "$prefix/games/vyr" validate > "$tmp/broken.out" 2>&1; then fail "broken copy validated"; fi
  grep -qF "$tmp/mine/formations/pair.json" "$tmp/broken.out" || { cat "$tmp/broken.out"; fail "broken file not named"; }
  # A missing VYR_CONTENT is an error, not a reason to take the installed content;
  # --content comes before it.
  VYR_CONTENT="$tmp/none" expect_failure none "$tmp/none" "$prefix/games/vyr" --version
  VYR_CONTENT="$tmp/none" run chosen "$prefix/games/vyr" --content "$prefix/share/games/vyr/content" --version
  expect_line chosen "content: $prefix/share/games/vyr/content (--content)"
  ;;
same-mission)
  cd "$source"
  headless root "$tree_vyr"
  cd "$tmp/elsewhere"
  headless elsewhere "$tree_vyr"
  install_into "$tmp/prefix"
  headless installed "$tmp/prefix/games/vyr"
  for other in elsewhere installed; do
    diff <(mission_of "$tmp/root.json") <(mission_of "$tmp/$other.json") || fail "$other flew another mission"
    diff <(sed 's/ ([0-9.]* s of wall time)//' "$tmp/root.out") <(sed 's/ ([0-9.]* s of wall time)//' "$tmp/$other.out") \
      || fail "$other printed another mission"
  done
  ;;
*) fail "unknown check $check" ;;
esac
echo "ok: $check"
