#!/usr/bin/env bash
# Rewrites res/res.qrc from the files under res/ (run after adding a resource).
set -euo pipefail
cd "$(dirname "$0")/../res"
{
  echo '<RCC>'
  echo '    <qresource prefix="/">'
  find Images qss -type f | LC_ALL=C sort | sed 's|.*|        <file>&</file>|'
  find . -maxdepth 1 -name '*.xml' -printf '%P\n' | LC_ALL=C sort | sed 's|.*|        <file alias="res/&">&</file>|'
  echo '    </qresource>'
  echo '</RCC>'
} > res.qrc
