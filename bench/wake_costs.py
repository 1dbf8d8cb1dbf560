#!/usr/bin/env python3
"""What each wake-up of the watching monitor costs, by what woke it.

    perf sched record -a -o sched.data sleep 20     # while the monitor watches tarviksim
    bench/wake_costs.py sched.data PID               # PID: the monitor's main thread

Each run of the main thread is put down to what woke it: a timer (the poll's tick, when the
server's answer follows within 5 ms; else the blink), or the server (channel 0's answer right
after the tick, else channel 1's, which repaints). Prints the wake-ups a second, the processor
time a second, and the mean and median run of each kind.
"""
import subprocess, sys, re, collections
if len(sys.argv) != 3:
    sys.exit(__doc__)
data, pid = sys.argv[1], sys.argv[2]
out = subprocess.run(['perf','sched','timehist','-i',data,'-w'],capture_output=True,text=True).stdout
waker = None; runs = collections.defaultdict(list); seq=[]
for line in out.splitlines():
    m = re.match(r'\s*([\d.]+)\s+\[\d+\]\s+(\S+)\s+(.*)', line)
    if not m: continue
    t, task, rest = m.groups()
    if 'awakened: ' in rest and ('[%s]' % pid) in rest.split('awakened: ')[1]:
        waker = task.split('[')[0]; continue
    if task.endswith('[%s]' % pid) and 'awakened' not in rest:
        f = rest.split()
        if len(f) >= 3:
            run = float(f[-1]) * 1000
            kind = 'server' if 'tarviksim' in (waker or '') else ('timer' if waker else '?')
            seq.append((float(t), kind, run)); waker = None
# timer wakes: tell the poll's (followed by a server wake within 5 ms) from the blink's
kinds = collections.defaultdict(list)
for i,(t,k,r) in enumerate(seq):
    if k == 'timer':
        nxt = seq[i+1] if i+1 < len(seq) else None
        k = 'timer+poll' if nxt and nxt[1]=='server' and nxt[0]-t < 0.005 else 'timer(blink)'
    elif k == 'server':
        prev = seq[i-1] if i else None
        k = 'reply0' if prev and prev[1]=='timer' else 'reply1+repaint'
    kinds[k].append(r)
span = seq[-1][0]-seq[0][0] if len(seq) > 1 else 1
tot = sum(r for _,_,r in seq)
print("span %.1fs wakes %d (%.2f/s) cpu %.0f us/s = %.4f%%" % (span, len(seq), len(seq)/span, tot/span, tot/span/1e4))
for k,v in sorted(kinds.items()):
    v.sort(); print("  %-15s n=%3d mean=%6.1f median=%6.1f us  -> %.0f us/s" % (k, len(v), sum(v)/len(v), v[len(v)//2], sum(v)/span))
