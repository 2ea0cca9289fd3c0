#!/usr/bin/env bash
# Collects the translatable texts of the sources into res/translations/*.ts.
# New texts arrive untranslated: translate them in the .ts files (Qt
# Linguist) and commit both files.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate -no-obsolete -locations none app engine ui brenlow lib/common \
    -ts res/translations/vexmoor_en.ts res/translations/vexmoor_zh.ts
