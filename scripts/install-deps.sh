#!/usr/bin/env bash
# Installs, with apt-get, whatever this project needs to build, run and test
# that the machine does not have yet. Debian 12, run as root.
# With --bench, also what the benchmarks need: zenity and yad to compare
# against, and XTest to type into the page.
set -euo pipefail

packages=(
  build-essential cmake pkg-config        # the build
  libgtk-3-dev libwebkit2gtk-4.1-dev      # the window and its web view
  bubblewrap xdg-dbus-proxy               # the browser engine's sandbox for the page
  nlohmann-json3-dev                      # JSON: the result, and the documents read
  libidn2-dev                             # internationalized host names, checked in schema forms
  libgtest-dev                            # unit and end-to-end tests
  xvfb xauth x11-utils xdotool            # a display for the end-to-end tests
  x11-xserver-utils openbox               # xrandr, a window manager
  xserver-xorg-core xserver-xorg-video-dummy  # an X server with several monitors
  weston xwayland                         # a Wayland compositor, natively and through XWayland
  python3                                 # the tests' loopback web server
  dbus-daemon at-spi2-core                # a session and an accessibility bus
  dbus-x11                                # dbus-launch, which must never be run for us
  python3-gi gir1.2-atspi-2.0             # to read the accessible tree
  fonts-dejavu-core                       # a font of known faces, chosen in the font field's test
  jq                                      # the --json caller example
  python3-jsonschema                      # schema forms: values checked
  json-schema-test-suite                  # the official cases, typed into schema forms
  libxml2-utils                           # xmllint, to check the XML format
  openssl                                 # a certificate for the HTTPS test page
  clang libclang-rt-14-dev                # the fuzz targets (libFuzzer)
  clang-format clang-tidy git eslint      # the style check
  groff-base                              # to check the manual page
  gettext locales                         # the message catalogues, the locales the tests use
  lintian binutils                        # to check the Debian package
  systemd                                 # its socket activation, starting the package's engine unit
)

if [[ "${1:-}" == "--bench" ]]; then
  packages+=(zenity yad libxtst-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The tests read the help in German, and dates as German and American
# English write them (the latter with a twelve-hour clock).
for name in de_DE en_US; do
  if ! locale -a 2>/dev/null | grep -qix "$name.utf8"; then
    localedef -i "$name" -f UTF-8 "$name.UTF-8" >&2
  fi
done
