#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vorlix developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/dev's Windows steps: the mingw-w64 build with Qt for Windows, Wine with an X server of its
# own for the tests, the window in Wine, the download. Sourced by tools/dev, which sets root and
# jobs and defines phase (tools/lib/phases.sh).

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

# The Windows build in build-windows: Qt for mingw from tools/qt-windows/build (built once per
# machine into a cache outside the clone), GoogleTest from Debian's sources built with the
# mingw compiler, Boost's headers on their own (the machine's include folder is no place for a
# Windows compiler).
windows_configure() {
  local dir=build-windows toolchain=$root/tools/toolchains/x86_64-w64-mingw32.cmake qt
  qt=$(tools/qt-windows/build)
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

# tools/dev windows-zip: what a Windows user downloads.
windows_zip() {
  windows_programs
  (cd build-windows && cpack -G ZIP)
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
