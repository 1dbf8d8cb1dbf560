#!/usr/bin/env python3
"""promtool on the Prometheus files of data/: the alert rules load and pass their unit tests,
the example configuration (with the rules it names) is valid, and every query of the Grafana
dashboard is PromQL that Prometheus parses.

Usage: prometheus_files_test.py SOURCE_DIR SCRATCH_DIR
Exit status 77 (skipped) when promtool is not installed.
"""
import json
import pathlib
import shutil
import subprocess
import sys

from promql_names import dashboard_queries, read_dashboard

# What Grafana puts in place of its variables before a query goes out.
GRAFANA_VARIABLES = {"$__rate_interval": "1m", "$__interval": "1d", "$__range": "1h", "$instance": ".*"}


def promtool(*arguments, cwd):
    result = subprocess.run(["promtool", *arguments], cwd=cwd, capture_output=True, text=True)
    print(f"promtool {' '.join(arguments)}: exit {result.returncode}\n{result.stdout}{result.stderr}")
    return result.returncode == 0


def dashboard_as_rules(dashboard):
    """The dashboard's panel queries as recording rules, so that promtool parses them. JSON is
    YAML, so the file needs no YAML writer."""
    rules = []
    for number, (where, expression) in enumerate(dashboard_queries(dashboard)):
        if not where.startswith("panel"):
            continue  # label_values() is Grafana's, not PromQL
        for variable, value in GRAFANA_VARIABLES.items():
            expression = expression.replace(variable, value)
        rules.append({"record": f"dashboard:query_{number}", "expr": expression})
    return {"groups": [{"name": "dashboard", "rules": rules}]}


def main():
    source = pathlib.Path(sys.argv[1])
    scratch = pathlib.Path(sys.argv[2])
    if not shutil.which("promtool"):
        print("SKIPPED: promtool is not installed (Debian package prometheus; scripts/setup installs it)")
        return 77
    prometheus = source / "data/prometheus"
    scratch.mkdir(parents=True, exist_ok=True)
    dashboard_rules = scratch / "dashboard-queries.yml"
    dashboard_rules.write_text(json.dumps(dashboard_as_rules(read_dashboard(source / "data/grafana/tarvik-dashboard.json")), indent=1))
    checks = [
        promtool("check", "rules", "tarvik-rules.yml", cwd=prometheus),
        promtool("test", "rules", "tarvik-rules.test.yml", cwd=prometheus),
        promtool("check", "config", "prometheus-example.yml", cwd=prometheus),
        promtool("check", "rules", str(dashboard_rules), cwd=scratch),
    ]
    return 0 if all(checks) else 1


if __name__ == "__main__":
    sys.exit(main())
