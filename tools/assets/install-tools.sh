#!/bin/sh
# Installs what the asset generator needs, from Debian's packages:
# Pillow for the system python3, sox to synthesise the sounds, lame for MP3,
# fonts-dosis for the game's font.
set -eu
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  python3 python3-pil sox lame fonts-dosis
