#!/usr/bin/env bash
# Rebuilds every generated asset of the game and checks the result.
#
#   maps + Maps.json -> icons and sprites -> sounds -> level/weapon/achievement/tutorial files
#   -> fonts (their CJK subsets follow the language files) -> checks -> contact sheet
#
# The outputs are committed; run this after changing a generator, a language file or a table.
# Needs Debian's python3-pil, python3-numpy, python3-fonttools, sox, vorbis-tools, fonts-noto-color-emoji,
# fonts-comfortaa, fonts-noto-core and fonts-noto-cjk.
# Usage: tools/make_content.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
"$py" "$here/make_maps.py"
"$py" "$here/make_icons.py"
"$here/make_sounds.sh"
"$py" "$here/make_configs.py"
"$py" "$here/make_fonts.py" >/dev/null
"$py" "$here/check_maps.py"
"$py" "$here/check_lang.py"
"$py" "$here/contact_sheet.py"
