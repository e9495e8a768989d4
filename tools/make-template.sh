#!/usr/bin/env bash
# Regenerates template/шаблон.xls, the report template, from its source template/шаблон.fods.
# Needs LibreOffice (libreoffice-calc). The .xls is committed, so a build needs no office.
set -euo pipefail
cd "$(dirname "$0")/../template"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice --headless -env:UserInstallation=file://"$profile" \
    --convert-to xls:"MS Excel 97" --outdir . шаблон.fods
