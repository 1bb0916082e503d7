#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/dev's Windows steps: the mingw-w64 build with Qt for Windows, Wine with an X server of its
# own for the tests, the window in Wine, the download and the installer. Sourced by tools/dev,
# which sets root and jobs and defines phase (tools/lib/phases.sh).

# Wine with a configuration of the Windows build's own (build-windows/wine), its server kept up
# until windows_wine_end, so that programs start quickly one after another.
windows_wine_start() {
  export WINEPREFIX=$root/build-windows/wine WINEDEBUG=-all
  mkdir -p build-windows
  # Wine's desktop (explorer.exe) comes with the first program that needs one, offscreen tests
  # too, and every later window follows its screen: without a screen, the start test's window
  # would never show. So the phase has an X server of its own from the start.
  rm -f build-windows/display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>build-windows/display >/dev/null 2>&1 &
  windows_xvfb=$!
  local tries=100
  while [ ! -s build-windows/display ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
  export DISPLAY=:$(head -n 1 build-windows/display)
  [ -f "$WINEPREFIX/system.reg" ] || /usr/lib/wine/wine64 wineboot --init
  /usr/lib/wine/wineserver -k 2>/dev/null || true  # the set-up's server, or one an earlier run left, ends first
  /usr/lib/wine/wineserver -p
  # Wine's own services start with the first program and outlive it; started here, they hold
  # no test's output pipe open (CTest would wait for it to close).
  /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
}

windows_wine_end() {
  /usr/lib/wine/wineserver -k || true  # this configuration's server only
  kill "$windows_xvfb" 2>/dev/null || true
}

# Qt for Windows' folder (tools/qt-windows/build) on standard output, its progress on standard
# error. While another build of the same recipe holds the lock (a second clone or shell), the
# recipe says once that it waits: here that line is followed by the time waited, each minute
# (qt_wait_report), and at the end.
windows_qt() {
  local status
  { tools/qt-windows/build 2>&1 >&3 3>&- | windows_qt_progress; status=${PIPESTATUS[0]}; } 3>&1
  return "$status"
}

qt_wait_report=60  # seconds between the words of a wait

windows_qt_progress() {
  local line waited_from="" read_status
  while true; do
    read_status=0
    IFS= read -r -t "$qt_wait_report" line || read_status=$?
    if [ "$read_status" -eq 0 ]; then
      if [ -n "$waited_from" ]; then
        echo "qt-windows: waited $(windows_minutes $((SECONDS - waited_from))) for the other build" >&2
        waited_from=""
      fi
      echo "$line" >&2
      if [[ $line == *"another build of this recipe is at work"* ]]; then waited_from=$SECONDS; fi
      continue
    fi
    if [ "$read_status" -gt 128 ]; then  # a quiet minute
      [ -n "$waited_from" ] && echo "qt-windows: still waiting for the other build: $(windows_minutes $((SECONDS - waited_from)))" >&2
      continue
    fi
    [ -n "$waited_from" ] && echo "qt-windows: waited $(windows_minutes $((SECONDS - waited_from))); the other build's Qt is ready" >&2
    return 0
  done
}

windows_minutes() {  # windows_minutes SECONDS: "1 min 5 s"
  if [ "$1" -ge 60 ]; then echo "$(($1 / 60)) min $(($1 % 60)) s"; else echo "$1 s"; fi
}

# The Windows build in build-windows: Qt for mingw from tools/qt-windows/build (built once per
# machine into a cache outside the clone), GoogleTest from Debian's sources built with the
# mingw compiler, Boost's headers on their own (the machine's include folder is no place for a
# Windows compiler).
windows_configure() {
  local dir=build-windows toolchain=$root/tools/toolchains/x86_64-w64-mingw32.cmake qt
  qt=$(windows_qt)
  mkdir -p "$dir"
  if [ ! -f "$dir/googletest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$dir/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DBUILD_GMOCK=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$root/$dir/googletest" --log-level=NOTICE
    cmake --build "$dir/googletest-build" -j "$jobs"
    cmake --install "$dir/googletest-build" >/dev/null  # the list of files copied, nothing else
  fi
  mkdir -p "$dir/boost" && ln -sfn /usr/include/boost "$dir/boost/boost"
  # CMake keeps the toolchain file of its first run: a new Qt (the recipe changed) starts afresh.
  if ! grep -qsF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$qt/" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  # Qt's toolchain file finds that Qt and its host tools (the machine's own moc, rcc, uic),
  # then hands over to the preset's.
  cmake --preset windows --log-level=NOTICE -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain"
}

# tools/dev windows: the two programs, each one .exe with nothing beside it.
windows_programs() {
  windows_configure
  cmake --build --preset windows -j "$jobs" --target vorlix vorlix-header
  echo "built: build-windows/app/vorlix.exe build-windows/cli/vorlix-header.exe"
}

# tools/dev windows-run [ARGS]: the window in Wine, on this display.
windows_run() {
  windows_programs
  export WINEPREFIX=$root/build-windows/wine WINEDEBUG=-all
  [ -f "$WINEPREFIX/system.reg" ] || /usr/lib/wine/wine64 wineboot --init
  exec /usr/lib/wine/wine64 build-windows/app/vorlix.exe "$@"
}

windows_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt; }

# tools/dev windows-zip: what a Windows user downloads, and beside it the Corresponding Source
# (the programs hold Qt and QScintilla, linked statically): the tree at this commit, the Debian
# source packages Qt for Windows was built from, the recipe's patches.
windows_zip() {
  windows_programs
  (cd build-windows && cpack -G ZIP)
  local version sources
  version=$(windows_version)
  sources=$(tools/qt-windows/sources)
  packaging/windows/source-archive.sh "build-windows/vorlix-$version-source.tar.xz" "$version" "$sources"
}

# tools/dev windows-msi: the installer, build-windows/vorlix-<version>-windows-x86_64.msi.
windows_msi() {
  windows_programs
  local version
  version=$(windows_version)
  packaging/windows/msi.sh build-windows "build-windows/vorlix-$version-windows-x86_64.msi" "$version"
}

test_windows() {
  windows_wine_start
  # A failed build stops the run, as the native ones do; Wine's server goes first. The native
  # build (build/) gives the tool and the window to compare with.
  { windows_configure && cmake --build --preset windows -j "$jobs"; } || { windows_wine_end; return 1; }
  # Under load, Wine now and then fails to start a program at all (no output, 0.01 s); a test
  # that fails is run once more, so such a start does not count as a failure. Every test still
  # has to pass, and the same tests run on the machine itself without a second try.
  phase "Windows x86-64 (mingw-w64 build, tests in Wine)" WINEQT_QPA_PLATFORM=offscreen \
    WINEQT_QPA_FONTDIR="$root/build-windows/tests/window-fonts" --test-dir build-windows -j "$jobs" -LE long \
    --repeat until-pass:2
  windows_wine_end
}
