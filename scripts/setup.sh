#!/usr/bin/env bash
# Installs whatever the build (and, with --test, the test suite) needs on Debian 12.
# Quick when nothing is missing: only packages not yet installed are fetched.
set -euo pipefail

packages=(qt6-base-dev qt6-base-dev-tools libqt6test6 build-essential cmake ninja-build
          fonts-dejavu-core fonts-liberation libcsv-dev libicu-dev)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(clang clang-format libclang-rt-14-dev libbenchmark-dev)
fi
if [[ "${1:-}" == "--package" ]]; then
    # Building the Debian package and checking it installed, as a desktop meets it.
    packages+=(dpkg-dev file lintian desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl shared-mime-info
               xvfb dbus dbus-x11 at-spi2-core python3-pyatspi xdotool)
fi

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
