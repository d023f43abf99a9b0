#!/usr/bin/env bash
# Installs the Debian packages that building and testing tblite need, when any
# is missing. Safe to run again: it does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libncurses-dev          # ncursesw: the terminal back end
  zlib1g-dev              # CRC-32 of each piece of the shell's swap
  libgtest-dev libgmock-dev  # GoogleTest and GoogleMock
  libbenchmark-dev        # Google Benchmark
  libvterm-dev            # terminal emulator for the pseudo-terminal tests
  libwps-tools            # wks2csv: an independent reader of the 1-2-3 files we write
  libsodium-dev           # password-protected worksheets: key derivation and authenticated encryption
  libcairo2-dev fonts-dejavu-core  # graphs and printed pages as SVG, PNG and PDF
  poppler-utils           # pdftotext: an independent reader of the PDF files we write
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
