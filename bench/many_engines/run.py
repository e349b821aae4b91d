"""A search of many engines at once against a real web server, as a user's desktop runs it.

Starts nginx (Debian's nginx-light with its echo module: every response 50 ms late, pages
gzip-compressed when asked) on static sites written by pages.py, then, under an open-file limit
of 1024, runs `ondrel-cli search --json` over all engines and curl's own tool over the same
addresses, 300 at once. Prints rows found against rows served, wall time against the bound the
latency sets, CPU seconds against curl's, the most threads, peak memory and the bytes on the
wire. With a built window benchmark it also measures the window's longest stall during the
same search.

usage: python3 bench/many_engines/run.py [--build DIR] [--engines N] [--runs N]
"""
import argparse
import json
import math
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import pages as benchsite  # noqa: E402

LATENCY_MS = 50
JOBS = 6
FIRST_PORT = 18600
OPEN_FILES = 1024


def limit_open_files():
    resource.setrlimit(resource.RLIMIT_NOFILE, (OPEN_FILES, OPEN_FILES))


def wait_for_port(port, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


def threads_of(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("Threads:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure(command, cwd, env=None, limited=True):
    """Runs `command` (under the open-file limit when `limited`); returns its output and figures."""
    out = tempfile.TemporaryFile()
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL, preexec_fn=limit_open_files if limited else None,
                               env=env)
    most_threads = 0
    while True:
        most_threads = max(most_threads, threads_of(process.pid))
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            break
        time.sleep(0.002)
    wall = time.monotonic() - started
    out.seek(0)
    return {"out": out.read(), "wall": wall, "cpu": usage.ru_utime + usage.ru_stime, "threads": most_threads,
            "peak_mib": usage.ru_maxrss / 1024, "status": os.waitstatus_to_exitcode(status)}


def cpu_seconds_of_tree(root_pid):
    """CPU seconds spent so far by a process and its children (nginx's master and workers)."""
    total = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(entry) == root_pid or int(fields[1]) == root_pid:
            total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def curl_figures(run):
    """The body bytes curl's -w counted as they came over the wire, and its failed transfers."""
    fields = [line.split() for line in run["out"].decode().splitlines() if line.strip()]
    return sum(int(size) for size, _ in fields), sum(1 for _, code in fields if code != "0")


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--engines", type=int, default=98)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--gzip", action="store_true",
                        help="the server compresses pages (its CPU then shares the two cores with the search)")
    args = parser.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "ondrel-cli"))
    stall_bench = os.path.abspath(os.path.join(args.build, "bench", "gui", "bench-ui_stall_search"))
    if not shutil.which("nginx") and not os.path.exists("/usr/sbin/nginx"):
        sys.exit("nginx is missing: apt-get install nginx-light")

    root = tempfile.mkdtemp(prefix="ondrel-many-engines-")
    os.chmod(root, 0o755)  # nginx's workers read the pages as another user
    os.makedirs(os.path.join(root, "tmp"))
    addresses, rows_served = benchsite.make_site(root, args.engines, FIRST_PORT)
    with open(os.path.join(root, "nginx.conf"), "w") as conf:
        conf.write(benchsite.nginx_config(root, args.engines, FIRST_PORT, LATENCY_MS, args.gzip))
    with open(os.path.join(root, "curl.list"), "w") as listing:
        for address in addresses:
            listing.write(f'url = "{address}"\noutput = "/dev/null"\n')
    nginx = subprocess.Popen(["/usr/sbin/nginx", "-c", os.path.join(root, "nginx.conf"), "-p", root])
    try:
        if not all(wait_for_port(FIRST_PORT + i) for i in range(args.engines)) or nginx.poll() is not None:
            sys.exit("nginx did not start; see " + os.path.join(root, "nginx-error.log"))
        requests_per_engine = 2 + benchsite.RESULT_PAGES * (1 + benchsite.LINKS_PER_PAGE)
        bound = math.ceil(requests_per_engine / JOBS) * LATENCY_MS / 1000
        print(f"{args.engines} engines, {len(addresses)} addresses, {rows_served} rows served, every response "
              f"{LATENCY_MS} ms late; open-file limit {OPEN_FILES}; bound {bound:.2f} s")

        # Asked for compressed bodies, as the search asks for them. curl's tool runs without the
        # open-file limit: its connection cache and output files run out of descriptors under it.
        curl = ["curl", "-s", "-Z", "--parallel-max", "300", "--compressed", "-w", "%{size_download} %{exitcode}\\n",
                "-K", os.path.join(root, "curl.list")]
        plain_bytes, _ = curl_figures(measure([c for c in curl if c != "--compressed"], root, limited=False))
        figures = []
        for run in range(1, args.runs + 1):
            server_before = cpu_seconds_of_tree(nginx.pid)
            ours = measure([cli, "search", "--json", "x"], root)
            server_cpu = cpu_seconds_of_tree(nginx.pid) - server_before
            theirs = measure(curl, root, limited=False)
            compressed_bytes, curl_failed = curl_figures(theirs)
            rows = sum(1 for line in ours["out"].splitlines() if json.loads(line).get("engine"))
            figures.append((ours, theirs))
            print(f"run {run}: rows {rows}/{rows_served}; wall {ours['wall']:.2f} s = {ours['wall'] / bound:.2f}x "
                  f"the bound; CPU {ours['cpu']:.2f} s = {ours['cpu'] / theirs['cpu']:.2f}x curl's "
                  f"{theirs['cpu']:.2f} s (curl: wall {theirs['wall']:.2f} s, {curl_failed} failed); threads {ours['threads']} (engines + {ours['threads'] - args.engines}); "
                  f"peak {ours['peak_mib']:.0f} MiB; exit {ours['status']}; the server's CPU meanwhile {server_cpu:.2f} s")
        print(f"median: wall {median(o['wall'] / bound for o, _ in figures):.2f}x the bound, "
              f"CPU {median(o['cpu'] / t['cpu'] for o, t in figures):.2f}x curl's, "
              f"peak {median(o['peak_mib'] for o, _ in figures):.0f} MiB, "
              f"most threads {max(o['threads'] for o, _ in figures)}")
        print(f"body bytes on the wire: {plain_bytes} uncompressed, {compressed_bytes} compressed as the search asks "
              f"for them ({plain_bytes / max(compressed_bytes, 1):.1f}x fewer)")
        if os.path.exists(stall_bench):
            env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
            stall = measure([stall_bench, root, str(rows_served)], root, env)
            print(stall["out"].decode(errors="replace").strip())
    finally:
        nginx.terminate()
        nginx.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
