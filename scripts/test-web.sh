#!/usr/bin/env bash
# The game built for the web, tested in headless Chromium through its remote debugging protocol on
# 127.0.0.1: builds the site (scripts/web site; the libraries' prefix too, the first time on a
# machine), then runs tests/web/run.mjs on it, one line per test and a summary.
# Usage: scripts/test-web.sh [build-dir]   (the desktop build, whose headless frames and progress
# tool the browser's are held against; default build)
# Environment: PEEKFIND_WEB_JOBS (the web build's parallel jobs); PEEKFIND_WEB_VERBOSE=1 (echo the
# page's console).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
for tool in "$build/bin/peekfind" "$build/bin/peekfind-progress"; do
  [ -x "$tool" ] || { echo "web tests: $tool is missing (build the desktop first)"; exit 1; }
done
# Node.js speaks the protocol with its own WebSocket (from Node 20.10, behind a flag until 22).
if ! node --experimental-websocket -e 'process.exit(typeof WebSocket === "function" ? 0 : 1)' 2>/dev/null; then
  echo "web tests: this Node.js ($(node --version 2>/dev/null || echo none)) has no WebSocket; Node 20.10 or later is needed"
  exit 1
fi
# The web build's content comes from the desktop build's content cache: nothing is made twice.
if [ -z "${PEEKFIND_CONTENT_CACHE:-}" ] && [ -f "$build/CMakeCache.txt" ]; then
  cache=$(sed -n 's/^PEEKFIND_CONTENT_CACHE:[A-Z]*=//p' "$build/CMakeCache.txt")
  [ -n "$cache" ] && export PEEKFIND_CONTENT_CACHE="$cache"
fi
mkdir -p build-web
start=$SECONDS
if ! scripts/web site >build-web/site-build.log 2>&1; then
  tail -n 40 build-web/site-build.log
  echo "web tests: the web build failed (build-web/site-build.log)"
  exit 1
fi
grep '^web: ' build-web/site-build.log || true
echo "web tests: site ready in $((SECONDS - start)) s"
node --experimental-websocket tests/web/run.mjs --build "$build"
