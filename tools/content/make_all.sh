#!/bin/sh
# SPDX-License-Identifier: MIT
# Regenerates the demo's pictures and meshes with Debian's Python (numpy + Pillow).
exec /usr/bin/python3 "$(dirname "$0")/make_all.py" "$@"
