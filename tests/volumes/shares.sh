#!/usr/bin/env bash
# Real network shares on this machine for the tests, everything under DIR, traffic on 127.0.0.1:
#   shares.sh start smb DIR PID    Samba (its own smb.conf, port and password) mounted with smbnetfs
#   shares.sh start sftp DIR PID   sshd (its own configuration, port and keys) mounted with sshfs
#   shares.sh stop DIR             unmounts and stops what was started in DIR
# start prints "share=", "server=", "readonly=" and "readonly-server=" lines: the writable share's
# mounted folder and the server's own folder behind it, then the same of a read-only share. It
# exits 77 with the reason when shares cannot be had here (not root, no FUSE, a tool missing).
# When process PID ends, however it ends, what start left running is stopped and DIR removed (by
# "shares.sh watch DIR PID", which start runs in the background).
#
# What the servers need:
# - smbnetfs's client ignores "smb ports": the host is named with its port (127.0.0.1:PORT);
# - smbd signals its whole process group when it stops: it runs in a session of its own;
# - the port is chosen under a lock held until the server listens, so that tests started at once
#   never take the same one.
set -euo pipefail
PATH=$PATH:/usr/sbin:/sbin

usage() { echo "usage: shares.sh start smb|sftp DIR PID | stop DIR | watch DIR PID" >&2; exit 2; }
skip() { echo "$*" >&2; exit 77; }

# Whether a process runs (one that ended and is not yet reaped does not).
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}

listening() { [[ -n $(ss -Hltn "sport = :$1" 2>/dev/null) ]]; }

# A port no program listens on, from a place of its own in a range below the system's own for
# outgoing connections.
free_port() {
  local first=$((20000 + RANDOM % 12000)) port
  for port in $(seq "$first" $((first + 200))); do
    listening "$port" || { echo "$port"; return; }
  done
  return 1
}

# One lock on choosing a port for every copy of the tests on this machine, whatever its checkout.
take_port_lock() {
  exec 9>>/tmp/braidwell-shares.lock
  flock 9
}

# Waits up to 10 s for a test to pass.
wait_for() {
  local _
  for _ in $(seq 100); do "$@" && return; sleep 0.1; done
  return 1
}

# Runs a program in the background in a session of its own, its output in a log, its id in a file.
spawn() {
  local name=$1
  shift
  setsid "$@" </dev/null >"$D/$name.log" 2>&1 9>&- &
  echo $! >"$D/$name.pid"
}

# Ends what spawn started under name, and its process group, by its id.
end() {
  local file=$D/$1.pid pid _
  [[ -f $file ]] || return 0
  pid=$(cat "$file")
  rm -f "$file"
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
  kill -KILL -- "-$pid" 2>/dev/null || true
}

unmount() {
  mountpoint -q "$1" 2>/dev/null || return 0
  fusermount -u "$1" 2>/dev/null || umount -l "$1"
}

stop() {
  local m
  for m in "$D"/mnt "$D"/mnt-ro; do unmount "$m"; done
  end smbnetfs; end sshfs; end sshfs-ro; end smbd; end sshd
  # The watcher itself may be the one stopping.
  if [[ -f $D/watch.pid && $(cat "$D/watch.pid") == "$$" ]]; then rm -f "$D/watch.pid"; else end watch; fi
}

# A start that failed says why and leaves nothing running.
failed() {
  echo "the $kind share could not be started:" >&2
  tail -n 5 "$D"/*.log >&2 2>/dev/null || true
  stop
}

start_smb() {
  mkdir -p "$D"/{run,lock,state,cache,private,home/.smb,share,ro,mnt}
  take_port_lock
  port=$(free_port)
  cat >"$D/smb.conf" <<CONF
[global]
  server role = standalone server
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = $port
  disable netbios = yes
  pid directory = $D/run
  lock directory = $D/lock
  state directory = $D/state
  cache directory = $D/cache
  private dir = $D/private
  ncalrpc dir = $D/run/ncalrpc
  log file = $D/smbd.%m.log
  passdb backend = tdbsam:$D/private/passdb.tdb
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
[share]
  path = $D/share
  read only = no
[ro]
  path = $D/ro
  read only = yes
CONF
  printf 'share-pw\nshare-pw\n' | smbpasswd -c "$D/smb.conf" -a -s root >/dev/null
  spawn smbd smbd -F --no-process-group -s "$D/smb.conf"
  wait_for listening "$port"
  flock -u 9
  printf 'smb_query_browsers "false"\nauth "root" "share-pw"\n' >"$D/home/.smb/smbnetfs.conf"
  printf '[global]\n  client min protocol = SMB2\n  disable netbios = yes\n' >"$D/home/.smb/smb.conf"
  chmod 600 "$D/home/.smb/smbnetfs.conf"
  HOME=$D/home spawn smbnetfs smbnetfs -f "$D/mnt"
  wait_for mountpoint -q "$D/mnt"
  wait_for ls "$D/mnt/127.0.0.1:$port/share" >/dev/null 2>&1
  share=$D/mnt/127.0.0.1:$port/share readonly=$D/mnt/127.0.0.1:$port/ro
}

start_sftp() {
  mkdir -p "$D"/{share,ro,mnt,mnt-ro} /run/sshd
  ssh-keygen -q -t ed25519 -N '' -f "$D/host"
  ssh-keygen -q -t ed25519 -N '' -f "$D/key"
  ssh-keygen -q -t ed25519 -N '' -f "$D/key-ro"
  # The second key is served read-only by the server itself.
  { cat "$D/key.pub"; echo "restrict,command=\"internal-sftp -R\" $(cat "$D/key-ro.pub")"; } >"$D/authorized_keys"
  take_port_lock
  port=$(free_port)
  cat >"$D/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $D/host
PidFile none
AuthorizedKeysFile $D/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
StrictModes no
UsePAM no
Subsystem sftp internal-sftp
CONF
  spawn sshd "$(command -v sshd)" -D -f "$D/sshd_config" -E "$D/sshd.log"
  wait_for listening "$port"
  flock -u 9
  local options=(-f -F /dev/null -p "$port" -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null
    -o LogLevel=ERROR)
  spawn sshfs sshfs "${options[@]}" -o IdentityFile="$D/key" root@127.0.0.1:"$D/share" "$D/mnt"
  spawn sshfs-ro sshfs "${options[@]}" -o IdentityFile="$D/key-ro" root@127.0.0.1:"$D/ro" "$D/mnt-ro"
  wait_for mountpoint -q "$D/mnt"
  wait_for mountpoint -q "$D/mnt-ro"
  share=$D/mnt readonly=$D/mnt-ro
}

command=${1:-}
case $command in
start)
  kind=${2:-}
  [[ ($kind == smb || $kind == sftp) && -n ${3:-} && -n ${4:-} ]] || usage
  D=$(mkdir -p "$3" && cd "$3" && pwd)
  watched=$4
  [[ $(id -u) -eq 0 ]] || skip "mounting a share takes root"
  [[ -c /dev/fuse ]] || skip "no /dev/fuse"
  if [[ $kind == smb ]]; then tools=(smbd smbpasswd smbnetfs); else tools=(sshd ssh-keygen sshfs); fi
  for tool in "${tools[@]}" ss setsid flock fusermount mountpoint; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh test installs it)"
  done
  # Stops everything once the test that asked has ended, even when it could not stop it itself.
  spawn watch bash "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")" watch "$D" "$watched"
  trap '[[ $? -eq 0 ]] || failed' EXIT
  "start_$kind"
  echo "share=$share"
  echo "server=$D/share"
  echo "readonly=$readonly"
  echo "readonly-server=$D/ro" ;;
watch)
  D=$2
  while alive "$3"; do sleep 1; done
  stop
  # The test could not remove its folder either.
  grep -q " $D/" /proc/mounts || rm -rf "$D" ;;
stop)
  [[ -n ${2:-} ]] || usage
  [[ -d $2 ]] || exit 0
  D=$(cd "$2" && pwd)
  stop ;;
*) usage ;;
esac
