#!/usr/bin/env bash
# The driver puts the terminal in raw mode and gives it back as it was, also after a fatal
# exit: run it in tmux, leave through ESC at the menu, and ask the shell's terminal.
set -u
driver=$1
sock=zdh-restore-$$
dir=$(mktemp -d)
trap 'tmux -L $sock kill-server 2>/dev/null; rm -rf "$dir"' EXIT
tmux -L $sock new-session -d -x 80 -y 25 -c "$dir" "bash --norc --noprofile"
wait_for() {  # text, seconds
  for _ in $(seq $(( $2 * 10 ))); do
    tmux -L $sock capture-pane -p | grep -q -- "$1" && return 0
    sleep 0.1
  done
  echo "never saw: $1"; tmux -L $sock capture-pane -p; return 1
}
tmux -L $sock send-keys "'$driver'" Enter
wait_for "4 to enter baud rate" 20 || exit 1
tmux -L $sock send-keys Escape
wait_for "Press any key to exit." 20 || exit 1
tmux -L $sock send-keys x
wait_for "Abnormal program termination" 20 || exit 1
tmux -L $sock send-keys "stty -a | tr ' ' '\n' | grep -x -e icanon -e echo -e icrnl | sort | tr '\n' ,; echo END" Enter
wait_for "echo,icanon,icrnl,END" 20 || exit 1
echo "terminal restored"
