#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with apt as a user would, checks
# the installed tool, manual page and launcher, and removes the package again. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
deb=ondrel_1.0-1_amd64.deb
lintian --fail-on error build-release/$deb

export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=120 -y -qq)
home=$(mktemp -d)
trap '"${apt[@]}" remove ondrel >/dev/null || true; rm -rf "$home"' EXIT
(cd build-release && "${apt[@]}" install "./$deb" >/dev/null)

# From the installed paths only.
export PATH=/usr/bin:/bin
ondrel-cli --help >/dev/null
test "$(man -w ondrel-cli)" = /usr/share/man/man1/ondrel-cli.1.gz
man -w ondrel >/dev/null
# bash loads the completion on the first Tab after "ondrel-cli".
bash -c 'source /usr/share/bash-completion/bash_completion && _completion_loader ondrel-cli; complete -p ondrel-cli' | grep -q _ondrel_cli
appstreamcli validate --no-net /usr/share/metainfo/org.ondrel.ondrel.metainfo.xml >/dev/null

# The launcher's command, as a desktop runs it (field codes dropped), in a fresh home folder: the
# window must come up and keep running, and its engine folder is made in the user's data folder.
launch=$(sed -n 's/^Exec=//p' /usr/share/applications/ondrel.desktop | sed 's/ %[a-zA-Z]//g')
env -u XDG_DATA_HOME HOME="$home" $launch -platform offscreen &
window=$!
sleep 3
if ! kill -0 "$window" 2>/dev/null; then
  echo "the launcher's command \"$launch\" did not keep a window open" >&2
  exit 1
fi
kill "$window"
wait "$window" || true
test -d "$home/.local/share/ondrel/conf"
echo "package check: installed, ran and removed $deb"
