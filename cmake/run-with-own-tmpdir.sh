#!/bin/sh
# Runs one test program with a temporary folder of its own: TMPDIR is a new
# folder under test-tmp/ of the build (beside the program folder), removed
# when the program ends, so that no test writes into the shared temporary
# folder or meets what another test left there. The folder is open to every
# user, as /tmp is: the database and mail servers of some tests run under
# users of their own. The runtime folder, where the program keeps its
# single-instance lock (else in /tmp), is a private one inside it. The
# user's ODBC data sources are a file in that folder too, unless the caller
# names one: a project registers its database there, and the next test must
# not find it under the same name.
#
#   run-with-own-tmpdir.sh <program> [arguments...]
# A path without "..": tests compare the paths they are given.
root=$(cd "$(dirname "$1")/.." && pwd)/test-tmp || exit 1
mkdir -p "$root" || exit 1
folder=$(mktemp -d "$root/t.XXXXXX") || exit 1
chmod 1777 "$folder"
mkdir -m 700 "$folder/run" || exit 1
TMPDIR=$folder XDG_RUNTIME_DIR=$folder/run ODBCINI=${ODBCINI:-$folder/odbc.ini} "$@"
status=$?
rm -rf "$folder"
exit $status
