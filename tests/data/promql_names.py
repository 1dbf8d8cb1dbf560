"""What the tests of data/ need to read PromQL: the metric names an expression queries, and the
queries of the Grafana dashboard and of the alert rules."""
import json
import re

KEYWORDS = {"and", "or", "unless", "bool", "by", "without", "on", "ignoring", "group_left",
            "group_right", "offset", "inf", "nan"}
STRING = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'|`[^`]*`')
MATCHERS = re.compile(r"\{[^}]*\}")
RANGE = re.compile(r"\[[^\]]*\]")
GROUPING = re.compile(r"\b(?:by|without|on|ignoring|group_left|group_right)\s*\([^)]*\)")
OFFSET = re.compile(r"\boffset\s+-?[0-9A-Za-z_$]+")
NAME = re.compile(r"(?<![\w.$:])[A-Za-z_:][\w:]*(?![\w:])(?!\s*\()")
NUMBER = re.compile(r"(?<![\w.])(?:0[xX][0-9a-fA-F]+|[0-9]+(?:\.[0-9]*)?(?:[eE][-+]?[0-9]+)?)")
LABEL_VALUES = re.compile(r"^\s*label_values\s*\((.*),\s*\w+\s*\)\s*$", re.S)


def metric_names(expression):
    """Every metric name that expression selects, as a set. Grafana's variables ($instance,
    $__rate_interval) count as nothing; a label_values(SELECTOR, LABEL) query as its selector."""
    found = LABEL_VALUES.match(expression)
    if found:
        expression = found.group(1)
    text = STRING.sub('""', expression)
    text = MATCHERS.sub(" ", text)
    text = RANGE.sub(" ", text)
    text = GROUPING.sub(" ", text)
    text = OFFSET.sub(" ", text)
    text = NUMBER.sub(" ", text)
    return {name for name in NAME.findall(text) if name.lower() not in KEYWORDS}


def read_metric_list(path):
    """The exporter's metric names from metric-names.txt: the first word of each line."""
    names = set()
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            words = line.split("#", 1)[0].split()
            if words:
                names.add(words[0])
    return names


def dashboard_queries(dashboard):
    """(where, expression) for every query of the dashboard: its panels' targets (in rows too)
    and its query variables."""
    queries = []

    def panels(items):
        for panel in items:
            yield panel
            yield from panels(panel.get("panels", []))

    for panel in panels(dashboard.get("panels", [])):
        for target in panel.get("targets", []):
            queries.append((f'panel "{panel.get("title")}" {target.get("refId")}', target.get("expr", "")))
    for variable in dashboard.get("templating", {}).get("list", []):
        if variable.get("type") == "query":
            query = variable.get("query")
            if isinstance(query, dict):
                query = query.get("query", "")
            queries.append((f'variable "{variable.get("name")}"', query or ""))
    return queries


def read_dashboard(path):
    with open(path, encoding="utf-8") as text:
        return json.load(text)


def rule_queries(rules):
    """(where, expression) for every rule of a loaded rules file."""
    return [(f'rule {rule.get("alert") or rule.get("record")}', str(rule.get("expr", "")))
            for group in rules.get("groups", []) for rule in group.get("rules", [])]
