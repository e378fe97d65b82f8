#!/usr/bin/python3
"""Independent reader of a demo workspace written by --demoexport.

Usage: demoexport_pruefen.py <personen.json> <projects.json> <reference day YYYY-MM-DD>

Reads both files with Python's json module and checks them against the
tables of the demo workspace. Day n is the reference day plus n calendar
days at 00:00 in the time zone of $TZ. Prints one line per failure and
"ok" at the end when there was none; the exit code is the number of
failures (capped at 100).
"""

import datetime
import json
import os
import re
import sys
from zoneinfo import ZoneInfo

SECONDS_2001 = 978307200
UUID = re.compile(r"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
DATE_KEYS = {"createdAt", "faellig", "von", "bis", "zieldatum", "start", "ende", "datum", "erstelltAm",
             "erledigtAm", "gestartetAm"}

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def load(path):
    """The document, and whether the keys of every object came sorted."""
    unsorted = []

    def pairs(items):
        keys = [k for k, _ in items]
        if keys != sorted(keys):
            unsorted.append(keys)
        return dict(items)

    with open(path, encoding="utf-8") as f:
        text = f.read()
    return json.loads(text, object_pairs_hook=pairs), unsorted, text


def walk(value, path, name):
    """No null anywhere, ids as upper-case UUIDs, dates as numbers."""
    if value is None:
        failures.append(f"{name}: null at {path}")
    elif isinstance(value, dict):
        for k, v in value.items():
            if (k == "id" or k.endswith("Id")) and isinstance(v, str) and not UUID.match(v) and not v.startswith("demo-"):
                failures.append(f"{name}: {path}.{k} is no upper-case UUID: {v}")
            if k.endswith("Ids") and isinstance(v, list):
                for e in v:
                    check(isinstance(e, str) and UUID.match(e), f"{name}: {path}.{k} holds {e}")
            if k in DATE_KEYS:
                check(isinstance(v, (int, float)) and not isinstance(v, bool), f"{name}: {path}.{k} is no number")
            walk(v, f"{path}.{k}", name)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            walk(v, f"{path}[{i}]", name)


def main():
    pool, pool_unsorted, _ = load(sys.argv[1])
    projects, projects_unsorted, _ = load(sys.argv[2])
    reference = datetime.date.fromisoformat(sys.argv[3])
    zone = ZoneInfo(os.environ.get("TZ", "Europe/Berlin"))

    def day(n):
        d = reference + datetime.timedelta(days=n)
        return datetime.datetime(d.year, d.month, d.day, tzinfo=zone).timestamp() - SECONDS_2001

    def is_day(value, n, what):
        return check(isinstance(value, (int, float)) and abs(value - day(n)) < 0.001,
                     f"{what}: {value} is not day {n} ({day(n)})")

    check(not pool_unsorted, f"personen.json: unsorted keys {pool_unsorted[:1]}")
    check(not projects_unsorted, f"projects.json: unsorted keys {projects_unsorted[:1]}")
    walk(pool, "pool", "personen.json")
    walk(projects, "projects", "projects.json")

    # ---- People pool ----
    check(sorted(pool) == sorted(["personen", "skills", "teams", "prozessvorlagen", "loseAufgaben",
                                  "abrechnungsarten", "region", "serverVersion", "syncDirty"]),
          f"pool keys {sorted(pool)}")
    check(pool["region"] == "NW", "region")
    check(pool["serverVersion"] == 0 and pool["syncDirty"] is False, "serverVersion/syncDirty")

    skills = pool["skills"]
    check(len(skills) == 8, f"{len(skills)} skills")
    names = [s["name"] for s in skills]
    check(" / " in names[0], f"skill 1 {names[0]}")
    check(names[1:] == ["Backend / Java", names[2], "Projektleitung", "Testautomatisierung",
                        "DevOps / Infrastruktur", "Anforderungsanalyse", "UX / Design"], f"skills {names}")
    check(names[2].endswith("-Konfiguration"), f"skill 3 {names[2]}")
    dms_product = names[2][: -len("-Konfiguration")]
    skill_id = [s["id"] for s in skills]

    teams = pool["teams"]
    check([t["name"] for t in teams] == ["Softwareentwicklung", "Beratung & PMO", "Infrastruktur"], "team names")
    check([t["nummer"] for t in teams] == [1, 2, 3], "team numbers")
    check(all(t["farbe"] == "" for t in teams), "team colours")

    persons = pool["personen"]
    check(len(persons) == 10, f"{len(persons)} persons")
    person_id = [p["id"] for p in persons]
    check(len(set(person_id)) == 10, "person ids distinct")
    check([t.get("leadPersonId") for t in teams] == [person_id[0], person_id[4], person_id[7]], "team leads")
    # team, capacity, skills (number, level), absences (art, prozent, from, to)
    table = [
        (1, 5, [(1, 5), (5, 4)], []),
        (1, 5, [(2, 5), (6, 4), (1, 3)], [("teilzeit", 60, -2, 14)]),
        (1, 4, [(2, 4), (1, 4)], []),
        (1, 5, [(1, 3), (8, 3)], [("urlaub", 0, 3, 9)]),
        (2, 5, [(4, 5), (7, 4)], []),
        (2, 3, [(7, 4), (3, 3)], []),
        (2, 5, [(4, 4), (3, 4)], [("fortbildung", 0, 12, 13)]),
        (3, 5, [(6, 5), (2, 3)], []),
        (3, 5, [(6, 4)], [("urlaub", 0, 21, 30)]),
    ]
    domains = set()
    for i, (team, capacity, levels, absences) in enumerate(table):
        p = persons[i]
        what = f"person {i + 1}"
        first, last = p["name"].split(" ")
        local, _, domain = p["email"].partition("@")
        domains.add(domain)
        check(local == (first + "." + last).lower().replace("ö", "oe").replace("ä", "ae").replace("ü", "ue"),
              f"{what} e-mail {p['email']}")
        check(p["typ"] == "intern" and p["teamId"] == teams[team - 1]["id"], f"{what} kind/team")
        check(p["kapazitaetPT"] == capacity and p["tagessatz"] == 850, f"{what} capacity/rate")
        check("budgetProWoche" not in p and "benutzerId" not in p, f"{what} budget/login")
        check(p["telefon"] == "" and p["notizen"] == "" and p["nummer"] == 0 and p["regionCode"] == "", f"{what} blanks")
        check([(s["skillId"], s["level"]) for s in p["skills"]] == [(skill_id[n - 1], l) for n, l in levels],
              f"{what} skills")
        check(len(p["verfuegbarkeit"]) == len(absences), f"{what} absences")
        for v, (art, share, start, end) in zip(p["verfuegbarkeit"], absences):
            check(v["art"] == art and v["prozent"] == share and v["notiz"] == "", f"{what} absence kind")
            is_day(v["von"], start, f"{what} absence from")
            is_day(v["bis"], end, f"{what} absence to")
    check(len(domains) == 1, f"e-mail domains {domains}")
    check(len({p["name"] for p in persons[:9]}) == 9, "nine different names")
    check("ö" in persons[7]["name"].split(" ")[1] and "oe" in persons[7]["email"] and "ö" not in persons[7]["email"],
          "person 8 with ö and oe")
    agent = persons[9]
    check(agent["name"] == "KI-Assistent Doku" and agent["typ"] == "kiAgent" and agent["email"] == "", "agent")
    check(agent.get("budgetProWoche") == 3 and agent["skills"] == [] and agent["verfuegbarkeit"] == [], "agent budget")
    check(not any(k in agent for k in ("teamId", "kapazitaetPT", "tagessatz")), "agent without team/capacity/rate")

    templates = pool["prozessvorlagen"]
    check([t["name"] for t in templates] == ["Projekt-Onboarding", "Kickoff-Vorbereitung", "Gate-/Phasen-Review",
                                             "Projektabschluss"], "template names")
    check([t["nummer"] for t in templates] == [1, 2, 3, 4], "template numbers")
    check(templates[0]["kategorie"] == "onboarding" and len(templates[0]["schritte"]) == 8, "onboarding template")

    todos = pool["loseAufgaben"]
    todo_table = [("lead", 2, 1.0), ("akquise", -1, 0.25), ("intern", 7, 2.0), ("intern", 10, 1.0), ("admin", 5, 0.5)]
    check(len(todos) == 5, "five loose to-dos")
    check(todos[0]["titel"].startswith("Umsetzbarkeit prüfen: Portal ") and
          todos[0]["notiz"] == "Machbarkeit + grobe Aufwandsschätzung für das Angebot.", "to-do 1")
    check([t["titel"] for t in todos[1:]] == ["Angebot Cloud-Beratung nachfassen",
                                              "Website-Struktur überarbeiten (Leistungen/Referenzen)",
                                              "Onboarding-Vorlage fürs Team dokumentieren", "Reisekostenabrechnung Q2"],
          "to-do titles")
    for i, (t, (context, due, effort)) in enumerate(zip(todos, todo_table)):
        check(t["kontext"] == context and t["aufwandPT"] == effort and t["erledigt"] is False, f"to-do {i + 1}")
        check(t["verlauf"] == [] and t["nummer"] == 0 and "erledigtAm" not in t and "verantwortlichId" not in t,
              f"to-do {i + 1} blanks")
        check(i == 0 or t["notiz"] == "", f"to-do {i + 1} note")
        is_day(t["faellig"], due, f"to-do {i + 1} due")

    billing = pool["abrechnungsarten"]
    check([(b["id"], b["name"], b["fakturierbar"]) for b in billing[:2]] ==
          [("A0000000-0000-4000-A000-000000000001", "fakturierbar", True),
           ("A0000000-0000-4000-A000-000000000002", "intern", False)], "base billing types with their fixed ids")
    check([(b["name"], b["fakturierbar"]) for b in billing[2:]] ==
          [("Festpreis", True), ("Gewährleistung", False), ("Presales", False)], "further billing types")
    check(all(b["stillgelegt"] is False for b in billing), "billing types not retired")

    # ---- Projects ----
    check([p["id"] for p in projects] == ["demo-kpr", "demo-dms", "demo-clm", "demo-app", "demo-sup"], "project ids")
    check([len(p["aufgaben"]) for p in projects] == [8, 6, 5, 8, 7], "task counts")
    settings = [
        ("Kundenportal Relaunch", "KPR", "Kundenprojekte", "wasserfall", 45),
        (dms_product + " DMS Einführung", "DMS", "Kundenprojekte", "wasserfall", None),
        ("Cloud-Migration Rechenzentrum", "CLM", "Interne Projekte", "wasserfall", None),
        ("Mobile App Relaunch", "APP", "Kundenprojekte", "scrum", 40),
        ("Support & Wartung", "SUP", "Interne Projekte", "kanban", None),
    ]
    # participants: (pool person number or None for the external one, function)
    participants = [
        [(1, "Frontend-Lead"), (2, "Backend"), (3, "Fullstack"), (4, "Frontend"), (5, "Projektleitung"),
         (None, "UI-Design")],
        [(5, "Projektleitung"), (6, "Consultant"), (7, "DMS-Beraterin"), (2, "Integration")],
        [(8, "Cloud-Architekt"), (9, "DevOps"), (2, "Backend-Support")],
        [(1, "Frontend-Lead"), (3, "Fullstack"), (4, "Frontend")],
        [(9, "DevOps"), (2, "Backend")],
    ]
    firm_roles = [["auftraggeber", "intern", "partner"], ["auftraggeber", "intern"], ["intern"], ["intern"], ["intern"]]
    gates = [
        [("Konzept freigegeben", -5, True, None), ("MVP live", 20, False, 24), ("Rollout abgeschlossen", 55, False, 15)],
        [("Fachkonzept abgenommen", 10, False, None), ("Pilotbetrieb gestartet", 38, False, None)],
        [("Zielarchitektur freigegeben", 14, False, None), ("Produktivmigration abgeschlossen", 45, False, None)],
        [], [],
    ]
    # tasks: title, category, status, rest, due, gate, responsible, skills, hours
    tasks = [
        [("Login-Flow (OAuth) umsetzen", "Umsetzung", "erledigt", 6, 12, 2, 2, [2], 40),
         ("REST-API Kundendaten", "Umsetzung", "erledigt", 5, 14, 2, 3, [2], 48),
         ("Design-Umsetzung Startseite", "Design", "erledigt", 5, 10, 2, 4, [1, 8], 56),
         ("Dashboard-Frontend bauen", "Umsetzung", "inArbeit", 8, 15, 2, 1, [1], None),
         ("Altdaten-Migration prüfen", "Migration", "inArbeit", 3, -2, 2, 2, [2], None),
         ("Testautomatisierung E2E", "Test", "inArbeit", 6, 35, 3, 1, [5], None),
         ("Barrierefreiheit prüfen", "Test", "offen", 4, 40, 3, 4, [], None),
         ("Lastschätzung Rollout", "Analyse", "inArbeit", 2, 30, 3, 5, [4], None)],
        [("Aktenplan analysieren", "", "inArbeit", 4, 8, 1, 2, [7], None),
         ("Rollen- & Rechtekonzept", "", "inArbeit", 5, 9, 1, 3, [3], None),
         ("Workflow Rechnungseingang konfigurieren", "", "inArbeit", 6, 25, 2, 3, [3], None),
         ("Schnittstelle Fachverfahren", "", "inArbeit", 5, 22, 2, 4, [2], None),
         ("Schulungsunterlagen erstellen", "", "offen", 3, 30, 2, 2, [], None),
         ("Steuerungsgruppe vorbereiten", "", "inArbeit", 2, 5, 1, 1, [4], None)],
        [("Zielarchitektur entwerfen", "", "inArbeit", 5, 12, 1, 1, [6], None),
         ("Terraform-Module aufbauen", "", "inArbeit", 8, 28, 2, 2, [6], None),
         ("DB-Migration testen", "", "inArbeit", 4, 30, 2, 3, [2], None),
         ("Monitoring & Alerting", "", "inArbeit", 4, 35, 2, 1, [6], None),
         ("Notfall-Rollback-Plan", "", "offen", 3, 40, 2, 2, [], None)],
        None,
        [("Zertifikat erneuern", "Betrieb", "inArbeit", 0.5, 3, 0, 1, [], None),
         ("Fehler im Rechnungsexport", "Fehler", "inArbeit", 1, 2, 0, 2, [], None),
         ("Backup-Job hängt", "Betrieb", "inArbeit", 1, 1, 0, 1, [], None),
         ("Log-Rotation einrichten", "Betrieb", "offen", 1, 10, 0, 1, [], None),
         ("Monitoring-Schwellen justieren", "Betrieb", "imPool", 1, 12, 0, 2, [], None),
         ("Update Abhängigkeiten", "Wartung", "inTest", 2, 6, 0, 2, [], None),
         ("Altlasten aufräumen", "Wartung", "zurAbnahme", 1, -2, 0, 1, [], None)],
    ]
    stories = [("Login mit Apple/Google", "erledigt", 8, 1, 1, -10), ("Navigation & Tab-Struktur", "erledigt", 5, 1, 3, -10),
               ("Produktliste mit Paging", "erledigt", 8, 2, 2, -10), ("Suche & Filter", "erledigt", 5, 2, 1, -10),
               ("Warenkorb", "inArbeit", 8, 3, 2, None), ("Bezahlvorgang", "offen", 13, 3, 1, None),
               ("Push-Benachrichtigungen", "offen", 5, 0, 3, None), ("Offline-Modus", "offen", 13, 0, 2, None)]
    own_firms = set()
    for n, p in enumerate(projects):
        what = p["id"]
        name, code, group, method, budget = settings[n]
        check((p["name"], p["kuerzel"], p["gruppe"], p["methode"], p.get("budgetPT")) == (name, code, group, method, budget),
              f"{what} settings")
        is_day(p["createdAt"], -40, f"{what} createdAt")
        check(p["planungAktiv"] is True and p["standardTagessatz"] == 850 and p["eskalationsSchwelle"] == 1.0,
              f"{what} planning settings")
        story = n == 3
        check(p["schaetzEinheit"] == ("storyPoints" if story else "pt") and p.get("ptProStoryPoint") == (0.5 if story else None),
              f"{what} estimation unit")
        check(p["wipLimits"] == ({"inArbeit": 2, "inTest": 2} if n == 4 else {}), f"{what} wipLimits")
        for key in ("risiken", "raci", "dokumente", "vorschlaege", "notizen", "analyzedMeetingIds", "aktenplan"):
            check(p.get(key, []) == [], f"{what} has {key}")
        check(p["prozesse"] == [] or n == 0, f"{what} processes")

        firms = p["firmen"]
        check([f["rolle"] for f in firms] == firm_roles[n], f"{what} firm roles")
        check(all(f["notizen"] == "" for f in firms), f"{what} firm notes")
        own = next(f for f in firms if f["rolle"] == "intern")
        own_firms.add(own["name"])

        members = p["beteiligte"]
        check(len(members) == len(participants[n]), f"{what} participant count")
        for b, (person, function) in zip(members, participants[n]):
            check(b["funktion"] == function and b["telefon"] == "" and b["notizen"] == "" and b["nummer"] == 0,
                  f"{what} participant {b['name']}")
            if person is None:
                partner = firms[2]
                check("personId" not in b and b["email"] == "" and b["firmaId"] == partner["id"] and
                      b["organisation"] == partner["name"], f"{what} external participant")
            else:
                pool_person = persons[person - 1]
                check(b["personId"] == pool_person["id"] and b["email"] == pool_person["email"] and
                      b["name"] == pool_person["name"] and b["organisation"] == own["name"] and b["firmaId"] == own["id"],
                      f"{what} participant {b['name']} links pool person {person}")

        check(len(p["gates"]) == len(gates[n]), f"{what} gate count")
        for i, (g, (gate_name, due, released, gate_budget)) in enumerate(zip(p["gates"], gates[n])):
            check((g["name"], g["freigegeben"], g["reihenfolge"], g["nummer"], g.get("budgetPT"), g["zweck"], g["kriterien"])
                  == (gate_name, released, i, i + 1, gate_budget, "", []), f"{what} gate {gate_name}")
            is_day(g["zieldatum"], due, f"{what} gate {gate_name}")

        member_ids = [b["id"] for b in members]
        gate_ids = [g["id"] for g in p["gates"]]
        for a in p["aufgaben"]:
            check(a.get("verantwortlichId") in member_ids, f"{what} task {a['titel']} responsible outside the project")
            check("gateId" not in a or a["gateId"] in gate_ids, f"{what} task {a['titel']} gate outside the project")
            check(a["art"] == "task" and a["quelle"] == "Demo" and a["fortschritt"] == 0 and a["nummer"] == 0 and
                  a["notizen"] == "", f"{what} task {a['titel']} basics")
            for key in ("abhaengigkeiten", "subtasks", "kontext", "checkliste", "dokumente"):
                check(a[key] == [], f"{what} task {a['titel']} {key}")

        if story:
            sprint_table = [("Sprint 1", "Login & Navigation stehen", -28, -14, True),
                            ("Sprint 2", "Produktliste & Suche", -14, 0, True),
                            ("Sprint 3", "Checkout-Strecke", 0, 14, False)]
            check(len(p["sprints"]) == 3, f"{what} sprints")
            for i, (s, (s_name, goal, start, end, closed)) in enumerate(zip(p["sprints"], sprint_table)):
                check((s["name"], s["ziel"], s["abgeschlossen"], s["nummer"]) == (s_name, goal, closed, i + 1), f"{what} {s_name}")
                is_day(s["start"], start, f"{what} {s_name} start")
                is_day(s["ende"], end, f"{what} {s_name} end")
            for a, (title, status, points, sprint, resp, done) in zip(p["aufgaben"], stories):
                check((a["titel"], a["status"], a["storyPoints"], a["kategorie"]) == (title, status, points, "Umsetzung"),
                      f"{what} story {title}")
                check(a.get("sprintId") == (p["sprints"][sprint - 1]["id"] if sprint else None), f"{what} story {title} sprint")
                check(a["verantwortlichId"] == members[resp - 1]["id"] and a["verantwortlich"] == members[resp - 1]["name"],
                      f"{what} story {title} responsible")
                check(not any(k in a for k in ("faellig", "aufwandPT", "restaufwandPT", "gateId")) and a["skillIds"] == []
                      and a["taetigkeiten"] == [], f"{what} story {title} without plan values")
                if done is None:
                    check("erledigtAm" not in a, f"{what} story {title} done date")
                else:
                    is_day(a.get("erledigtAm"), done, f"{what} story {title} done")
            continue
        check(p["sprints"] == [], f"{what} sprints")
        for a, (title, category, status, rest, due, gate, resp, task_skills, hours) in zip(p["aufgaben"], tasks[n]):
            where = f"{what} task {title}"
            check((a["titel"], a["kategorie"], a["status"]) == (title, category, status), where)
            check(a["verantwortlichId"] == members[resp - 1]["id"] and a["verantwortlich"] == members[resp - 1]["name"],
                  f"{where} responsible")
            check(a.get("gateId") == (gate_ids[gate - 1] if gate else None), f"{where} gate")
            check(a["skillIds"] == [skill_id[s - 1] for s in task_skills], f"{where} skills")
            check(a["aufwandPT"] == rest and a["restaufwandPT"] == (0 if hours else rest), f"{where} effort")
            check("erledigtAm" not in a and "storyPoints" not in a and "sprintId" not in a, f"{where} agile fields")
            is_day(a["faellig"], due, f"{where} due")
            if hours is None:
                check(a["taetigkeiten"] == [], f"{where} bookings")
            elif check(len(a["taetigkeiten"]) == 1, f"{where} one booking"):
                t = a["taetigkeiten"][0]
                check(t["stunden"] == hours and t["notiz"] == "Umsetzung" and t["fakturierbar"] is True and
                      "personId" not in t and "abrechnungsartId" not in t and t["dokumente"] == [], f"{where} booking")
                is_day(t["datum"], -3, f"{where} booking day")

    check(len(own_firms) == 1, f"own firm names {own_firms}")

    checklist = projects[0]["prozesse"]
    if check(len(checklist) == 1, "one checklist in demo-kpr"):
        c = checklist[0]
        check(c.get("vorlageId") == templates[0]["id"] and c["kategorie"] == "onboarding", "checklist template")
        is_day(c["gestartetAm"], -12, "checklist start")
        lead = projects[0]["beteiligte"][4]["id"]
        check(len(c["punkte"]) == 8, "checklist points")
        for i, point in enumerate(c["punkte"]):
            check(point.get("verantwortlichId") == lead, f"checklist point {i + 1} responsible")
            if i < 4:
                check(point["erledigt"] is True, f"checklist point {i + 1} done")
                is_day(point.get("erledigtAm"), i - 10, f"checklist point {i + 1} done")
            else:
                check(point["erledigt"] is False and "erledigtAm" not in point, f"checklist point {i + 1} open")

    for f in failures:
        print(f)
    if not failures:
        print("ok")
    return min(len(failures), 100)


if __name__ == "__main__":
    sys.exit(main())
