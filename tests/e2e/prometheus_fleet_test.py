#!/usr/bin/env python3
"""Two Tarvik servers watched as a fleet: two tarviksim servers (two pipe roots), a tarvik-exporter
for each, and a real Prometheus that scrapes both every second with the shipped alert rules.
What Prometheus holds must follow what happens on the lines: a call dialled on one server shows
as connected there only, its traffic counters grow, and a server that stops is down while the
other stays up.

Usage: prometheus_fleet_test.py TARVIKSIM TARVIKCTL TARVIK_EXPORTER SOURCE_DIR
Exit status 77 (skipped) when prometheus is not installed.
"""
import json
import os
import shutil
import sys
import unittest
import urllib.parse
import urllib.request

from fleet_support import SKIPPED, accepts, class_scratch, environment, run, start_on_free_port, wait_until

TARVIKSIM, TARVIKCTL, EXPORTER, SOURCE = sys.argv[1:5]
del sys.argv[1:5]
PROMETHEUS = shutil.which("prometheus")
RULES = os.path.join(SOURCE, "data/prometheus/tarvik-rules.yml")
DASHBOARD = os.path.join(SOURCE, "data/grafana/tarvik-dashboard.json")
METRIC_NAMES = os.path.join(SOURCE, "data/prometheus/metric-names.txt")
# What Grafana puts in place of its variables before a query goes out.
GRAFANA_VARIABLES = {"$__rate_interval": "5s", "$__interval": "1d", "$__range": "1m", "$instance": ".*"}


def http_get(url):
    with urllib.request.urlopen(url, timeout=5) as answer:
        return answer.status, answer.read().decode("utf-8")


def reachable(url):
    try:
        return http_get(url)[0] == 200
    except OSError:
        return False


class Fleet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir, cls.programs = class_scratch(cls, "tarvik-fleet-")
        cls.servers = {}
        for name in ("berlin", "koeln"):
            root = os.path.join(cls.dir, f"pipe-{name}")
            env = environment(TARVIK_PIPE_DIR=root)
            sim = cls.programs.start(f"tarviksim {name}", [TARVIKSIM, "--dial-time", "300"], env)
            wait_until(lambda: accepts(os.path.join(root, "TARVIK.CMD")) or not sim.running(), f"tarviksim {name}")
            exporter, port = start_on_free_port(cls.programs, f"exporter {name}", lambda port: [
                EXPORTER, f"--web.listen-address=127.0.0.1:{port}", "--web.telemetry-path=/metrics",
                "--pipe", "\\PIPE\\TARVIK.CMD"], lambda port, exporter: reachable(f"http://127.0.0.1:{port}/metrics"),
                env)
            cls.servers[name] = {"env": env, "sim": sim, "instance": f"127.0.0.1:{port}"}
        for program in cls.programs.started:
            assert program.running(), cls.programs.logs()
        cls.start_prometheus()

    @classmethod
    def start_prometheus(cls):
        targets = ", ".join(f"'{server['instance']}'" for server in cls.servers.values())
        config = os.path.join(cls.dir, "prometheus.yml")
        with open(config, "w") as text:
            text.write(f"global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                       f"rule_files:\n  - '{RULES}'\n"
                       f"scrape_configs:\n  - job_name: tarvik\n    static_configs:\n      - targets: [{targets}]\n")
        data = os.path.join(cls.dir, "data")
        prometheus, port = start_on_free_port(cls.programs, "prometheus", lambda port: [
            PROMETHEUS, f"--config.file={config}", f"--storage.tsdb.path={data}",
            f"--web.listen-address=127.0.0.1:{port}", "--log.level=warn"],
            lambda port, prometheus: reachable(f"http://127.0.0.1:{port}/-/ready"), timeout=20)
        cls.api = f"http://127.0.0.1:{port}/api/v1"

    def query(self, expression):
        """The instant vector of expression: {(instance, channel): value}."""
        status, body = http_get(f"{self.api}/query?" + urllib.parse.urlencode({"query": expression}))
        answer = json.loads(body)
        self.assertEqual(answer["status"], "success", f"{expression}: {body}")
        return {(s["metric"].get("instance"), s["metric"].get("channel")): float(s["value"][1])
                for s in answer["data"]["result"]}

    def ctl(self, server, *arguments):
        result = run([TARVIKCTL, *arguments], self.servers[server]["env"])
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def test_the_fleet_follows_the_lines(self):
        berlin = self.servers["berlin"]["instance"]
        koeln = self.servers["koeln"]["instance"]
        wait_until(lambda: self.query("tarvik_up == 1").keys() == {(berlin, None), (koeln, None)},
                   "both servers up in Prometheus")

        self.ctl("berlin", "connect", "Zentrale")
        connected = {(berlin, "1"): 1.0, (berlin, "2"): 0.0, (koeln, "1"): 0.0, (koeln, "2"): 0.0}
        wait_until(lambda: self.query('tarvik_channel_state{state="connected"}') == connected,
                   "B channel 1 of berlin alone connected")
        self.assertEqual(self.query('tarvik_channel_user_info{user="Zentrale"}'), {(berlin, "1"): 1.0})
        self.exporter_serves_the_listed_metrics(berlin)

        received = 'tarvik_channel_receive_bytes_total{instance="%s", channel="1"}' % berlin
        first = wait_until(lambda: self.query(received).get((berlin, "1")), "received bytes on berlin")
        wait_until(lambda: self.query(received).get((berlin, "1"), 0) > first, "received bytes growing")
        wait_until(lambda: self.query(f'rate({received}[5s]) > 0'), "a receive rate")

        self.dashboard_queries_run(berlin)

        self.servers["koeln"]["sim"].stop()
        wait_until(lambda: self.query("tarvik_up") == {(berlin, None): 1.0, (koeln, None): 0.0},
                   "koeln down, berlin up")
        self.assertEqual(self.query('up{job="tarvik"}'), {(berlin, None): 1.0, (koeln, None): 1.0},
                         "the exporter of a lost server still answers its scrape")
        wait_until(lambda: not self.query('tarvik_channel_state{instance="%s"}' % koeln),
                   "no channel series of the lost server")
        self.rules_evaluate_without_errors()

    def exporter_serves_the_listed_metrics(self, instance):
        """While a call is up the exporter serves every series of the list that the rules and the
        dashboard rely on, with the listed type, and nothing else."""
        listed = {}
        with open(METRIC_NAMES, encoding="utf-8") as text:
            for line in text:
                if line.strip() and not line.startswith("#"):
                    name, kind = line.split()[:2]
                    listed[name.removesuffix("_total") if kind == "counter" else name] = kind
        status, body = http_get(f"http://{instance}/metrics")
        served = {}
        for line in body.splitlines():
            if line.startswith("# TYPE "):
                _, _, name, kind = line.split()
                served[name.removesuffix("_total") if kind == "counter" else name] = kind
        self.assertEqual(served, listed)

    def dashboard_queries_run(self, connected_instance):
        """Every query of the dashboard runs on the exporters' series as they are, and the line
        state panel shows the call."""
        with open(DASHBOARD, encoding="utf-8") as text:
            dashboard = json.load(text)
        for panel in dashboard["panels"]:
            for target in panel["targets"]:
                expression = target["expr"]
                for variable, value in GRAFANA_VARIABLES.items():
                    expression = expression.replace(variable, value)
                with self.subTest(panel=panel["title"], target=target["refId"]):
                    result = self.query(expression)
                    if panel["title"] == "B channels":
                        self.assertEqual(result.get((connected_instance, "1")), 2.0, result)

    def rules_evaluate_without_errors(self):
        status, body = http_get(f"{self.api}/rules")
        rules = [rule for group in json.loads(body)["data"]["groups"] for rule in group["rules"]]
        self.assertEqual(len(rules), 5, body)
        for rule in rules:
            with self.subTest(rule=rule["name"]):
                self.assertEqual(rule["health"], "ok", rule.get("lastError"))


if __name__ == "__main__":
    if not PROMETHEUS:
        print("SKIPPED: prometheus is not installed (Debian package prometheus; scripts/setup installs it)")
        sys.exit(SKIPPED)
    sys.exit(0 if unittest.main(verbosity=2, exit=False).result.wasSuccessful() else 1)
