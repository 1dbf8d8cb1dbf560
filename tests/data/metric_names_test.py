#!/usr/bin/env python3
"""The Grafana dashboard and the alert rules query only what tarvik-exporter gives
(data/prometheus/metric-names.txt), the dashboard imports as it is, and each of its panels
follows the dashboard's choice of servers.

Usage: metric_names_test.py SOURCE_DIR
"""
import pathlib
import sys
import unittest

import yaml

from promql_names import dashboard_queries, metric_names, read_dashboard, read_metric_list, rule_queries

SOURCE = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
METRICS = SOURCE / "data/prometheus/metric-names.txt"
DASHBOARD = SOURCE / "data/grafana/tarvik-dashboard.json"
RULES = SOURCE / "data/prometheus/tarvik-rules.yml"
# Prometheus' own series of every target: whether the scrape itself worked.
PROMETHEUS_OWN = {"up"}


class ReadingNames(unittest.TestCase):
    def test_names_are_found_wherever_promql_puts_them(self):
        cases = [
            ('rate(tarvik_channel_recieve_bytes_total{instance=~"$instance"}[$__rate_interval])',
             {"tarvik_channel_recieve_bytes_total"}),
            ('sum by (instance) (increase(a_total{x="b{c}"}[1d] offset 1h)) > 500', {"a_total"}),
            ("a * ignoring(state) b{state='connected'} and on(instance) group_left(user) c == bool 1",
             {"a", "b", "c"}),
            ("2e3 * tarvik_up + 0x1F - 1.5", {"tarvik_up"}),
            ('label_values(tarvik_ups{job="tarvik"}, instance)', {"tarvik_ups"}),
            ("sum without (channel) (x) unless y", {"x", "y"}),
        ]
        for expression, names in cases:
            with self.subTest(expression):
                self.assertEqual(metric_names(expression), names)


class Dashboard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dashboard = read_dashboard(DASHBOARD)  # fails on invalid JSON
        cls.queries = dashboard_queries(cls.dashboard)

    def test_queries_only_the_exporters_metrics(self):
        known = read_metric_list(METRICS)
        self.assertTrue(self.queries)
        for where, expression in self.queries:
            with self.subTest(where):
                names = metric_names(expression)
                self.assertTrue(names, f"{where} queries no metric: {expression}")
                self.assertLessEqual(names, known, f"{where}: {expression}")

    def test_shows_line_state_traffic_connection_time_and_costs(self):
        queried = set().union(*(metric_names(expression) for _, expression in self.queries))
        for needed in ("tarvik_up", "tarvik_channel_state", "tarvik_channel_receive_bytes_total",
                       "tarvik_channel_transmit_bytes_total", "tarvik_channel_connection_seconds",
                       "tarvik_channel_cost_units_total"):
            self.assertIn(needed, queried)

    def test_imports_with_a_prometheus_of_the_users_choice(self):
        inputs = self.dashboard["__inputs"]
        self.assertEqual([(i["name"], i["type"], i["pluginId"]) for i in inputs],
                         [("DS_PROMETHEUS", "datasource", "prometheus")])
        source = {"type": "prometheus", "uid": "${DS_PROMETHEUS}"}
        for panel in self.dashboard["panels"]:
            with self.subTest(panel["title"]):
                self.assertEqual(panel["datasource"], source)
                for target in panel["targets"]:
                    self.assertEqual(target["datasource"], source)
        ids = [panel["id"] for panel in self.dashboard["panels"]]
        self.assertEqual(len(ids), len(set(ids)), ids)

    def test_every_panel_follows_the_chosen_servers(self):
        variables = {v["name"]: v for v in self.dashboard["templating"]["list"]}
        self.assertIn("instance", variables)
        self.assertTrue(variables["instance"]["multi"] and variables["instance"]["includeAll"])
        for where, expression in self.queries:
            if not where.startswith("panel"):
                continue
            with self.subTest(where):
                selectors = expression.count("{")
                self.assertGreater(selectors, 0, expression)
                self.assertEqual(expression.count('instance=~"$instance"'), selectors, expression)


class AlertRules(unittest.TestCase):
    def test_query_only_the_exporters_metrics_and_up(self):
        with open(RULES, encoding="utf-8") as text:
            rules = rule_queries(yaml.safe_load(text))
        known = read_metric_list(METRICS) | PROMETHEUS_OWN
        self.assertEqual(len(rules), 5)
        for where, expression in rules:
            with self.subTest(where):
                names = metric_names(expression)
                self.assertTrue(names, expression)
                self.assertLessEqual(names, known, f"{where}: {expression}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
