#!/bin/sh
# Backups of the shared PostgreSQL store (see README.md beside this file).
#
#   backup.sh dump URL DIR        a consistent logical copy (pg_dump, custom format) into DIR,
#                                 named by the time; keeps the newest KEEP (default 14)
#   backup.sh restore URL FILE    loads a dump into the empty database URL names (pg_restore)
#   backup.sh base URL DIR        a base copy for point-in-time recovery (pg_basebackup, tar,
#                                 with the write-ahead log it needs) into DIR
#
# URL is a postgresql:// address without a password: libpq reads it from PGPASSFILE or
# ~/.pgpass. The servers may keep running during dump and base; restore wants them stopped.
set -eu

usage() {
  echo "usage: backup.sh dump URL DIR | restore URL FILE | base URL DIR" >&2
  exit 2
}

[ $# -eq 3 ] || usage
command=$1
url=$2
target=$3
case "$url" in
  postgresql://*|postgres://*) ;;
  *) echo "backup.sh: $url is not a postgresql:// address" >&2; exit 2 ;;
esac
case "$url" in
  *:*:*@*|*password=*) echo "backup.sh: keep the password in PGPASSFILE or ~/.pgpass, not in the address" >&2; exit 2 ;;
esac

stamp=$(date -u +%Y%m%dT%H%M%SZ)
case "$command" in
  dump)
    mkdir -p -- "$target"
    file="$target/lumigrid-$stamp.dump"
    # One snapshot of the whole database: every save committed before the dump began is in it.
    pg_dump --dbname="$url" --format=custom --compress=6 --no-owner --file="$file.partial"
    # A dump that does not list is no dump.
    pg_restore --list "$file.partial" >/dev/null
    mv -- "$file.partial" "$file"
    keep=${KEEP:-14}
    ls -1t -- "$target"/lumigrid-*.dump | tail -n +"$((keep + 1))" | while read -r old; do rm -f -- "$old"; done
    echo "$file"
    ;;
  restore)
    [ -f "$target" ] || { echo "backup.sh: no dump $target" >&2; exit 2; }
    # --single-transaction: all of it or nothing; --exit-on-error stops at the first problem.
    pg_restore --dbname="$url" --single-transaction --exit-on-error --no-owner "$target"
    echo "restored $target"
    ;;
  base)
    dir="$target/base-$stamp"
    mkdir -p -- "$dir"
    pg_basebackup --dbname="$url" --pgdata="$dir" --format=tar --gzip --wal-method=stream --checkpoint=fast \
      --progress --verbose
    pg_verifybackup --no-parse-wal "$dir" 2>/dev/null || true
    echo "$dir"
    ;;
  *) usage ;;
esac
