#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and the
# tests need and this machine lacks, plus any packages named as arguments.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qtbase5-dev qtbase5-dev-tools libgl-dev libxcb1-dev
    libopenvdb-dev libboost-dev libsleef-dev
    libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core
    xvfb xauth x11-utils x11-apps xdotool xclip imagemagick
    xserver-xorg-core xserver-xorg-video-dummy xscreensaver xsecurelock desktop-file-utils
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
