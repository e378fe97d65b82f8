<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>AIError</name>
    <message>
        <source>Server-Fehler (HTTP %1).</source>
        <translation>Server error (HTTP %1).</translation>
    </message>
    <message>
        <source>Antwort nicht als JSON lesbar — %1 Die Rohantwort liegt in ai-error.log (Ablage der App).</source>
        <translation>Answer not readable as JSON — %1 The raw answer is in ai-error.log (the app&apos;s data folder).</translation>
    </message>
    <message>
        <source>KI-Anbieter nicht konfiguriert (Einstellungen → Anbieter/API-Key).</source>
        <translation>AI provider not configured (Settings → provider/API key).</translation>
    </message>
    <message>
        <source>Leere Antwort vom Anbieter. Bei Reasoning-Modellen teilt sich das interne Denken das Ausgabebudget mit der Antwort — hilft ein erneuter Lauf nicht, in den Einstellungen ein anderes Modell wählen (z. B. claude-sonnet-4-6).</source>
        <translation>Empty answer from the provider. With reasoning models the internal thinking shares the output budget with the answer — if another run does not help, choose a different model in the settings (e.g. claude-sonnet-4-6).</translation>
    </message>
    <message>
        <source>Antwort nicht als JSON lesbar.</source>
        <translation>Answer not readable as JSON.</translation>
    </message>
    <message>
        <source>API-Key oder Modell enthält Steuerzeichen (etwa einen Zeilenumbruch) und wird nicht verwendet (Einstellungen → Anbieter/API-Key oder Umgebung prüfen).</source>
        <translation>API key or model contains control characters (such as a line break) and is not used (check Settings → provider/API key or the environment).</translation>
    </message>
    <message>
        <source>Die Antwort der KI bricht mitten im Text ab — sie war für das Ausgabebudget zu lang. Erneut versuchen; bleibt es dabei, ist das Gespräch für einen Durchgang zu umfangreich.</source>
        <translation>The AI answer breaks off in the middle of the text — it was too long for the output budget. Try again; if it stays so, the conversation is too large for one pass.</translation>
    </message>
    <message>
        <source>Die Verbindung zum KI-Anbieter ist abgebrochen.</source>
        <translation>The connection to the AI provider broke off.</translation>
    </message>
    <message>
        <source>Der KI-Anbieter hat nicht rechtzeitig geantwortet.</source>
        <translation>The AI provider did not answer in time.</translation>
    </message>
    <message>
        <source>Keine Verbindung zum KI-Anbieter möglich.</source>
        <translation>No connection to the AI provider possible.</translation>
    </message>
    <message>
        <source>Keine Netzwerkverbindung.</source>
        <translation>No network connection.</translation>
    </message>
    <message>
        <source>Die Adresse des KI-Anbieters ist ungültig.</source>
        <translation>The address of the AI provider is invalid.</translation>
    </message>
    <message>
        <source>Die Adresse des KI-Anbieters wird nicht unterstützt.</source>
        <translation>The address of the AI provider is not supported.</translation>
    </message>
    <message>
        <source>Der KI-Anbieter verlangt eine Anmeldung.</source>
        <translation>The AI provider asks for a login.</translation>
    </message>
    <message>
        <source>Abgebrochen.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Übertragung zum KI-Anbieter fehlgeschlagen: %1</source>
        <translation>Transfer to the AI provider failed: %1</translation>
    </message>
    <message>
        <source>Unbekannter Fehler.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Die Antwort des KI-Anbieters ist nicht lesbar (beschädigt oder beim Entpacken zu groß).</source>
        <translation>The AI provider&apos;s answer cannot be read (damaged or too large when unpacked).</translation>
    </message>
    <message>
        <source>Die Antwort des KI-Anbieters ist größer als %1 und wurde nicht gelesen.</source>
        <translation>The AI provider&apos;s answer is larger than %1 and was not read.</translation>
    </message>
    <message>
        <source>Antwort nicht als JSON lesbar — %1 Die Rohantwort ließ sich nicht in ai-error.log (Ablage der App) ablegen.</source>
        <translation>Answer not readable as JSON — %1 The raw answer could not be stored in ai-error.log (the app&apos;s data folder).</translation>
    </message>
</context>
<context>
    <name>Abrechnungsart</name>
    <message>
        <source>fakturierbar</source>
        <translation>billable</translation>
    </message>
    <message>
        <source>intern</source>
        <translation>internal</translation>
    </message>
</context>
<context>
    <name>Aktenplan</name>
    <message>
        <source>Projektsteuerung</source>
        <translation>Project steering</translation>
    </message>
    <message>
        <source>Protokolle</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Statusberichte</source>
        <translation>Status reports</translation>
    </message>
    <message>
        <source>Aktionspläne</source>
        <translation>Action plans</translation>
    </message>
    <message>
        <source>Unterlagen</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Quellen und Anhänge</source>
        <translation>Sources and attachments</translation>
    </message>
</context>
<context>
    <name>AppMenus</name>
    <message>
        <source>&amp;Kontorix</source>
        <translation>&amp;Kontorix</translation>
    </message>
    <message>
        <source>Neues Fenster</source>
        <translation>New Window</translation>
    </message>
    <message>
        <source>Befehlspalette …</source>
        <translation>Command Palette …</translation>
    </message>
    <message>
        <source>Einstellungen …</source>
        <translation>Settings …</translation>
    </message>
    <message>
        <source>Menüleisten-Fenster anzeigen</source>
        <translation>Show Tray Window</translation>
    </message>
    <message>
        <source>Über Kontorix</source>
        <translation>About Kontorix</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Kontorix-Hilfe</source>
        <translation>Kontorix Help</translation>
    </message>
    <message>
        <source>&amp;Aufnahme</source>
        <translation>&amp;Recording</translation>
    </message>
    <message>
        <source>Aufnahme stoppen</source>
        <translation>Stop Recording</translation>
    </message>
    <message>
        <source>Aufnahme starten</source>
        <translation>Start Recording</translation>
    </message>
</context>
<context>
    <name>Arbeitspool</name>
    <message>
        <source>im Plan</source>
        <translation>on track</translation>
    </message>
    <message>
        <source>eng</source>
        <translation>tight</translation>
    </message>
    <message>
        <source>kritisch</source>
        <translation>critical</translation>
    </message>
    <message>
        <source>nicht bewertbar</source>
        <translation>not assessable</translation>
    </message>
</context>
<context>
    <name>AufgabenKontext</name>
    <message>
        <source>Lead / Umsetzbarkeit</source>
        <translation>Lead / feasibility</translation>
    </message>
    <message>
        <source>Intern</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>Akquise / Vertrieb</source>
        <translation>Acquisition / sales</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Privat</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Lead</source>
        <translation>Lead</translation>
    </message>
    <message>
        <source>Akquise</source>
        <translation>Acquisition</translation>
    </message>
</context>
<context>
    <name>Bearbeiter</name>
    <message>
        <source>dieses Gerät</source>
        <translation>this device</translation>
    </message>
</context>
<context>
    <name>Board</name>
    <message>
        <source>%1/%2 abgenommen</source>
        <translation>%1/%2 accepted</translation>
    </message>
    <message>
        <source>· Plan %1 PT</source>
        <translation>· Plan %1 PD</translation>
    </message>
    <message numerus="yes">
        <source> · %n Topics offen</source>
        <translation>
            <numerusform> · %n topic open</numerusform>
            <numerusform> · %n topics open</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Budget</name>
    <message>
        <source>kein Budget</source>
        <translation>no budget</translation>
    </message>
    <message>
        <source>im Rahmen</source>
        <translation>within range</translation>
    </message>
    <message>
        <source>eng</source>
        <translation>tight</translation>
    </message>
    <message>
        <source>überzogen</source>
        <translation>overrun</translation>
    </message>
</context>
<context>
    <name>DBusFaden</name>
    <message>
        <source>Kontorix kann nicht starten: Das System gibt dem Programm keinen weiteren Thread (zu viele laufende Prozesse oder zu wenig Arbeitsspeicher). Bitte schließe andere Programme und starte Kontorix neu.</source>
        <translation>Kontorix cannot start: the system gives the program no further thread (too many running processes or too little memory). Please close other programs and start Kontorix again.</translation>
    </message>
</context>
<context>
    <name>DateiZusage</name>
    <message>
        <source>Das Programm, aus dem gezogen wurde, hat die Datei nicht geliefert.</source>
        <translation>The program the file was dragged from did not deliver it.</translation>
    </message>
    <message>
        <source>Das Programm, aus dem gezogen wurde, hat die Datei nicht gespeichert.</source>
        <translation>The program the file was dragged from did not save it.</translation>
    </message>
    <message>
        <source>Der Ordner %1 für die gezogene Datei kann nicht angelegt werden: %2</source>
        <translation>The folder %1 for the dragged file cannot be created: %2</translation>
    </message>
    <message>
        <source>Die gezogene Datei liegt nicht auf diesem Rechner (%1) und wird nicht heruntergeladen.</source>
        <translation>The dragged file is not on this computer (%1) and is not downloaded.</translation>
    </message>
    <message>
        <source>%1 ist größer als %2 MB und wird nicht übernommen.</source>
        <translation>%1 is larger than %2 MB and is not taken.</translation>
    </message>
    <message>
        <source>%1 liegt nicht auf einem gewöhnlichen Dateisystem und wird nicht gelesen.</source>
        <translation>%1 is not on a regular file system and is not read.</translation>
    </message>
    <message>
        <source>Das Programm, aus dem gezogen wurde, hat die Datei nicht vollständig geliefert.</source>
        <translation>The program the file was dragged from did not deliver it completely.</translation>
    </message>
</context>
<context>
    <name>Dateimanager</name>
    <message>
        <source>Kein Dateimanager konnte „%1“ zeigen.</source>
        <translation>No file manager could show “%1”.</translation>
    </message>
    <message>
        <source>„%1“ wird nicht geöffnet: nur Web- und Mail-Adressen und Dateien öffnen sich.</source>
        <translation>“%1” is not opened: only web and mail addresses and files open.</translation>
    </message>
</context>
<context>
    <name>DatumFeld</name>
    <message>
        <source>„%1“ ist kein Zeitpunkt — z. B. %2</source>
        <translation>“%1” is not a date and time — e.g. %2</translation>
    </message>
    <message>
        <source>„%1“ ist kein Datum — z. B. %2</source>
        <translation>“%1” is not a date — e.g. %2</translation>
    </message>
    <message>
        <source>„%1“ ist keine Uhrzeit — z. B. %2</source>
        <translation>“%1” is not a time — e.g. %2</translation>
    </message>
    <message>
        <source>„%1“ liegt nicht zwischen %2 und %3</source>
        <translation>“%1” is not between %2 and %3</translation>
    </message>
</context>
<context>
    <name>DocumentText</name>
    <message>
        <source>%1 ist zu groß, um Text daraus zu lesen.</source>
        <translation>%1 is too large to read text from.</translation>
    </message>
</context>
<context>
    <name>ExportDatei</name>
    <message>
        <source>„%1“ konnte nicht geschrieben werden: %2.</source>
        <translation>“%1” could not be written: %2.</translation>
    </message>
    <message>
        <source>der Ordner „%1“ lässt sich nicht anlegen</source>
        <translation>the folder “%1” cannot be created</translation>
    </message>
</context>
<context>
    <name>Feiertage</name>
    <message>
        <source>Bundesweit (ohne Landesfeiertage)</source>
        <translation>Nationwide (without state holidays)</translation>
    </message>
    <message>
        <source>Baden-Württemberg</source>
        <translation>Baden-Württemberg</translation>
    </message>
    <message>
        <source>Bayern</source>
        <translation>Bavaria</translation>
    </message>
    <message>
        <source>Berlin</source>
        <translation>Berlin</translation>
    </message>
    <message>
        <source>Brandenburg</source>
        <translation>Brandenburg</translation>
    </message>
    <message>
        <source>Bremen</source>
        <translation>Bremen</translation>
    </message>
    <message>
        <source>Hamburg</source>
        <translation>Hamburg</translation>
    </message>
    <message>
        <source>Hessen</source>
        <translation>Hesse</translation>
    </message>
    <message>
        <source>Mecklenburg-Vorpommern</source>
        <translation>Mecklenburg-Western Pomerania</translation>
    </message>
    <message>
        <source>Niedersachsen</source>
        <translation>Lower Saxony</translation>
    </message>
    <message>
        <source>Nordrhein-Westfalen</source>
        <translation>North Rhine-Westphalia</translation>
    </message>
    <message>
        <source>Rheinland-Pfalz</source>
        <translation>Rhineland-Palatinate</translation>
    </message>
    <message>
        <source>Saarland</source>
        <translation>Saarland</translation>
    </message>
    <message>
        <source>Sachsen</source>
        <translation>Saxony</translation>
    </message>
    <message>
        <source>Sachsen-Anhalt</source>
        <translation>Saxony-Anhalt</translation>
    </message>
    <message>
        <source>Schleswig-Holstein</source>
        <translation>Schleswig-Holstein</translation>
    </message>
    <message>
        <source>Thüringen</source>
        <translation>Thuringia</translation>
    </message>
</context>
<context>
    <name>Flow</name>
    <message>
        <source>Benachrichtigung</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>Nachfass-Entwurf</source>
        <translation>Follow-up draft</translation>
    </message>
    <message>
        <source>KI-Analyse anstoßen</source>
        <translation>Start AI analysis</translation>
    </message>
    <message>
        <source>Wizard vorschlagen</source>
        <translation>Suggest wizard</translation>
    </message>
    <message>
        <source>Prüfaufgabe erzeugen</source>
        <translation>Create review task</translation>
    </message>
    <message>
        <source>Aufgabe erzeugen</source>
        <translation>Create task</translation>
    </message>
    <message>
        <source>Status-Vorschlag</source>
        <translation>Status suggestion</translation>
    </message>
    <message>
        <source>Aufgabe zur Abnahme ohne Prüfaufgabe</source>
        <translation>Task for acceptance without a review task</translation>
    </message>
    <message>
        <source>Frist überschritten</source>
        <translation>Deadline passed</translation>
    </message>
    <message>
        <source>Externe still seit n AT</source>
        <translation>External silent for n working days</translation>
    </message>
    <message>
        <source>Aufgabe ohne Verantwortlichen</source>
        <translation>Task without a responsible person</translation>
    </message>
    <message>
        <source>Gate-Kriterien erfüllt</source>
        <translation>Gate criteria met</translation>
    </message>
    <message>
        <source>Ratio unter Schwelle</source>
        <translation>Ratio below threshold</translation>
    </message>
</context>
<context>
    <name>GanttZeichnung</name>
    <message>
        <source>Heute</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>· überfällig</source>
        <translation>· overdue</translation>
    </message>
</context>
<context>
    <name>GateAbschluss</name>
    <message>
        <source>Entscheidung wird im Gate-Protokoll und im Projektverlauf vermerkt</source>
        <translation>The decision will be recorded in the gate log and the project history</translation>
    </message>
    <message>
        <source>Gate „%1“ wird freigegeben</source>
        <translation>Gate “%1” will be released</translation>
    </message>
    <message>
        <source>Auflagen-Aufgabe „%1“ wird angelegt und dem Gate zugeordnet</source>
        <translation>Condition task “%1” will be created and assigned to the gate</translation>
    </message>
    <message>
        <source>Zieldatum wird auf %1 gesetzt</source>
        <translation>Target date will be set to %1</translation>
    </message>
    <message>
        <source>Gate bleibt offen</source>
        <translation>Gate stays open</translation>
    </message>
    <message>
        <source>Gate-Abschluss</source>
        <translation>Gate closing</translation>
    </message>
    <message>
        <source>Gate „%1“</source>
        <translation>Gate “%1”</translation>
    </message>
</context>
<context>
    <name>KI</name>
    <message>
        <source>Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional).</source>
        <translation>Needs LLM access — set it up in the settings (optional).</translation>
    </message>
</context>
<context>
    <name>KIFeedKarte</name>
    <message>
        <source>Zum Pool</source>
        <translation>To the pool</translation>
    </message>
    <message>
        <source>ESKALATION</source>
        <translation>ESCALATION</translation>
    </message>
    <message>
        <source>Maßnahmen (KI)</source>
        <translation>Measures (AI)</translation>
    </message>
    <message>
        <source>FRISTEN</source>
        <translation>DEADLINES</translation>
    </message>
    <message>
        <source>ABNAHME</source>
        <translation>ACCEPTANCE</translation>
    </message>
    <message>
        <source>REGELN</source>
        <translation>RULES</translation>
    </message>
    <message>
        <source>Gate prüfen …</source>
        <translation>Check gate …</translation>
    </message>
    <message>
        <source>Gate abschließen …</source>
        <translation>Close gate …</translation>
    </message>
    <message>
        <source>Zu den Regeln</source>
        <translation>To the rules</translation>
    </message>
    <message>
        <source>MEETINGS</source>
        <translation>MEETINGS</translation>
    </message>
    <message>
        <source>ORCHESTRIERUNG</source>
        <translation>ORCHESTRATION</translation>
    </message>
    <message>
        <source>Skill-Matching, Zuweisungs- und Maßnahmen-Vorschläge — du bestätigst jeden einzeln.</source>
        <translation>Skill matching, assignment and measure suggestions — you confirm each one.</translation>
    </message>
    <message>
        <source>Vorschläge erzeugen</source>
        <translation>Generate proposals</translation>
    </message>
    <message>
        <source>Ruhig hier — keine Hinweise. Das Planungs-Modul (Arbeitspool-Tab) liefert Eskalations- und Fristen-Karten.</source>
        <translation>Quiet here — no hints. The planning module (work pool tab) provides escalation and deadline cards.</translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben überfällig.</source>
        <translation>
            <numerusform>%n task overdue.</numerusform>
            <numerusform>%n tasks overdue.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Prüfaufgaben warten auf Entscheidung.</source>
        <translation>
            <numerusform>%n review task awaiting a decision.</numerusform>
            <numerusform>%n review tasks awaiting a decision.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Regeln greifen gerade.</source>
        <translation>
            <numerusform>%n rule currently applies.</numerusform>
            <numerusform>%n rules currently apply.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Meetings noch nicht ausgewertet — oben „KI: auswerten &amp; strukturieren“ starten.</source>
        <translation>
            <numerusform>%n meeting not yet evaluated — start “AI: evaluate &amp; structure” above.</numerusform>
            <numerusform>%n meetings not yet evaluated — start “AI: evaluate &amp; structure” above.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KIFrage</name>
    <message>
        <source>KI-Antwort fehlgeschlagen: </source>
        <translation>AI answer failed: </translation>
    </message>
</context>
<context>
    <name>KonfliktSicherung</name>
    <message>
        <source>%1 ist kein Ordner</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>Ordner %1 lässt sich nicht anlegen</source>
        <translation>Folder %1 cannot be created</translation>
    </message>
    <message>
        <source>Datei nicht geschrieben</source>
        <translation>File not written</translation>
    </message>
    <message>
        <source>Projekt nicht kodierbar</source>
        <translation>Project cannot be encoded</translation>
    </message>
</context>
<context>
    <name>LLMSettingsStore</name>
    <message>
        <source>Der Datenordner %1 kann nicht angelegt werden.</source>
        <translation>The data folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>API-Key oder Modell enthält Steuerzeichen (etwa einen Zeilenumbruch) und wird nicht gespeichert.</source>
        <translation>API key or model contains control characters (such as a line break) and is not saved.</translation>
    </message>
</context>
<context>
    <name>LokalerKanal</name>
    <message>
        <source>Der Pfad %1 ist für einen Socket zu lang.</source>
        <translation>The path %1 is too long for a socket.</translation>
    </message>
</context>
<context>
    <name>MailBezug</name>
    <message>
        <source>Aus Mail</source>
        <translation>From mail</translation>
    </message>
    <message>
        <source> von </source>
        <translation> from </translation>
    </message>
    <message>
        <source> am </source>
        <translation> on </translation>
    </message>
</context>
<context>
    <name>ModalQuestion</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>NetzSitzung</name>
    <message>
        <source>Das System gibt dem Programm keinen weiteren Thread für die Verbindung (zu viele laufende Prozesse oder zu wenig Arbeitsspeicher). Bitte schließe andere Programme und versuche es erneut.</source>
        <translation>The system gives the program no further thread for the connection (too many running processes or too little memory). Please close other programs and try again.</translation>
    </message>
</context>
<context>
    <name>NetzTransfer</name>
    <message>
        <source>Die Antwort ist beschädigt oder wird beim Entpacken zu groß.</source>
        <translation>The answer is damaged or grows too large when unpacked.</translation>
    </message>
</context>
<context>
    <name>NichtUebernommen</name>
    <message>
        <source>der Eintrag wurde inzwischen entfernt.</source>
        <translation>the entry has been removed meanwhile.</translation>
    </message>
</context>
<context>
    <name>Oeffner</name>
    <message>
        <source>Kein Programm konnte „%1“ öffnen.</source>
        <translation>No application could open “%1”.</translation>
    </message>
</context>
<context>
    <name>PLDialogInhalt</name>
    <message>
        <source>Sonstige</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Übernehmen setzt die Aufgabe auf „%1“ — mit Audit-Eintrag samt Beleg. Abgenommen (grün) wird sie erst nach der Prüfung.</source>
        <translation>Accepting sets the task to “%1” — with an audit entry including the evidence. It is only accepted (green) after the review.</translation>
    </message>
    <message>
        <source>Übernehmen setzt die Aufgabe auf „%1“ — mit Audit-Eintrag samt Beleg.</source>
        <translation>Accepting sets the task to “%1” — with an audit entry including the evidence.</translation>
    </message>
    <message>
        <source>Übernehmen loggt die Verzögerung an der Aufgabe; eine geplante Aufgabe wechselt dabei auf „in Bearbeitung“.</source>
        <translation>Accepting logs the delay on the task; a planned task moves to “in progress”.</translation>
    </message>
    <message>
        <source>Übernehmen loggt die Verzögerung an der Aufgabe und setzt den Restaufwand auf %1 PT; eine geplante Aufgabe wechselt dabei auf „in Bearbeitung“.</source>
        <translation>Accepting logs the delay on the task and sets the remaining effort to %1 PD; a planned task moves to “in progress”.</translation>
    </message>
    <message>
        <source>Übernehmen legt „%1“ als neue Aufgabe im Board an.</source>
        <translation>Accepting creates “%1” as a new task on the board.</translation>
    </message>
    <message>
        <source>Übernehmen legt „%1“ als neue Aufgabe im Board an (Verantwortlich: %2).</source>
        <translation>Accepting creates “%1” as a new task on the board (responsible: %2).</translation>
    </message>
    <message>
        <source>Übernehmen loggt die Extern-Meldung und stellt die Aufgabe „zur Abnahme“ (Vier-Augen-Prüfung folgt).</source>
        <translation>Accepting logs the external report and puts the task “for acceptance” (a four-eyes review follows).</translation>
    </message>
    <message>
        <source>Übernehmen loggt die Extern-Meldung und setzt den Restaufwand auf %1 PT.</source>
        <translation>Accepting logs the external report and sets the remaining effort to %1 PD.</translation>
    </message>
    <message>
        <source>Übernehmen loggt die Extern-Meldung als Thema an der Aufgabe — Status bleibt unverändert.</source>
        <translation>Accepting logs the external report as a topic on the task — the status stays unchanged.</translation>
    </message>
    <message>
        <source>Zusammenführen: die Duplikat-Aufgabe geht in der Ziel-Aufgabe auf (Historie, Abhängigkeiten, Kontext werden übertragen — nichts geht verloren). Verknüpfen: beide bleiben bestehen, nur mit gegenseitiger Referenz.</source>
        <translation>Merge: the duplicate task goes into the target task (history, dependencies and context are carried over — nothing is lost). Link: both stay, only referring to each other.</translation>
    </message>
    <message>
        <source>„→ zur Abnahme“ stellt die Aufgabe zur Vier-Augen-Prüfung — abgenommen (grün) wird sie erst dort.</source>
        <translation>“→ for acceptance” puts the task up for a four-eyes review — it is only accepted (green) there.</translation>
    </message>
    <message>
        <source>Übernehmen loggt dies als Issue in der Rückmelde-Historie der Aufgabe — Status und Zuordnung ändern sich NICHT. Zum Zuordnen/Schließen: „Aufgabe öffnen“.</source>
        <translation>Accepting logs this as an issue in the task&apos;s feedback history — status and assignment do NOT change. To assign or close: “Open task”.</translation>
    </message>
    <message>
        <source>offen</source>
        <translation>open</translation>
    </message>
    <message>
        <source>übernommen</source>
        <translation>accepted</translation>
    </message>
    <message>
        <source>angepasst</source>
        <translation>adapted</translation>
    </message>
    <message>
        <source>abgelehnt</source>
        <translation>rejected</translation>
    </message>
    <message>
        <source>Quelle zurückgezogen</source>
        <translation>source withdrawn</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>Anpassen</source>
        <translation>Adapt</translation>
    </message>
    <message>
        <source>Ablehnen</source>
        <translation>Reject</translation>
    </message>
    <message>
        <source>Zusammenführen</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Verknüpfen</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Kein Duplikat</source>
        <translation>Not a duplicate</translation>
    </message>
    <message>
        <source>Merkt sich das Paar — wird nicht erneut vorgeschlagen</source>
        <translation>Remembers the pair — it is not suggested again</translation>
    </message>
    <message>
        <source>→ zur Abnahme</source>
        <translation>→ for acceptance</translation>
    </message>
    <message>
        <source>Nie direkt „abgenommen“ — das bleibt die Vier-Augen-Prüfung</source>
        <translation>Never straight to “accepted” — that stays with the four-eyes review</translation>
    </message>
    <message>
        <source>Bleibt offen</source>
        <translation>Stays open</translation>
    </message>
    <message>
        <source>Übernehmen (angepasst)</source>
        <translation>Take over (adapted)</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aufgabe öffnen</source>
        <translation>Open task</translation>
    </message>
    <message>
        <source>Inspektor öffnen: zuordnen, Frist setzen oder Aufgabe löschen — der Vorschlag bleibt offen</source>
        <translation>Open the inspector: assign, set a deadline or delete the task — the suggestion stays open</translation>
    </message>
    <message>
        <source>%1 offen</source>
        <translation>%1 open</translation>
    </message>
    <message>
        <source>%1 entschieden</source>
        <translation>%1 decided</translation>
    </message>
    <message>
        <source>„%1“ meint vermutlich dasselbe wie „%2“.</source>
        <translation>“%1” probably means the same as “%2”.</translation>
    </message>
    <message>
        <source>Statusänderung</source>
        <translation>Status change</translation>
    </message>
    <message>
        <source>Verzögerung</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Neue Aufgabe</source>
        <translation>New task</translation>
    </message>
    <message>
        <source>Extern-Rückmeldung</source>
        <translation>External feedback</translation>
    </message>
    <message>
        <source>Mögliches Duplikat</source>
        <translation>Possible duplicate</translation>
    </message>
    <message>
        <source>Vermutlich erledigt</source>
        <translation>Probably done</translation>
    </message>
    <message>
        <source>Thema/Issue</source>
        <translation>Issue</translation>
    </message>
</context>
<context>
    <name>PaletteSuche</name>
    <message>
        <source>Keine Treffer.</source>
        <translation>No hits.</translation>
    </message>
    <message>
        <source>Tippen zum Suchen — Enter öffnet den ersten Treffer.</source>
        <translation>Type to search — Enter opens the first hit.</translation>
    </message>
    <message>
        <source>Projekt [%1]</source>
        <translation>Project [%1]</translation>
    </message>
    <message>
        <source>KI-Agent</source>
        <translation>AI agent</translation>
    </message>
    <message>
        <source>Intern</source>
        <translation>Internal</translation>
    </message>
</context>
<context>
    <name>Produktversion</name>
    <message>
        <source>Entwicklungsstand</source>
        <translation>development build</translation>
    </message>
</context>
<context>
    <name>ProjectTab</name>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Arbeitspool</source>
        <translation>Work pool</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Sprints</source>
        <translation>Sprints</translation>
    </message>
    <message>
        <source>Fluss</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>Zeitplan</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>Regeln</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Risiken</source>
        <translation>Risks</translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Wissen</source>
        <translation>Knowledge</translation>
    </message>
</context>
<context>
    <name>ProjektAufgabeStatus</name>
    <message>
        <source>geplant</source>
        <translation>planned</translation>
    </message>
    <message>
        <source>im Pool</source>
        <translation>in pool</translation>
    </message>
    <message>
        <source>in Bearbeitung</source>
        <translation>in progress</translation>
    </message>
    <message>
        <source>in Test</source>
        <translation>in test</translation>
    </message>
    <message>
        <source>zur Abnahme</source>
        <translation>for acceptance</translation>
    </message>
    <message>
        <source>abgenommen</source>
        <translation>accepted</translation>
    </message>
    <message>
        <source>offen</source>
        <translation>open</translation>
    </message>
    <message>
        <source>Pool</source>
        <translation>Pool</translation>
    </message>
    <message>
        <source>Bearbeitung</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Abnahme</source>
        <translation>Acceptance</translation>
    </message>
</context>
<context>
    <name>ProjektEinrichtung</name>
    <message>
        <source>Wasserfall / Stage-Gate</source>
        <translation>Waterfall / stage gate</translation>
    </message>
    <message>
        <source>Scrum / Agil</source>
        <translation>Scrum / agile</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Hybrid</source>
        <translation>Hybrid</translation>
    </message>
    <message>
        <source>Kürzel wird auf „%1“ gesetzt</source>
        <translation>Code will be set to “%1”</translation>
    </message>
    <message>
        <source>Methode: %1</source>
        <translation>Method: %1</translation>
    </message>
    <message>
        <source>Governance-Text wird übernommen</source>
        <translation>Governance text will be applied</translation>
    </message>
    <message numerus="yes">
        <source>%n neue(s) Gate(s)</source>
        <translation>
            <numerusform>%n new gate</numerusform>
            <numerusform>%n new gates</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Person(en) als Beteiligte</source>
        <translation>
            <numerusform>%n person as participant</numerusform>
            <numerusform>%n people as participants</numerusform>
        </translation>
    </message>
    <message>
        <source>System „%1“ in der Wissensbasis</source>
        <translation>System “%1” in the knowledge base</translation>
    </message>
    <message>
        <source>Ablage „%1“ in der Wissensbasis</source>
        <translation>Storage “%1” in the knowledge base</translation>
    </message>
    <message>
        <source>Planungs-Modul wird aktiviert</source>
        <translation>Planning module will be turned on</translation>
    </message>
    <message>
        <source>Planungs-Modul wird deaktiviert</source>
        <translation>Planning module will be turned off</translation>
    </message>
    <message>
        <source>Keine Änderung — es bleibt alles, wie es ist</source>
        <translation>No change — everything stays as it is</translation>
    </message>
    <message>
        <source>Projekt-Onboarding</source>
        <translation>Project onboarding</translation>
    </message>
</context>
<context>
    <name>ProjektExport</name>
    <message>
        <source>Die Projekt-ID „%1“ taugt nicht als Ordnername.</source>
        <translation>The project ID “%1” cannot be used as a folder name.</translation>
    </message>
    <message>
        <source>Der Dateiname „%1“ ist nicht zulässig.</source>
        <translation>The file name “%1” is not allowed.</translation>
    </message>
    <message>
        <source>Export fehlgeschlagen: %1</source>
        <translation>Export failed: %1</translation>
    </message>
</context>
<context>
    <name>ProjektFirma</name>
    <message>
        <source>Auftraggeber</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Generalunternehmer</source>
        <translation>General contractor</translation>
    </message>
    <message>
        <source>Partner</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>Subunternehmer</source>
        <translation>Subcontractor</translation>
    </message>
    <message>
        <source>Eigene Firma</source>
        <translation>Own company</translation>
    </message>
    <message>
        <source>Sonstige</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>Projektmethode</name>
    <message>
        <source>Wasserfall / Stage-Gate</source>
        <translation>Waterfall / stage gate</translation>
    </message>
    <message>
        <source>Scrum / Agil</source>
        <translation>Scrum / agile</translation>
    </message>
    <message>
        <source>Kanban</source>
        <translation>Kanban</translation>
    </message>
    <message>
        <source>Hybrid</source>
        <translation>Hybrid</translation>
    </message>
</context>
<context>
    <name>ProviderPreset</name>
    <message>
        <source>Ollama (lokal)</source>
        <translation>Ollama (local)</translation>
    </message>
    <message>
        <source>OpenAI-kompatibel (eigene)</source>
        <translation>OpenAI-compatible (own)</translation>
    </message>
</context>
<context>
    <name>ProzessKarte</name>
    <message>
        <source>Prozess: </source>
        <translation>Process: </translation>
    </message>
</context>
<context>
    <name>ProzessKategorie</name>
    <message>
        <source>Onboarding</source>
        <translation>Onboarding</translation>
    </message>
    <message>
        <source>Vorbereitung</source>
        <translation>Preparation</translation>
    </message>
    <message>
        <source>Review / Gate</source>
        <translation>Review / Gate</translation>
    </message>
    <message>
        <source>Abschluss</source>
        <translation>Closure</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>: kein Träger im Team!</source>
        <translation>: no one in the team has it!</translation>
    </message>
    <message>
        <source> überbucht</source>
        <translation> overbooked</translation>
    </message>
    <message>
        <source>Abnehmen</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Ablehnen</source>
        <translation>Reject</translation>
    </message>
</context>
<context>
    <name>RessourcenWizard</name>
    <message>
        <source>Ohne Namen lässt sich nichts anlegen.</source>
        <translation>Nothing can be created without a name.</translation>
    </message>
    <message>
        <source>Externe brauchen mindestens ein Projekt.</source>
        <translation>External people need at least one project.</translation>
    </message>
    <message>
        <source>„%1“ wird als interne Ressource im Mitarbeiter-Pool angelegt</source>
        <translation>“%1” will be added to the people pool as an internal resource</translation>
    </message>
    <message>
        <source>„%1“ wird als externer Beteiligter geführt — kein Pool-Eintrag, keine Kapazität</source>
        <translation>“%1” will be listed as an external participant — no pool entry, no capacity</translation>
    </message>
    <message>
        <source>„%1“ wird als KI-Agent im Mitarbeiter-Pool angelegt</source>
        <translation>“%1” will be added to the people pool as an AI agent</translation>
    </message>
    <message>
        <source>Als Beteiligte(r) zugeordnet: %1</source>
        <translation>Assigned as participant: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n Onboarding-Aufgabe(n) je Projekt</source>
        <translation>
            <numerusform>%n onboarding task per project</numerusform>
            <numerusform>%n onboarding tasks per project</numerusform>
        </translation>
    </message>
    <message>
        <source>Ressourcen-Onboarding</source>
        <translation>Resource onboarding</translation>
    </message>
</context>
<context>
    <name>RohJSON</name>
    <message>
        <source>Die Antwort hat den falschen Typ (erwartet: %1).</source>
        <translation>The answer has the wrong type (expected: %1).</translation>
    </message>
    <message>
        <source>Feld „%1“ hat den falschen Typ (erwartet: %2).</source>
        <translation>Field “%1” has the wrong type (expected: %2).</translation>
    </message>
    <message>
        <source>Feld „%1“ fehlt (erwartet: %2).</source>
        <translation>Field “%1” is missing (expected: %2).</translation>
    </message>
    <message>
        <source>Schlüssel „%1“ fehlt unter „%2“.</source>
        <translation>Key “%1” is missing under “%2”.</translation>
    </message>
    <message>
        <source>Bei „%1“: %2</source>
        <translation>At “%1”: %2</translation>
    </message>
</context>
<context>
    <name>SafePath</name>
    <message>
        <source>Der private Ordner %1 kann nicht angelegt werden: %2</source>
        <translation>The private folder %1 cannot be created: %2</translation>
    </message>
    <message>
        <source>Der private Ordner %1 ist kein eigener Ordner: %2</source>
        <translation>The private folder %1 is not a folder of its own: %2</translation>
    </message>
    <message>
        <source>Der private Ordner %1 gehört nicht allein diesem Benutzer: %2</source>
        <translation>The private folder %1 does not belong to this user alone: %2</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden: %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden: %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 ist keine gewöhnliche Datei und wird nicht gelesen.</source>
        <translation>%1 is not a regular file and is not read.</translation>
    </message>
    <message>
        <source>%1 ist eine Verknüpfung und wird nicht gelesen.</source>
        <translation>%1 is a link and is not read.</translation>
    </message>
    <message>
        <source>alle Namen daneben sind vergeben</source>
        <translation>every name beside it is taken</translation>
    </message>
</context>
<context>
    <name>Schaetzeinheit</name>
    <message>
        <source>Personentage</source>
        <translation>Person-days</translation>
    </message>
    <message>
        <source>Story Points</source>
        <translation>Story points</translation>
    </message>
</context>
<context>
    <name>SearchService</name>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
</context>
<context>
    <name>ServerAntwort</name>
    <message>
        <source>Die Antwort ist weder ein JSON-Objekt noch eine Liste.</source>
        <translation>The answer is neither a JSON object nor a list.</translation>
    </message>
</context>
<context>
    <name>ServerBlatt</name>
    <message>
        <source>Fehler: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Läuft …</source>
        <translation>Running …</translation>
    </message>
    <message numerus="yes">
        <source>%n Einträge des Servers waren nicht lesbar und fehlen in der Liste.</source>
        <translation>
            <numerusform>%n entry from the server could not be read and is missing from the list.</numerusform>
            <numerusform>%n entries from the server could not be read and are missing from the list.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nicht am Server angemeldet.</source>
        <translation>Not signed in to the server.</translation>
    </message>
</context>
<context>
    <name>ServerClient</name>
    <message>
        <source>Ungültige Kennung „%1“ im Server-Pfad</source>
        <translation>Invalid id “%1” in the server path</translation>
    </message>
    <message>
        <source>Zeitüberschreitung: Der Server antwortet nicht mehr.</source>
        <translation>Timeout: the server stopped responding.</translation>
    </message>
    <message>
        <source>Der Server ist nicht erreichbar (Verbindung abgelehnt).</source>
        <translation>The server cannot be reached (connection refused).</translation>
    </message>
    <message>
        <source>Der Server wurde nicht gefunden.</source>
        <translation>The server was not found.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server brach ab, bevor die Antwort vollständig war.</source>
        <translation>The connection to the server broke off before the answer was complete.</translation>
    </message>
    <message>
        <source>Verbindung zum Server gestört: %1</source>
        <translation>Connection to the server disturbed: %1</translation>
    </message>
    <message>
        <source>Zeitüberschreitung: Der Server hat nicht innerhalb von %1 Sekunden vollständig geantwortet.</source>
        <translation>Timeout: the server did not answer completely within %1 seconds.</translation>
    </message>
    <message>
        <source>Die Mitgliederliste des Servers ist nicht lesbar (Eintrag %1).</source>
        <translation>The server&apos;s member list cannot be read (entry %1).</translation>
    </message>
    <message>
        <source>Die Mitgliederliste des Servers ist keine Liste.</source>
        <translation>The server&apos;s member list is not a list.</translation>
    </message>
    <message>
        <source>Die sichere Verbindung zum Server kam nicht zustande.</source>
        <translation>The secure connection to the server could not be established.</translation>
    </message>
    <message>
        <source>Keine Netzwerkverbindung.</source>
        <translation>No network connection.</translation>
    </message>
    <message>
        <source>Die Adresse des Servers wird nicht unterstützt.</source>
        <translation>The server address is not supported.</translation>
    </message>
    <message>
        <source>Die Antwort des Servers ist nicht lesbar (beschädigt oder beim Entpacken zu groß).</source>
        <translation>The server&apos;s answer cannot be read (damaged or too large when unpacked).</translation>
    </message>
    <message>
        <source>Der Server oder ein Proxy verlangt eine Anmeldung.</source>
        <translation>The server or a proxy requires authentication.</translation>
    </message>
    <message>
        <source>Verbindung zum Server gestört.</source>
        <translation>Connection to the server disrupted.</translation>
    </message>
    <message>
        <source>Die Mitgliederliste wird nicht gesendet: Eintrag %1 fehlt der Benutzer oder die Rolle.</source>
        <translation>The member list is not sent: entry %1 lacks the user or the role.</translation>
    </message>
    <message>
        <source>Die Antwort des Servers ist größer als %1 und wurde nicht gelesen.</source>
        <translation>The server&apos;s answer is larger than %1 and was not read.</translation>
    </message>
</context>
<context>
    <name>ServerKontoSection</name>
    <message>
        <source>Läuft …</source>
        <translation>Running …</translation>
    </message>
</context>
<context>
    <name>ServerKontoStore</name>
    <message>
        <source>Ordner %1 lässt sich nicht anlegen</source>
        <translation>Folder %1 cannot be created</translation>
    </message>
</context>
<context>
    <name>SidebarOrdnung</name>
    <message>
        <source>Neu / ohne Projekt</source>
        <translation>New / without project</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Ohne Gruppe</source>
        <translation>Without group</translation>
    </message>
    <message>
        <source>Ohne Team</source>
        <translation>Without team</translation>
    </message>
</context>
<context>
    <name>SortOrder</name>
    <message>
        <source>Neueste zuerst</source>
        <translation>Newest first</translation>
    </message>
    <message>
        <source>Älteste zuerst</source>
        <translation>Oldest first</translation>
    </message>
    <message>
        <source>Titel A–Z</source>
        <translation>Title A–Z</translation>
    </message>
</context>
<context>
    <name>SpeicherQuittung</name>
    <message>
        <source>Speichern ist gesperrt, weil die Datei nicht geladen wurde: %1</source>
        <translation>Saving is locked because the file was not loaded: %1</translation>
    </message>
    <message>
        <source>Nicht gespeichert — %1</source>
        <translation>Not saved — %1</translation>
    </message>
</context>
<context>
    <name>SpeicherStand</name>
    <message>
        <source>%1 nicht gespeichert — %2</source>
        <translation>%1 not saved — %2</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Transkripte</source>
        <translation>Transcripts</translation>
    </message>
    <message>
        <source>Mitarbeiter</source>
        <translation>People</translation>
    </message>
    <message>
        <source>Notiz-Entwürfe</source>
        <translation>Note drafts</translation>
    </message>
    <message>
        <source>%1 nicht gespeichert — Speichern ist gesperrt, weil die Datei nicht geladen wurde.</source>
        <translation>%1 not saved — saving is locked because the file was not loaded.</translation>
    </message>
    <message>
        <source>Nicht alles gespeichert</source>
        <translation>Not everything is saved</translation>
    </message>
    <message>
        <source>Diese Änderungen sind nur im Speicher und gehen beim Beenden verloren:

%1

Trotzdem beenden?</source>
        <translation>These changes are only in memory and are lost when you quit:

%1

Quit anyway?</translation>
    </message>
    <message>
        <source>Trotzdem beenden</source>
        <translation>Quit anyway</translation>
    </message>
</context>
<context>
    <name>Speichermangel</name>
    <message>
        <source>Kontorix wird beendet: Der Arbeitsspeicher reicht nicht. Die Dateien bleiben, wie sie zuletzt gespeichert wurden. Bitte schließe andere Programme und starte Kontorix neu.</source>
        <translation>Kontorix is quitting: there is not enough memory. The files stay as they were last saved. Please close other programs and start Kontorix again.</translation>
    </message>
</context>
<context>
    <name>SprachEinstellung</name>
    <message>
        <source>Systemsprache</source>
        <translation>System language</translation>
    </message>
</context>
<context>
    <name>SprintSection</name>
    <message>
        <source>(Sprint)</source>
        <translation>(Sprint)</translation>
    </message>
</context>
<context>
    <name>StatusberichtAblage</name>
    <message>
        <source>Bericht wird als Projektdokument „%1“ abgelegt</source>
        <translation>Report will be filed as project document “%1”</translation>
    </message>
    <message>
        <source>Abschluss wird im Projektverlauf vermerkt</source>
        <translation>Completion will be recorded in the project history</translation>
    </message>
    <message>
        <source>Statusbericht</source>
        <translation>Status report</translation>
    </message>
    <message numerus="yes">
        <source>%n Tage · intern</source>
        <translation>
            <numerusform>%n day · internal</numerusform>
            <numerusform>%n days · internal</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Tage · extern</source>
        <translation>
            <numerusform>%n day · external</numerusform>
            <numerusform>%n days · external</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StoreFile</name>
    <message>
        <source>%1 konnte nicht gespeichert werden (%2). Die Änderungen sind nur im Speicher; das nächste Speichern versucht es erneut.</source>
        <translation>%1 could not be saved (%2). The changes are only in memory; the next save tries again.</translation>
    </message>
    <message>
        <source>%1 ist mit %2 MB zu groß zum Laden (höchstens %3 MB). Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.</source>
        <translation>%1 is too large to load at %2 MB (at most %3 MB). Editing locked so that the file is not overwritten.</translation>
    </message>
    <message>
        <source>%1 konnte nicht geladen werden: Der Arbeitsspeicher reicht nicht. Die Datei bleibt unverändert; Bearbeitung gesperrt, bis Kontorix mit mehr freiem Speicher neu gestartet ist.</source>
        <translation>%1 could not be loaded: there is not enough memory. The file stays unchanged; editing is locked until Kontorix is restarted with more free memory.</translation>
    </message>
    <message>
        <source>keine Kopie möglich</source>
        <translation>no copy possible</translation>
    </message>
    <message>
        <source>%1 ist schon vorhanden</source>
        <translation>%1 already exists</translation>
    </message>
    <message>
        <source>die Datei ließ sich nicht lesen</source>
        <translation>the file could not be read</translation>
    </message>
    <message>
        <source>die Sicherungskopie %1 lässt sich nicht anlegen: %2</source>
        <translation>the backup %1 cannot be made: %2</translation>
    </message>
</context>
<context>
    <name>SyncLauf</name>
    <message>
        <source>Mitarbeiter: </source>
        <translation>People: </translation>
    </message>
    <message>
        <source>Entwürfe: </source>
        <translation>Drafts: </translation>
    </message>
    <message>
        <source>Projekte: </source>
        <translation>Projects: </translation>
    </message>
    <message>
        <source>Transkripte: </source>
        <translation>Transcripts: </translation>
    </message>
    <message>
        <source>Status-Link: </source>
        <translation>Status link: </translation>
    </message>
    <message>
        <source>Fehler: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Synchron</source>
        <translation>In sync</translation>
    </message>
    <message>
        <source>Mitarbeiter-Pool</source>
        <translation>People pool</translation>
    </message>
    <message>
        <source>Mitarbeiter: Konflikt — Server-Stand übernommen, dein Stand gesichert (%1)</source>
        <translation>People: conflict — server version taken, your version saved (%1)</translation>
    </message>
    <message>
        <source>Projekte: ungültige Kennung %1 vom Server</source>
        <translation>Projects: invalid id %1 from the server</translation>
    </message>
    <message>
        <source>%1 ist auf dem Server nicht mehr sichtbar</source>
        <translation>%1 is no longer visible on the server</translation>
    </message>
    <message>
        <source>%1 vom Server übernommen</source>
        <translation>%1 taken from the server</translation>
    </message>
    <message>
        <source>%1: Konflikt — Server-Stand übernommen, dein Stand gesichert</source>
        <translation>%1: conflict — server version taken, your version saved</translation>
    </message>
    <message>
        <source>%1: kein Recht zur Projekt-Anlage</source>
        <translation>%1: no right to create projects</translation>
    </message>
    <message>
        <source>Transkripte: ungültige Kennung %1 vom Server</source>
        <translation>Transcripts: invalid id %1 from the server</translation>
    </message>
    <message>
        <source>Transkript %1: </source>
        <translation>Transcript %1: </translation>
    </message>
    <message>
        <source>Transkript %1: Konflikt — Server-Stand übernommen, dein Stand gesichert (%2)</source>
        <translation>Transcript %1: conflict — server version taken, your version saved (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n Extern-Rückmeldungen → PL-Dialog</source>
        <translation>
            <numerusform>%n external feedback item → PM dialogue</numerusform>
            <numerusform>%n external feedback items → PM dialogue</numerusform>
        </translation>
    </message>
    <message>
        <source>Entwürfe: Stand vom Server übernommen, dein Stand gesichert (%1)</source>
        <translation>Drafts: server version taken, your version saved (%1)</translation>
    </message>
    <message>
        <source>Konflikt — dein Stand ließ sich nicht sichern (%1) und bleibt darum hier</source>
        <translation>conflict — your version could not be backed up (%1) and therefore stays here</translation>
    </message>
    <message>
        <source>%1: die Fassung einer verschobenen Notiz vom Server bleibt hier als %2</source>
        <translation>%1: the server&apos;s version of a moved note stays here as %2</translation>
    </message>
</context>
<context>
    <name>SyncVertrag</name>
    <message>
        <source>Der Server spricht eine ältere Fassung des Sync-Vertrags (%1, diese App: %2). Erst den Server ausrollen — sonst schlagen einzelne Funktionen mitten im Sync fehl.</source>
        <translation>The server speaks an older version of the sync contract (%1, this app: %2). Roll out the server first — otherwise single functions fail in the middle of a sync.</translation>
    </message>
    <message>
        <source>Diese App ist zu alt für den Server (App: %1, verlangt: mindestens %2). Bitte die App aktualisieren.</source>
        <translation>This app is too old for the server (app: %1, required: at least %2). Please update the app.</translation>
    </message>
</context>
<context>
    <name>TextAbfrage</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>UebersichtKit</name>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Standard-Vorlage</source>
        <translation>Default template</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Zeitlimit überschritten.</source>
        <translation>Time limit exceeded.</translation>
    </message>
    <message>
        <source>Das Paket ließ sich nicht entpacken.</source>
        <translation>The package could not be unpacked.</translation>
    </message>
    <message>
        <source>Der Arbeitsordner „%1“ ließ sich nicht anlegen.</source>
        <translation>The work folder “%1” could not be created.</translation>
    </message>
    <message>
        <source>Im Paket steckt keine App.</source>
        <translation>The package contains no app.</translation>
    </message>
    <message>
        <source>Das Paket enthält eine andere App. Abgebrochen.</source>
        <translation>The package contains a different app. Cancelled.</translation>
    </message>
    <message>
        <source>Die Freigabe auf dem Server ist nicht korrekt unterschrieben. Sie wird nicht eingespielt.</source>
        <translation>The release on the server is not correctly signed. It will not be installed.</translation>
    </message>
    <message>
        <source>Server nicht erreichbar.</source>
        <translation>Server not reachable.</translation>
    </message>
    <message>
        <source>Die Freigabe auf dem Server ist unvollständig.</source>
        <translation>The release on the server is incomplete.</translation>
    </message>
    <message>
        <source>Kein Server eingetragen — Updates kommen über den Sync-Server.</source>
        <translation>No server set up — updates come through the sync server.</translation>
    </message>
    <message>
        <source>Das geladene Paket stimmt nicht mit der Unterschrift überein. Abgebrochen.</source>
        <translation>The downloaded package does not match the signature. Cancelled.</translation>
    </message>
    <message>
        <source>Das Tausch-Skript ließ sich nicht ausführbar machen.</source>
        <translation>The swap script could not be made executable.</translation>
    </message>
    <message>
        <source>Diese Fassung läuft nicht aus einem Installationsordner — Update nicht möglich.</source>
        <translation>This version does not run from an installation folder — update not possible.</translation>
    </message>
    <message>
        <source>Der Installationsordner lässt sich nicht verändern.</source>
        <translation>The installation folder cannot be changed.</translation>
    </message>
    <message>
        <source>Das Tausch-Skript ließ sich nicht starten.</source>
        <translation>The swap script could not be started.</translation>
    </message>
    <message>
        <source>Das geprüfte Paket ließ sich nirgends ablegen.</source>
        <translation>The verified package could not be placed anywhere.</translation>
    </message>
    <message>
        <source>Das geprüfte Paket ließ sich nirgends ablegen: %1</source>
        <translation>The verified package could not be placed anywhere: %1</translation>
    </message>
</context>
<context>
    <name>Zeitleiste</name>
    <message>
        <source>(ohne Titel)</source>
        <translation>(no title)</translation>
    </message>
</context>
<context>
    <name>Zusatzmodul</name>
    <message>
        <source>Das Programmmodul „%1“ lässt sich nicht laden: %2</source>
        <translation>The program module “%1” cannot be loaded: %2</translation>
    </message>
    <message>
        <source>Der Name ist kein Dateiname.</source>
        <translation>The name is not a file name.</translation>
    </message>
    <message>
        <source>Der Ordner des Programms ist unbekannt.</source>
        <translation>The program’s folder is unknown.</translation>
    </message>
    <message>
        <source>Die Funktion %1 fehlt darin.</source>
        <translation>It lacks the function %1.</translation>
    </message>
</context>
<context>
    <name>kx</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Audiodatei kann nicht gelesen werden: </source>
        <translation>Audio file cannot be read: </translation>
    </message>
    <message>
        <source>Kein Speicherplatz mehr auf dem Datenträger</source>
        <translation>No space left on the drive</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt</source>
        <translation>The drive is read-only</translation>
    </message>
    <message>
        <source>Datei oder Ordner nicht vorhanden</source>
        <translation>No such file or folder</translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Ordner</source>
        <translation>Part of the path is not a folder</translation>
    </message>
    <message>
        <source>Das Ziel ist ein Ordner</source>
        <translation>The target is a folder</translation>
    </message>
    <message>
        <source>Die Datei ist schon vorhanden</source>
        <translation>The file already exists</translation>
    </message>
    <message>
        <source>Ein- oder Ausgabefehler des Datenträgers</source>
        <translation>Input/output error of the drive</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Gerät oder Datei ist belegt</source>
        <translation>Device or file is busy</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>Verbindung von der Gegenseite geschlossen</source>
        <translation>Connection closed by the other side</translation>
    </message>
    <message>
        <source>Zeitüberschreitung der Verbindung</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>Ziel im Netz nicht erreichbar</source>
        <translation>Destination unreachable</translation>
    </message>
    <message>
        <source>Das Netzwerk ist nicht verfügbar</source>
        <translation>The network is not available</translation>
    </message>
    <message>
        <source>Das Gerät ist nicht vorhanden</source>
        <translation>The device does not exist</translation>
    </message>
    <message>
        <source>Ungültiges Argument</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Systemfehler %1</source>
        <translation>System error %1</translation>
    </message>
    <message>
        <source>Audiodatei kann nicht gelesen werden: kein Ton darin.</source>
        <translation>Audio file cannot be read: it holds no sound.</translation>
    </message>
    <message>
        <source>Der Arbeitsspeicher reicht nicht.</source>
        <translation>There is not enough memory.</translation>
    </message>
</context>
<context>
    <name>kx::AbrechnungsChip</name>
    <message>
        <source>fakturierbar</source>
        <translation>billable</translation>
    </message>
    <message>
        <source>intern</source>
        <translation>internal</translation>
    </message>
</context>
<context>
    <name>kx::AbrechnungsartenAuswahl</name>
    <message>
        <source>Abrechnungsarten</source>
        <translation>Billing types</translation>
    </message>
    <message>
        <source>Welche Arten dieses Projekt beim Buchen anbietet. Ohne Auswahl stehen alle zur Verfügung.</source>
        <translation>Which types this project offers when booking. With none selected, all are available.</translation>
    </message>
    <message>
        <source>Kein globales Set gepflegt — im Mitarbeiter-Bereich anlegen.</source>
        <translation>No global set maintained — create one in the People area.</translation>
    </message>
    <message>
        <source>ausgewählt</source>
        <translation>selected</translation>
    </message>
    <message>
        <source>nicht ausgewählt</source>
        <translation>not selected</translation>
    </message>
</context>
<context>
    <name>kx::AbrechnungsartenManagerView</name>
    <message>
        <source>Abrechnungsarten verwalten</source>
        <translation>Manage billing types</translation>
    </message>
    <message>
        <source>Globales Basis-Set. Projekte übernehmen daraus eine Auswahl; beim Buchen einer Zeit wird eine Art gewählt.</source>
        <translation>Global base set. Projects take a selection from it; a type is chosen when booking time.</translation>
    </message>
    <message>
        <source>Anlegen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Neue Art</source>
        <translation>New type</translation>
    </message>
    <message>
        <source>Wird diese Art dem Kunden berechnet?</source>
        <translation>Is this type charged to the client?</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Wird diese Art dem Kunden berechnet? Ändert die €-Sicht aller künftigen Buchungen.</source>
        <translation>Is this type charged to the client? Changes the € view of all future bookings.</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Wieder anbieten</source>
        <translation>Offer again</translation>
    </message>
    <message>
        <source>Stilllegen — bleibt an alten Buchungen lesbar, wird aber nicht mehr angeboten</source>
        <translation>Retire — stays readable on old bookings but is no longer offered</translation>
    </message>
    <message>
        <source>Stilllegen</source>
        <translation>Retire</translation>
    </message>
    <message>
        <source>Nicht löschbar — es hängen Buchungen daran. Stattdessen stilllegen.</source>
        <translation>Cannot be deleted — bookings are attached to it. Retire it instead.</translation>
    </message>
    <message>
        <source>Abrechnungsart löschen?</source>
        <translation>Delete billing type?</translation>
    </message>
    <message numerus="yes">
        <source>%n Buchungen</source>
        <translation>
            <numerusform>%n booking</numerusform>
            <numerusform>%n bookings</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Projekte</source>
        <translation>
            <numerusform>%n project</numerusform>
            <numerusform>%n projects</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>„%1“ ist in %n Projekten ausgewählt und wird dort aus der Auswahl entfernt.</source>
        <translation>
            <numerusform>“%1” is selected in %n project and will be removed from its selection.</numerusform>
            <numerusform>“%1” is selected in %n projects and will be removed from their selection.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::AgentenSektion</name>
    <message>
        <source>KI-Agenten</source>
        <translation>AI agents</translation>
    </message>
    <message>
        <source>Agenten arbeiten gegen ein Wochen-Budget, nicht gegen Stunden.</source>
        <translation>Agents work against a weekly budget, not against hours.</translation>
    </message>
    <message>
        <source>Agent</source>
        <translation>Agent</translation>
    </message>
    <message>
        <source>Budget/Wo</source>
        <translation>Budget/wk</translation>
    </message>
</context>
<context>
    <name>kx::AktenRegister</name>
    <message>
        <source>Protokolle</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Aktionspläne</source>
        <translation>Action plans</translation>
    </message>
    <message>
        <source>Statusberichte</source>
        <translation>Status reports</translation>
    </message>
    <message>
        <source>Angehängte Quellen</source>
        <translation>Attached sources</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Einsortiert — aufgeklappt, damit Sie sehen, wohin.</source>
        <translation>Filed — expanded so you can see where.</translation>
    </message>
    <message>
        <source>Ordner auf oberster Ebene</source>
        <translation>Top-level folder</translation>
    </message>
    <message>
        <source>Bei den Dokumenten abgelegt — über den Sync für alle sichtbar.</source>
        <translation>Filed with the documents — visible to everyone through sync.</translation>
    </message>
    <message>
        <source>Auf diesem Rechner gefunden, noch nicht abgelegt</source>
        <translation>Found on this computer, not filed yet</translation>
    </message>
    <message>
        <source>Diese Dokumente wurden erzeugt, bevor es dieses Register gab. Sie liegen nur lokal — abgelegt wandern sie über den Sync ins Team.</source>
        <translation>These documents were created before this register existed. They are only local — once filed, they reach the team through sync.</translation>
    </message>
    <message>
        <source>Ablegen</source>
        <translation>File away</translation>
    </message>
    <message>
        <source>Für dieses Projekt gibt es noch keine Ordnerstruktur.</source>
        <translation>This project has no folder structure yet.</translation>
    </message>
    <message>
        <source>Ein Vorschlag mit Projektsteuerung (Protokolle, Statusberichte, Aktionspläne) und Unterlagen — danach frei änderbar.</source>
        <translation>A proposal with project management (minutes, status reports, action plans) and documents — freely changeable afterwards.</translation>
    </message>
    <message>
        <source>Struktur vorschlagen</source>
        <translation>Propose structure</translation>
    </message>
    <message>
        <source>Leeren Ordner anlegen</source>
        <translation>Create empty folder</translation>
    </message>
    <message>
        <source>Nicht einsortiert</source>
        <translation>Not filed</translation>
    </message>
    <message>
        <source>Über das Kontextmenü eines Dokuments in einen Ordner legen.</source>
        <translation>Move it into a folder through a document&apos;s context menu.</translation>
    </message>
    <message>
        <source>Nach Art vorsortieren</source>
        <translation>Pre-sort by kind</translation>
    </message>
    <message>
        <source>%1 von %2 haben ein Ablageziel — der Rest bleibt hier.</source>
        <translation>%1 of %2 have a filing target — the rest stays here.</translation>
    </message>
    <message>
        <source>%1 · aus „%2“</source>
        <translation>%1 · from “%2”</translation>
    </message>
</context>
<context>
    <name>kx::AktenplanSection</name>
    <message>
        <source>Dokumente</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Alle Dokumente dieses Projekts, nach Kategorie. Erzeugte Dokumente kommen automatisch hierher; angehängte Quellen sind zusätzlich Grundlage für die KI.</source>
        <translation>All documents of this project, by category. Generated documents land here automatically; attached sources also serve as a basis for the AI.</translation>
    </message>
    <message>
        <source>Dokument hinzufügen (PDF, Word, Text, Markdown)</source>
        <translation>Add document (PDF, Word, text, Markdown)</translation>
    </message>
    <message>
        <source>Dokumente (%1)</source>
        <translation>Documents (%1)</translation>
    </message>
    <message>
        <source>Dokument hinzufügen</source>
        <translation>Add document</translation>
    </message>
    <message>
        <source>… oder Dateien direkt auf einen Ordner ziehen</source>
        <translation>… or drag files straight onto a folder</translation>
    </message>
    <message>
        <source>1 Dokument</source>
        <translation>1 document</translation>
    </message>
    <message>
        <source>%1 Dokumente</source>
        <translation>%1 documents</translation>
    </message>
    <message>
        <source> · %1 eingebettet, wandern mit jedem Sync mit</source>
        <translation> · %1 embedded, travel along with every sync</translation>
    </message>
</context>
<context>
    <name>kx::AnalysisEditor</name>
    <message>
        <source>editierbar</source>
        <translation>editable</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Zusammenfassung …</source>
        <translation>Summary …</translation>
    </message>
    <message>
        <source>Teilnehmer</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>Entscheidungen</source>
        <translation>Decisions</translation>
    </message>
    <message>
        <source>Offene Fragen</source>
        <translation>Open questions</translation>
    </message>
    <message>
        <source>Empfehlungen</source>
        <translation>Recommendations</translation>
    </message>
    <message>
        <source>Eintrag aus der KI-Auswertung entfernen</source>
        <translation>Remove entry from the AI analysis</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Diese Auswertung stammt aus einer älteren Fassung und enthält keinen gegliederten Verlauf. „KI-Protokoll → erneut“ ergänzt ihn.</source>
        <translation>This analysis comes from an older version and has no structured course. “AI minutes → again” adds it.</translation>
    </message>
    <message>
        <source>ToDos</source>
        <translation>To-dos</translation>
    </message>
    <message>
        <source>ToDo hinzufügen</source>
        <translation>Add to-do</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Entscheidung</source>
        <translation>Decision</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Empfehlung</source>
        <translation>Recommendation</translation>
    </message>
    <message>
        <source>Der Eintrag wurde gelöscht oder ersetzt, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The entry was deleted or replaced while you were editing it: “%1” is not saved.</translation>
    </message>
    <message>
        <source>Das ToDo wurde gelöscht, während du es bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The to-do was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
</context>
<context>
    <name>kx::Arbeitspool</name>
    <message>
        <source>Gate „%1“ ist kritisch (überfällig oder Puffer reicht nicht).</source>
        <translation>Gate “%1” is critical (overdue or not enough buffer).</translation>
    </message>
    <message>
        <source>Gate „%1“ unter der Schwelle (Ratio %2 &lt; %3).</source>
        <translation>Gate “%1” below the threshold (ratio %2 &lt; %3).</translation>
    </message>
    <message>
        <source>Skill „%1“ wird gebraucht, hat aber keinen Träger im Team.</source>
        <translation>Skill “%1” is needed, but nobody in the team has it.</translation>
    </message>
    <message>
        <source>Gate „%1“ kritisch</source>
        <translation>Gate “%1” critical</translation>
    </message>
    <message>
        <source>Gate „%1“ unter Druck</source>
        <translation>Gate “%1” under pressure</translation>
    </message>
    <message>
        <source>%1 Arbeitstage bis Gate</source>
        <translation>%1 working days to the gate</translation>
    </message>
    <message>
        <source>Termin überschritten</source>
        <translation>Deadline passed</translation>
    </message>
    <message>
        <source>fällig in %1 AT</source>
        <translation>due in %1 WD</translation>
    </message>
    <message>
        <source>Engpass-Skill „%1“</source>
        <translation>Bottleneck skill “%1”</translation>
    </message>
    <message>
        <source>Skill „%1“ ohne Träger</source>
        <translation>Skill “%1” without anyone who has it</translation>
    </message>
    <message>
        <source>Prüf-/Abnahme-Aufgabe</source>
        <translation>Review/acceptance task</translation>
    </message>
</context>
<context>
    <name>kx::ArbeitspoolSection</name>
    <message>
        <source>Planung aktiv</source>
        <translation>Planning active</translation>
    </message>
    <message>
        <source>KI-Orchestrierung</source>
        <translation>AI orchestration</translation>
    </message>
    <message>
        <source>Pool, Gate-Ampeln und Rückmeldungen sind aus — Schalter aktivieren, um das Planungs-Modul für dieses Projekt zu nutzen.</source>
        <translation>Pool, gate traffic lights and feedback are off — turn on the switch to use the planning module for this project.</translation>
    </message>
    <message>
        <source>Der Pool ist leer — Aufgaben treten ein, sobald ihre Abhängigkeiten abgenommen und ihre Phase freigegeben ist.</source>
        <translation>The pool is empty — tasks enter once their dependencies are accepted and their phase is approved.</translation>
    </message>
    <message>
        <source>Arbeitspool</source>
        <translation>Work pool</translation>
    </message>
    <message>
        <source>Aktiviert Arbeitspool, Kritikalitäts-Ampeln, Rückmeldungen und Prüfaufgaben für dieses Projekt.</source>
        <translation>Turns on the work pool, criticality traffic lights, feedback and review tasks for this project.</translation>
    </message>
    <message>
        <source>Skill-Matching + Zuweisungs- und Maßnahmen-Vorschläge — du bestätigst.</source>
        <translation>Skill matching + assignment and measure suggestions — you confirm.</translation>
    </message>
    <message>
        <source>Rückmeldungen (%1)</source>
        <translation>Feedback (%1)</translation>
    </message>
    <message>
        <source>Gate-Kritikalität (Puffer × Kapazität ÷ Restaufwand)</source>
        <translation>Gate criticality (buffer × capacity ÷ remaining effort)</translation>
    </message>
    <message>
        <source>Skill-Engpässe: keine Aufgabe trägt Skills — ohne die lässt sich kein Engpass berechnen.</source>
        <translation>Skill bottlenecks: no task has skills — without them no bottleneck can be calculated.</translation>
    </message>
    <message>
        <source>Skill-Engpässe (Bedarf ÷ Kapazität bis zum nächsten Gate)</source>
        <translation>Skill bottlenecks (demand ÷ capacity until the next gate)</translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben bereit — nach Dringlichkeit</source>
        <translation>
            <numerusform>%n task ready — by urgency</numerusform>
            <numerusform>%n tasks ready — by urgency</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::AreaSwitcher</name>
    <message>
        <source>Transkripte</source>
        <translation>Transcripts</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>Planung</source>
        <translation>Planning</translation>
    </message>
    <message>
        <source>Mitarbeiter</source>
        <translation>People</translation>
    </message>
</context>
<context>
    <name>kx::AudioDatei</name>
    <message>
        <source>Audioformat nicht erkannt</source>
        <translation>Audio format not recognised</translation>
    </message>
    <message>
        <source>Die Audiodatei ist beschädigt</source>
        <translation>The audio file is damaged</translation>
    </message>
    <message>
        <source>Die Kodierung der Audiodatei wird nicht unterstützt</source>
        <translation>The audio file&apos;s encoding is not supported</translation>
    </message>
    <message>
        <source>Fehler der Audiobibliothek (%1)</source>
        <translation>Audio library error (%1)</translation>
    </message>
</context>
<context>
    <name>kx::AudioPlayerView</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>kx::AufgabenInspektor</name>
    <message>
        <source>Aufgabe nicht gefunden.</source>
        <translation>Task not found.</translation>
    </message>
    <message>
        <source>Aufgabe löschen</source>
        <translation>Delete task</translation>
    </message>
    <message>
        <source>Aufgaben-Inspektor</source>
        <translation>Task inspector</translation>
    </message>
    <message>
        <source>Statusmodell</source>
        <translation>Status model</translation>
    </message>
    <message>
        <source>Planung</source>
        <translation>Planning</translation>
    </message>
    <message>
        <source>Tätigkeiten</source>
        <translation>Activities</translation>
    </message>
    <message>
        <source>Arbeitskontext — Rüstkasten</source>
        <translation>Work context — toolkit</translation>
    </message>
    <message>
        <source>Dokumente</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Checkliste / DoD</source>
        <translation>Checklist / DoD</translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Rückmeldungen</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Melden</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Aufgabe löschen?</source>
        <translation>Delete task?</translation>
    </message>
    <message>
        <source>„%1“ wird entfernt; Verweise anderer Aufgaben werden bereinigt.</source>
        <translation>“%1” will be removed; references from other tasks are cleaned up.</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Link kopiert: </source>
        <translation>Link copied: </translation>
    </message>
    <message>
        <source>Fehler: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Die Aufgabe wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The task was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
</context>
<context>
    <name>kx::AufgabenListe</name>
    <message>
        <source>Aufgaben</source>
        <translation>Tasks</translation>
    </message>
</context>
<context>
    <name>kx::AufgabenModell</name>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Kontext (freie Themen)</source>
        <translation>Context (free topics)</translation>
    </message>
    <message>
        <source>Heute</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Diese Woche</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>Alle offenen</source>
        <translation>All open</translation>
    </message>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Lead / Umsetzbarkeit</source>
        <translation>Lead / feasibility</translation>
    </message>
    <message>
        <source>Intern</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>Akquise / Vertrieb</source>
        <translation>Acquisition / sales</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Privat</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>kx::AufnahmeAblauf</name>
    <message>
        <source>Es läuft bereits eine Aufnahme – ein zweiter Start ist nicht möglich.</source>
        <translation>A recording is already running – a second start is not possible.</translation>
    </message>
    <message>
        <source>Die Aufnahme startet noch – bitte einen Moment.</source>
        <translation>The recording is still starting – one moment, please.</translation>
    </message>
</context>
<context>
    <name>kx::AufnahmeZeile</name>
    <message>
        <source>Aufnahmen insgesamt</source>
        <translation>Recordings in total</translation>
    </message>
    <message>
        <source>Aufnahme stoppen</source>
        <translation>Stop Recording</translation>
    </message>
    <message>
        <source>Aufnahme starten</source>
        <translation>Start Recording</translation>
    </message>
    <message>
        <source>Mikrofon wieder aufnehmen</source>
        <translation>Record the microphone again</translation>
    </message>
    <message>
        <source>Mikrofon freigeben</source>
        <translation>Release the microphone</translation>
    </message>
    <message>
        <source>Aufnahme fortsetzen</source>
        <translation>Resume recording</translation>
    </message>
    <message>
        <source>Aufnahme pausieren</source>
        <translation>Pause recording</translation>
    </message>
</context>
<context>
    <name>kx::AuslastungsMatrix</name>
    <message>
        <source>Auslastung (geplante PT je Kalenderwoche)</source>
        <translation>Utilisation (planned PD per calendar week)</translation>
    </message>
    <message>
        <source>Team / Mitarbeiter</source>
        <translation>Team / person</translation>
    </message>
    <message>
        <source>Kap./Wo</source>
        <translation>Cap./wk</translation>
    </message>
    <message>
        <source>Keine Mitarbeiter im Pool — im Bereich „Mitarbeiter“ anlegen und im Projekt-Team verknüpfen.</source>
        <translation>No people in the pool — create them in the “People” area and link them in the project team.</translation>
    </message>
    <message>
        <source>Auslastung</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Restaufwand ÷ Netto-Kapazität (Feiertage %1 + Urlaub abgezogen). Teams sind aufklappbar; Überfälliges fällt in die aktuelle Woche.</source>
        <translation>Remaining effort ÷ net capacity (public holidays %1 + leave deducted). Teams can be expanded; overdue work falls into the current week.</translation>
    </message>
</context>
<context>
    <name>kx::AuswertungSection</name>
    <message>
        <source>(Gate)</source>
        <translation>(Gate)</translation>
    </message>
    <message>
        <source>Treffer </source>
        <translation>Hits </translation>
    </message>
    <message>
        <source>(ohne Titel)</source>
        <translation>(no title)</translation>
    </message>
    <message>
        <source>Projekt nicht gefunden.</source>
        <translation>Project not found.</translation>
    </message>
    <message>
        <source>Projekt-Effektivität</source>
        <translation>Project effectiveness</translation>
    </message>
    <message>
        <source>Trefferquote</source>
        <translation>Hit rate</translation>
    </message>
    <message>
        <source>Abweichung</source>
        <translation>Deviation</translation>
    </message>
    <message>
        <source>Ist vs. Schätzung</source>
        <translation>Actual vs. estimate</translation>
    </message>
    <message>
        <source>Aufwand</source>
        <translation>Effort</translation>
    </message>
    <message>
        <source>Ist / Schätzung</source>
        <translation>Actual / estimate</translation>
    </message>
    <message>
        <source>Basis</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>erfüllte Aufgaben</source>
        <translation>completed tasks</translation>
    </message>
    <message>
        <source>Nach Gate</source>
        <translation>By gate</translation>
    </message>
    <message>
        <source>Aufgaben (Ist vs. Schätzung)</source>
        <translation>Tasks (actual vs. estimate)</translation>
    </message>
    <message>
        <source>Noch keine Auswertung möglich</source>
        <translation>No evaluation possible yet</translation>
    </message>
    <message>
        <source>Auswertbar sind erfüllte (abgenommene) Aufgaben mit gepflegter Schätzung (Aufwand-PT) UND erfasster Zeit (Tätigkeiten). Sobald beides vorliegt, erscheinen hier Trefferquote, Abweichung und die Aufschlüsselung.</source>
        <translation>Completed (accepted) tasks with a maintained estimate (effort PD) AND recorded time (activities) can be evaluated. As soon as both are in place, hit rate, deviation and the breakdown appear here.</translation>
    </message>
    <message>
        <source> im Rahmen</source>
        <translation> within range</translation>
    </message>
    <message>
        <source>%1 / %2 PT</source>
        <translation>%1 / %2 PD</translation>
    </message>
</context>
<context>
    <name>kx::AuswertungWeltView</name>
    <message>
        <source>Aufgaben-Benchmark (Kategorie × Skill)</source>
        <translation>Task benchmark (category × skill)</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Skill</source>
        <translation>Skill</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>Treffer</source>
        <translation>Hits</translation>
    </message>
    <message>
        <source>Abw.</source>
        <translation>Dev.</translation>
    </message>
    <message>
        <source>Ø-Ist</source>
        <translation>Ø actual</translation>
    </message>
    <message>
        <source>Ressourcen-Effektivität (Person × Kategorie)</source>
        <translation>Resource effectiveness (person × category)</translation>
    </message>
    <message>
        <source>Misst Ist gegen Schätzung — spiegelt Schätzgüte UND Ausführung. Bei wenigen Fällen (n &lt; </source>
        <translation>Measures actual against estimate — reflects estimation quality AND execution. With few cases (n &lt; </translation>
    </message>
    <message>
        <source>) nur Tendenz.</source>
        <translation>) only a trend.</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Noch keine Auswertung möglich</source>
        <translation>No evaluation possible yet</translation>
    </message>
    <message>
        <source>Auswertung — Effektivität</source>
        <translation>Evaluation — effectiveness</translation>
    </message>
    <message>
        <source>Schätzung vs. Ist über alle Projekte. Basis: erfüllte Aufgaben mit gepflegter Schätzung und erfasster Zeit.</source>
        <translation>Estimate vs. actual across all projects. Basis: completed tasks with a maintained estimate and recorded time.</translation>
    </message>
    <message>
        <source>Sobald erfüllte Aufgaben eine Schätzung (Aufwand-PT), eine Kategorie und erfasste Zeit (Tätigkeiten) haben, erscheinen hier Benchmark und Ressourcen-Effektivität.</source>
        <translation>As soon as completed tasks have an estimate (effort PD), a category and recorded time (activities), the benchmark and resource effectiveness appear here.</translation>
    </message>
    <message>
        <source>wenig</source>
        <translation>few</translation>
    </message>
</context>
<context>
    <name>kx::BannerStapel</name>
    <message>
        <source>Daten nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. %1</source>
        <translation>Data not loaded — saving is locked so that nothing is overwritten. %1</translation>
    </message>
    <message>
        <source>Transkripte nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. %1</source>
        <translation>Transcripts not loaded — saving is locked so that nothing is overwritten. %1</translation>
    </message>
    <message>
        <source>Der Stand vor dem letzten Speichern liegt in %1.</source>
        <translation>The state before the last save is in %1.</translation>
    </message>
    <message>
        <source>Mitarbeiter nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. %1</source>
        <translation>People not loaded — saving is locked so that nothing is overwritten. %1</translation>
    </message>
    <message>
        <source>Kein Server verbunden — %1 und %2 liegen nur auf diesem Rechner. Zugangsdaten in den Einstellungen eintragen.</source>
        <translation>No server connected — %1 and %2 are only on this computer. Enter the login in the settings.</translation>
    </message>
    <message numerus="yes">
        <source>%n Transkripte</source>
        <translation>
            <numerusform>%n transcript</numerusform>
            <numerusform>%n transcripts</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Projekte</source>
        <translation>
            <numerusform>%n project</numerusform>
            <numerusform>%n projects</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Sync-Konflikte — dein Stand wurde gesichert. Tippen zum Auflösen.</source>
        <translation>
            <numerusform>%n sync conflict — your version was saved. Click to resolve.</numerusform>
            <numerusform>%n sync conflicts — your version was saved. Click to resolve.</numerusform>
        </translation>
    </message>
    <message>
        <source>Die Notiz-Entwürfe waren beschädigt: benutzer.json liegt jetzt als %1 beiseite, und die Entwürfe beginnen leer. Wer die alten braucht, findet ihren Text dort.</source>
        <translation>The note drafts were damaged: benutzer.json now lies aside as %1, and the drafts start empty. Whoever needs the old ones finds their text there.</translation>
    </message>
    <message>
        <source>Sync: %1. Die Sicherung gehört in den Ordner %2 — dort Schreibrechte oder Platz schaffen; der nächste Sync versucht es erneut.</source>
        <translation>Sync: %1. The backup belongs in the folder %2 — make it writable or free some space there; the next sync tries again.</translation>
    </message>
</context>
<context>
    <name>kx::BenutzerStore</name>
    <message>
        <source>Notiz-Entwürfe: benutzer.json ist beschädigt und ließ sich nicht beiseitelegen (%1). Neue Entwürfe bleiben nur im Speicher, bis Kontorix neu startet. Abhilfe: im Ordner %2 Schreibrechte geben oder benutzer.json von dort wegräumen, dann Kontorix neu starten.</source>
        <translation>Note drafts: benutzer.json is damaged and could not be set aside (%1). New drafts stay in memory only until Kontorix restarts. To fix: make the folder %2 writable or move benutzer.json out of it, then restart Kontorix.</translation>
    </message>
</context>
<context>
    <name>kx::BenutzerVerwaltungView</name>
    <message>
        <source>Benutzer verwalten</source>
        <translation>Manage users</translation>
    </message>
    <message>
        <source>Tenant „%1“ — Rechte wirken beim nächsten Login/Sync der Person.</source>
        <translation>Tenant “%1” — rights take effect at the person&apos;s next sign-in/sync.</translation>
    </message>
    <message>
        <source>Der zugeordnete Mitarbeiter entscheidet, wessen Name an erfassten Zeiten steht und für wen die Auslastung rechnet. Alle Änderungen hier wirken sofort.</source>
        <translation>The linked person decides whose name appears on recorded times and for whom utilisation is calculated. All changes here take effect immediately.</translation>
    </message>
    <message>
        <source>Lade …</source>
        <translation>Loading …</translation>
    </message>
    <message>
        <source>Neuen Benutzer anlegen</source>
        <translation>Create new user</translation>
    </message>
    <message>
        <source>Benutzername</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Anzeigename</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>Passwort (min. 8)</source>
        <translation>Password (min. 8)</translation>
    </message>
    <message>
        <source>Tenant-Admin</source>
        <translation>Tenant admin</translation>
    </message>
    <message>
        <source>darf Projekte anlegen</source>
        <translation>may create projects</translation>
    </message>
    <message>
        <source>Anlegen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Ohne Konto: </source>
        <translation>Without account: </translation>
    </message>
    <message>
        <source>Passwort zurücksetzen</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <source>Neues Passwort für „%1“.</source>
        <translation>New password for “%1”.</translation>
    </message>
    <message>
        <source>Neues Passwort (min. 8)</source>
        <translation>New password (min. 8)</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Setzen</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Passwort nicht gesetzt: mindestens 8 Zeichen nötig.</source>
        <translation>Password not set: at least 8 characters needed.</translation>
    </message>
    <message>
        <source>Die gewählte Person gibt es im Mitarbeiter-Pool nicht mehr — die Zuordnung bleibt, wie sie war.</source>
        <translation>The chosen person is no longer in the staff pool — the link stays as it was.</translation>
    </message>
</context>
<context>
    <name>kx::BenutzerZeile</name>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Projekt-Anlage</source>
        <translation>Project creation</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>Abwählen sperrt die Anmeldung. Ein echtes Löschen gibt es bewusst nicht — es würde Projekt-Mitgliedschaften und die Urheberangaben in der Historie ins Leere zeigen lassen.</source>
        <translation>Unticking blocks sign-in. There is deliberately no real deletion — it would leave project memberships and the authorship in the history pointing at nothing.</translation>
    </message>
    <message>
        <source>Passwort zurücksetzen</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <source>Mitarbeiter</source>
        <translation>People</translation>
    </message>
    <message>
        <source>Vorschlag aufgrund gleichen Namens — bitte prüfen.</source>
        <translation>Suggested because of the same name — please check.</translation>
    </message>
    <message>
        <source>das bist du</source>
        <translation>this is you</translation>
    </message>
    <message>
        <source>„%1“?</source>
        <translation>“%1”?</translation>
    </message>
</context>
<context>
    <name>kx::BeteiligteDublettenView</name>
    <message>
        <source>Team-Dubletten</source>
        <translation>Team duplicates</translation>
    </message>
    <message>
        <source>Beim Zusammenführen wandern ALLE Verweise (Zuweisungen, Verantwortungen, Risiko-Owner, RACI, Kontext) zum Ziel — nichts geht verloren. „Kein Duplikat“ merkt sich das Paar dauerhaft.</source>
        <translation>Merging moves ALL references (assignments, responsibilities, risk owners, RACI, context) to the target — nothing is lost. “Not a duplicate” remembers the pair for good.</translation>
    </message>
    <message>
        <source>Keine (weiteren) Dubletten erkannt — das Team ist sauber.</source>
        <translation>No (further) duplicates found — the team is clean.</translation>
    </message>
    <message>
        <source>Ähnlichkeit %1 %</source>
        <translation>Similarity %1 %</translation>
    </message>
    <message>
        <source>„%1“ geht auf in „%2“ — Name und Kennung des Ziels bleiben, alle Verweise wandern mit.</source>
        <translation>“%1” is merged into “%2” — the target&apos;s name and ID stay, all references move along.</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>Führt die Zusammenlegung in der angezeigten Richtung aus</source>
        <translation>Merges in the direction shown</translation>
    </message>
    <message>
        <source>Beteiligte zusammenlegen nur für Projekt-Admins</source>
        <translation>Only project admins can merge participants</translation>
    </message>
    <message>
        <source>Richtung umkehren</source>
        <translation>Reverse direction</translation>
    </message>
    <message>
        <source>Tauscht nur die Ansicht — es wird noch nichts ausgeführt</source>
        <translation>Only swaps the view — nothing is done yet</translation>
    </message>
    <message>
        <source>Kein Duplikat</source>
        <translation>Not a duplicate</translation>
    </message>
    <message>
        <source>Mit dem Mitarbeiter-Pool verknüpft</source>
        <translation>Linked to the people pool</translation>
    </message>
    <message>
        <source>ZIEL</source>
        <translation>TARGET</translation>
    </message>
    <message numerus="yes">
        <source>%n Paare</source>
        <translation>
            <numerusform>%n pair</numerusform>
            <numerusform>%n pairs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::Bewertung</name>
    <message>
        <source>(ohne Kategorie)</source>
        <translation>(no category)</translation>
    </message>
</context>
<context>
    <name>kx::BudgetSection</name>
    <message>
        <source>Phasen und Quality-Gates führen die Struktur; Board und Zeitplan folgen den Gates.</source>
        <translation>Phases and quality gates set the structure; board and schedule follow the gates.</translation>
    </message>
    <message>
        <source>Sprints und Product-Backlog führen die Arbeit; Velocity aus abgeschlossenen Sprints.</source>
        <translation>Sprints and the product backlog drive the work; velocity from completed sprints.</translation>
    </message>
    <message>
        <source>Kontinuierlicher Fluss mit WIP-Limits je Status statt Zeitboxen.</source>
        <translation>Continuous flow with WIP limits per status instead of timeboxes.</translation>
    </message>
    <message>
        <source>Gates über Sprints: Freigabepunkte bleiben, die Umsetzung läuft in Zeitboxen.</source>
        <translation>Gates above sprints: approval points stay, the implementation runs in timeboxes.</translation>
    </message>
    <message>
        <source> · kein Budget</source>
        <translation> · no budget</translation>
    </message>
    <message>
        <source>Rest</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>Verbraucht</source>
        <translation>Spent</translation>
    </message>
    <message>
        <source>Auslastung</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Plan €</source>
        <translation>Plan €</translation>
    </message>
    <message>
        <source>Projekt nicht gefunden.</source>
        <translation>Project not found.</translation>
    </message>
    <message>
        <source>Gates / Projektschritte</source>
        <translation>Gates / project steps</translation>
    </message>
    <message>
        <source>Noch keine Gates angelegt (Board-Tab).</source>
        <translation>No gates created yet (Board tab).</translation>
    </message>
    <message>
        <source>Milestones</source>
        <translation>Milestones</translation>
    </message>
    <message>
        <source>Für die €-Sicht einen Standardsatz oben oder Tagessätze im Mitarbeiter-Bereich hinterlegen.</source>
        <translation>For the € view, set a default rate above or day rates in the People area.</translation>
    </message>
    <message>
        <source>Methode &amp; Schätzung</source>
        <translation>Method &amp; estimation</translation>
    </message>
    <message>
        <source>Vorgehensmodell</source>
        <translation>Methodology</translation>
    </message>
    <message>
        <source>Schätzeinheit</source>
        <translation>Estimation unit</translation>
    </message>
    <message>
        <source>1 SP =</source>
        <translation>1 SP =</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
    <message>
        <source>Projektbudget</source>
        <translation>Project budget</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>Standardsatz</source>
        <translation>Default rate</translation>
    </message>
    <message>
        <source>€/PT</source>
        <translation>€/PD</translation>
    </message>
    <message>
        <source>Std/Tag</source>
        <translation>Hrs/day</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Story Points werden mit </source>
        <translation>Story points are converted into person-days at </translation>
    </message>
    <message>
        <source> PT/SP in Personentage übersetzt — Budget, Kosten und Auslastung rechnen weiter in PT.</source>
        <translation> PD/SP — budget, costs and utilisation are still calculated in PD.</translation>
    </message>
    <message>
        <source>Plan </source>
        <translation>Plan </translation>
    </message>
    <message>
        <source> / Budget </source>
        <translation> / Budget </translation>
    </message>
    <message>
        <source>Puffer</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <source>Überzug</source>
        <translation>Overrun</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>(Gate)</source>
        <translation>(Gate)</translation>
    </message>
    <message>
        <source>(Meilenstein)</source>
        <translation>(Milestone)</translation>
    </message>
    <message>
        <source>Budget-Auslastung zählt nur Aufgaben mit gepflegtem Aufwand (</source>
        <translation>Budget utilisation counts only tasks with maintained effort (</translation>
    </message>
    <message>
        <source>). Pflege Aufwände im Board/Inspektor, damit Plan-PT vollständig ist.</source>
        <translation>). Maintain efforts on the board/in the inspector so that the planned PD are complete.</translation>
    </message>
</context>
<context>
    <name>kx::ChecklisteBlock</name>
    <message>
        <source>Punkt</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Neuer Punkt …</source>
        <translation>New item …</translation>
    </message>
    <message>
        <source>Neuer Punkt</source>
        <translation>New item</translation>
    </message>
    <message>
        <source>Punkt hinzufügen</source>
        <translation>Add item</translation>
    </message>
    <message>
        <source>Der Punkt wurde gelöscht, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The item was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
</context>
<context>
    <name>kx::DailyTodoView</name>
    <message>
        <source>Tägliche Arbeitsliste aus freien Themen und offenen Projekt-Aufgaben.</source>
        <translation>Daily work list from free topics and open project tasks.</translation>
    </message>
    <message>
        <source>Heute fällig</source>
        <translation>Due today</translation>
    </message>
    <message>
        <source>Diese Woche</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>Alle offenen Aufgaben</source>
        <translation>All open tasks</translation>
    </message>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Kontext des neuen Themas</source>
        <translation>Context of the new topic</translation>
    </message>
    <message>
        <source>Neues Thema erfassen …</source>
        <translation>Enter a new topic …</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Freie Themen</source>
        <translation>Free topics</translation>
    </message>
    <message>
        <source>Projektfreie To-dos — abhaken, terminieren, bei Bedarf zum Projekt machen.</source>
        <translation>To-dos without a project — tick off, schedule, turn into a project if needed.</translation>
    </message>
    <message>
        <source>Keine freien Themen in dieser Ansicht.</source>
        <translation>No free topics in this view.</translation>
    </message>
    <message>
        <source>Aus Projekten</source>
        <translation>From projects</translation>
    </message>
    <message>
        <source>Nur meine Aufgaben</source>
        <translation>Only my tasks</translation>
    </message>
    <message>
        <source>Zeigt nur Aufgaben, die dir zugewiesen sind oder für die du verantwortlich bist</source>
        <translation>Shows only tasks that are assigned to you or that you are responsible for</translation>
    </message>
    <message>
        <source>Aufgabe löschen?</source>
        <translation>Delete task?</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Die Projekte werden noch geladen — bitte gleich noch einmal versuchen.</source>
        <translation>The projects are still loading — please try again in a moment.</translation>
    </message>
    <message>
        <source>„%1“ wird gelöscht — samt Notizen und Verlauf.</source>
        <translation>“%1” will be deleted — with its notes and history.</translation>
    </message>
    <message>
        <source>Aus Mail</source>
        <translation>From mail</translation>
    </message>
    <message>
        <source>Eine Mail als Aufgabe übernehmen (Mail-Datei oder einfügen)</source>
        <translation>Take over a mail as a task (mail file or paste)</translation>
    </message>
    <message numerus="yes">
        <source>%n offene Aufgaben — Klick öffnet die Aufgabe.</source>
        <translation>
            <numerusform>%n open task — click to open it.</numerusform>
            <numerusform>%n open tasks — click one to open it.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::DokumentEingang</name>
    <message>
        <source>Kein Text extrahierbar aus: %1</source>
        <translation>No text could be extracted from: %1</translation>
    </message>
</context>
<context>
    <name>kx::DokumentRow</name>
    <message>
        <source>Sieht nach Zugangsdaten aus — der Inhalt fließt in den KI-Kontext.</source>
        <translation>Looks like credentials — the content flows into the AI context.</translation>
    </message>
    <message>
        <source>in Bearbeitung von </source>
        <translation>being edited by </translation>
    </message>
    <message>
        <source>gesperrt</source>
        <translation>locked</translation>
    </message>
    <message>
        <source> bearbeitet dieses Dokument gerade.</source>
        <translation> is editing this document right now.</translation>
    </message>
    <message>
        <source>Einchecken</source>
        <translation>Check in</translation>
    </message>
    <message>
        <source>Die bearbeitete Datei zurück ins Register übernehmen</source>
        <translation>Take the edited file back into the register</translation>
    </message>
    <message>
        <source>Auschecken zurücknehmen — Änderungen werden NICHT übernommen</source>
        <translation>Undo check-out — changes are NOT taken over</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Zum Bearbeiten auschecken und öffnen</source>
        <translation>Check out for editing and open</translation>
    </message>
    <message>
        <source>Nur ansehen — Änderungen werden nicht übernommen</source>
        <translation>View only — changes are not taken over</translation>
    </message>
    <message>
        <source>Der Inhalt fließt danach nicht mehr in den KI-Kontext.</source>
        <translation>The content then no longer flows into the AI context.</translation>
    </message>
    <message>
        <source>Das erzeugte Dokument ist danach für das ganze Team weg.</source>
        <translation>The generated document is then gone for the whole team.</translation>
    </message>
    <message>
        <source> Zeichen</source>
        <translation> characters</translation>
    </message>
    <message>
        <source>Ablegen in</source>
        <translation>File in</translation>
    </message>
    <message>
        <source>Nicht einsortiert</source>
        <translation>Not filed</translation>
    </message>
    <message>
        <source>Konnte das Dokument nicht zum Öffnen ablegen.</source>
        <translation>Could not store the document for opening.</translation>
    </message>
    <message>
        <source>Die Datei liegt nicht auf diesem Gerät — sie wurde nur als Verweis angehängt.</source>
        <translation>The file is not on this device — it was only attached as a reference.</translation>
    </message>
    <message>
        <source> hat das Dokument ausgecheckt</source>
        <translation> has checked out the document</translation>
    </message>
    <message>
        <source> (seit </source>
        <translation> (since </translation>
    </message>
    <message>
        <source> — Bearbeiten ist gesperrt, bis es eingecheckt wird.</source>
        <translation> — editing is locked until it is checked in.</translation>
    </message>
    <message>
        <source>Auschecken nicht möglich — die Datei liegt nicht eingebettet vor.</source>
        <translation>Check-out not possible — the file is not embedded.</translation>
    </message>
    <message>
        <source>Einchecken nicht möglich — die Projekte können gerade nicht gespeichert werden. Die bearbeitete Datei bleibt im Auscheck-Ordner.</source>
        <translation>Check-in not possible — the projects cannot be saved right now. The edited file stays in the check-out folder.</translation>
    </message>
    <message>
        <source>Eingecheckt — die neue Fassung ist für alle sichtbar.</source>
        <translation>Checked in — the new version is visible to everyone.</translation>
    </message>
    <message>
        <source>Eingecheckt — es hatte sich nichts geändert.</source>
        <translation>Checked in — nothing had changed.</translation>
    </message>
    <message>
        <source> hat das Dokument ausgecheckt — nur diese Person kann einchecken.</source>
        <translation> has checked out the document — only this person can check it in.</translation>
    </message>
    <message>
        <source>Einchecken fehlgeschlagen — Datei nicht lesbar oder über 10 MB. In Word schließen und erneut versuchen.</source>
        <translation>Check-in failed — file not readable or over 10 MB. Close it in Word and try again.</translation>
    </message>
    <message>
        <source>Auschecken zurückgenommen. Die bearbeitete Datei liegt weiterhin im Auscheck-Ordner.</source>
        <translation>Check-out undone. The edited file is still in the check-out folder.</translation>
    </message>
    <message>
        <source>Auschecken zurückgenommen.</source>
        <translation>Check-out undone.</translation>
    </message>
    <message>
        <source>Mehrere Arbeitskopien mit diesem Namen gefunden (%1) — bitte die richtige Datei öffnen und manuell übernehmen.</source>
        <translation>Several working copies with this name found (%1) — please open the right file and take it over by hand.</translation>
    </message>
    <message>
        <source>Kein Programm konnte das Dokument öffnen. Die Datei liegt unter %1</source>
        <translation>No application could open the document. The file is at %1</translation>
    </message>
    <message>
        <source>Ausgecheckt, aber kein Programm konnte die Arbeitskopie öffnen. Sie liegt unter %1 — dort bearbeiten und danach einchecken.</source>
        <translation>Checked out, but no application could open the working copy. It is at %1 — edit it there and check it in afterwards.</translation>
    </message>
    <message>
        <source>Auschecken nicht möglich — die Arbeitskopie kann nicht angelegt werden: %1</source>
        <translation>Check-out not possible — the working copy cannot be created: %1</translation>
    </message>
    <message>
        <source>Einchecken abgelehnt — %1 ist keine gewöhnliche Datei (eine Verknüpfung oder eine Sonderdatei). Die Sperre bleibt.</source>
        <translation>Check-in refused — %1 is not a regular file (a link or a special file). The lock stays.</translation>
    </message>
    <message>
        <source>aus „%1“</source>
        <translation>from “%1”</translation>
    </message>
    <message>
        <source>Die frühere Arbeitskopie mit anderem Inhalt liegt jetzt unter %1.</source>
        <translation>The earlier working copy with other content is now at %1.</translation>
    </message>
    <message>
        <source>Auschecken nicht möglich — unter %1 liegt eine frühere Arbeitskopie mit anderem Inhalt, die sich nicht beiseitelegen lässt (%2). Sie bleibt unverändert; bitte sichern oder umbenennen und erneut auschecken.</source>
        <translation>Check-out not possible — %1 holds an earlier working copy with other content that cannot be set aside (%2). It stays unchanged; please save or rename it and check out again.</translation>
    </message>
</context>
<context>
    <name>kx::DokumenteBlock</name>
    <message>
        <source>Keine Anhänge.</source>
        <translation>No attachments.</translation>
    </message>
    <message>
        <source>Dokument anhängen</source>
        <translation>Attach document</translation>
    </message>
    <message>
        <source>Anhang</source>
        <translation>Attachment</translation>
    </message>
    <message>
        <source>Anhang entfernen</source>
        <translation>Remove attachment</translation>
    </message>
    <message>
        <source>Zu groß zum Einbetten (&gt;10 MB) — nur Verweis (öffnet nur auf diesem Gerät): </source>
        <translation>Too large to embed (&gt;10 MB) — reference only (opens on this device only): </translation>
    </message>
    <message>
        <source>Datei nicht verfügbar (Verweis öffnet nur auf dem Ursprungsgerät).</source>
        <translation>File not available (the reference opens only on the original device).</translation>
    </message>
    <message>
        <source>Kein Programm konnte das Dokument öffnen. Die Datei liegt unter %1</source>
        <translation>No application could open the document. The file is at %1</translation>
    </message>
</context>
<context>
    <name>kx::DropHinweis</name>
    <message>
        <source>Als Projekt-Dokument hinzufügen</source>
        <translation>Add as project document</translation>
    </message>
</context>
<context>
    <name>kx::Eingang</name>
    <message>
        <source>Die Abtastrate der Audiodatei (%1 Hz) lässt sich nicht in %2 Hz umwandeln.</source>
        <translation>The audio file&apos;s sample rate (%1 Hz) cannot be converted to %2 Hz.</translation>
    </message>
</context>
<context>
    <name>kx::EintragDelegate</name>
    <message>
        <source>Status wechseln (nur erlaubte Übergänge)</source>
        <translation>Change status (allowed transitions only)</translation>
    </message>
</context>
<context>
    <name>kx::EintragListe</name>
    <message>
        <source>Einträge</source>
        <translation>Entries</translation>
    </message>
</context>
<context>
    <name>kx::EintragModell</name>
    <message>
        <source>Abgeschlossen (%1)</source>
        <translation>Completed (%1)</translation>
    </message>
    <message>
        <source>Ohne Titel</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Klick öffnet den Aufgaben-Inspektor</source>
        <translation>Click opens the task inspector</translation>
    </message>
    <message>
        <source>Prüfaufgabe</source>
        <translation>Review task</translation>
    </message>
    <message>
        <source>Mit Notizen</source>
        <translation>Has notes</translation>
    </message>
    <message>
        <source>Milestone</source>
        <translation>Milestone</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>Termin</source>
        <translation>Appointment</translation>
    </message>
</context>
<context>
    <name>kx::Einzelstart</name>
    <message>
        <source>Kontorix: Die Sperre im Datenordner %1 ließ sich nicht anlegen.</source>
        <translation>Kontorix: the lock in the data folder %1 could not be created.</translation>
    </message>
    <message>
        <source>Kontorix läuft bereits mit diesem Datenordner — das offene Fenster wurde nach vorn geholt.</source>
        <translation>Kontorix is already running with this data folder — its window was brought to the front.</translation>
    </message>
    <message>
        <source>Kontorix läuft bereits mit dem Datenordner %1 (Prozess %2 auf %3), antwortet aber nicht. Dieser Start endet, damit keine Änderungen überschrieben werden. Hängt das laufende Programm, beende es; bleibt danach die Sperre, lösche die Datei %4.</source>
        <translation>Kontorix is already running with the data folder %1 (process %2 on %3) but does not answer. This start ends so that no changes are overwritten. If the running program hangs, end it; if the lock stays after that, delete the file %4.</translation>
    </message>
    <message>
        <source>diesem Rechner</source>
        <translation>this computer</translation>
    </message>
    <message>
        <source>Kontorix: Weitere Starts können dieses Fenster nicht erreichen (%1).</source>
        <translation>Kontorix: further starts cannot reach this window (%1).</translation>
    </message>
    <message>
        <source>Kontorix läuft bereits</source>
        <translation>Kontorix is already running</translation>
    </message>
    <message>
        <source>Kontorix: Kein privater Laufzeitordner (XDG_RUNTIME_DIR) — weitere Starts können dieses Fenster nicht erreichen; die Sperre im Datenordner gilt weiter.</source>
        <translation>Kontorix: No private runtime folder (XDG_RUNTIME_DIR) — further starts cannot reach this window; the lock in the data folder still applies.</translation>
    </message>
</context>
<context>
    <name>kx::EngpassModell</name>
    <message>
        <source>: kein Träger im Team</source>
        <translation>: no one in the team has it</translation>
    </message>
    <message>
        <source>: ×</source>
        <translation>: ×</translation>
    </message>
    <message>
        <source> überbucht</source>
        <translation> overbooked</translation>
    </message>
</context>
<context>
    <name>kx::EngpassSektion</name>
    <message>
        <source>Skill-Engpässe</source>
        <translation>Skill bottlenecks</translation>
    </message>
    <message>
        <source>Bedarf ÷ interne Kapazität bis zum nächsten Gate.</source>
        <translation>Demand ÷ internal capacity until the next gate.</translation>
    </message>
</context>
<context>
    <name>kx::EntscheidungsLog</name>
    <message>
        <source>Entscheidungs-Log</source>
        <translation>Decision log</translation>
    </message>
    <message>
        <source>Aus allen Meetings · neueste zuerst</source>
        <translation>From all meetings · newest first</translation>
    </message>
</context>
<context>
    <name>kx::EskalationsBlock</name>
    <message>
        <source>Schwelle %1</source>
        <translation>Threshold %1</translation>
    </message>
    <message>
        <source>Eskalation</source>
        <translation>Escalation</translation>
    </message>
    <message>
        <source>ab Ratio &lt; %1</source>
        <translation>from ratio &lt; %1</translation>
    </message>
    <message>
        <source>Maßnahmen (KI)</source>
        <translation>Measures (AI)</translation>
    </message>
</context>
<context>
    <name>kx::ExportSektion</name>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>CSV zum Weiterverarbeiten (Excel/Pivot), Markdown-Report zum Teilen.</source>
        <translation>CSV for further processing (Excel/pivot), Markdown report for sharing.</translation>
    </message>
    <message>
        <source>Auslastung CSV</source>
        <translation>Utilisation CSV</translation>
    </message>
    <message>
        <source>Abwesenheiten CSV</source>
        <translation>Absences CSV</translation>
    </message>
    <message>
        <source>Team-Report (MD)</source>
        <translation>Team report (MD)</translation>
    </message>
    <message>
        <source>Ohne Team</source>
        <translation>Without team</translation>
    </message>
    <message>
        <source>Exportiert nach %1</source>
        <translation>Exported to %1</translation>
    </message>
</context>
<context>
    <name>kx::ExterneDelegate</name>
    <message>
        <source>Nachfassen</source>
        <translation>Follow up</translation>
    </message>
    <message>
        <source>Nachfass-Entwurf aus den gebuchten Aufgaben erzeugen</source>
        <translation>Create a follow-up draft from the booked tasks</translation>
    </message>
</context>
<context>
    <name>kx::ExterneModell</name>
    <message>
        <source>%1 überfällig</source>
        <translation>%1 overdue</translation>
    </message>
    <message>
        <source>noch nie Rückmeldung</source>
        <translation>no feedback ever</translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben</source>
        <translation>
            <numerusform>%n task</numerusform>
            <numerusform>%n tasks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>still seit %n AT</source>
        <translation>
            <numerusform>silent for %n working day</numerusform>
            <numerusform>silent for %n working days</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ExterneSektion</name>
    <message>
        <source>Externe</source>
        <translation>External people</translation>
    </message>
    <message>
        <source>Nur gebucht, keine Kapazitätsplanung — Stille und Überfälliges im Blick behalten.</source>
        <translation>Booked only, no capacity planning — keep an eye on silence and overdue items.</translation>
    </message>
</context>
<context>
    <name>kx::FirmaSection</name>
    <message>
        <source>Firma</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Mit anderer Firma zusammenführen (Personen wandern mit)</source>
        <translation>Merge with another company (people move along)</translation>
    </message>
    <message>
        <source>Firma entfernen (Personen bleiben, ohne Zuordnung)</source>
        <translation>Remove company (people stay, unassigned)</translation>
    </message>
    <message>
        <source>Noch niemand zugeordnet.</source>
        <translation>No one assigned yet.</translation>
    </message>
    <message>
        <source>In „%1“ aufgehen lassen</source>
        <translation>Merge into “%1”</translation>
    </message>
</context>
<context>
    <name>kx::FlowCard</name>
    <message>
        <source>Aufnahme</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Transkript</source>
        <translation>Transcript</translation>
    </message>
    <message>
        <source>KI-Protokoll</source>
        <translation>AI minutes</translation>
    </message>
    <message>
        <source>erneut</source>
        <translation>again</translation>
    </message>
    <message>
        <source>starten</source>
        <translation>start</translation>
    </message>
    <message>
        <source>KI-Auswertung läuft …</source>
        <translation>AI analysis running …</translation>
    </message>
    <message>
        <source>Transkribieren</source>
        <translation>Transcribe</translation>
    </message>
    <message>
        <source>KI-Auswertung starten</source>
        <translation>Start AI analysis</translation>
    </message>
    <message>
        <source>KI-Auswertung optional — API-Key in den Einstellungen hinterlegen. Transkript und manuelle Übernahme ins Projekt gehen ohne KI.</source>
        <translation>AI analysis is optional — enter an API key in the settings. Transcript and manual take-over into the project work without AI.</translation>
    </message>
    <message>
        <source>Die Aufnahme ist nicht gestartet; es wurde kein Ton gespeichert.</source>
        <translation>The recording did not start; no sound was saved.</translation>
    </message>
</context>
<context>
    <name>kx::FlowEditorView</name>
    <message>
        <source>Flow nicht gefunden.</source>
        <translation>Flow not found.</translation>
    </message>
    <message>
        <source>z. B. 5</source>
        <translation>e.g. 5</translation>
    </message>
    <message>
        <source>direkt</source>
        <translation>direct</translation>
    </message>
    <message>
        <source>via PL-Dialog</source>
        <translation>via PM dialogue</translation>
    </message>
    <message>
        <source>Diese Aktion setzt Status oder legt Aufgaben an. Sie wirkt ausschließlich als Vorschlag im PL-Dialog — das ist nicht einstellbar.</source>
        <translation>This action sets statuses or creates tasks. It only ever takes effect as a suggestion in the PM dialogue — this cannot be changed.</translation>
    </message>
    <message>
        <source>Dieser Flow stößt einen KI-Lauf an. Er sammelt seine Treffer, startet aber nur auf ausdrückliche Auslösung — Tokens entstehen nie nebenbei.</source>
        <translation>This flow triggers an AI run. It collects its hits but only starts when explicitly triggered — tokens are never used in passing.</translation>
    </message>
    <message>
        <source>Flow bearbeiten</source>
        <translation>Edit flow</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Wenn</source>
        <translation>If</translation>
    </message>
    <message>
        <source>Dann</source>
        <translation>Then</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Ab welcher Ratio</source>
        <translation>At what ratio</translation>
    </message>
    <message>
        <source>Ab wie vielen AT</source>
        <translation>After how many working days</translation>
    </message>
    <message>
        <source>Der Flow wurde gelöscht, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The flow was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
</context>
<context>
    <name>kx::FlowKarte</name>
    <message>
        <source>Flow bearbeiten</source>
        <translation>Edit flow</translation>
    </message>
    <message>
        <source>Flow löschen</source>
        <translation>Delete flow</translation>
    </message>
    <message>
        <source>Flow aktiv</source>
        <translation>Flow active</translation>
    </message>
    <message>
        <source>via PL-Dialog</source>
        <translation>via PM dialogue</translation>
    </message>
    <message>
        <source>Statuswirksam — wirkt nur nach Bestätigung im PL-Dialog.</source>
        <translation>Status-changing — takes effect only after confirmation in the PM dialogue.</translation>
    </message>
    <message>
        <source>direkt</source>
        <translation>direct</translation>
    </message>
    <message>
        <source>Unkritisch — läuft ohne Rückfrage (Benachrichtigung, Entwurf, Hinweis).</source>
        <translation>Non-critical — runs without asking (notification, draft, hint).</translation>
    </message>
    <message>
        <source>nur manuell</source>
        <translation>manual only</translation>
    </message>
    <message>
        <source>KI-Lauf: sammelt Treffer, startet aber nur auf ausdrückliche Auslösung.</source>
        <translation>AI run: collects hits but only starts when explicitly triggered.</translation>
    </message>
    <message>
        <source>Aus — wird nicht ausgewertet.</source>
        <translation>Off — not evaluated.</translation>
    </message>
    <message>
        <source>Keine Treffer.</source>
        <translation>No hits.</translation>
    </message>
    <message>
        <source>… und %1 weitere</source>
        <translation>… and %1 more</translation>
    </message>
</context>
<context>
    <name>kx::FlowVerlaufView</name>
    <message>
        <source>Flow-Verlauf</source>
        <translation>Flow history</translation>
    </message>
    <message>
        <source>Jeder Lauf mit Auslöser und Ergebnis. Statuswirksames erscheint als Vorschlag im PL-Dialog, nicht als vollzogene Änderung.</source>
        <translation>Every run with its trigger and result. Status-changing items appear as a suggestion in the PM dialogue, not as a change already made.</translation>
    </message>
    <message>
        <source>Noch keine Läufe.</source>
        <translation>No runs yet.</translation>
    </message>
    <message>
        <source>Ein Lauf entsteht, wenn ein Flow zutrifft — im Flows-Bereich „Jetzt auswerten“ drücken oder auf den nächsten Projektwechsel warten.</source>
        <translation>A run happens when a flow applies — press “Evaluate now” in the Flows area or wait for the next project switch.</translation>
    </message>
</context>
<context>
    <name>kx::Flows</name>
    <message>
        <source>„%1“ wartet auf Abnahme</source>
        <translation>“%1” is waiting for acceptance</translation>
    </message>
    <message>
        <source>„%1“ ohne Verantwortlichen</source>
        <translation>“%1” without anyone responsible</translation>
    </message>
    <message>
        <source>Gate „%1“ vollständig abgenommen</source>
        <translation>Gate “%1” fully accepted</translation>
    </message>
    <message>
        <source>Gate „%1“ Ratio %2 &lt; %3</source>
        <translation>Gate “%1” ratio %2 &lt; %3</translation>
    </message>
    <message>
        <source>%1 → bereit, wartet auf Auslösung</source>
        <translation>%1 → ready, waiting to be triggered</translation>
    </message>
    <message>
        <source>%1 → Vorschlag im PL-Dialog</source>
        <translation>%1 → proposal in the PM dialogue</translation>
    </message>
    <message>
        <source>%1 → direkt ausgeführt</source>
        <translation>%1 → carried out directly</translation>
    </message>
    <message numerus="yes">
        <source>„%1“ seit %n Tag(en) überfällig</source>
        <translation>
            <numerusform>“%1” overdue for %n day</numerusform>
            <numerusform>“%1” overdue for %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>„%1“ still seit %n AT</source>
        <translation>
            <numerusform>“%1” silent for %n working day</numerusform>
            <numerusform>“%1” silent for %n working days</numerusform>
        </translation>
    </message>
    <message>
        <source>Zur Abnahme ohne Prüfaufgabe → Prüfaufgabe vorschlagen</source>
        <translation>For acceptance without a review task → Suggest review task</translation>
    </message>
    <message>
        <source>Extern still &gt; 5 AT → Nachfass-Entwurf</source>
        <translation>External silent &gt; 5 WD → Follow-up draft</translation>
    </message>
    <message>
        <source>Gate-Kriterien erfüllt → Gate-Wizard vorschlagen</source>
        <translation>Gate criteria met → Suggest gate wizard</translation>
    </message>
    <message>
        <source>Frist überschritten → Status-Vorschlag</source>
        <translation>Deadline passed → Status suggestion</translation>
    </message>
    <message>
        <source>Aufgabe ohne Verantwortlichen → Benachrichtigung</source>
        <translation>Task without a responsible person → Notification</translation>
    </message>
    <message>
        <source>Neuer Flow</source>
        <translation>New flow</translation>
    </message>
</context>
<context>
    <name>kx::FlowsSection</name>
    <message>
        <source>Ressource aufnehmen</source>
        <translation>Add resource</translation>
    </message>
    <message>
        <source>Statusbericht</source>
        <translation>Status report</translation>
    </message>
    <message>
        <source>Projekt einrichten</source>
        <translation>Set up project</translation>
    </message>
    <message>
        <source>Gate-Abschluss startest du am Gate selbst — in der Übersicht unter „Projekt-Rollup“.</source>
        <translation>You start the gate closing at the gate itself — in the Overview under “Project rollup”.</translation>
    </message>
    <message>
        <source>Jetzt auswerten</source>
        <translation>Evaluate now</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Standard-Flows übernehmen</source>
        <translation>Adopt default flows</translation>
    </message>
    <message>
        <source>Flow hinzufügen</source>
        <translation>Add flow</translation>
    </message>
    <message>
        <source>Wizards</source>
        <translation>Wizards</translation>
    </message>
    <message>
        <source>Geführte Abläufe. Sie ändern nichts, bis du am Ende bestätigst.</source>
        <translation>Guided procedures. They change nothing until you confirm at the end.</translation>
    </message>
    <message>
        <source>Flows</source>
        <translation>Flows</translation>
    </message>
    <message>
        <source>Noch keine Flows</source>
        <translation>No flows yet</translation>
    </message>
    <message>
        <source>Flows reagieren auf den Projektzustand — überfällige Fristen, stille Externe, erfüllte Gate-Kriterien. Statuswirksames landet immer als Vorschlag im PL-Dialog.</source>
        <translation>Flows react to the project state — overdue deadlines, silent external people, met gate criteria. Status-changing items always arrive as a suggestion in the PM dialogue.</translation>
    </message>
    <message>
        <source>Projekt einrichten nur für Projekt-Admins</source>
        <translation>Only project admins can set up the project</translation>
    </message>
    <message>
        <source>Flow löschen?</source>
        <translation>Delete flow?</translation>
    </message>
    <message>
        <source>„%1“ wird entfernt. Der Verlauf bleibt erhalten.</source>
        <translation>“%1” will be removed. The history is kept.</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>kx::ForecastSektion</name>
    <message>
        <source>Kapazität vs. Bedarf (Forecast)</source>
        <translation>Capacity vs. demand (forecast)</translation>
    </message>
    <message>
        <source>Geplanter Bedarf gegen verfügbare Netto-Kapazität je Team über den Horizont.</source>
        <translation>Planned demand against available net capacity per team over the horizon.</translation>
    </message>
    <message>
        <source>Keine internen Mitarbeiter mit Kapazität — im Bereich „Mitarbeiter“ Kapazität in PT/Woche eintragen.</source>
        <translation>No internal people with capacity — enter capacity in PD/week in the “People” area.</translation>
    </message>
</context>
<context>
    <name>kx::ForecastZeile</name>
    <message>
        <source>Ohne Team</source>
        <translation>Without team</translation>
    </message>
    <message>
        <source>%1 / %2 PT</source>
        <translation>%1 / %2 PD</translation>
    </message>
    <message>
        <source>Unterdeckung um %1 PT</source>
        <translation>Shortfall of %1 PD</translation>
    </message>
</context>
<context>
    <name>kx::FragDieKI</name>
    <message>
        <source>Frag die KI zu diesem Projekt …</source>
        <translation>Ask the AI about this project …</translation>
    </message>
    <message>
        <source>Frage an die KI</source>
        <translation>Question to the AI</translation>
    </message>
    <message>
        <source>Frage senden</source>
        <translation>Send question</translation>
    </message>
    <message>
        <source>Antwort wird erstellt</source>
        <translation>Answer in progress</translation>
    </message>
    <message>
        <source>KI optional — API-Key in den Einstellungen hinterlegen, um Fragen &amp; Vorschläge zu nutzen.</source>
        <translation>AI optional — store an API key in the settings to use questions &amp; suggestions.</translation>
    </message>
    <message>
        <source>Keine lokalen Treffer im Projekt — bitte anders formulieren.</source>
        <translation>No local hits in the project — please rephrase.</translation>
    </message>
</context>
<context>
    <name>kx::FristenAbleitung</name>
    <message>
        <source>Fristen-Ableitung fehlgeschlagen: </source>
        <translation>Deriving due dates failed: </translation>
    </message>
    <message>
        <source>Keine Fristen ableitbar — den ToDos fehlen konkrete Zeitangaben.</source>
        <translation>No due dates can be derived — the to-dos lack concrete dates.</translation>
    </message>
</context>
<context>
    <name>kx::GanttFlaeche</name>
    <message>
        <source>Zeitplan</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>Aufgabe öffnen (Inspektor)</source>
        <translation>Open task (inspector)</translation>
    </message>
    <message>
        <source>Meeting öffnen</source>
        <translation>Open meeting</translation>
    </message>
    <message>
        <source>Heute: %1</source>
        <translation>Today: %1</translation>
    </message>
</context>
<context>
    <name>kx::GanzzahlFeld</name>
    <message>
        <source>Leer gelassen — es bleibt bei %1</source>
        <translation>Left empty — it stays at %1</translation>
    </message>
    <message>
        <source>„%1“ liegt nicht zwischen %2 und %3</source>
        <translation>“%1” is not between %2 and %3</translation>
    </message>
</context>
<context>
    <name>kx::GateCheck</name>
    <message>
        <source>Keine Aufgaben zugeordnet — das Gate hängt an keinem Arbeitsstand</source>
        <translation>No tasks assigned — the gate depends on no work</translation>
    </message>
    <message>
        <source>Keine Freigabe-Kriterien hinterlegt — geprüft wird nur der Aufgabenstand</source>
        <translation>No release criteria set — only the tasks are checked</translation>
    </message>
    <message>
        <source>Zieldatum %1 überschritten</source>
        <translation>Target date %1 passed</translation>
    </message>
    <message>
        <source>Zieldatum %1</source>
        <translation>Target date %1</translation>
    </message>
    <message numerus="yes">
        <source>%n offene Topics — nur Gesprächsstand, kein Blocker</source>
        <translation>
            <numerusform>%n open topic — discussion only, no blocker</numerusform>
            <numerusform>%n open topics — discussion only, no blocker</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 von %n Aufgaben noch offen</source>
        <translation>
            <numerusform>%1 of %n task still open</numerusform>
            <numerusform>%1 of %n tasks still open</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Alle %n zugeordneten Aufgaben sind abgenommen</source>
        <translation>
            <numerusform>%n assigned task accepted</numerusform>
            <numerusform>All %n assigned tasks are accepted</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 von %n Freigabe-Kriterien noch nicht bestätigt</source>
        <translation>
            <numerusform>%1 of %n release criterion not yet confirmed</numerusform>
            <numerusform>%1 of %n release criteria not yet confirmed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Alle %n Freigabe-Kriterien bestätigt</source>
        <translation>
            <numerusform>%n release criterion confirmed</numerusform>
            <numerusform>All %n release criteria confirmed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::GateSection</name>
    <message>
        <source>Auf- oder zuklappen</source>
        <translation>Expand or collapse</translation>
    </message>
    <message>
        <source>Gate-Freigabe</source>
        <translation>Gate approval</translation>
    </message>
    <message>
        <source>Gate-Name</source>
        <translation>Gate name</translation>
    </message>
    <message>
        <source>Zieldatum setzen</source>
        <translation>Set target date</translation>
    </message>
    <message>
        <source>Zieldatum</source>
        <translation>Target date</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Termin</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>Milestone</source>
        <translation>Milestone</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Topic</translation>
    </message>
    <message>
        <source>Freigabe-Kriterien</source>
        <translation>Approval criteria</translation>
    </message>
    <message>
        <source>Gate-Freigabe nur für Projekt-Admins</source>
        <translation>Only project admins can approve gates</translation>
    </message>
    <message>
        <source>Gate freigegeben</source>
        <translation>Gate approved</translation>
    </message>
    <message>
        <source>Gate offen</source>
        <translation>Gate open</translation>
    </message>
    <message>
        <source>Zugeordnete Aufgaben bleiben, verlieren aber ihr Gate.</source>
        <translation>Assigned tasks stay but lose their gate.</translation>
    </message>
    <message>
        <source>Gate löschen — zugeordnete Aufgaben bleiben, verlieren aber ihr Gate</source>
        <translation>Delete gate — assigned tasks stay but lose their gate</translation>
    </message>
    <message>
        <source>Gate löschen nur für Projekt-Admins</source>
        <translation>Only project admins can delete gates</translation>
    </message>
</context>
<context>
    <name>kx::GateWizard</name>
    <message>
        <source>Erfüllt</source>
        <translation>Met</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Blocker</source>
        <translation>Blocker</translation>
    </message>
    <message>
        <source>Gate abschließen</source>
        <translation>Close gate</translation>
    </message>
    <message>
        <source>Prüfen</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Entscheiden</source>
        <translation>Decide</translation>
    </message>
    <message>
        <source>Dokumentieren</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Abschließen</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Blocker schließen eine glatte Freigabe aus — eine bedingte Freigabe oder eine Verschiebung bleiben möglich.</source>
        <translation>Blockers rule out a clean approval — a conditional approval or a postponement is still possible.</translation>
    </message>
    <message>
        <source>Freigeben</source>
        <translation>Approve</translation>
    </message>
    <message>
        <source>Bedingt freigeben</source>
        <translation>Approve conditionally</translation>
    </message>
    <message>
        <source>Verschieben</source>
        <translation>Postpone</translation>
    </message>
    <message>
        <source>Auflage — wird als Aufgabe angelegt und dem Gate zugeordnet:</source>
        <translation>Condition — created as a task and assigned to the gate:</translation>
    </message>
    <message>
        <source>z. B. Restpunkte aus Review nachziehen</source>
        <translation>e.g. follow up on open points from the review</translation>
    </message>
    <message>
        <source>Auflage</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>Neues Zieldatum</source>
        <translation>New target date</translation>
    </message>
    <message>
        <source>Gate-Protokoll (optional)</source>
        <translation>Gate minutes (optional)</translation>
    </message>
    <message>
        <source>Gate-Protokoll</source>
        <translation>Gate minutes</translation>
    </message>
    <message>
        <source>Freigabe-Kriterien — abhaken, was vorliegt</source>
        <translation>Approval criteria — tick what is in place</translation>
    </message>
    <message>
        <source>Nicht möglich, solange oben ein Blocker steht. „Bedingt freigeben“ hält die Restarbeit als Auflage fest, „Verschieben“ lässt das Gate offen.</source>
        <translation>Not possible while there is a blocker above. “Approve conditionally” records the remaining work as a condition, “Postpone” leaves the gate open.</translation>
    </message>
    <message>
        <source>Alle Prüfpunkte erfüllt. Das Gate wird freigegeben.</source>
        <translation>All checkpoints met. The gate will be approved.</translation>
    </message>
    <message>
        <source>Das Gate gilt als freigegeben, die Auflage bleibt sichtbar offen.</source>
        <translation>The gate counts as approved; the condition stays visibly open.</translation>
    </message>
    <message>
        <source>Das Gate bleibt offen. Puffer und Ratio rechnen sich mit dem neuen Datum neu.</source>
        <translation>The gate stays open. Buffer and ratio are recalculated with the new date.</translation>
    </message>
    <message>
        <source>Die Freigabe entscheidet ein Projekt-Admin. Die Prüfung oben kannst du ansehen und die Kriterien abhaken — festgeschrieben wird nichts.</source>
        <translation>A project admin decides on the approval. You can view the check above and tick the criteria — nothing is saved.</translation>
    </message>
    <message>
        <source>Ohne Auflage lässt sich nicht bedingt freigeben — sonst bliebe die Restarbeit nirgends stehen.</source>
        <translation>A conditional approval needs a condition — otherwise the remaining work would not be recorded anywhere.</translation>
    </message>
    <message>
        <source>Ein Blocker aus Schritt 1 steht der Freigabe entgegen.</source>
        <translation>A blocker from step 1 prevents the approval.</translation>
    </message>
</context>
<context>
    <name>kx::GovernanceSection</name>
    <message>
        <source>Governance</source>
        <translation>Governance</translation>
    </message>
    <message>
        <source>Gremien, Entscheidungswege, Eskalation, Regeln. Wird von der KI-Auswertung aktualisiert. Struktur: ## Überschrift, - Aufzählung.</source>
        <translation>Boards, decision paths, escalation, rules. Updated by the AI analysis. Structure: ## heading, - bullet point.</translation>
    </message>
    <message>
        <source>Der vorhandene Governance-Text wird durch die Standard-Vorlage ersetzt.</source>
        <translation>The existing governance text will be replaced by the default template.</translation>
    </message>
    <message>
        <source>Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen.</source>
        <translation>The previous state stays in the history and can be restored.</translation>
    </message>
    <message>
        <source>Ohne Server-Anmeldung gibt es keinen Verlauf — der bisherige Stand ist danach weg.</source>
        <translation>Without a server sign-in there is no history — the previous state is gone afterwards.</translation>
    </message>
    <message>
        <source>Governance ersetzen?</source>
        <translation>Replace governance?</translation>
    </message>
    <message>
        <source>Durch Vorlage ersetzen</source>
        <translation>Replace with template</translation>
    </message>
    <message>
        <source>Governance (Word)</source>
        <translation>Governance (Word)</translation>
    </message>
    <message>
        <source>Governance + RACI (Word)</source>
        <translation>Governance + RACI (Word)</translation>
    </message>
    <message>
        <source>Governance (Markdown)</source>
        <translation>Governance (Markdown)</translation>
    </message>
</context>
<context>
    <name>kx::GruppenAbschnitt</name>
    <message>
        <source>Aufgaben</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>Aufgabe hinzufügen</source>
        <translation>Add task</translation>
    </message>
    <message>
        <source>Milestones</source>
        <translation>Milestones</translation>
    </message>
    <message>
        <source>Milestone hinzufügen</source>
        <translation>Add milestone</translation>
    </message>
    <message>
        <source>Topics</source>
        <translation>Topics</translation>
    </message>
    <message>
        <source>Topic hinzufügen</source>
        <translation>Add topic</translation>
    </message>
    <message>
        <source>Termine</source>
        <translation>Appointments</translation>
    </message>
    <message>
        <source>Termin hinzufügen</source>
        <translation>Add appointment</translation>
    </message>
    <message>
        <source>Ohne Gate</source>
        <translation>Without gate</translation>
    </message>
    <message>
        <source>Auf- oder zuklappen</source>
        <translation>Expand or collapse</translation>
    </message>
    <message>
        <source>%1 offen</source>
        <translation>%1 open</translation>
    </message>
</context>
<context>
    <name>kx::HilfeView</name>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Vom Gespräch zum gesteuerten Projekt</source>
        <translation>From conversation to a steered project</translation>
    </message>
    <message>
        <source>Der übliche Weg — jeder Schritt einzeln auslösbar.</source>
        <translation>The usual way — each step can be started on its own.</translation>
    </message>
    <message>
        <source>Aufnehmen</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Aufnahme starten (Umschalt+Strg+R) oder im Menüleisten-Symbol. Ton bleibt auf diesem Gerät.</source>
        <translation>Start recording (Shift+Ctrl+R) or from the tray icon. Audio stays on this device.</translation>
    </message>
    <message>
        <source>Transkribieren</source>
        <translation>Transcribe</translation>
    </message>
    <message>
        <source>Läuft lokal. Kein Ton und kein Text verlässt dafür den Rechner.</source>
        <translation>Runs locally. No audio and no text leaves the computer for it.</translation>
    </message>
    <message>
        <source>Protokoll erzeugen</source>
        <translation>Create minutes</translation>
    </message>
    <message>
        <source>Auf Knopfdruck. Die KI läuft nie von allein los — Öffnen einer Ansicht kostet nichts.</source>
        <translation>At the press of a button. The AI never starts by itself — opening a view costs nothing.</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>Aus dem Protokoll werden Vorschläge. Erst deine Bestätigung macht daraus Aufgaben.</source>
        <translation>The minutes become suggestions. Only your confirmation turns them into tasks.</translation>
    </message>
    <message>
        <source>Wenn du an Aufgaben arbeitest</source>
        <translation>When you work on tasks</translation>
    </message>
    <message>
        <source>Du brauchst dafür keinen Zugriff auf das Projekt.</source>
        <translation>You do not need access to the project for this.</translation>
    </message>
    <message>
        <source>Was mache ich heute?</source>
        <translation>What do I do today?</translation>
    </message>
    <message>
        <source>Bereich „Aufgaben“. Ein Klick öffnet die Aufgabe, nicht das Projekt.</source>
        <translation>Area “Tasks”. A click opens the task, not the project.</translation>
    </message>
    <message>
        <source>Fertig oder blockiert melden</source>
        <translation>Report done or blocked</translation>
    </message>
    <message>
        <source>In der Aufgabe den Status setzen. „Fertig gemeldet“ ist noch nicht „abgenommen“ — die Abnahme macht jemand anderes.</source>
        <translation>Set the status in the task. “Reported done” is not yet “accepted” — someone else does the acceptance.</translation>
    </message>
    <message>
        <source>Zeit erfassen</source>
        <translation>Track time</translation>
    </message>
    <message>
        <source>Im Menüleisten-Symbol starten und stoppen. Vergessen? „Zeit nachtragen“ trägt es rückwirkend ein.</source>
        <translation>Start and stop it from the tray icon. Forgot? “Book time later” enters it afterwards.</translation>
    </message>
    <message>
        <source>Etwas festhalten, das nirgends steht</source>
        <translation>Keep something that is written nowhere</translation>
    </message>
    <message>
        <source>Bereich „Notizen“: Chat-Ausschnitt einfügen, Projekt wählen, als Entwurf sichern. Entwürfe sieht nur du, bis du sie freigibst.</source>
        <translation>Area “Notes”: paste a chat excerpt, choose a project, save as a draft. Only you see drafts until you release them.</translation>
    </message>
    <message>
        <source>Wenn du ein Projekt führst</source>
        <translation>When you lead a project</translation>
    </message>
    <message>
        <source>Jede Zahl nennt ihre Herkunft — sonst wäre sie keine Hilfe.</source>
        <translation>Every figure names its source — otherwise it would be no help.</translation>
    </message>
    <message>
        <source>Wo brennt es?</source>
        <translation>Where is it burning?</translation>
    </message>
    <message>
        <source>„Steuerung“ zeigt Gates, Fristen und Budget. Rot heißt überfällig oder Puffer reicht nicht.</source>
        <translation>“Steering” shows gates, deadlines and budget. Red means overdue or the buffer is not enough.</translation>
    </message>
    <message>
        <source>Was hat sich geändert?</source>
        <translation>What has changed?</translation>
    </message>
    <message>
        <source>Der PL-Dialog sammelt alle KI-Vorschläge. Jeder trägt seinen Beleg — Zeitstempel, Notiz oder Mail.</source>
        <translation>The PM dialogue collects all AI suggestions. Each carries its evidence — time stamp, note or mail.</translation>
    </message>
    <message>
        <source>Wer ist überlastet?</source>
        <translation>Who is overloaded?</translation>
    </message>
    <message>
        <source>„Auslastung“. Steht dort „—“ statt einer Null, fehlen Daten; das ist etwas anderes als „nichts zu tun“.</source>
        <translation>“Utilisation”. Where it shows “—” instead of a zero, data are missing; that is something else than “nothing to do”.</translation>
    </message>
    <message>
        <source>Planung einschalten</source>
        <translation>Switch on planning</translation>
    </message>
    <message>
        <source>Die Auslastung berücksichtigt nur Projekte mit aktiver Planung. Ohne sie bleibt die Matrix leer, obwohl Arbeit da ist.</source>
        <translation>Utilisation counts only projects with active planning. Without it the matrix stays empty although there is work.</translation>
    </message>
    <message>
        <source>Statusbericht</source>
        <translation>Status report</translation>
    </message>
    <message>
        <source>Erzeugt ein Kundendokument ohne Interna. Leere Abschnitte nennen ihre Grundlage, statt Entwarnung zu geben.</source>
        <translation>Creates a client document without internals. Empty sections name their basis instead of giving the all-clear.</translation>
    </message>
    <message>
        <source>Was das Haus verlässt — und was nicht</source>
        <translation>What leaves the house — and what does not</translation>
    </message>
    <message>
        <source>Nachprüfbar, nicht nur zugesichert.</source>
        <translation>Verifiable, not just promised.</translation>
    </message>
    <message>
        <source>Ton und Transkript</source>
        <translation>Audio and transcript</translation>
    </message>
    <message>
        <source>Bleiben auf dem Gerät. Der Server hat keinen Transkriptions-Dienst.</source>
        <translation>Stay on the device. The server has no transcription service.</translation>
    </message>
    <message>
        <source>KI-Anfragen</source>
        <translation>AI requests</translation>
    </message>
    <message>
        <source>Nur auf ausdrückliche Auslösung, an das in den Einstellungen gewählte Modell — auf Wunsch ein lokales.</source>
        <translation>Only when explicitly started, to the model chosen in the settings — a local one if you wish.</translation>
    </message>
    <message>
        <source>Entwürfe</source>
        <translation>Drafts</translation>
    </message>
    <message>
        <source>Liegen in deinem privaten Bereich. Andere im selben Mandanten kommen nicht heran; das prüft der Server, nicht die Anzeige.</source>
        <translation>Kept in your private area. Others in the same tenant cannot reach them; the server checks that, not the display.</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>Projekte, Personen und Sitzungen teilst du mit deinem Team. Was du nicht freigibst, wandert nicht ins Projekt.</source>
        <translation>You share projects, people and meetings with your team. What you do not release does not go into the project.</translation>
    </message>
</context>
<context>
    <name>kx::InspektorKopf</name>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Kennung kopieren</source>
        <translation>Copy ID</translation>
    </message>
    <message>
        <source>Art dieses Eintrags — Termine zählen nicht als Arbeitsvorrat</source>
        <translation>Type of this entry — appointments do not count as workload</translation>
    </message>
    <message>
        <source>Prüfaufgabe</source>
        <translation>Review task</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Termin</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>Milestone</source>
        <translation>Milestone</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>Topic</translation>
    </message>
</context>
<context>
    <name>kx::KIFeedPanel</name>
    <message>
        <source>PL-Dialog: Vorschlags-Inbox (auch Backlog-Prüfung)</source>
        <translation>PM dialogue: suggestion inbox (also backlog check)</translation>
    </message>
    <message>
        <source>KI-Feed</source>
        <translation>AI feed</translation>
    </message>
    <message>
        <source>Signale</source>
        <translation>Signals</translation>
    </message>
    <message>
        <source>PL-Dialog</source>
        <translation>PM dialogue</translation>
    </message>
    <message numerus="yes">
        <source>%n Vorschläge</source>
        <translation>
            <numerusform>%n suggestion</numerusform>
            <numerusform>%n suggestions</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::KIKarte</name>
    <message>
        <source>KI-Karte</source>
        <translation>AI card</translation>
    </message>
    <message>
        <source>Weitere KI-Aktionen</source>
        <translation>More AI actions</translation>
    </message>
    <message>
        <source>KI-Lauf läuft</source>
        <translation>AI run in progress</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Komplett neu auswerten (alle Bereiche)</source>
        <translation>Re-evaluate completely (all sections)</translation>
    </message>
    <message>
        <source>Board konsolidieren (KI) — Milestones/Aufgaben zusammenfassen</source>
        <translation>Consolidate board (AI) — merge milestones/tasks</translation>
    </message>
    <message>
        <source>Gate-Analyse (KI) — Stage-Gates definieren &amp; gliedern</source>
        <translation>Gate analysis (AI) — define &amp; structure stage gates</translation>
    </message>
    <message>
        <source>Status-Bericht erstellen (intern)</source>
        <translation>Create status report (internal)</translation>
    </message>
    <message>
        <source>Status-Bericht erstellen (extern)</source>
        <translation>Create status report (external)</translation>
    </message>
    <message>
        <source>Projektbericht (Markdown)</source>
        <translation>Project report (Markdown)</translation>
    </message>
    <message>
        <source>Alle Aufgaben (Checkliste)</source>
        <translation>All tasks (checklist)</translation>
    </message>
    <message>
        <source>Werte Projekt aus …</source>
        <translation>Evaluating project …</translation>
    </message>
    <message>
        <source>KI: auswerten &amp; strukturieren</source>
        <translation>AI: evaluate &amp; structure</translation>
    </message>
    <message>
        <source>Wertet nur aus, was nötig ist: Ohne neue Meetings/Wissen passiert nichts; sonst qualifiziert eine Triage vorab, welche Bereiche das LLM aktualisieren muss.</source>
        <translation>Evaluates only what is needed: without new meetings/knowledge nothing happens; otherwise a triage first decides which sections the LLM must update.</translation>
    </message>
    <message>
        <source>KI-Funktionen sind optional. Ohne API-Key bleibt die Projektverwaltung voll nutzbar — Key in den Einstellungen hinterlegen, um Auswertung/Struktur/Berichte zu aktivieren.</source>
        <translation>AI functions are optional. Without an API key, project management stays fully usable — store a key in the settings to enable evaluation/structure/reports.</translation>
    </message>
    <message>
        <source>zuletzt ausgewertet: %1</source>
        <translation>last evaluated: %1</translation>
    </message>
    <message>
        <source>Noch keine Meetings zugeordnet – ordne einer Aufnahme dieses Projekt zu (im Aufnahme-Detail).</source>
        <translation>No meetings assigned yet – assign this project to a recording (in the recording detail).</translation>
    </message>
    <message>
        <source>Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen.</source>
        <translation>The previous state stays in the history and can be restored.</translation>
    </message>
    <message>
        <source>Ohne Server-Anmeldung gibt es keinen Verlauf — der bisherige Stand ist danach weg.</source>
        <translation>Without a server sign-in there is no history — the previous state is gone afterwards.</translation>
    </message>
    <message>
        <source>Board konsolidieren?</source>
        <translation>Consolidate board?</translation>
    </message>
    <message>
        <source>Konsolidieren</source>
        <translation>Consolidate</translation>
    </message>
    <message>
        <source>Gate-Analyse durchführen?</source>
        <translation>Run gate analysis?</translation>
    </message>
    <message>
        <source>Die KI definiert Quality Gates (Entscheidungspunkte mit Freigabe-Kriterien) und ordnet die offenen Milestones/Aufgaben den Gates zu. Was zum Bestehen noch fehlt, landet als Vorschlag im PL-Dialog — angelegt wird nichts ohne deine Bestätigung. Das Board wird danach nach Gates gegliedert; bestehende Gate-Freigaben bleiben erhalten.</source>
        <translation>The AI defines quality gates (decision points with release criteria) and assigns the open milestones/tasks to the gates. What is still missing to pass lands as a suggestion in the PM dialogue — nothing is created without your confirmation. The board is then structured by gates; existing gate releases are kept.</translation>
    </message>
    <message>
        <source>Analysieren</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>Die KI fasst die offenen Milestones, Aufgaben und Topics zu einem kompakten Board zusammen (Datums-Varianten und Dopplungen werden bereinigt). Erledigte Einträge bleiben unverändert. Zusammengefasste Einträge behalten, was ihre Quellen hatten: Status, Verantwortliche, Notizen, Checklisten, Arbeitskontext, Zeiten und Dokumente; bei Kategorie, Story Points, Sprint, Budget und Herkunft gilt der erste Wert, weitere stehen in den Notizen.</source>
        <translation>The AI condenses the open milestones, tasks and topics into a compact board (date variants and duplicates are cleaned up). Completed entries stay unchanged. Merged entries keep what their sources held: status, owners, notes, checklists, work context, time entries and documents; for category, story points, sprint, budget and origin the first value counts, further ones are kept in the notes.</translation>
    </message>
    <message numerus="yes">
        <source>Tipp: %n Meetings sind noch nicht KI-ausgewertet – die Projektauswertung nutzt dann deren Transkript direkt.</source>
        <translation>
            <numerusform>Tip: %n meeting has not been evaluated by AI yet – the project evaluation then uses its transcript directly.</numerusform>
            <numerusform>Tip: %n meetings have not been evaluated by AI yet – the project evaluation then uses their transcripts directly.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::KISection</name>
    <message>
        <source>KI-Auswertung</source>
        <translation>AI analysis</translation>
    </message>
    <message>
        <source>KI-Funktionen nutzen</source>
        <translation>Use AI functions</translation>
    </message>
    <message>
        <source>Basis-URL</source>
        <translation>Base URL</translation>
    </message>
    <message>
        <source>API-Key</source>
        <translation>API key</translation>
    </message>
    <message>
        <source>Modell</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Anbieter</source>
        <translation>Provider</translation>
    </message>
    <message>
        <source>Aus: Alle KI-Einstiege werden ausgeblendet — Auswertung, Berichts-Entwürfe, KI-Feed. Aufnahme, Transkription und die gesamte Projektsteuerung bleiben unverändert nutzbar.</source>
        <translation>Off: all AI entry points are hidden — analysis, report drafts, AI feed. Recording, transcription and all project steering stay available unchanged.</translation>
    </message>
    <message>
        <source>OpenAI-kompatibles Firmen-Gateway. Basis-URL endet auf %1.</source>
        <translation>OpenAI-compatible company gateway. Base URL ends in %1.</translation>
    </message>
    <message>
        <source>Basis-URL %1, API-Key beginnt mit %2</source>
        <translation>Base URL %1, API key starts with %2</translation>
    </message>
    <message>
        <source>Claude-API (%1). API-Key beginnt mit %2</source>
        <translation>Claude API (%1). API key starts with %2</translation>
    </message>
    <message>
        <source>Lokaler Ollama-Server (kein API-Key). Modell muss %1 geladen sein.</source>
        <translation>Local Ollama server (no API key). The model must be loaded with %1.</translation>
    </message>
    <message>
        <source>Jedes OpenAI-kompatible Gateway. Basis-URL inkl. %1.</source>
        <translation>Any OpenAI-compatible gateway. Base URL including %1.</translation>
    </message>
</context>
<context>
    <name>kx::KanbanSection</name>
    <message>
        <source>Projekt nicht gefunden.</source>
        <translation>Project not found.</translation>
    </message>
    <message>
        <source>Fluss</source>
        <translation>Flow</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>In Arbeit</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>offene Karten</source>
        <translation>open cards</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>abgenommen</source>
        <translation>accepted</translation>
    </message>
    <message>
        <source>Ø Durchlaufzeit</source>
        <translation>Ø lead time</translation>
    </message>
    <message>
        <source>Anlage → Abnahme</source>
        <translation>Creation → acceptance</translation>
    </message>
    <message>
        <source>WIP-Limit überschritten: </source>
        <translation>WIP limit exceeded: </translation>
    </message>
</context>
<context>
    <name>kx::KanbanSpalte</name>
    <message>
        <source>WIP</source>
        <translation>WIP</translation>
    </message>
    <message>
        <source>WIP-Limit %1</source>
        <translation>WIP limit %1</translation>
    </message>
</context>
<context>
    <name>kx::KarteDelegate</name>
    <message>
        <source>(ohne Titel)</source>
        <translation>(no title)</translation>
    </message>
</context>
<context>
    <name>kx::KennzahlenSektion</name>
    <message>
        <source>Kennzahlen</source>
        <translation>Key figures</translation>
    </message>
    <message>
        <source>Keine internen Mitarbeiter im Pool — im Bereich „Mitarbeiter“ anlegen, dann rechnet die Auslastung.</source>
        <translation>No internal people in the pool — create them in the “People” area, then utilisation is calculated.</translation>
    </message>
    <message>
        <source>Ø-Auslastung</source>
        <translation>Ø utilisation</translation>
    </message>
    <message>
        <source>Überlast-Wochen</source>
        <translation>Overload weeks</translation>
    </message>
    <message>
        <source>Abwesenheitsquote</source>
        <translation>Absence rate</translation>
    </message>
    <message>
        <source>Skill-Engpässe</source>
        <translation>Skill bottlenecks</translation>
    </message>
    <message>
        <source>Über %1 Wochen, Region %2.</source>
        <translation>Over %1 weeks, region %2.</translation>
    </message>
    <message>
        <source>keine Aufgabe mit Skills — im Aufgaben-Inspektor pflegen</source>
        <translation>no task with skills — maintain them in the task inspector</translation>
    </message>
</context>
<context>
    <name>kx::KlappListe</name>
    <message>
        <source>Weniger anzeigen</source>
        <translation>Show less</translation>
    </message>
    <message numerus="yes">
        <source>… und %n weitere</source>
        <translation>
            <numerusform>… and %n more</numerusform>
            <numerusform>… and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::KontaktLinkKnopf</name>
    <message>
        <source>E-Mail schreiben</source>
        <translation>Send e-mail</translation>
    </message>
    <message>
        <source>Anrufen</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Für E-Mail-Links ist kein Programm eingerichtet.</source>
        <translation>No program is set up for e-mail links.</translation>
    </message>
    <message>
        <source>Für Telefon-Links ist kein Programm eingerichtet.</source>
        <translation>No program is set up for phone links.</translation>
    </message>
</context>
<context>
    <name>kx::KontextBlock</name>
    <message>
        <source>KI-Vorschlag ✓</source>
        <translation>AI suggestion ✓</translation>
    </message>
    <message>
        <source>KI-Vorschlag — bestätigen?</source>
        <translation>AI suggestion — confirm?</translation>
    </message>
    <message>
        <source>automatisch verknüpft</source>
        <translation>linked automatically</translation>
    </message>
    <message>
        <source>Wissensbasis</source>
        <translation>Knowledge base</translation>
    </message>
    <message>
        <source>manuell</source>
        <translation>manual</translation>
    </message>
    <message>
        <source>Noch kein Kontext — Referenzen aus der Wissensbasis oder Links anhängen.</source>
        <translation>No context yet — attach references from the knowledge base or links.</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>KI-Snippets</source>
        <translation>AI snippets</translation>
    </message>
    <message>
        <source>KI-Vorschlag übernehmen</source>
        <translation>Accept AI suggestion</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Zur Stelle im Meeting</source>
        <translation>Go to the passage in the meeting</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Wissensbasis ist leer (Tab „Wissen“)</source>
        <translation>Knowledge base is empty (“Knowledge” tab)</translation>
    </message>
    <message>
        <source>KI sucht …</source>
        <translation>AI is searching …</translation>
    </message>
    <message>
        <source>Relevante Transkript-Stellen vorschlagen (unbestätigt — du hakst ab)</source>
        <translation>Suggest relevant transcript passages (unconfirmed — you tick them off)</translation>
    </message>
    <message>
        <source>Keine Meetings mit Transkript in diesem Projekt</source>
        <translation>No meetings with a transcript in this project</translation>
    </message>
    <message>
        <source>Link hinzufügen</source>
        <translation>Add link</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>https://…</source>
        <translation>https://…</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Keine (neuen) relevanten Stellen gefunden.</source>
        <translation>No (new) relevant passages found.</translation>
    </message>
    <message>
        <source>KI-Suche fehlgeschlagen: </source>
        <translation>AI search failed: </translation>
    </message>
    <message numerus="yes">
        <source>%n Vorschläge — mit ✓ bestätigen oder ✕ verwerfen.</source>
        <translation>
            <numerusform>%n suggestion — confirm with ✓ or discard with ✕.</numerusform>
            <numerusform>%n suggestions — confirm with ✓ or discard with ✕.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::LoeschKnopf</name>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>„%1“ wird entfernt. </source>
        <translation>“%1” will be removed. </translation>
    </message>
    <message>
        <source>„%1“ wird entfernt.</source>
        <translation>“%1” will be removed.</translation>
    </message>
    <message>
        <source>Löschen?</source>
        <translation>Delete?</translation>
    </message>
</context>
<context>
    <name>kx::LoseAufgabeEditor</name>
    <message>
        <source>Thema bearbeiten</source>
        <translation>Edit topic</translation>
    </message>
    <message>
        <source>Titel des Themas</source>
        <translation>Topic title</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>— unbekannte Person —</source>
        <translation>— unknown person —</translation>
    </message>
    <message>
        <source>Kontext</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>Verantwortlich</source>
        <translation>Responsible</translation>
    </message>
    <message>
        <source>Frist</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>z. B. 1</source>
        <translation>e.g. 1</translation>
    </message>
    <message>
        <source>Aufwand (PT)</source>
        <translation>Effort (PD)</translation>
    </message>
    <message>
        <source>Worum geht es?</source>
        <translation>What is it about?</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Verlauf (mit Zeitstempel)</source>
        <translation>History (with time stamps)</translation>
    </message>
    <message>
        <source>Neuer Eintrag …</source>
        <translation>New entry …</translation>
    </message>
    <message>
        <source>Eintrag hinzufügen</source>
        <translation>Add entry</translation>
    </message>
    <message>
        <source>Noch keine Einträge — z. B. Zwischenstände, Rückmeldungen.</source>
        <translation>No entries yet — e.g. interim updates, feedback.</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>— niemand —</source>
        <translation>— nobody —</translation>
    </message>
    <message>
        <source>Keine gültige Zahl — wird nicht gespeichert</source>
        <translation>Not a valid number — will not be saved</translation>
    </message>
    <message>
        <source>Eintrag löschen</source>
        <translation>Delete entry</translation>
    </message>
    <message>
        <source>Aufgabe löschen?</source>
        <translation>Delete task?</translation>
    </message>
    <message>
        <source>„%1“ wird gelöscht — samt Notizen und Verlauf.</source>
        <translation>“%1” will be deleted — with its notes and history.</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
</context>
<context>
    <name>kx::LoseZeile</name>
    <message>
        <source>Aktionen</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Zu Projekt machen</source>
        <translation>Turn into project</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Wieder öffnen</source>
        <translation>Reopen</translation>
    </message>
    <message>
        <source>Abhaken</source>
        <translation>Tick off</translation>
    </message>
</context>
<context>
    <name>kx::LueckenHinweis</name>
    <message>
        <source>%1 von %2 offenen Aufgaben fließen nicht ein</source>
        <translation>%1 of %2 open tasks are not included</translation>
    </message>
    <message>
        <source> in Projekten ohne aktive Planung — im Projekt unter „Budget“ die Planung einschalten</source>
        <translation> in projects without active planning — switch on planning in the project under “Budget”</translation>
    </message>
    <message>
        <source> mit Zuständigem ohne Pool-Verknüpfung — im Projekt-Team mit einem Mitarbeiter verbinden</source>
        <translation> with a responsible person not linked to the pool — link them to a person in the project team</translation>
    </message>
    <message>
        <source> ohne Zuständigen</source>
        <translation> without a responsible person</translation>
    </message>
    <message>
        <source> mit mehreren Zuständigen — nicht aufgeteilt, weil der Anteil unbekannt ist</source>
        <translation> with several responsible people — not split, because the share is unknown</translation>
    </message>
</context>
<context>
    <name>kx::MailLeser</name>
    <message>
        <source>Die Mail konnte nicht gelesen werden.</source>
        <translation>The mail could not be read.</translation>
    </message>
    <message>
        <source>Mail-Datei nicht lesbar: </source>
        <translation>Mail file not readable: </translation>
    </message>
    <message>
        <source>Das Lesen der Mail wurde abgebrochen.</source>
        <translation>Reading the mail was cancelled.</translation>
    </message>
</context>
<context>
    <name>kx::MailUebernahmeView</name>
    <message>
        <source>Aus Mail übernehmen</source>
        <translation>Take over from mail</translation>
    </message>
    <message>
        <source>Aus Mail-Datei laden …</source>
        <translation>Load from mail file …</translation>
    </message>
    <message>
        <source>Eine gespeicherte Mail (.eml) einlesen — oder hierher ziehen</source>
        <translation>Read a saved mail (.eml) — or drag it here</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>Absender</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Betreff</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Inhalt / Notiz</source>
        <translation>Content / note</translation>
    </message>
    <message>
        <source>Ziel</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Freie Aufgabe</source>
        <translation>Loose task</translation>
    </message>
    <message>
        <source>An Projekt</source>
        <translation>To project</translation>
    </message>
    <message>
        <source>An Aufgabe</source>
        <translation>To task</translation>
    </message>
    <message>
        <source>Übernehmen als</source>
        <translation>Take over as</translation>
    </message>
    <message>
        <source>Kontext</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>— wählen —</source>
        <translation>— choose —</translation>
    </message>
    <message>
        <source>Mail: </source>
        <translation>Mail: </translation>
    </message>
    <message>
        <source>Mail-Datei wählen</source>
        <translation>Choose mail file</translation>
    </message>
    <message>
        <source>Mails (*.eml);;Alle Dateien (*)</source>
        <translation>Mails (*.eml);;All files (*)</translation>
    </message>
    <message>
        <source>Diese Mail kam nicht als Datei an — bitte als .eml speichern und hierher ziehen.</source>
        <translation>This mail did not arrive as a file — please save it as .eml and drag it here.</translation>
    </message>
    <message>
        <source>Mail wird gelesen …</source>
        <translation>Reading mail …</translation>
    </message>
    <message>
        <source>Betreff eintragen, um zu übernehmen.</source>
        <translation>Enter a subject to take it over.</translation>
    </message>
    <message>
        <source>Projekt wählen, um zu übernehmen.</source>
        <translation>Choose a project to take it over.</translation>
    </message>
    <message>
        <source>Aufgabe wählen, um zu übernehmen.</source>
        <translation>Choose a task to take it over.</translation>
    </message>
</context>
<context>
    <name>kx::MainWindow</name>
    <message>
        <source>Kontorix</source>
        <translation>Kontorix</translation>
    </message>
    <message>
        <source>Aufnahme wählen</source>
        <translation>Choose a recording</translation>
    </message>
    <message>
        <source>Oben eine neue Aufnahme starten oder links eine wählen.</source>
        <translation>Start a new recording above or choose one on the left.</translation>
    </message>
    <message>
        <source>Projekt wählen</source>
        <translation>Choose a project</translation>
    </message>
    <message>
        <source>Links ein Projekt wählen oder neu anlegen.</source>
        <translation>Choose a project on the left or create a new one.</translation>
    </message>
    <message>
        <source>Mitarbeiter wählen</source>
        <translation>Choose a person</translation>
    </message>
    <message>
        <source>Links einen Mitarbeiter wählen oder neu anlegen.</source>
        <translation>Choose a person on the left or create a new one.</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>Planung</source>
        <translation>Planning</translation>
    </message>
    <message>
        <source>Sortierung</source>
        <translation>Sort order</translation>
    </message>
    <message>
        <source>Titel, Notiz oder Transkript suchen</source>
        <translation>Search title, note or transcript</translation>
    </message>
    <message>
        <source>Transkripte</source>
        <translation>Transcripts</translation>
    </message>
    <message>
        <source>Neues Projekt</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Keine Projekte</source>
        <translation>No projects</translation>
    </message>
    <message>
        <source>Lege ein Projekt an und ordne ihm Meetings zu, um Status und offene Topics über alle Termine zu verfolgen.</source>
        <translation>Create a project and assign meetings to it to follow status and open topics across all appointments.</translation>
    </message>
    <message>
        <source>Neuen Mitarbeiter anlegen</source>
        <translation>Add a new person</translation>
    </message>
    <message>
        <source>Globale Kataloge: Teams, Skills, Abrechnungsarten</source>
        <translation>Global catalogues: teams, skills, billing types</translation>
    </message>
    <message>
        <source>Teams verwalten</source>
        <translation>Manage teams</translation>
    </message>
    <message>
        <source>Skills verwalten</source>
        <translation>Manage skills</translation>
    </message>
    <message>
        <source>Abrechnungsarten verwalten</source>
        <translation>Manage billing types</translation>
    </message>
    <message>
        <source>Mitarbeiter</source>
        <translation>People</translation>
    </message>
    <message>
        <source>Keine Mitarbeiter</source>
        <translation>No people</translation>
    </message>
    <message>
        <source>Hier pflegst du deine eigenen Mitarbeiter mit Skills und Kapazität — projektübergreifend. Externe Projektbeteiligte legst du dagegen direkt im Projekt-Team an.</source>
        <translation>Here you keep your own people with skills and capacity — across projects. External project participants, on the other hand, are added directly in the project team.</translation>
    </message>
    <message>
        <source>Neuer Mitarbeiter</source>
        <translation>New person</translation>
    </message>
    <message>
        <source>Produktversion und Baunummer — gehört in jeden Fehlerbericht</source>
        <translation>Product version and build number — belongs in every bug report</translation>
    </message>
    <message>
        <source>Nach Updates suchen</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Werkzeuge</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Palette: Systeme, Ablagen, Projekte, Mitarbeiter (Strg+K)</source>
        <translation>Palette: systems, filing, projects, people (Ctrl+K)</translation>
    </message>
    <message>
        <source>KI-Suche</source>
        <translation>AI search</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Einstellungen (Strg+,)</source>
        <translation>Settings (Ctrl+,)</translation>
    </message>
    <message>
        <source>KI-Suche (Strg+Umschalt+F)</source>
        <translation>AI search (Ctrl+Shift+F)</translation>
    </message>
    <message>
        <source>KI-Suche — API-Key in den Einstellungen hinterlegen (optional)</source>
        <translation>AI search — enter an API key in the settings (optional)</translation>
    </message>
    <message>
        <source>Noch keine Transkripte</source>
        <translation>No transcripts yet</translation>
    </message>
    <message>
        <source>Starte deine erste Aufnahme – sie wird transkribiert und kann per KI zu einem Protokoll ausgewertet werden.</source>
        <translation>Start your first recording – it is transcribed and can be turned into minutes by AI.</translation>
    </message>
    <message>
        <source>Keine Ergebnisse für „%1“</source>
        <translation>No results for “%1”</translation>
    </message>
    <message>
        <source>Prüfe die Schreibweise oder suche nach etwas anderem.</source>
        <translation>Check the spelling or search for something else.</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Projekt zuordnen</source>
        <translation>Assign to project</translation>
    </message>
    <message>
        <source>Kein Projekt</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Im Dateimanager zeigen</source>
        <translation>Show in file manager</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Aufnahme löschen?</source>
        <translation>Delete recording?</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Neue Gruppe …</source>
        <translation>New group …</translation>
    </message>
    <message>
        <source>Aus Gruppe entfernen</source>
        <translation>Remove from group</translation>
    </message>
    <message>
        <source>Projektname</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>Anlegen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Projekt umbenennen</source>
        <translation>Rename project</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Neue Gruppe</source>
        <translation>New group</translation>
    </message>
    <message>
        <source>„%1“ wird der neuen Gruppe zugeordnet.</source>
        <translation>“%1” is put into the new group.</translation>
    </message>
    <message>
        <source>z. B. Privat, Arbeit …</source>
        <translation>e.g. Private, Work …</translation>
    </message>
    <message>
        <source>Anlegen &amp; zuordnen</source>
        <translation>Create &amp; assign</translation>
    </message>
    <message>
        <source>Projekt löschen?</source>
        <translation>Delete project?</translation>
    </message>
    <message>
        <source>„%1“ wird gelöscht. Die zugeordneten Transkripte bleiben erhalten – nur die Zuordnung entfällt.</source>
        <translation>“%1” will be deleted. The assigned transcripts stay – only the assignment goes.</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>— kein Team —</source>
        <translation>— no team —</translation>
    </message>
    <message>
        <source>Teams verwalten …</source>
        <translation>Manage teams …</translation>
    </message>
    <message>
        <source>Mitarbeiter löschen?</source>
        <translation>Delete person?</translation>
    </message>
    <message>
        <source>„%1“ wird aus dem Mitarbeiter-Pool entfernt. Projekt-Beteiligte bleiben bestehen (der Link entfällt).</source>
        <translation>“%1” is removed from the people pool. Project participants stay (the link goes).</translation>
    </message>
    <message>
        <source>„%1“ wird dauerhaft gelöscht – inkl. Audio und Transkript.</source>
        <translation>“%1” is deleted for good – including audio and transcript.</translation>
    </message>
    <message>
        <source>Daten werden geladen …</source>
        <translation>Loading data …</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
</context>
<context>
    <name>kx::MeetingAktionen</name>
    <message>
        <source>Neues Projekt</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Projektname</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>Anlegen &amp; zuordnen</source>
        <translation>Create &amp; assign</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kein Projekt</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Neues Projekt …</source>
        <translation>New project …</translation>
    </message>
    <message>
        <source>Transkript kopieren</source>
        <translation>Copy transcript</translation>
    </message>
    <message>
        <source>Protokoll kopieren</source>
        <translation>Copy minutes</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Neu transkribieren</source>
        <translation>Transcribe again</translation>
    </message>
    <message>
        <source>Namen korrigieren (KI) …</source>
        <translation>Correct names (AI) …</translation>
    </message>
    <message>
        <source>Im Dateimanager zeigen</source>
        <translation>Show in file manager</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Protokoll (Markdown)</source>
        <translation>Minutes (Markdown)</translation>
    </message>
    <message>
        <source>Aktionsplan (Markdown)</source>
        <translation>Action plan (Markdown)</translation>
    </message>
    <message>
        <source>Aufgaben (Checkliste)</source>
        <translation>Tasks (checklist)</translation>
    </message>
    <message>
        <source>Aufgaben (CSV)</source>
        <translation>Tasks (CSV)</translation>
    </message>
    <message>
        <source>Aufgaben → Kalender/Erinnerungen (.ics)</source>
        <translation>Tasks → calendar/reminders (.ics)</translation>
    </message>
    <message>
        <source>Alles (md · ics · E-Mail)</source>
        <translation>Everything (md · ics · e-mail)</translation>
    </message>
    <message>
        <source>Export fehlgeschlagen: </source>
        <translation>Export failed: </translation>
    </message>
    <message>
        <source>„%1“ wird dauerhaft gelöscht – inkl. Audio und Transkript.</source>
        <translation>“%1” is deleted for good – including audio and transcript.</translation>
    </message>
    <message>
        <source>Aufnahme löschen?</source>
        <translation>Delete recording?</translation>
    </message>
    <message>
        <source>Auswertung ersetzen?</source>
        <translation>Replace analysis?</translation>
    </message>
    <message>
        <source>Die KI-Auswertung wurde seit dem letzten Lauf von Hand bearbeitet. Eine neue Auswertung ersetzt sie ganz, auch die Korrekturen und ToDos.</source>
        <translation>The AI analysis was edited by hand since the last run. A new analysis replaces it entirely, including the corrections and to-dos.</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Auswertung fehlgeschlagen: </source>
        <translation>Analysis failed: </translation>
    </message>
    <message>
        <source>1 freie Aufgabe übernommen — im Bereich Aufgaben.</source>
        <translation>1 loose task taken over — in the Tasks area.</translation>
    </message>
    <message>
        <source>%1 freie Aufgaben übernommen — im Bereich Aufgaben.</source>
        <translation>%1 loose tasks taken over — in the Tasks area.</translation>
    </message>
</context>
<context>
    <name>kx::MeetingUebernahmeView</name>
    <message>
        <source>Ins Projekt übernehmen</source>
        <translation>Take over into project</translation>
    </message>
    <message>
        <source>Keine offenen ToDos/Empfehlungen im Meeting.</source>
        <translation>No open to-dos/recommendations in the meeting.</translation>
    </message>
    <message>
        <source>Aktive Kandidaten landen als Vorschlag im PL-Dialog (mit Transkript-Beleg) — entschieden wird dort.</source>
        <translation>Active candidates become suggestions in the PM dialogue (with transcript evidence) — they are decided there.</translation>
    </message>
    <message>
        <source>Keine eindeutigen Aussagen zu offenen Aufgaben gefunden.</source>
        <translation>No clear statements about open tasks found.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>Rückmeldungen zu offenen Aufgaben</source>
        <translation>Feedback on open tasks</translation>
    </message>
    <message>
        <source>Transkript wird mit den offenen Aufgaben abgeglichen …</source>
        <translation>Comparing the transcript with the open tasks …</translation>
    </message>
    <message>
        <source>Projekt: %1 · Alles einzeln abwählbar; nichts passiert ohne „Übernehmen“.</source>
        <translation>Project: %1 · Everything can be deselected one by one; nothing happens without “Take over”.</translation>
    </message>
    <message>
        <source>Aufgaben-Kandidaten (%1)</source>
        <translation>Task candidates (%1)</translation>
    </message>
    <message>
        <source>KI vergleicht …</source>
        <translation>AI is comparing …</translation>
    </message>
    <message>
        <source>Im Meeting erkennen (KI)</source>
        <translation>Detect in meeting (AI)</translation>
    </message>
    <message>
        <source>Erkennung fehlgeschlagen: </source>
        <translation>Detection failed: </translation>
    </message>
</context>
<context>
    <name>kx::MeetingsListe</name>
    <message>
        <source>Meetings</source>
        <translation>Meetings</translation>
    </message>
</context>
<context>
    <name>kx::MeetingsModell</name>
    <message>
        <source>● läuft</source>
        <translation>● recording</translation>
    </message>
    <message>
        <source>aufgenommen</source>
        <translation>recorded</translation>
    </message>
    <message>
        <source>transkribiert</source>
        <translation>transcribed</translation>
    </message>
    <message>
        <source>fertig</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kx::MeldenBlock</name>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Verzögerung</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Thema</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>Freitext (KI)</source>
        <translation>Free text (AI)</translation>
    </message>
</context>
<context>
    <name>kx::MeldenView</name>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Verzögerung</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Thema</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>Freitext (KI)</source>
        <translation>Free text (AI)</translation>
    </message>
    <message>
        <source>z. B. 3</source>
        <translation>e.g. 3</translation>
    </message>
    <message>
        <source>Rückmeldung</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Restaufwand:</source>
        <translation>Remaining effort:</translation>
    </message>
    <message>
        <source>Restaufwand</source>
        <translation>Remaining effort</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>KI klassifiziert …</source>
        <translation>AI is classifying …</translation>
    </message>
    <message>
        <source>erledigt</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Thema/Issue</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>Statuswechsel</source>
        <translation>Status change</translation>
    </message>
    <message>
        <source>Setzt die Aufgabe auf „zur Abnahme“ — abgenommen (grün) wird sie erst nach der Prüfung.</source>
        <translation>Sets the task to “for acceptance” — it is only accepted (green) after the review.</translation>
    </message>
    <message>
        <source>Aktualisiert den Restaufwand; die Aufgabe bleibt in Bearbeitung.</source>
        <translation>Updates the remaining effort; the task stays in progress.</translation>
    </message>
    <message>
        <source>Wird als Issue geloggt — die Aufgabe bleibt unverändert.</source>
        <translation>Logged as an issue — the task stays unchanged.</translation>
    </message>
    <message>
        <source>Schreib wie im Chat — die KI erkennt Typ, Restaufwand und neue Abhängigkeiten; du bestätigst vor dem Melden.</source>
        <translation>Write as in a chat — the AI detects type, remaining effort and new dependencies; you confirm before reporting.</translation>
    </message>
    <message>
        <source>Woran hängt es? (optional)</source>
        <translation>What is holding it up? (optional)</translation>
    </message>
    <message>
        <source>Worum geht es?</source>
        <translation>What is it about?</translation>
    </message>
    <message>
        <source>z. B. „warte noch auf die Zulieferung von Jonas, eher Ende nächster Woche“</source>
        <translation>e.g. “still waiting for Jonas&apos;s delivery, more likely end of next week”</translation>
    </message>
    <message>
        <source>Klassifizieren</source>
        <translation>Classify</translation>
    </message>
    <message>
        <source>Melden</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Klassifikation fehlgeschlagen: </source>
        <translation>Classification failed: </translation>
    </message>
    <message>
        <source>Erkannt: </source>
        <translation>Detected: </translation>
    </message>
    <message>
        <source>Restaufwand %1 PT</source>
        <translation>Remaining effort %1 PD</translation>
    </message>
    <message>
        <source>neue Abhängigkeit: „%1“</source>
        <translation>new dependency: “%1”</translation>
    </message>
    <message>
        <source>Die Aufgabe gibt es nicht mehr — nichts gemeldet.</source>
        <translation>The task no longer exists — nothing reported.</translation>
    </message>
</context>
<context>
    <name>kx::MenuBarView</name>
    <message>
        <source>Kontorix</source>
        <translation>Kontorix</translation>
    </message>
    <message>
        <source>Fenster anzeigen</source>
        <translation>Show Window</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Auf %1 h kürzen und buchen</source>
        <translation>Cut to %1 h and book</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Timer lief zu lange</source>
        <translation>Timer ran too long</translation>
    </message>
    <message>
        <source>Der Timer läuft seit über %1 Stunden — vermutlich vergessen zu stoppen. Gebucht werden höchstens %2 Stunden.</source>
        <translation>The timer has been running for over %1 hours — probably forgotten to stop. At most %2 hours will be booked.</translation>
    </message>
</context>
<context>
    <name>kx::MessageBar</name>
    <message>
        <source>Meldung schließen</source>
        <translation>Close message</translation>
    </message>
</context>
<context>
    <name>kx::MeterBars</name>
    <message>
        <source>Mikro</source>
        <translation>Mic</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>kx::MicCapture</name>
    <message>
        <source>Keine Echounterdrückung für dieses Mikrofon geladen.</source>
        <translation>No echo cancellation loaded for this microphone.</translation>
    </message>
    <message>
        <source>Mikrofonspur kann nicht angelegt werden: </source>
        <translation>Microphone track cannot be created: </translation>
    </message>
    <message>
        <source>Die Mikrofonspur kann nicht geschrieben werden: </source>
        <translation>The microphone track cannot be written: </translation>
    </message>
</context>
<context>
    <name>kx::Mixer</name>
    <message>
        <source>Schreiben fehlgeschlagen: </source>
        <translation>Writing failed: </translation>
    </message>
    <message>
        <source>Keine lesbaren Audiospuren gefunden.</source>
        <translation>No readable audio tracks found.</translation>
    </message>
    <message>
        <source>Audioformat konnte nicht verarbeitet werden.</source>
        <translation>Audio format could not be processed.</translation>
    </message>
</context>
<context>
    <name>kx::NachfassSheet</name>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Nachfassen</source>
        <translation>Follow up</translation>
    </message>
    <message>
        <source>Nachfassen: </source>
        <translation>Follow up: </translation>
    </message>
    <message>
        <source>Deterministischer Entwurf aus den gebuchten Aufgaben — vor dem Versand anpassen.</source>
        <translation>Deterministic draft from the booked tasks — adjust before sending.</translation>
    </message>
    <message>
        <source>Entwurf</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>Kopiert</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>kx::Nachtrag</name>
    <message>
        <source>Zu groß für die Ablage im Projekt (über 10 MB).</source>
        <translation>Too large to store in the project (over 10 MB).</translation>
    </message>
    <message>
        <source>Die Datei ließ sich nicht lesen.</source>
        <translation>The file could not be read.</translation>
    </message>
</context>
<context>
    <name>kx::NameFixView</name>
    <message>
        <source>Die KI vergleicht das Transkript mit dem Projektteam und schlägt Korrekturen vor. Von Hand korrigieren geht auch ohne.</source>
        <translation>The AI compares the transcript with the project team and suggests corrections. You can also correct by hand without it.</translation>
    </message>
    <message>
        <source>Vorschläge erzeugen</source>
        <translation>Generate proposals</translation>
    </message>
    <message>
        <source>Keine Korrekturen vorgeschlagen. Du kannst unten manuell eine anlegen.</source>
        <translation>No corrections suggested. You can add one manually below.</translation>
    </message>
    <message>
        <source>Korrektur manuell hinzufügen</source>
        <translation>Add correction manually</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Übernehmen &amp; ersetzen</source>
        <translation>Apply &amp; replace</translation>
    </message>
    <message>
        <source>Namen korrigieren</source>
        <translation>Correct names</translation>
    </message>
    <message>
        <source>KI vergleicht Transkript mit dem Projektteam …</source>
        <translation>AI is comparing the transcript with the project team …</translation>
    </message>
    <message>
        <source>Korrektur anwenden</source>
        <translation>Apply correction</translation>
    </message>
    <message>
        <source>falsch (wie im Transkript)</source>
        <translation>wrong (as in the transcript)</translation>
    </message>
    <message>
        <source>richtig</source>
        <translation>correct</translation>
    </message>
    <message>
        <source>gespeichert</source>
        <translation>saved</translation>
    </message>
    <message>
        <source>Korrekturen werden am Projekt „%1“ gespeichert und auf alle Meetings des Projekts angewendet — auch künftige.</source>
        <translation>Corrections are saved with the project “%1” and applied to all of its meetings — including future ones.</translation>
    </message>
    <message>
        <source>Ohne Projektzuordnung gelten Korrekturen nur für dieses Meeting.</source>
        <translation>Without a project, corrections apply to this meeting only.</translation>
    </message>
    <message>
        <source>KI-Vorschläge fehlgeschlagen: %1 — manuelle Korrekturen sind trotzdem möglich.</source>
        <translation>AI suggestions failed: %1 — manual corrections are still possible.</translation>
    </message>
</context>
<context>
    <name>kx::NotizKarte</name>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Telefonat</source>
        <translation>Phone call</translation>
    </message>
    <message>
        <source>Gespräch</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Entwurf</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>Offen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Ausgewertet</source>
        <translation>Analysed</translation>
    </message>
    <message>
        <source>Abgelegt</source>
        <translation>Filed</translation>
    </message>
    <message>
        <source>Fassung %1 von %2 · frühere Wortlaute bleiben erhalten</source>
        <translation>Version %1 of %2 · earlier wordings are kept</translation>
    </message>
    <message>
        <source>Projekt fehlt</source>
        <translation>Project missing</translation>
    </message>
    <message>
        <source>Ins Projekt geben</source>
        <translation>Release to project</translation>
    </message>
    <message>
        <source>Erst danach ist die Notiz im Projekt sichtbar und auswertbar</source>
        <translation>Only then is the note visible in the project and can be analysed</translation>
    </message>
    <message>
        <source>Das Projekt dieser Notiz existiert nicht mehr</source>
        <translation>The project of this note no longer exists</translation>
    </message>
    <message>
        <source>Der Entwurf wird verworfen.</source>
        <translation>The draft will be discarded.</translation>
    </message>
    <message>
        <source>Korrigieren (neue Fassung)</source>
        <translation>Correct (new version)</translation>
    </message>
    <message>
        <source>Als neue Fassung sichern</source>
        <translation>Save as new version</translation>
    </message>
    <message>
        <source>wertet aus …</source>
        <translation>analysing …</translation>
    </message>
    <message>
        <source>Auswerten (KI)</source>
        <translation>Analyse (AI)</translation>
    </message>
    <message>
        <source>Zieht Handlungen aus dem Text — als Vorschläge im PL-Dialog</source>
        <translation>Extracts actions from the text — as suggestions in the PM dialogue</translation>
    </message>
    <message>
        <source>KI-Anbieter in den Einstellungen hinterlegen</source>
        <translation>Set up an AI provider in the settings</translation>
    </message>
    <message>
        <source>Protokoll öffnen</source>
        <translation>Open minutes</translation>
    </message>
    <message>
        <source>Protokoll (Word)</source>
        <translation>Minutes (Word)</translation>
    </message>
    <message>
        <source>Erzeugt aus der Notiz ein Protokoll nach Vorlage — nicht bediente Abschnitte entfallen</source>
        <translation>Creates minutes from the note using the template — unused sections are left out</translation>
    </message>
    <message>
        <source>Zurückziehen</source>
        <translation>Withdraw</translation>
    </message>
    <message>
        <source>Zurück in den Entwurf; offene Vorschläge daraus entfallen</source>
        <translation>Back to draft; open suggestions from it are dropped</translation>
    </message>
    <message>
        <source>Übernommene Vorschläge bleiben — das holt kein Zurückziehen ein</source>
        <translation>Accepted suggestions stay — withdrawing does not undo them</translation>
    </message>
    <message>
        <source>Ablegen</source>
        <translation>File away</translation>
    </message>
    <message numerus="yes">
        <source>%n offene Vorschläge · %1 übernommen</source>
        <translation>
            <numerusform>%n open suggestion · %1 accepted</numerusform>
            <numerusform>%n open suggestions · %1 accepted</numerusform>
        </translation>
    </message>
    <message>
        <source>Nur im Speicher — nicht gesichert, geht beim Beenden verloren</source>
        <translation>In memory only — not saved, lost when Kontorix quits</translation>
    </message>
</context>
<context>
    <name>kx::NotizLauf</name>
    <message>
        <source>Ordner %1 lässt sich nicht anlegen.</source>
        <translation>Folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>Auswertung fehlgeschlagen: </source>
        <translation>Analysis failed: </translation>
    </message>
    <message>
        <source>Notiz nicht mehr im Projekt — Ergebnis verworfen.</source>
        <translation>Note no longer in the project — result discarded.</translation>
    </message>
    <message>
        <source>Kein Satz enthielt eine Handlung — die Notiz bleibt als Nachweis.</source>
        <translation>No sentence contained an action — the note stays as a record.</translation>
    </message>
    <message>
        <source>%1 Handlungen erkannt, alle bereits als Aufgabe oder Vorschlag vorhanden.</source>
        <translation>%1 actions detected, all already present as a task or suggestion.</translation>
    </message>
    <message>
        <source>Protokoll fehlgeschlagen: </source>
        <translation>Minutes failed: </translation>
    </message>
    <message>
        <source>Protokoll erzeugt.</source>
        <translation>Minutes created.</translation>
    </message>
    <message>
        <source>Protokoll gespeichert, Datei nicht geschrieben: </source>
        <translation>Minutes saved, file not written: </translation>
    </message>
    <message numerus="yes">
        <source>%n Vorschläge im PL-Dialog — dort bestätigen.</source>
        <translation>
            <numerusform>%n suggestion in the PM dialogue — confirm it there.</numerusform>
            <numerusform>%n suggestions in the PM dialogue — confirm them there.</numerusform>
        </translation>
    </message>
    <message>
        <source>Protokoll erzeugt, aber nicht an der Notiz gespeichert — die Notiz gibt es nicht mehr.</source>
        <translation>Minutes created, but not saved with the note — the note no longer exists.</translation>
    </message>
</context>
<context>
    <name>kx::NotizenBlock</name>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>kx::NotizenView</name>
    <message>
        <source>Als Entwurf sichern</source>
        <translation>Save as draft</translation>
    </message>
    <message>
        <source>Abgelegte zeigen</source>
        <translation>Show filed</translation>
    </message>
    <message>
        <source>Noch keine Notiz erfasst.</source>
        <translation>No notes captured yet.</translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Notiz erfassen</source>
        <translation>Capture note</translation>
    </message>
    <message>
        <source>Chat-Ausschnitt, Telefonnotiz, Gesprächsvermerk. Wird gespeichert — ausgewertet wird erst auf Knopfdruck.</source>
        <translation>Chat excerpt, phone note, conversation memo. It is saved — analysis only happens at the push of a button.</translation>
    </message>
    <message>
        <source>Herkunft</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>— Projekt wählen —</source>
        <translation>— choose project —</translation>
    </message>
    <message>
        <source>Als Entwurf gesichert — liegt in deinem privaten Bereich.</source>
        <translation>Saved as a draft — it is in your private area.</translation>
    </message>
    <message>
        <source>Eingang (%1)</source>
        <translation>Inbox (%1)</translation>
    </message>
    <message>
        <source>Projekt nicht gefunden — Entwurf bleibt privat.</source>
        <translation>Project not found — draft stays private.</translation>
    </message>
    <message>
        <source>Im Projekt sichtbar. Auswerten ist ein eigener Schritt.</source>
        <translation>Visible in the project. Analysing is a separate step.</translation>
    </message>
    <message>
        <source>Neue Fassung gesichert — frühere Vorschläge behalten ihren Wortlaut.</source>
        <translation>New version saved — earlier suggestions keep their wording.</translation>
    </message>
    <message>
        <source>Zurückgezogen. Die Notiz ist wieder Entwurf.</source>
        <translation>Withdrawn. The note is a draft again.</translation>
    </message>
    <message numerus="yes">
        <source>Zurückgezogen — %n offene Vorschläge entfallen. Übernommenes bleibt.</source>
        <translation>
            <numerusform>Withdrawn — %n open suggestion dropped. Accepted ones stay.</numerusform>
            <numerusform>Withdrawn — %n open suggestions dropped. Accepted ones stay.</numerusform>
        </translation>
    </message>
    <message>
        <source>Im Projekt sichtbar — aus „%1“ herausgenommen, wo die Notiz noch lag. Auswerten ist ein eigener Schritt.</source>
        <translation>Visible in the project — taken out of “%1”, where the note still was. Analysing is a separate step.</translation>
    </message>
</context>
<context>
    <name>kx::OrchestrierungView</name>
    <message>
        <source>KI-Orchestrierung</source>
        <translation>AI orchestration</translation>
    </message>
    <message>
        <source>Zuweisungen übernehmen</source>
        <translation>Apply assignments</translation>
    </message>
    <message>
        <source>Orchestrierung fehlgeschlagen: </source>
        <translation>Orchestration failed: </translation>
    </message>
    <message>
        <source>Orchestrierung fehlgeschlagen: Das Projekt ist nicht mehr vorhanden.</source>
        <translation>Orchestration failed: The project no longer exists.</translation>
    </message>
    <message>
        <source>Die KI gleicht Skills, Kapazitäten und Gate-Druck ab und schlägt Zuweisungen vor. Jeder Vorschlag wird einzeln bestätigt — nichts wird automatisch gesetzt.</source>
        <translation>The AI matches skills, capacities and gate pressure and proposes assignments. Each proposal is confirmed individually — nothing is set automatically.</translation>
    </message>
    <message>
        <source>Vorschläge erzeugen</source>
        <translation>Generate proposals</translation>
    </message>
    <message>
        <source>KI matcht Skills, Kapazitäten und Gate-Druck …</source>
        <translation>AI is matching skills, capacities and gate pressure …</translation>
    </message>
    <message>
        <source>Keine Zuweisungs-Vorschläge — Pool leer oder keine passenden Skill-Profile.</source>
        <translation>No assignment proposals — pool empty or no matching skill profiles.</translation>
    </message>
    <message>
        <source>Zuweisungs-Vorschläge</source>
        <translation>Assignment proposals</translation>
    </message>
    <message>
        <source>Maßnahmen-Vorschläge</source>
        <translation>Proposed measures</translation>
    </message>
    <message>
        <source>Maßnahmen sind Empfehlungen an dich — sie werden nicht automatisch umgesetzt.</source>
        <translation>Measures are recommendations to you — they are not carried out automatically.</translation>
    </message>
</context>
<context>
    <name>kx::OrchestrierungZeile</name>
    <message>
        <source>Person nicht im Team gefunden — Vorschlag wird übersprungen.</source>
        <translation>Person not found in the team — proposal will be skipped.</translation>
    </message>
</context>
<context>
    <name>kx::OrdnerZweig</name>
    <message>
        <source>leer — Dateien hierher ziehen</source>
        <translation>empty — drag files here</translation>
    </message>
    <message>
        <source>Zuklappen</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>Aufklappen</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Sichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nur Lesezugriff — die Ordnerstruktur ändert die Projektleitung.</source>
        <translation>Read-only — the project lead changes the folder structure.</translation>
    </message>
    <message>
        <source>Unterordner anlegen</source>
        <translation>Create subfolder</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Ablageziel für</source>
        <translation>Filing target for</translation>
    </message>
    <message>
        <source>keines</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Ordner löschen — Dokumente bleiben erhalten</source>
        <translation>Delete folder — documents are kept</translation>
    </message>
</context>
<context>
    <name>kx::PLDialogView</name>
    <message>
        <source>PL-Dialog</source>
        <translation>PM dialogue</translation>
    </message>
    <message>
        <source>Prüfung abbrechen</source>
        <translation>Cancel check</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Inbox leer — neue Vorschläge kommen aus Meeting-Übernahmen und der Backlog-Prüfung.</source>
        <translation>Inbox empty — new suggestions come from meeting take-overs and the backlog check.</translation>
    </message>
    <message>
        <source>Jeder Vorschlag trägt seinen Beleg. Du entscheidest — nichts passiert automatisch.</source>
        <translation>Every suggestion carries its evidence. You decide — nothing happens automatically.</translation>
    </message>
    <message>
        <source>PL-Dialog (%1 offen)</source>
        <translation>PM dialogue (%1 open)</translation>
    </message>
    <message>
        <source>KI prüft …</source>
        <translation>AI checking …</translation>
    </message>
    <message>
        <source>Backlog prüfen (KI)</source>
        <translation>Check backlog (AI)</translation>
    </message>
    <message>
        <source>Duplikate, vermutlich Erledigtes und Verwaistes finden</source>
        <translation>Find duplicates, items that seem done and orphaned tasks</translation>
    </message>
    <message>
        <source>Backlog-Prüfung abgebrochen.</source>
        <translation>Backlog check cancelled.</translation>
    </message>
    <message>
        <source>Hygiene-Prüfung fehlgeschlagen: </source>
        <translation>Hygiene check failed: </translation>
    </message>
    <message>
        <source>Backlog sauber — keine neuen Auffälligkeiten.</source>
        <translation>Backlog clean — nothing new stands out.</translation>
    </message>
    <message>
        <source>Der Vorschlag, den du angepasst hast, wurde inzwischen entschieden oder entfernt — deine Anpassung „%1“ ist nicht übernommen.</source>
        <translation>The suggestion you were adapting has been decided or removed meanwhile — your adaptation “%1” was not applied.</translation>
    </message>
</context>
<context>
    <name>kx::PLVorschlagKarte</name>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
    <message>
        <source>Restaufwand</source>
        <translation>Remaining effort</translation>
    </message>
    <message>
        <source>Restaufwand:</source>
        <translation>Remaining effort:</translation>
    </message>
    <message>
        <source>Zum Meeting (Beleg)</source>
        <translation>To the meeting (evidence)</translation>
    </message>
    <message>
        <source>Ähnlichkeit %1 %</source>
        <translation>Similarity %1 %</translation>
    </message>
</context>
<context>
    <name>kx::PLVorschlagText</name>
    <message>
        <source>Projektauswertung</source>
        <translation>Project evaluation</translation>
    </message>
    <message>
        <source>Gate-Analyse</source>
        <translation>Gate analysis</translation>
    </message>
    <message>
        <source>Backlog-Hygiene %1</source>
        <translation>Backlog hygiene %1</translation>
    </message>
    <message>
        <source>Meeting „%1“ · %2</source>
        <translation>Meeting “%1” · %2</translation>
    </message>
    <message>
        <source>Status-Link</source>
        <translation>Status link</translation>
    </message>
    <message>
        <source>Status-Link · %1</source>
        <translation>Status link · %1</translation>
    </message>
    <message>
        <source>Notiz „%1“ · %2</source>
        <translation>Note “%1” · %2</translation>
    </message>
    <message>
        <source>Chat „%1“ · %2</source>
        <translation>Chat “%1” · %2</translation>
    </message>
    <message>
        <source>Telefonat „%1“ · %2</source>
        <translation>Phone call “%1” · %2</translation>
    </message>
    <message>
        <source>Gespräch „%1“ · %2</source>
        <translation>Conversation “%1” · %2</translation>
    </message>
    <message>
        <source>Ohne Zitat — aus der Gesamtschau mehrerer Meetings und der Wissensbasis abgeleitet, nicht aus einer einzelnen Aussage.</source>
        <translation>No quote — derived from the overall view of several meetings and the knowledge base, not from a single statement.</translation>
    </message>
    <message>
        <source>Ohne Zitat — die Gate-Analyse hat „%1“ als unvollständig erkannt.</source>
        <translation>No quote — the gate analysis found “%1” incomplete.</translation>
    </message>
    <message>
        <source>Rückmeldung über den Status-Link (%1)</source>
        <translation>Feedback through the status link (%1)</translation>
    </message>
    <message>
        <source>„%1“ ist bereits erledigt — Status übernehmen (auf erledigt setzen).</source>
        <translation>“%1” is already done — accept the status (set it to done).</translation>
    </message>
    <message>
        <source>„%1“ scheint erledigt — zur Abnahme stellen?</source>
        <translation>“%1” seems done — put it up for acceptance?</translation>
    </message>
    <message>
        <source>„%1“ ist verwaist (kein Verantwortlicher, keine Frist) — zuordnen oder schließen.</source>
        <translation>“%1” is orphaned (no one responsible, no due date) — assign or close it.</translation>
    </message>
    <message>
        <source>„%1“: %2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>als fertig gemeldet</source>
        <translation>reported as done</translation>
    </message>
    <message>
        <source>in Arbeit gemeldet</source>
        <translation>reported in progress</translation>
    </message>
    <message>
        <source>blockiert / es gibt ein Thema</source>
        <translation>blocked / there is an issue</translation>
    </message>
    <message>
        <source>noch nicht begonnen</source>
        <translation>not started yet</translation>
    </message>
    <message>
        <source>Status-Rückmeldung</source>
        <translation>Status feedback</translation>
    </message>
</context>
<context>
    <name>kx::PaletteView</name>
    <message>
        <source>Befehlspalette</source>
        <translation>Command palette</translation>
    </message>
    <message>
        <source>System, Ablage, Projekt, Mitarbeiter …</source>
        <translation>System, filing, project, person …</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>kx::PersonAbwesenheitenSection</name>
    <message>
        <source>Urlaub</source>
        <translation>Holiday</translation>
    </message>
    <message>
        <source>Krank</source>
        <translation>Sick</translation>
    </message>
    <message>
        <source>Fortbildung</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Teilzeit/Freistellung</source>
        <translation>Part-time/leave</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Voll verfügbar — kein Urlaub / keine Freistellung eingetragen.</source>
        <translation>Fully available — no holiday / no leave entered.</translation>
    </message>
    <message>
        <source>Zeitraum hinzufügen</source>
        <translation>Add period</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>von</source>
        <translation>from</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Prozent verfügbar</source>
        <translation>Percent available</translation>
    </message>
    <message>
        <source>% verf.</source>
        <translation>% avail.</translation>
    </message>
    <message>
        <source>Zeitraum entfernen</source>
        <translation>Remove period</translation>
    </message>
</context>
<context>
    <name>kx::PersonChip</name>
    <message>
        <source>— wer?</source>
        <translation>— who?</translation>
    </message>
</context>
<context>
    <name>kx::PersonDetail</name>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
    <message>
        <source>Öffnet das Projekt „%1“</source>
        <translation>Opens the project “%1”</translation>
    </message>
    <message>
        <source>Mitarbeiter wählen</source>
        <translation>Choose a person</translation>
    </message>
    <message>
        <source>Links einen Mitarbeiter wählen oder neu anlegen.</source>
        <translation>Choose a person on the left or create a new one.</translation>
    </message>
    <message>
        <source>Skills (Level 1–5)</source>
        <translation>Skills (level 1–5)</translation>
    </message>
    <message>
        <source>Verfügbarkeit &amp; Urlaub</source>
        <translation>Availability &amp; holiday</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Mitarbeiter-Kennung (global)</source>
        <translation>Person ID (global)</translation>
    </message>
    <message>
        <source>Kontakt</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Telefon</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Kapazität &amp; Kosten</source>
        <translation>Capacity &amp; costs</translation>
    </message>
    <message>
        <source>z. B. 2,5</source>
        <translation>e.g. 2.5</translation>
    </message>
    <message>
        <source>Kapazität</source>
        <translation>Capacity</translation>
    </message>
    <message>
        <source>Personentage pro Woche für Projektarbeit</source>
        <translation>Person-days per week for project work</translation>
    </message>
    <message>
        <source>z. B. 850</source>
        <translation>e.g. 850</translation>
    </message>
    <message>
        <source>Tagessatz</source>
        <translation>Day rate</translation>
    </message>
    <message>
        <source>Tagessatz €/PT — für die Kostensicht der Budgets (optional)</source>
        <translation>Day rate €/PD — for the cost view of the budgets (optional)</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>z. B. 3</source>
        <translation>e.g. 3</translation>
    </message>
    <message>
        <source>Budget je Woche — Agenten werden über Budget geplant, nicht über Stunden</source>
        <translation>Budget per week — agents are planned by budget, not by hours</translation>
    </message>
    <message>
        <source>Team &amp; Region</source>
        <translation>Team &amp; region</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Abweichendes Bundesland (z. B. anderer Standort)</source>
        <translation>Different federal state (e.g. another location)</translation>
    </message>
    <message>
        <source>Tenant-Standard</source>
        <translation>Tenant default</translation>
    </message>
    <message>
        <source>Feiertage</source>
        <translation>Public holidays</translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>In keinem Projekt beteiligt.</source>
        <translation>Not involved in any project.</translation>
    </message>
    <message>
        <source>— kein Team —</source>
        <translation>— no team —</translation>
    </message>
</context>
<context>
    <name>kx::PersonDropdown</name>
    <message>
        <source>Verantwortliche Person zuordnen</source>
        <translation>Assign the responsible person</translation>
    </message>
    <message>
        <source>Mir zuweisen</source>
        <translation>Assign to me</translation>
    </message>
    <message>
        <source>Niemand</source>
        <translation>Nobody</translation>
    </message>
    <message>
        <source>Aus dem Mitarbeiter-Pool</source>
        <translation>From the people pool</translation>
    </message>
    <message>
        <source>Kein Team und kein Mitarbeiter-Pool — erst Personen anlegen.</source>
        <translation>No team and no people pool — create people first.</translation>
    </message>
    <message>
        <source>„%1“ ins Team übernehmen</source>
        <translation>Take “%1” into the team</translation>
    </message>
    <message>
        <source>Wer?</source>
        <translation>Who?</translation>
    </message>
</context>
<context>
    <name>kx::PersonEintrag</name>
    <message>
        <source>extern</source>
        <translation>external</translation>
    </message>
    <message>
        <source>Eigener Mitarbeiter (Pool)</source>
        <translation>Internal person (pool)</translation>
    </message>
    <message>
        <source>(ohne Name)</source>
        <translation>(no name)</translation>
    </message>
</context>
<context>
    <name>kx::PersonHinweisButton</name>
    <message>
        <source>Person: </source>
        <translation>Person: </translation>
    </message>
</context>
<context>
    <name>kx::PersonKarte</name>
    <message>
        <source>Skills (aus dem Personen-Pool)</source>
        <translation>Skills (from the people pool)</translation>
    </message>
    <message>
        <source>Zusatzinfos (fließen als Projektwissen in die KI ein)</source>
        <translation>Additional info (fed to the AI as project knowledge)</translation>
    </message>
    <message>
        <source>Zusatzinfos</source>
        <translation>Additional info</translation>
    </message>
    <message>
        <source>Verantwortlichkeiten</source>
        <translation>Responsibilities</translation>
    </message>
    <message>
        <source>Erkannte Schreibvarianten (werden in Transkripten ersetzt)</source>
        <translation>Detected spelling variants (replaced in transcripts)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Funktion / Rolle</source>
        <translation>Function / role</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Mail schreiben</source>
        <translation>Write mail</translation>
    </message>
    <message>
        <source>Telefon</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Mitarbeiter</source>
        <translation>People</translation>
    </message>
    <message>
        <source>Eigener Mitarbeiter (app-weiter Pool) — Kontakt &amp; Skills werden dort gepflegt.</source>
        <translation>Internal person (app-wide pool) — contact &amp; skills are maintained there.</translation>
    </message>
    <message>
        <source>extern</source>
        <translation>external</translation>
    </message>
    <message>
        <source>Externe:r Projektbeteiligte:r — wird nur in diesem Projekt gepflegt.</source>
        <translation>External project participant — maintained in this project only.</translation>
    </message>
    <message>
        <source>Als eigenen Mitarbeiter in den app-weiten Pool übernehmen</source>
        <translation>Take over into the app-wide pool as an internal person</translation>
    </message>
    <message>
        <source>Beteiligten entfernen — Zuweisungen, Verantwortlichkeiten und Risiko-Eigentum werden gelöst</source>
        <translation>Remove participant — assignments, responsibilities and risk ownership are released</translation>
    </message>
    <message>
        <source>Beteiligte entfernen nur für Projekt-Admins</source>
        <translation>Only project admins can remove participants</translation>
    </message>
    <message>
        <source>Firma wählen</source>
        <translation>Choose company</translation>
    </message>
    <message>
        <source>Beteiligter</source>
        <translation>Participant</translation>
    </message>
    <message>
        <source>Zuweisungen, Verantwortlichkeiten und Risiko-Eigentum werden gelöst.</source>
        <translation>Assignments, responsibilities and risk ownership are released.</translation>
    </message>
    <message>
        <source>Keine Firma</source>
        <translation>No company</translation>
    </message>
    <message>
        <source>Alias entfernen</source>
        <translation>Remove alias</translation>
    </message>
</context>
<context>
    <name>kx::PersonPicker</name>
    <message>
        <source>Mitarbeiter</source>
        <translation>People</translation>
    </message>
    <message>
        <source> (KI-Agent)</source>
        <translation> (AI agent)</translation>
    </message>
    <message>
        <source>— nicht zugeordnet —</source>
        <translation>— not assigned —</translation>
    </message>
</context>
<context>
    <name>kx::PersonQuickView</name>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Mitarbeiter</source>
        <translation>People</translation>
    </message>
    <message>
        <source>extern</source>
        <translation>external</translation>
    </message>
    <message>
        <source>Skills</source>
        <translation>Skills</translation>
    </message>
    <message>
        <source>Kapazität: </source>
        <translation>Capacity: </translation>
    </message>
    <message>
        <source> PT/Woche</source>
        <translation> PD/week</translation>
    </message>
</context>
<context>
    <name>kx::PersonSkillsSection</name>
    <message>
        <source>Skill zuordnen</source>
        <translation>Assign skill</translation>
    </message>
    <message>
        <source>Neuer Skill (z. B. Statik)</source>
        <translation>New skill (e.g. structural engineering)</translation>
    </message>
    <message>
        <source>Skill anlegen und zuordnen</source>
        <translation>Create and assign skill</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Level %1</translation>
    </message>
    <message>
        <source>Skill von dieser Person entfernen</source>
        <translation>Remove skill from this person</translation>
    </message>
</context>
<context>
    <name>kx::PersonStore</name>
    <message>
        <source>personen.json ist vorhanden, aber nicht lesbar.</source>
        <translation>personen.json exists but cannot be read.</translation>
    </message>
    <message>
        <source>personen.json konnte nicht gelesen werden. Gesichert: %1.</source>
        <translation>personen.json could not be read. Saved aside: %1.</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>den Mitarbeitern</source>
        <translation>the people</translation>
    </message>
</context>
<context>
    <name>kx::PersonenModell</name>
    <message>
        <source>(ohne Name)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>%1 PT/Woche</source>
        <translation>%1 PD/week</translation>
    </message>
    <message numerus="yes">
        <source>%n Skills</source>
        <translation>
            <numerusform>%n skill</numerusform>
            <numerusform>%n skills</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::PlanungModell</name>
    <message>
        <source>Auslastung</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Reporting &amp; Forecast</source>
        <translation>Reporting &amp; forecast</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>Zeitnachweis</source>
        <translation>Time record</translation>
    </message>
    <message>
        <source>Arbeitspool</source>
        <translation>Work pool</translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Teams</source>
        <translation>Teams</translation>
    </message>
    <message>
        <source>Prozessvorlagen</source>
        <translation>Process templates</translation>
    </message>
    <message>
        <source>Hilfe &amp; Version</source>
        <translation>Help &amp; version</translation>
    </message>
    <message>
        <source>Ressourcen</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Inbox</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>kx::PlanungsBlock</name>
    <message>
        <source>setzen</source>
        <translation>set</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
    <message>
        <source>SP</source>
        <translation>SP</translation>
    </message>
    <message>
        <source>Rest</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>aus Tätigkeiten</source>
        <translation>from activities</translation>
    </message>
    <message>
        <source>Status-Link erzeugen</source>
        <translation>Create status link</translation>
    </message>
    <message>
        <source>Subtask</source>
        <translation>Subtask</translation>
    </message>
    <message>
        <source>Frist</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>Frist entfernen</source>
        <translation>Remove due date</translation>
    </message>
    <message>
        <source>z. B. Migration, Review</source>
        <translation>e.g. migration, review</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Vorhandene Kategorien</source>
        <translation>Existing categories</translation>
    </message>
    <message>
        <source>Öffentlicher Mini-Link für Externe ohne Konto: Status, Restaufwand, Freitext — landet als Vorschlag im PL-Dialog</source>
        <translation>Public mini link for external people without an account: status, remaining effort, free text — arrives as a suggestion in the PM dialogue</translation>
    </message>
    <message>
        <source>Zugewiesen</source>
        <translation>Assigned</translation>
    </message>
    <message>
        <source>Verantwortlich</source>
        <translation>Responsible</translation>
    </message>
    <message>
        <source>PT für die zulaufende Arbeit (Abhängigkeiten)</source>
        <translation>PD for the incoming work (dependencies)</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>Story Points</source>
        <translation>Story points</translation>
    </message>
    <message>
        <source>Sprint</source>
        <translation>Sprint</translation>
    </message>
    <message>
        <source>Aufwand / Rest</source>
        <translation>Effort / remaining</translation>
    </message>
    <message>
        <source>Skills</source>
        <translation>Skills</translation>
    </message>
    <message>
        <source>Hängt ab von</source>
        <translation>Depends on</translation>
    </message>
    <message>
        <source>Gate</source>
        <translation>Gate</translation>
    </message>
    <message>
        <source>Extern</source>
        <translation>External</translation>
    </message>
    <message>
        <source>Aufwand (PT) / Rest</source>
        <translation>Effort (PD) / remaining</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>wählen …</source>
        <translation>choose …</translation>
    </message>
    <message>
        <source>erzeuge …</source>
        <translation>creating …</translation>
    </message>
    <message>
        <source>Product-Backlog</source>
        <translation>Product backlog</translation>
    </message>
    <message>
        <source>(Sprint)</source>
        <translation>(Sprint)</translation>
    </message>
    <message>
        <source>Skills im Mitarbeiter-Bereich anlegen</source>
        <translation>Create skills in the People area</translation>
    </message>
    <message>
        <source>Keine anderen Aufgaben</source>
        <translation>No other tasks</translation>
    </message>
    <message>
        <source>Kein Gate</source>
        <translation>No gate</translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben</source>
        <translation>
            <numerusform>%n task</numerusform>
            <numerusform>%n tasks</numerusform>
        </translation>
    </message>
    <message>
        <source>aus Subtasks</source>
        <translation>from sub-tasks</translation>
    </message>
    <message>
        <source>Termin</source>
        <translation>Appointment</translation>
    </message>
    <message>
        <source>erledigt</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Der Subtask wurde gelöscht, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The subtask was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
</context>
<context>
    <name>kx::PlanungsChips</name>
    <message>
        <source> · %1 AT</source>
        <translation> · %1 WD</translation>
    </message>
    <message>
        <source> · %1 PT offen</source>
        <translation> · %1 PD open</translation>
    </message>
    <message>
        <source> (%1× ohne Aufwand)</source>
        <translation> (%1× without effort)</translation>
    </message>
</context>
<context>
    <name>kx::PoolListe</name>
    <message>
        <source>Arbeitspool</source>
        <translation>Work pool</translation>
    </message>
    <message>
        <source>Prüf-/Abnahme-Aufgabe (Vier-Augen)</source>
        <translation>Review/acceptance task (four-eyes)</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Abnehmen</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Ablehnen</source>
        <translation>Reject</translation>
    </message>
</context>
<context>
    <name>kx::PoolModell</name>
    <message>
        <source>Klick öffnet den Aufgaben-Inspektor</source>
        <translation>Click opens the task inspector</translation>
    </message>
    <message>
        <source>Prüfaufgabe</source>
        <translation>Review task</translation>
    </message>
</context>
<context>
    <name>kx::PrioPunkt</name>
    <message>
        <source>Priorität %1</source>
        <translation>Priority %1</translation>
    </message>
</context>
<context>
    <name>kx::ProjectDetail</name>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>KI-Feed ein-/ausblenden</source>
        <translation>Show/hide AI feed</translation>
    </message>
    <message>
        <source>Noch keine KI-Auswertung — oben starten.</source>
        <translation>No AI analysis yet — start it above.</translation>
    </message>
    <message>
        <source>Beteiligte</source>
        <translation>Participants</translation>
    </message>
</context>
<context>
    <name>kx::ProjectRisksView</name>
    <message>
        <source>Score = Wahrscheinlichkeit × Auswirkung (je 1–3) · 🟢 1–2 · 🟡 3–4 · 🔴 6–9</source>
        <translation>Score = probability × impact (1–3 each) · 🟢 1–2 · 🟡 3–4 · 🔴 6–9</translation>
    </message>
    <message>
        <source>Risiko hinzufügen</source>
        <translation>Add risk</translation>
    </message>
    <message>
        <source>Das Risiko wurde gelöscht, während du es bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The risk was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
</context>
<context>
    <name>kx::ProjectStore</name>
    <message>
        <source>projects.json ist vorhanden, aber nicht lesbar.</source>
        <translation>projects.json exists but cannot be read.</translation>
    </message>
    <message>
        <source>projects.json konnte nicht gelesen werden. Gesichert: %1. Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.</source>
        <translation>projects.json could not be read. Saved aside: %1. Editing is locked so the file is not overwritten.</translation>
    </message>
    <message>
        <source>Projekt „%1“</source>
        <translation>project “%1”</translation>
    </message>
</context>
<context>
    <name>kx::ProjectTasksView</name>
    <message>
        <source>Gate hinzufügen</source>
        <translation>Add gate</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
</context>
<context>
    <name>kx::ProjectTeamView</name>
    <message>
        <source>Ohne Firma</source>
        <translation>Without company</translation>
    </message>
    <message>
        <source>Mitarbeiter hinzufügen</source>
        <translation>Add people</translation>
    </message>
    <message>
        <source>Eigene Mitarbeiter aus dem app-weiten Pool ins Projektteam holen.</source>
        <translation>Bring your own people from the app-wide pool into the project team.</translation>
    </message>
    <message>
        <source>Externe Person hinzufügen</source>
        <translation>Add external person</translation>
    </message>
    <message>
        <source>Externe Projektbeteiligte werden nur hier im Projekt gepflegt.</source>
        <translation>External project participants are maintained only here in the project.</translation>
    </message>
    <message>
        <source>Firma hinzufügen</source>
        <translation>Add company</translation>
    </message>
    <message numerus="yes">
        <source>%n mögliche Dubletten prüfen</source>
        <translation>
            <numerusform>Check %n possible duplicate</numerusform>
            <numerusform>Check %n possible duplicates</numerusform>
        </translation>
    </message>
    <message>
        <source>Neue Firma</source>
        <translation>New company</translation>
    </message>
    <message>
        <source>Die Person wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The person was deleted while you were editing them: “%1” is not saved.</translation>
    </message>
    <message>
        <source>Die Firma wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The company was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
</context>
<context>
    <name>kx::ProjectTimelineView</name>
    <message>
        <source>Noch keine Aufgaben mit Frist.</source>
        <translation>No tasks with a due date yet.</translation>
    </message>
    <message>
        <source>Fristen entstehen durch die KI-Auswertung der Meetings (Feld „frist_datum“) oder manuell über „Frist setzen“ am ToDo. Danach erscheinen die Aufgaben hier als Zeitbalken.</source>
        <translation>Due dates come from the AI analysis of the meetings (field “frist_datum”) or manually via “Set due date” on the to-do. The tasks then appear here as time bars.</translation>
    </message>
</context>
<context>
    <name>kx::ProjektAuswertung</name>
    <message>
        <source>Alles aktuell — keine Auswertung nötig (keine neuen Meetings, Wissen unverändert).</source>
        <translation>All up to date — no evaluation needed (no new meetings, knowledge unchanged).</translation>
    </message>
    <message>
        <source>Komplett-Auswertung (alle Bereiche).</source>
        <translation>Full evaluation (all areas).</translation>
    </message>
    <message>
        <source>Triage: nichts zu aktualisieren.</source>
        <translation>Triage: nothing to update.</translation>
    </message>
    <message>
        <source>Triage: nichts zu aktualisieren — %1</source>
        <translation>Triage: nothing to update — %1</translation>
    </message>
    <message>
        <source>Gate-Analyse: %1, %2.</source>
        <translation>Gate analysis: %1, %2.</translation>
    </message>
    <message>
        <source>Gate-Analyse: %1, %2, %3.</source>
        <translation>Gate analysis: %1, %2, %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n Gates definiert</source>
        <translation>
            <numerusform>%n gate defined</numerusform>
            <numerusform>%n gates defined</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Einträge zugeordnet</source>
        <translation>
            <numerusform>%n entry assigned</numerusform>
            <numerusform>%n entries assigned</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Vorschläge im PL-Dialog</source>
        <translation>
            <numerusform>%n suggestion in the PM dialogue</numerusform>
            <numerusform>%n suggestions in the PM dialogue</numerusform>
        </translation>
    </message>
    <message>
        <source>Board konsolidiert: aus %1 wurden %2, %3, %4.</source>
        <translation>Board consolidated: %1 became %2, %3, %4.</translation>
    </message>
    <message>
        <source>Board konsolidiert: aus %1 wurden %2, %3, %4 (%5).</source>
        <translation>Board consolidated: %1 became %2, %3, %4 (%5).</translation>
    </message>
    <message numerus="yes">
        <source>%n offenen Einträgen</source>
        <translation>
            <numerusform>%n open entry</numerusform>
            <numerusform>%n open entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Milestones</source>
        <translation>
            <numerusform>%n milestone</numerusform>
            <numerusform>%n milestones</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben</source>
        <translation>
            <numerusform>%n task</numerusform>
            <numerusform>%n tasks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Topics</source>
        <translation>
            <numerusform>%n topic</numerusform>
            <numerusform>%n topics</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entfielen als redundant</source>
        <translation>
            <numerusform>%n dropped as redundant</numerusform>
            <numerusform>%n dropped as redundant</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektKopf</name>
    <message>
        <source>KÜRZEL</source>
        <translation>KEY</translation>
    </message>
    <message>
        <source>Projektkürzel — Präfix aller Kennungen (z. B. QLT-42). Änderung wirkt sofort auf alle Anzeigen.</source>
        <translation>Project key — prefix of all IDs (e.g. QLT-42). Changes apply to all displays immediately.</translation>
    </message>
    <message>
        <source>Projektkürzel</source>
        <translation>Project key</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Projektname</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>Frühere Fassungen ansehen und wiederherstellen</source>
        <translation>View and restore earlier versions</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message numerus="yes">
        <source>Projekt · %n Meetings · seit %1</source>
        <translation>
            <numerusform>Project · %n meeting · since %1</numerusform>
            <numerusform>Project · %n meetings · since %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektLaeufe</name>
    <message>
        <source>Projektauswertung fehlgeschlagen: %1</source>
        <translation>Project evaluation failed: %1</translation>
    </message>
    <message>
        <source>Gate-Analyse fehlgeschlagen: %1</source>
        <translation>Gate analysis failed: %1</translation>
    </message>
    <message>
        <source>Konsolidierung fehlgeschlagen: %1</source>
        <translation>Consolidation failed: %1</translation>
    </message>
    <message>
        <source>Bericht fehlgeschlagen: %1</source>
        <translation>Report failed: %1</translation>
    </message>
    <message>
        <source>%1 nicht gespeichert: %2</source>
        <translation>%1 not saved: %2</translation>
    </message>
    <message>
        <source>Das Projekt gibt es nicht mehr.</source>
        <translation>The project no longer exists.</translation>
    </message>
    <message>
        <source>Projektauswertung</source>
        <translation>Project evaluation</translation>
    </message>
    <message>
        <source>Gate-Analyse</source>
        <translation>Gate analysis</translation>
    </message>
    <message>
        <source>Konsolidierung</source>
        <translation>Consolidation</translation>
    </message>
</context>
<context>
    <name>kx::ProjektNotizen</name>
    <message>
        <source>Projekt-Notizen</source>
        <translation>Project notes</translation>
    </message>
    <message>
        <source>Notizen zum Projekt: Absprachen, offene Punkte, Merkposten …</source>
        <translation>Notes on the project: agreements, open points, reminders …</translation>
    </message>
</context>
<context>
    <name>kx::ProjektRollup</name>
    <message>
        <source>Prüfen …</source>
        <translation>Check …</translation>
    </message>
    <message>
        <source>Abschließen …</source>
        <translation>Close …</translation>
    </message>
    <message>
        <source>Projekt-Rollup</source>
        <translation>Project rollup</translation>
    </message>
    <message>
        <source>Grün zählt erst bei „abgenommen“ — nicht bei „fertig gemeldet“.</source>
        <translation>Green only counts at “accepted” — not at “reported done”.</translation>
    </message>
    <message>
        <source> abgenommen</source>
        <translation> accepted</translation>
    </message>
    <message>
        <source> h erfasste Zeit ohne Aufgabe — zählt noch nicht in die Planung</source>
        <translation> h of recorded time without a task — not yet counted in planning</translation>
    </message>
    <message>
        <source> AT</source>
        <translation> working days</translation>
    </message>
    <message>
        <source>Rest %1 PT</source>
        <translation>Remaining %1 PD</translation>
    </message>
    <message>
        <source> · Ratio %1</source>
        <translation> · Ratio %1</translation>
    </message>
    <message numerus="yes">
        <source> · %n Aufgaben ohne Aufwand</source>
        <translation>
            <numerusform> · %n task without effort</numerusform>
            <numerusform> · %n tasks without effort</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben warten auf Test/Abnahme.</source>
        <translation>
            <numerusform>%n task waiting for test/acceptance.</numerusform>
            <numerusform>%n tasks waiting for test/acceptance.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektStatusView</name>
    <message>
        <source>Struktur / Arbeitspakete</source>
        <translation>Structure / work packages</translation>
    </message>
    <message>
        <source>Projektstatus</source>
        <translation>Project status</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
</context>
<context>
    <name>kx::ProjektTeam</name>
    <message>
        <source>%1 verantwortet</source>
        <translation>%1 responsible</translation>
    </message>
    <message>
        <source>%1 zugewiesen</source>
        <translation>%1 assigned</translation>
    </message>
    <message>
        <source>%1 Risiko-Owner</source>
        <translation>%1 risk owner</translation>
    </message>
    <message>
        <source>keine Aufgaben-Verweise</source>
        <translation>no task references</translation>
    </message>
</context>
<context>
    <name>kx::ProjektUebersicht</name>
    <message>
        <source>Planungs-Modul ist aus — ohne es gibt es keine Gate-Ampeln und keinen Arbeitspool.</source>
        <translation>Planning module is off — without it there are no gate traffic lights and no work pool.</translation>
    </message>
    <message>
        <source>Zum Arbeitspool</source>
        <translation>To the work pool</translation>
    </message>
    <message>
        <source>Eskalation</source>
        <translation>Escalation</translation>
    </message>
    <message>
        <source>GATES</source>
        <translation>GATES</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>kein Zieldatum</source>
        <translation>no target date</translation>
    </message>
    <message>
        <source>%1× ohne Aufwand</source>
        <translation>%1× without effort</translation>
    </message>
    <message>
        <source>Prüfen …</source>
        <translation>Check …</translation>
    </message>
    <message>
        <source>Abschließen …</source>
        <translation>Close …</translation>
    </message>
    <message>
        <source>HEUTE WICHTIG</source>
        <translation>IMPORTANT TODAY</translation>
    </message>
    <message>
        <source>Alle %1 im Pool</source>
        <translation>All %1 in the pool</translation>
    </message>
    <message>
        <source>Laufende Abläufe</source>
        <translation>Running processes</translation>
    </message>
    <message>
        <source>Checklisten, die noch offen sind.</source>
        <translation>Checklists that are still open.</translation>
    </message>
    <message>
        <source>Alle Pflichtschritte erledigt — Ablauf kann abgeschlossen werden.</source>
        <translation>All required steps done — the process can be completed.</translation>
    </message>
    <message>
        <source>PROJEKTPULS</source>
        <translation>PROJECT PULSE</translation>
    </message>
    <message>
        <source>Aufgaben offen</source>
        <translation>Open tasks</translation>
    </message>
    <message>
        <source>abgenommen</source>
        <translation>accepted</translation>
    </message>
    <message>
        <source>überfällig</source>
        <translation>overdue</translation>
    </message>
    <message>
        <source>Topics offen</source>
        <translation>Open topics</translation>
    </message>
    <message>
        <source>ohne Verantwortlichen</source>
        <translation>without a responsible person</translation>
    </message>
    <message>
        <source>Aufgaben, für die niemand zuständig ist — hier zuweisen</source>
        <translation>Tasks nobody is responsible for — assign them here</translation>
    </message>
    <message>
        <source>Rückmeldungen</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Meetings</source>
        <translation>Meetings</translation>
    </message>
    <message>
        <source>Risiken</source>
        <translation>Risks</translation>
    </message>
    <message>
        <source>ABSPRÜNGE</source>
        <translation>JUMP TO</translation>
    </message>
    <message>
        <source>Verantwortliche zuweisen</source>
        <translation>Assign responsible persons</translation>
    </message>
    <message>
        <source>%1 · %2 PT offen</source>
        <translation>%1 · %2 PD open</translation>
    </message>
    <message numerus="yes">
        <source>%n AT Puffer</source>
        <translation>
            <numerusform>%n working day buffer</numerusform>
            <numerusform>%n working days buffer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektVerlaufView</name>
    <message>
        <source>Wiederherstellen …</source>
        <translation>Restore …</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Versionsverlauf</source>
        <translation>Version history</translation>
    </message>
    <message>
        <source>„%1“ — der Server bewahrt jede gespeicherte Fassung auf. Du kannst eine ältere Fassung als neuen aktuellen Stand wiederherstellen.</source>
        <translation>“%1” — the server keeps every saved version. You can restore an older version as the new current state.</translation>
    </message>
    <message>
        <source>Lade …</source>
        <translation>Loading …</translation>
    </message>
    <message>
        <source>Version v%1 wiederherstellen?</source>
        <translation>Restore version v%1?</translation>
    </message>
    <message>
        <source>Der aktuelle Stand bleibt als Fassung im Verlauf erhalten — Wiederherstellen ist selbst rückgängig machbar.</source>
        <translation>The current state stays in the history as a version — restoring can itself be undone.</translation>
    </message>
    <message>
        <source>v%1 als neuen Stand herstellen</source>
        <translation>Make v%1 the new state</translation>
    </message>
    <message>
        <source>Verlauf nicht ladbar</source>
        <translation>History could not be loaded</translation>
    </message>
    <message>
        <source>Noch kein Verlauf</source>
        <translation>No history yet</translation>
    </message>
    <message>
        <source>Sobald dieses Projekt gespeichert/synchronisiert wird, entstehen Fassungen.</source>
        <translation>As soon as this project is saved/synchronised, versions are created.</translation>
    </message>
    <message>
        <source>von </source>
        <translation>by </translation>
    </message>
    <message>
        <source>aktuell</source>
        <translation>current</translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Versionen</source>
        <translation>Versions</translation>
    </message>
    <message>
        <source>Wiederherstellen fehlgeschlagen — </source>
        <translation>Restore failed — </translation>
    </message>
</context>
<context>
    <name>kx::ProjektWizard</name>
    <message>
        <source>Phasen mit Quality Gates. Der Gate-Schritt gleich als Nächstes ist hier der wichtigste.</source>
        <translation>Phases with quality gates. The gate step that comes next is the most important one here.</translation>
    </message>
    <message>
        <source>Sprints, Backlog und Velocity. Gates sind optional — Sprints legst du im Board an.</source>
        <translation>Sprints, backlog and velocity. Gates are optional — you create sprints on the board.</translation>
    </message>
    <message>
        <source>Kontinuierlicher Fluss mit WIP-Limits. Gates sind hier meist überflüssig.</source>
        <translation>Continuous flow with WIP limits. Gates are usually unnecessary here.</translation>
    </message>
    <message>
        <source>Gates über Sprints — beide Ansichten stehen zur Verfügung.</source>
        <translation>Gates above sprints — both views are available.</translation>
    </message>
    <message>
        <source>Projekt einrichten</source>
        <translation>Set up project</translation>
    </message>
    <message>
        <source>Stammdaten</source>
        <translation>Basic data</translation>
    </message>
    <message>
        <source>Gates</source>
        <translation>Gates</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Wissen</source>
        <translation>Knowledge</translation>
    </message>
    <message>
        <source>Aktivieren</source>
        <translation>Activate</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>Kürzel (für Kennungen wie „ABC-T3“)</source>
        <translation>Key (for IDs such as “ABC-T3”)</translation>
    </message>
    <message>
        <source>Methode</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Governance — Gremien, Entscheidungswege, Regeln</source>
        <translation>Governance — boards, decision paths, rules</translation>
    </message>
    <message>
        <source>Governance</source>
        <translation>Governance</translation>
    </message>
    <message>
        <source>Entscheidungspunkte in der Reihenfolge, in der sie durchlaufen werden. Bestehende Gates stehen bereits hier und behalten Kriterien, Termine und Freigaben.</source>
        <translation>Decision points in the order they are passed. Existing gates are already listed here and keep their criteria, dates and approvals.</translation>
    </message>
    <message>
        <source>Neues Gate, z. B. „G1 – Konzeptfreigabe“</source>
        <translation>New gate, e.g. “G1 – concept approval”</translation>
    </message>
    <message>
        <source>Neues Gate</source>
        <translation>New gate</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Interne und KI-Ressourcen aus dem Pool. Externe nimmst du über den Wizard „Ressource aufnehmen“ auf — sie gehören nicht in den Pool.</source>
        <translation>Internal and AI resources from the pool. You add external people with the “Add resource” wizard — they do not belong in the pool.</translation>
    </message>
    <message>
        <source>Ein erstes System und eine erste Ablage — beides optional, beides später erweiterbar.</source>
        <translation>A first system and a first filing location — both optional, both can be extended later.</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Name des Systems</source>
        <translation>System name</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>URL des Systems</source>
        <translation>System URL</translation>
    </message>
    <message>
        <source>Zugangshinweis</source>
        <translation>Access hint</translation>
    </message>
    <message>
        <source>Nur der Weg zum Zugang — „SSO“, „siehe Passwortmanager“. Klartext-Zugangsdaten gehören nirgends in diese App.</source>
        <translation>Only the way to access — “SSO”, “see password manager”. Plain-text credentials belong nowhere in this app.</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>Filing</translation>
    </message>
    <message>
        <source>Name der Ablage</source>
        <translation>Filing location name</translation>
    </message>
    <message>
        <source>URL der Ablage</source>
        <translation>Filing location URL</translation>
    </message>
    <message>
        <source>Planungs-Modul aktivieren (Arbeitspool, Gate-Ampel, Auslastung)</source>
        <translation>Activate planning module (work pool, gate traffic light, utilisation)</translation>
    </message>
    <message>
        <source>Gate entfernen</source>
        <translation>Remove gate</translation>
    </message>
    <message>
        <source>Ohne Gates lässt sich das Projekt trotzdem führen — die Gate-Ampel, die Puffer-Rechnung und der Gate-Abschluss-Wizard bleiben dann aber leer.</source>
        <translation>The project can still be run without gates — but the gate traffic light, the buffer calculation and the gate closing wizard then stay empty.</translation>
    </message>
    <message>
        <source>Noch niemand im Pool.</source>
        <translation>No one in the pool yet.</translation>
    </message>
    <message>
        <source>KI-Agent</source>
        <translation>AI agent</translation>
    </message>
    <message>
        <source>Bereits zugeordnete Personen sind fest gehakt. Entfernen geht im Projekt unter „Beteiligte“ — dort siehst du, was daran hängt.</source>
        <translation>People already assigned are ticked for good. Remove them in the project under “Participants” — there you see what depends on them.</translation>
    </message>
    <message>
        <source>Aufwände, Kapazitäten und Zieldaten werden ab jetzt ausgewertet. Ohne gepflegte Aufwände bleibt die Ampel grau — das ist gewollt, sie erfindet nichts.</source>
        <translation>Efforts, capacities and target dates are evaluated from now on. Without maintained efforts the traffic light stays grey — that is intended, it makes nothing up.</translation>
    </message>
    <message>
        <source>Ohne Planungs-Modul bleibt das Projekt eine reine Aufgaben- und Meeting-Ablage.</source>
        <translation>Without the planning module the project stays a plain store of tasks and meetings.</translation>
    </message>
</context>
<context>
    <name>kx::ProjektZeile</name>
    <message>
        <source>Klick öffnet die Aufgabe</source>
        <translation>Click to open the task</translation>
    </message>
    <message>
        <source>Zum Projekt springen</source>
        <translation>Go to project</translation>
    </message>
</context>
<context>
    <name>kx::ProjektZugriffSection</name>
    <message>
        <source>Zugriff (Server)</source>
        <translation>Access (server)</translation>
    </message>
    <message>
        <source>Wer dieses Projekt am Server sehen und bearbeiten darf.</source>
        <translation>Who may see and edit this project on the server.</translation>
    </message>
    <message>
        <source>Mitglied hinzufügen</source>
        <translation>Add member</translation>
    </message>
    <message>
        <source>Lade …</source>
        <translation>Loading …</translation>
    </message>
    <message>
        <source>Projekt-Admin</source>
        <translation>Project admin</translation>
    </message>
    <message>
        <source>Projekt-User</source>
        <translation>Project user</translation>
    </message>
    <message>
        <source>Zugriff entziehen?</source>
        <translation>Revoke access?</translation>
    </message>
    <message>
        <source>„%1“ verliert den Zugriff auf dieses Projekt.</source>
        <translation>“%1” loses access to this project.</translation>
    </message>
    <message>
        <source>Entziehen</source>
        <translation>Revoke</translation>
    </message>
    <message>
        <source>Rolle: %1</source>
        <translation>Role: %1</translation>
    </message>
    <message>
        <source>Zugriff entziehen</source>
        <translation>Revoke access</translation>
    </message>
    <message>
        <source>Erneut laden</source>
        <translation>Load again</translation>
    </message>
</context>
<context>
    <name>kx::ProjekteModell</name>
    <message>
        <source>Ohne Gruppe</source>
        <translation>Without group</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Kritischstes Gate: </source>
        <translation>Most critical gate: </translation>
    </message>
    <message>
        <source>%1 offen</source>
        <translation>%1 open</translation>
    </message>
    <message numerus="yes">
        <source>%n Transkripte</source>
        <translation>
            <numerusform>%n transcript</numerusform>
            <numerusform>%n transcripts</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProzessKarte</name>
    <message>
        <source>abgeschlossen</source>
        <translation>completed</translation>
    </message>
    <message>
        <source>Prozess-Menü</source>
        <translation>Process menu</translation>
    </message>
    <message>
        <source>Prozess entfernen</source>
        <translation>Remove process</translation>
    </message>
    <message>
        <source>Zuklappen</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>Aufklappen</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>· gestartet %1</source>
        <translation>· started %1</translation>
    </message>
    <message>
        <source>Wieder öffnen</source>
        <translation>Reopen</translation>
    </message>
    <message>
        <source>Prozess abschließen</source>
        <translation>Complete process</translation>
    </message>
    <message>
        <source>„%1“ wird aus dem Projekt entfernt — der Fortschritt (%2/%3) geht verloren. Die Vorlage bleibt erhalten.</source>
        <translation>“%1” will be removed from the project — the progress (%2/%3) is lost. The template is kept.</translation>
    </message>
    <message>
        <source>Prozess entfernen?</source>
        <translation>Remove process?</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message numerus="yes">
        <source>· %n Pflichtschritte offen</source>
        <translation>
            <numerusform>· %n required step open</numerusform>
            <numerusform>· %n required steps open</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProzessPunktZeile</name>
    <message>
        <source>optional</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>Verantwortlich</source>
        <translation>Responsible</translation>
    </message>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Offen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>— Verantwortlich —</source>
        <translation>— Responsible —</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>aufs Board</source>
        <translation>to board</translation>
    </message>
    <message>
        <source>Diesen Schritt als echte Aufgabe aufs Board übernehmen</source>
        <translation>Take over this step as a real task on the board</translation>
    </message>
</context>
<context>
    <name>kx::ProzessSchrittZeile</name>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Hinweis / DoD</source>
        <translation>Note / DoD</translation>
    </message>
    <message>
        <source>Rolle</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>Frist</source>
        <translation>Due date</translation>
    </message>
    <message>
        <source>Tg</source>
        <translation>d</translation>
    </message>
    <message>
        <source>Schritt aus der Vorlage entfernen</source>
        <translation>Remove step from the template</translation>
    </message>
    <message>
        <source>Schritt entfernen</source>
        <translation>Remove step</translation>
    </message>
</context>
<context>
    <name>kx::ProzessStartenSheet</name>
    <message>
        <source>Prozess starten</source>
        <translation>Start process</translation>
    </message>
    <message>
        <source>Standardvorlagen laden</source>
        <translation>Load default templates</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Vorlage wählen — die Schritte werden als Checkliste ins Projekt kopiert.</source>
        <translation>Choose a template — the steps are copied into the project as a checklist.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Keine Vorlagen</source>
        <translation>No templates</translation>
    </message>
    <message>
        <source>Lade die mitgelieferten Standardvorlagen oder lege eigene an.</source>
        <translation>Load the supplied default templates or create your own.</translation>
    </message>
</context>
<context>
    <name>kx::ProzessVorlagenZeile</name>
    <message numerus="yes">
        <source>%n Schritte</source>
        <translation>
            <numerusform>%n step</numerusform>
            <numerusform>%n steps</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProzesseSection</name>
    <message>
        <source>Ablauf starten</source>
        <translation>Start process</translation>
    </message>
    <message>
        <source>Vorlagen bearbeiten</source>
        <translation>Edit templates</translation>
    </message>
    <message>
        <source>Prozess starten</source>
        <translation>Start process</translation>
    </message>
    <message>
        <source>Noch kein Prozess</source>
        <translation>No process yet</translation>
    </message>
    <message>
        <source>Starte einen Prozess aus einer Vorlage, z. B. Projekt-Onboarding.</source>
        <translation>Start a process from a template, e.g. project onboarding.</translation>
    </message>
</context>
<context>
    <name>kx::ProzessvorlageKarte</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Vorlage löschen (tenant-weit)</source>
        <translation>Delete template (across the tenant)</translation>
    </message>
    <message>
        <source>Vorlage löschen</source>
        <translation>Delete template</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Schritt hinzufügen</source>
        <translation>Add step</translation>
    </message>
    <message>
        <source>Neuer Schritt</source>
        <translation>New step</translation>
    </message>
    <message>
        <source>Zuklappen</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>Aufklappen</source>
        <translation>Expand</translation>
    </message>
    <message numerus="yes">
        <source>%n Schritte</source>
        <translation>
            <numerusform>%n step</numerusform>
            <numerusform>%n steps</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProzessvorlagenView</name>
    <message>
        <source>Standardvorlagen laden</source>
        <translation>Load default templates</translation>
    </message>
    <message>
        <source>Anlegen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Tenant-weite Bibliothek wiederverwendbarer Abläufe. Änderungen wirken auf künftig gestartete Prozesse (laufende Instanzen bleiben unberührt).</source>
        <translation>Tenant-wide library of reusable processes. Changes affect processes started in the future (running instances stay untouched).</translation>
    </message>
    <message>
        <source>Noch keine Vorlagen.</source>
        <translation>No templates yet.</translation>
    </message>
    <message>
        <source>Oben „Standardvorlagen laden“ bringt Onboarding, Kickoff-Vorbereitung und Gate-Review mit.</source>
        <translation>“Load default templates” above brings onboarding, kickoff preparation and gate review.</translation>
    </message>
    <message>
        <source>Neue Vorlage (Name)</source>
        <translation>New template (name)</translation>
    </message>
    <message>
        <source>Neue Vorlage</source>
        <translation>New template</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Prozessvorlagen</source>
        <translation>Process templates</translation>
    </message>
    <message>
        <source>Vorlage löschen?</source>
        <translation>Delete template?</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>„%1“ wird tenant-weit gelöscht. Bereits gestartete Prozesse bleiben unberührt.</source>
        <translation>“%1” will be deleted across the tenant. Processes already started stay untouched.</translation>
    </message>
</context>
<context>
    <name>kx::PulsPunkt</name>
    <message>
        <source>Zeiterfassung pausiert</source>
        <translation>Time tracking paused</translation>
    </message>
    <message>
        <source>Zeiterfassung läuft</source>
        <translation>Time tracking running</translation>
    </message>
</context>
<context>
    <name>kx::PunktListe</name>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>kx::RaciConsolidateView</name>
    <message>
        <source>RACI konsolidieren</source>
        <translation>Consolidate RACI</translation>
    </message>
    <message>
        <source>Übernehmen (ersetzt die Matrix)</source>
        <translation>Apply (replaces the matrix)</translation>
    </message>
    <message>
        <source>Keine RACI-Zeilen vorhanden.</source>
        <translation>No RACI rows available.</translation>
    </message>
    <message>
        <source>Konsolidierung fehlgeschlagen: </source>
        <translation>Consolidation failed: </translation>
    </message>
    <message>
        <source>Die KI bündelt Dubletten und Einzelaufgaben auf Deliverable-Ebene. Du siehst Vorher/Nachher und entscheidest danach — nichts wird ohne Bestätigung ersetzt.</source>
        <translation>The AI bundles duplicates and single tasks at deliverable level. You see before/after and decide afterwards — nothing is replaced without confirmation.</translation>
    </message>
    <message>
        <source>Analysieren</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>KI bündelt die Matrix auf Deliverable-Ebene …</source>
        <translation>AI is bundling the matrix at deliverable level …</translation>
    </message>
    <message>
        <source>Vorschlag: **%1 → %2 Zeilen**. Erst „Übernehmen“ ersetzt die Matrix.</source>
        <translation>Proposal: **%1 → %2 rows**. Only “Apply” replaces the matrix.</translation>
    </message>
    <message>
        <source>Entfällt (%1)</source>
        <translation>Dropped (%1)</translation>
    </message>
    <message>
        <source>Bleibt unverändert (%1)</source>
        <translation>Unchanged (%1)</translation>
    </message>
    <message>
        <source>Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen.</source>
        <translation>The previous state stays in the history and can be restored.</translation>
    </message>
    <message>
        <source>Ohne Server-Anmeldung gibt es keinen Verlauf — die bisherige Matrix ist danach weg.</source>
        <translation>Without a server sign-in there is no history — the previous matrix is gone afterwards.</translation>
    </message>
</context>
<context>
    <name>kx::RaciKarte</name>
    <message>
        <source>Aufgabe / Deliverable</source>
        <translation>Task / deliverable</translation>
    </message>
    <message>
        <source>RACI-Zeile löschen</source>
        <translation>Delete RACI row</translation>
    </message>
</context>
<context>
    <name>kx::RaciSection</name>
    <message>
        <source>Keine Zeile passt zum Filter.</source>
        <translation>No row matches the filter.</translation>
    </message>
    <message>
        <source>RACI</source>
        <translation>RACI</translation>
    </message>
    <message>
        <source>Konsolidieren (KI)</source>
        <translation>Consolidate (AI)</translation>
    </message>
    <message>
        <source>Bündelt Dubletten und Einzelaufgaben auf Deliverable-Ebene — mit Vorschau vor dem Ersetzen.</source>
        <translation>Bundles duplicates and single tasks at deliverable level — with a preview before replacing.</translation>
    </message>
    <message>
        <source>RACI (Word)</source>
        <translation>RACI (Word)</translation>
    </message>
    <message>
        <source>RACI (CSV für Excel)</source>
        <translation>RACI (CSV for Excel)</translation>
    </message>
    <message>
        <source>RACI (Markdown)</source>
        <translation>RACI (Markdown)</translation>
    </message>
    <message>
        <source>R = Responsible (führt aus) · A = Accountable (verantwortlich, genau eine Person) · C = Consulted · I = Informed. Wird von der KI-Auswertung aktualisiert.</source>
        <translation>R = Responsible (does the work) · A = Accountable (answerable, exactly one person) · C = Consulted · I = Informed. Updated by the AI evaluation.</translation>
    </message>
    <message>
        <source>Nach Aufgabe oder Name filtern</source>
        <translation>Filter by task or name</translation>
    </message>
    <message>
        <source>RACI-Zeile hinzufügen</source>
        <translation>Add RACI row</translation>
    </message>
    <message>
        <source>Kein Accountable gesetzt — jede RACI-Zeile braucht genau eine rechenschaftspflichtige Person.</source>
        <translation>No Accountable set — every RACI row needs exactly one accountable person.</translation>
    </message>
    <message>
        <source>Mehrere Accountables („%1“) — nach RACI-Regel sollte genau EINE Person rechenschaftspflichtig sein.</source>
        <translation>Several Accountables (“%1”) — by the RACI rule exactly ONE person should be accountable.</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Alle Personen</source>
        <translation>All persons</translation>
    </message>
    <message>
        <source>Die RACI-Zeile wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.</source>
        <translation>The RACI row was deleted while you were editing it: “%1” is not saved.</translation>
    </message>
    <message>
        <source>Noch keine Zeilen in der Matrix — nichts zu exportieren</source>
        <translation>No rows in the matrix yet — nothing to export</translation>
    </message>
</context>
<context>
    <name>kx::RaciZeilenKarte</name>
    <message>
        <source>führt %1 Zeilen zusammen</source>
        <translation>merges %1 rows</translation>
    </message>
    <message>
        <source>aus: </source>
        <translation>from: </translation>
    </message>
</context>
<context>
    <name>kx::Raster</name>
    <message>
        <source>KW %1</source>
        <translation>CW %1</translation>
    </message>
</context>
<context>
    <name>kx::RecordBar</name>
    <message>
        <source>Mikrofon</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>Transkription</source>
        <translation>Transcription</translation>
    </message>
    <message>
        <source>Virtuelles Gerät: nimmt nur App-Ton auf — deine eigene Stimme fehlt im Transkript! Wähle dein echtes Mikrofon; der Ton der Gegenseite (z. B. Teams) wird automatisch über die System-Audio-Spur mitgeschnitten.</source>
        <translation>Virtual device: records app sound only — your own voice is missing from the transcript! Choose your real microphone; the sound of the other side (e.g. Teams) is recorded automatically through the system audio track.</translation>
    </message>
    <message>
        <source>Aufnahme pausiert</source>
        <translation>Recording paused</translation>
    </message>
    <message>
        <source>Aufnahme läuft — Mikrofon aus</source>
        <translation>Recording — microphone off</translation>
    </message>
    <message>
        <source>Aufnahme läuft</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Bereit für Aufnahme</source>
        <translation>Ready to record</translation>
    </message>
    <message>
        <source>Mikrofon an</source>
        <translation>Microphone on</translation>
    </message>
    <message>
        <source>Mikrofon aus</source>
        <translation>Microphone off</translation>
    </message>
    <message>
        <source>Mikrofon wieder aufnehmen</source>
        <translation>Record the microphone again</translation>
    </message>
    <message>
        <source>Mikrofon freigeben — der Ton der anderen läuft weiter mit</source>
        <translation>Release the microphone — the others are still recorded</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Aufnahme fortsetzen</source>
        <translation>Resume recording</translation>
    </message>
    <message>
        <source>Beide Spuren anhalten — die Pause landet nicht in der Aufnahme</source>
        <translation>Pause both tracks — the pause does not end up in the recording</translation>
    </message>
    <message>
        <source>Aufnahme pausiert — es wird nichts aufgezeichnet.</source>
        <translation>Recording paused — nothing is being recorded.</translation>
    </message>
    <message>
        <source>Mikrofon aus — der Ton der anderen wird weiter aufgezeichnet.</source>
        <translation>Microphone off — the others are still being recorded.</translation>
    </message>
    <message>
        <source>Systemstandard</source>
        <translation>System default</translation>
    </message>
</context>
<context>
    <name>kx::RecordButton</name>
    <message>
        <source>Aufnahme starten</source>
        <translation>Start Recording</translation>
    </message>
    <message>
        <source>Aufnahme stoppen</source>
        <translation>Stop Recording</translation>
    </message>
</context>
<context>
    <name>kx::Recorder</name>
    <message>
        <source>Kein Audiogerät gefunden: keine Standardausgabe oder kein nutzbarer Eingang.</source>
        <translation>No audio device found: no default output or no usable input.</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Aufnahme nicht möglich: </source>
        <translation>Recording not possible: </translation>
    </message>
    <message>
        <source>Aufnahme von „%1“ nicht möglich: %2</source>
        <translation>Recording from “%1” not possible: %2</translation>
    </message>
    <message>
        <source>Keine Verbindung zum Audiodienst (PulseAudio): </source>
        <translation>No connection to the audio service (PulseAudio): </translation>
    </message>
    <message>
        <source>Ordner kann nicht angelegt werden: </source>
        <translation>Folder cannot be created: </translation>
    </message>
    <message>
        <source>Die Verbindung zum Audiodienst ist abgebrochen</source>
        <translation>The connection to the sound server was lost</translation>
    </message>
    <message>
        <source>Das Gerät wurde entfernt</source>
        <translation>The device was removed</translation>
    </message>
    <message>
        <source>Das Gerät ist nicht vorhanden</source>
        <translation>The device does not exist</translation>
    </message>
    <message>
        <source>Ungültige Adresse des Audiodienstes</source>
        <translation>Invalid sound server address</translation>
    </message>
    <message>
        <source>Vom Audiodienst nicht unterstützt</source>
        <translation>Not supported by the sound server</translation>
    </message>
    <message>
        <source>Fehler des Audiodienstes (%1)</source>
        <translation>Sound server error (%1)</translation>
    </message>
    <message>
        <source>Die Systemspur kann nicht geschrieben werden: </source>
        <translation>The system track cannot be written: </translation>
    </message>
    <message>
        <source>Aufnahme unvollständig: </source>
        <translation>Recording incomplete: </translation>
    </message>
    <message>
        <source>Mikrofon während der Aufnahme verloren: </source>
        <translation>Microphone lost during the recording: </translation>
    </message>
</context>
<context>
    <name>kx::RecordingCard</name>
    <message>
        <source>Aufnahme stoppen</source>
        <translation>Stop Recording</translation>
    </message>
    <message>
        <source>Aufnahme läuft</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Das Transkript entsteht nach dem Stopp automatisch. Die KI-Auswertung startest du danach selbst.</source>
        <translation>The transcript is made automatically after the stop. You start the AI analysis yourself afterwards.</translation>
    </message>
</context>
<context>
    <name>kx::RecordingController</name>
    <message>
        <source>Bereit</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Aufnahme läuft …</source>
        <translation>Recording …</translation>
    </message>
    <message>
        <source>Start fehlgeschlagen</source>
        <translation>Start failed</translation>
    </message>
    <message>
        <source>Verarbeite …</source>
        <translation>Processing …</translation>
    </message>
    <message>
        <source>Transkribiere …</source>
        <translation>Transcribing …</translation>
    </message>
    <message>
        <source>Für diese Aufnahme läuft bereits eine Verarbeitung.</source>
        <translation>This recording is already being processed.</translation>
    </message>
    <message>
        <source>Aufnahme wird vorbereitet …</source>
        <translation>Preparing the recording …</translation>
    </message>
    <message>
        <source>Transkription fehlgeschlagen</source>
        <translation>Transcription failed</translation>
    </message>
    <message>
        <source>Aufnahme abgebrochen: %1. Die Aufnahme bis dahin ist gespeichert.</source>
        <translation>Recording stopped: %1. The recording up to then is saved.</translation>
    </message>
    <message>
        <source>Mikrofon getrennt: %1. Die Aufnahme läuft mit dem Systemton weiter.</source>
        <translation>Microphone disconnected: %1. The recording continues with the system audio.</translation>
    </message>
    <message>
        <source>Mikrofon während der Aufnahme verloren: %1.</source>
        <translation>Microphone lost during the recording: %1.</translation>
    </message>
    <message>
        <source>Aufnahme abgebrochen: %1.</source>
        <translation>Recording stopped: %1.</translation>
    </message>
    <message>
        <source>Aufnahme abgebrochen: %1. Es wurde kein Ton gespeichert.</source>
        <translation>Recording stopped: %1. No audio was saved.</translation>
    </message>
    <message>
        <source>Kein Ton aufgenommen — Mikrofon/Quelle prüfen. (In der Aufnahmeleiste das Mikrofon wählen.)</source>
        <translation>No sound recorded — check the microphone/source. (Choose the microphone in the recording bar.)</translation>
    </message>
    <message>
        <source>⚠️ Mikrofon-Spur war stumm — deine eigene Stimme fehlt! In der Aufnahmeleiste dein echtes Mikrofon wählen (kein virtuelles Gerät wie ‚Teams Audio&apos;).</source>
        <translation>⚠️ The microphone track was silent — your own voice is missing! Choose your real microphone in the recording bar (no virtual device such as ‘Teams Audio’).</translation>
    </message>
    <message>
        <source>Transkript fertig – Audio gelöscht (Einstellung)</source>
        <translation>Transcript done – audio deleted (setting)</translation>
    </message>
    <message>
        <source>Transkript fertig – bereit zur Auswertung</source>
        <translation>Transcript done – ready for evaluation</translation>
    </message>
    <message>
        <source>die Transkripte sind nicht mehr geöffnet</source>
        <translation>the transcripts are no longer open</translation>
    </message>
    <message>
        <source>Transkript fertig – Audio behalten, weil das Transkript nicht gespeichert ist: %1</source>
        <translation>Transcript done – audio kept because the transcript is not saved: %1</translation>
    </message>
</context>
<context>
    <name>kx::RegelnSection</name>
    <message>
        <source>Abläufe</source>
        <translation>Processes</translation>
    </message>
    <message>
        <source>Wenn → dann</source>
        <translation>If → then</translation>
    </message>
    <message>
        <source>Regeln</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>Bereich</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Wiederkehrende Abläufe als Checkliste — jemand arbeitet sie ab. Laufende Abläufe stehen in der Übersicht.</source>
        <translation>Recurring processes as a checklist — someone works through them. Running processes are shown in the Overview.</translation>
    </message>
    <message>
        <source>Reaktionen auf den Projektzustand. Alles, was Status setzt oder Aufgaben anlegt, wirkt nur als Vorschlag im PL-Dialog.</source>
        <translation>Reactions to the project state. Anything that sets a status or creates tasks only takes effect as a suggestion in the PM dialogue.</translation>
    </message>
</context>
<context>
    <name>kx::ReportPreview</name>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Als Datei exportieren</source>
        <translation>Export as file</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Status-Bericht (intern)</source>
        <translation>Status report (internal)</translation>
    </message>
    <message>
        <source>Status-Bericht (extern)</source>
        <translation>Status report (external)</translation>
    </message>
</context>
<context>
    <name>kx::RessourcenWizard</name>
    <message>
        <source>Ressource aufnehmen</source>
        <translation>Add resource</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Onboarding</source>
        <translation>Onboarding</translation>
    </message>
    <message>
        <source>Anlegen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Der Typ entscheidet, wie die Ressource geplant wird — er lässt sich später nicht beiläufig ändern.</source>
        <translation>The type decides how the resource is planned — it cannot simply be changed later.</translation>
    </message>
    <message>
        <source>Intern</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>Eigene Mitarbeiterin oder Mitarbeiter — mit Kapazität in PT/Woche, zählt in Auslastung und Planung.</source>
        <translation>Internal person — with capacity in PD/week, counts in utilisation and planning.</translation>
    </message>
    <message>
        <source>Extern</source>
        <translation>External</translation>
    </message>
    <message>
        <source>Dienstleister oder Kunde — wird je Projekt gebucht und über Status, Frist und „still seit“ verfolgt. Bewusst ohne Kapazitätsplanung.</source>
        <translation>Service provider or client — booked per project and tracked by status, due date and “silent since”. Deliberately without capacity planning.</translation>
    </message>
    <message>
        <source>KI-Agent</source>
        <translation>AI agent</translation>
    </message>
    <message>
        <source>Automatisierte Ressource — geplant über Budget je Woche statt über Stunden. Ergebnisse werden wie bei Menschen abgenommen.</source>
        <translation>Automated resource — planned by budget per week instead of hours. Results are accepted as with people.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Telefon</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Kapazität (PT/Woche)</source>
        <translation>Capacity (PD/week)</translation>
    </message>
    <message>
        <source>Tagessatz (€/PT, optional)</source>
        <translation>Day rate (€/PD, optional)</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Funktion / Rolle</source>
        <translation>Function / role</translation>
    </message>
    <message>
        <source>Externe werden je Projekt gebucht, nicht im Mitarbeiter-Pool geführt — deshalb keine Kapazität. Verfolgt werden Status, Frist und „still seit“.</source>
        <translation>External people are booked per project, not kept in the people pool — hence no capacity. Status, due date and “silent since” are tracked.</translation>
    </message>
    <message>
        <source>Budget je Woche</source>
        <translation>Budget per week</translation>
    </message>
    <message>
        <source>KI-Agenten werden über Budget geplant, nicht über Stunden. Ihre Ergebnisse durchlaufen dieselbe Abnahme wie menschliche Arbeit.</source>
        <translation>AI agents are planned by budget, not by hours. Their results go through the same acceptance as human work.</translation>
    </message>
    <message>
        <source>Onboarding-Aufgaben in den gewählten Projekten anlegen</source>
        <translation>Create onboarding tasks in the chosen projects</translation>
    </message>
    <message>
        <source>Zugangs-Hinweis (kein Passwort!)</source>
        <translation>Access hint (no password!)</translation>
    </message>
    <message>
        <source>Zugangs-Hinweis</source>
        <translation>Access hint</translation>
    </message>
    <message>
        <source>Nur der WEG zum Zugang gehört hierher — „SSO“, „über den Passwortmanager“, „Ticket bei IT“. Klartext-Zugangsdaten werden in dieser App nirgends gespeichert.</source>
        <translation>Only the WAY to access belongs here — “SSO”, “via the password manager”, “ticket with IT”. Plain-text credentials are stored nowhere in this app.</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>— kein Team —</source>
        <translation>— no team —</translation>
    </message>
    <message>
        <source>Skills</source>
        <translation>Skills</translation>
    </message>
    <message>
        <source>Noch keine Projekte vorhanden.</source>
        <translation>No projects yet.</translation>
    </message>
    <message>
        <source>Externe brauchen mindestens ein Projekt — außerhalb eines Projekts gibt es sie im Modell nicht.</source>
        <translation>External people need at least one project — outside a project they do not exist in the model.</translation>
    </message>
    <message>
        <source>Optional: Die Ressource wird den gewählten Projekten als Beteiligte hinzugefügt.</source>
        <translation>Optional: the resource is added to the chosen projects as a participant.</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
    <message>
        <source>€/PT</source>
        <translation>€/PD</translation>
    </message>
</context>
<context>
    <name>kx::RisikoSection</name>
    <message>
        <source>Risiko</source>
        <translation>Risk</translation>
    </message>
    <message>
        <source>W</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Wahrscheinlichkeit</source>
        <translation>Probability</translation>
    </message>
    <message>
        <source>A</source>
        <translation>I</translation>
    </message>
    <message>
        <source>Auswirkung</source>
        <translation>Impact</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Gegenmaßnahme …</source>
        <translation>Countermeasure …</translation>
    </message>
    <message>
        <source>Gegenmaßnahme</source>
        <translation>Countermeasure</translation>
    </message>
    <message>
        <source>Risiko löschen</source>
        <translation>Delete risk</translation>
    </message>
    <message>
        <source>offen</source>
        <translation>open</translation>
    </message>
    <message>
        <source>gemindert</source>
        <translation>mitigated</translation>
    </message>
    <message>
        <source>eingetreten</source>
        <translation>occurred</translation>
    </message>
    <message>
        <source>geschlossen</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>manuell</source>
        <translation>manual</translation>
    </message>
    <message>
        <source>KI</source>
        <translation>AI</translation>
    </message>
</context>
<context>
    <name>kx::Rueckmeldung</name>
    <message>
        <source>zugewiesen</source>
        <translation>assigned</translation>
    </message>
    <message>
        <source>Zuweisung entfernt</source>
        <translation>assignment removed</translation>
    </message>
    <message>
        <source>Abnahme bestätigt (Prüfaufgabe)</source>
        <translation>acceptance confirmed (review task)</translation>
    </message>
    <message>
        <source>Abnahme abgelehnt (Prüfaufgabe)</source>
        <translation>acceptance rejected (review task)</translation>
    </message>
    <message>
        <source>fertig gemeldet</source>
        <translation>reported as done</translation>
    </message>
    <message>
        <source>Zusammengeführt: „%1“ ist in dieser Aufgabe aufgegangen.</source>
        <translation>Merged: “%1” was merged into this task.</translation>
    </message>
    <message>
        <source>manuell</source>
        <translation>manual</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>ki</source>
        <translation>AI</translation>
    </message>
</context>
<context>
    <name>kx::RueckmeldungsLogView</name>
    <message>
        <source>Noch keine Rückmeldungen.</source>
        <translation>No feedback yet.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Rückmeldungen</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>(gelöschte Aufgabe)</source>
        <translation>(deleted task)</translation>
    </message>
    <message>
        <source>Restaufwand: %1 PT</source>
        <translation>Remaining effort: %1 PD</translation>
    </message>
</context>
<context>
    <name>kx::ScoreBadge</name>
    <message>
        <source>Wahrscheinlichkeit %1 × Auswirkung %2</source>
        <translation>Probability %1 × impact %2</translation>
    </message>
    <message>
        <source>Score %1</source>
        <translation>Score %1</translation>
    </message>
</context>
<context>
    <name>kx::SearchView</name>
    <message>
        <source>KI-Suche</source>
        <translation>AI search</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Suchraum</source>
        <translation>Search scope</translation>
    </message>
    <message>
        <source>Überall</source>
        <translation>Everywhere</translation>
    </message>
    <message>
        <source>Thema oder Frage … (z. B. „Was wurde zur Migration entschieden?“)</source>
        <translation>Topic or question … (e.g. “What was decided about the migration?”)</translation>
    </message>
    <message>
        <source>Thema oder Frage</source>
        <translation>Topic or question</translation>
    </message>
    <message>
        <source>KI fragen</source>
        <translation>Ask AI</translation>
    </message>
    <message>
        <source>KI-Antwort</source>
        <translation>AI answer</translation>
    </message>
    <message>
        <source>Keine lokalen Treffer.</source>
        <translation>No local hits.</translation>
    </message>
    <message>
        <source>Keine lokalen Treffer zu diesem Thema — bitte anders formulieren oder Suchraum erweitern.</source>
        <translation>No local hits on this topic — please rephrase or widen the search scope.</translation>
    </message>
    <message>
        <source>Durchsuche %1 Treffer und formuliere die Antwort …</source>
        <translation>Searching %1 hits and writing the answer …</translation>
    </message>
    <message>
        <source>Frage läuft …</source>
        <translation>Asking …</translation>
    </message>
    <message numerus="yes">
        <source>%n Treffer</source>
        <translation>
            <numerusform>%n hit</numerusform>
            <numerusform>%n hits</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::SeitenLeiste</name>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>%1–%2 von %3</source>
        <translation>%1–%2 of %3</translation>
    </message>
</context>
<context>
    <name>kx::ServerFehler</name>
    <message>
        <source>Server-Fehler %1</source>
        <translation>Server error %1</translation>
    </message>
    <message>
        <source>Versionskonflikt (Server: v%1).</source>
        <translation>Version conflict (server: v%1).</translation>
    </message>
    <message>
        <source>Protokoll passt nicht.</source>
        <translation>Protocol does not fit.</translation>
    </message>
    <message>
        <source>Server-URL ungültig.</source>
        <translation>Server URL invalid.</translation>
    </message>
    <message>
        <source>Unerwartete Server-Antwort.</source>
        <translation>Unexpected server answer.</translation>
    </message>
</context>
<context>
    <name>kx::ServerKontoSection</name>
    <message>
        <source>Server &amp; Konto</source>
        <translation>Server &amp; account</translation>
    </message>
    <message>
        <source>Synchronisiert Projekte und den Mitarbeiter-Pool tenant-weit. Meetings, Transkripte und Audio bleiben lokal auf diesem Gerät. Bei Konflikten gewinnt der Server-Stand (mit Hinweis).</source>
        <translation>Synchronises projects and the people pool across the tenant. Meetings, transcripts and audio stay local on this device. On conflicts the server state wins (with a notice).</translation>
    </message>
    <message>
        <source>Server-URL</source>
        <translation>Server URL</translation>
    </message>
    <message>
        <source>Server-URL (z. B. %1)</source>
        <translation>Server URL (e.g. %1)</translation>
    </message>
    <message>
        <source>Tenant</source>
        <translation>Tenant</translation>
    </message>
    <message>
        <source>Benutzername</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Passwort</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Anmelden</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>Tenant-Admin</source>
        <translation>Tenant admin</translation>
    </message>
    <message>
        <source>Projekt-Anlage</source>
        <translation>Project creation</translation>
    </message>
    <message>
        <source>Abmelden</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>Benutzer verwalten …</source>
        <translation>Manage users …</translation>
    </message>
    <message>
        <source>Diesem Konto ist kein Mitarbeiter zugeordnet — erfasste Zeiten bekommen keinen Namen. Zuordnen unter „Benutzer verwalten“.</source>
        <translation>No person is linked to this account — recorded times get no name. Link one under “Manage users”.</translation>
    </message>
    <message>
        <source>Jetzt synchronisieren</source>
        <translation>Synchronise now</translation>
    </message>
    <message>
        <source>Angemeldet als %1 @ %2</source>
        <translation>Signed in as %1 @ %2</translation>
    </message>
    <message>
        <source>Letzter Sync: %1</source>
        <translation>Last sync: %1</translation>
    </message>
</context>
<context>
    <name>kx::Session</name>
    <message>
        <source>Aufnahme %1</source>
        <translation>Recording %1</translation>
    </message>
</context>
<context>
    <name>kx::SessionDetail</name>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Aktionen</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Notizen</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Als freie Aufgaben</source>
        <translation>As loose tasks</translation>
    </message>
    <message>
        <source>Offene ToDos als projektfreie Aufgaben in den Aufgaben-Bereich übernehmen</source>
        <translation>Take open to-dos into the Tasks area as tasks without a project</translation>
    </message>
    <message>
        <source>Projekt zuordnen</source>
        <translation>Assign to project</translation>
    </message>
    <message>
        <source>Exportieren: Protokoll · Aktionsplan · Aufgaben</source>
        <translation>Export: minutes · action plan · tasks</translation>
    </message>
    <message>
        <source>Ins Projekt übernehmen …</source>
        <translation>Take over into project …</translation>
    </message>
</context>
<context>
    <name>kx::SessionStore</name>
    <message>
        <source>sessions.json ist vorhanden, aber nicht lesbar.</source>
        <translation>sessions.json exists but cannot be read.</translation>
    </message>
    <message>
        <source>sessions.json konnte nicht gelesen werden. Gesichert: %1. Bearbeitung gesperrt, damit nichts überschrieben wird.</source>
        <translation>sessions.json could not be read. Saved aside: %1. Editing is locked so nothing is overwritten.</translation>
    </message>
    <message>
        <source>Transkript „%1“</source>
        <translation>transcript “%1”</translation>
    </message>
</context>
<context>
    <name>kx::SettingsView</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Wirkt nach einem Neustart der App vollständig. Deutsch ist die Ausgangssprache; nicht übersetzte Texte erscheinen weiterhin auf Deutsch.</source>
        <translation>Takes full effect after restarting the app. German is the source language; untranslated texts still appear in German.</translation>
    </message>
    <message>
        <source>Der API-Key wurde nicht gespeichert: %1</source>
        <translation>The API key was not saved: %1</translation>
    </message>
</context>
<context>
    <name>kx::SheetFrame</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>kx::SkillManagerView</name>
    <message>
        <source>Skills verwalten</source>
        <translation>Manage skills</translation>
    </message>
    <message>
        <source>Globale Skill-Liste — Mitarbeiter (Level) und Aufgaben (Anforderung) verweisen darauf.</source>
        <translation>Global skill list — people (level) and tasks (requirement) refer to it.</translation>
    </message>
    <message>
        <source>Anlegen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Noch keine Skills angelegt.</source>
        <translation>No skills created yet.</translation>
    </message>
    <message>
        <source>Neuen Skill anlegen</source>
        <translation>Create new skill</translation>
    </message>
    <message>
        <source>Skill</source>
        <translation>Skill</translation>
    </message>
    <message>
        <source>Der Skill verschwindet bei allen Personen.</source>
        <translation>The skill disappears from all people.</translation>
    </message>
    <message>
        <source>Skill löschen — er verschwindet bei allen Personen</source>
        <translation>Delete skill — it disappears from all people</translation>
    </message>
    <message numerus="yes">
        <source>%n Personen</source>
        <translation>
            <numerusform>%n person</numerusform>
            <numerusform>%n people</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::SpeicherplatzSection</name>
    <message>
        <source>Speicherplatz</source>
        <translation>Storage</translation>
    </message>
    <message>
        <source>Audio nach Transkription löschen</source>
        <translation>Delete audio after transcription</translation>
    </message>
    <message>
        <source>Transkript, Notizen und KI-Auswertung bleiben vollständig erhalten. Ohne Audio entfallen Wiedergabe und erneutes Transkribieren. Bei Mikrofon-Warnungen wird nie automatisch gelöscht.</source>
        <translation>Transcript, notes and AI analysis are kept in full. Without audio, playback and transcribing again are no longer possible. Nothing is deleted automatically after microphone warnings.</translation>
    </message>
    <message>
        <source>Betrifft nur bereits transkribierte Aufnahmen. Transkripte und Auswertungen bleiben erhalten; die Audio-Wiedergabe entfällt dauerhaft.</source>
        <translation>Affects only recordings already transcribed. Transcripts and analyses are kept; audio playback is gone for good.</translation>
    </message>
    <message>
        <source>Löschen (%1)</source>
        <translation>Delete (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Audio von %n transkribierten Aufnahmen löschen (%1)</source>
        <translation>
            <numerusform>Delete audio of %n transcribed recording (%1)</numerusform>
            <numerusform>Delete audio of %n transcribed recordings (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Audio von %n Aufnahmen löschen?</source>
        <translation>
            <numerusform>Delete audio of %n recording?</numerusform>
            <numerusform>Delete audio of %n recordings?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::SprintAufgabenModell</name>
    <message>
        <source>(ohne Titel)</source>
        <translation>(no title)</translation>
    </message>
</context>
<context>
    <name>kx::SprintKarte</name>
    <message>
        <source>Sprint-Ziel</source>
        <translation>Sprint goal</translation>
    </message>
    <message>
        <source>Sprint wechseln / zurück ins Backlog</source>
        <translation>Change sprint / back to the backlog</translation>
    </message>
    <message>
        <source>Noch keine Aufgaben in diesem Sprint — im Backlog unten zuordnen.</source>
        <translation>No tasks in this sprint yet — assign them in the backlog below.</translation>
    </message>
    <message>
        <source>Sprint-Name</source>
        <translation>Sprint name</translation>
    </message>
    <message>
        <source>(Sprint)</source>
        <translation>(Sprint)</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>wieder öffnen</source>
        <translation>reopen</translation>
    </message>
    <message>
        <source>abschließen</source>
        <translation>complete</translation>
    </message>
    <message>
        <source>Die Aufgaben wandern zurück ins Backlog.</source>
        <translation>The tasks go back to the backlog.</translation>
    </message>
    <message>
        <source>Sprint löschen — die Aufgaben wandern zurück ins Backlog</source>
        <translation>Delete sprint — the tasks go back to the backlog</translation>
    </message>
    <message>
        <source>Umfang</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Tasks</translation>
    </message>
</context>
<context>
    <name>kx::SprintPlanung</name>
    <message>
        <source>SP</source>
        <translation>SP</translation>
    </message>
    <message>
        <source>PT</source>
        <translation>PD</translation>
    </message>
</context>
<context>
    <name>kx::SprintSection</name>
    <message>
        <source>Projekt nicht gefunden.</source>
        <translation>Project not found.</translation>
    </message>
    <message>
        <source>Sprints</source>
        <translation>Sprints</translation>
    </message>
    <message>
        <source>Sprint anlegen</source>
        <translation>Create sprint</translation>
    </message>
    <message>
        <source>Product-Backlog</source>
        <translation>Product backlog</translation>
    </message>
    <message>
        <source>Einem Sprint zuordnen</source>
        <translation>Assign to a sprint</translation>
    </message>
    <message>
        <source>Backlog leer — alle offenen Aufgaben sind einem Sprint zugeordnet.</source>
        <translation>Backlog empty — all open tasks are assigned to a sprint.</translation>
    </message>
    <message>
        <source>%1 abgeschlossen</source>
        <translation>%1 completed</translation>
    </message>
    <message>
        <source>Ø Velocity</source>
        <translation>Ø velocity</translation>
    </message>
    <message>
        <source>letzte 3 Sprints</source>
        <translation>last 3 sprints</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>offene Einträge</source>
        <translation>open items</translation>
    </message>
    <message>
        <source>Forecast</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>%1 Sprints</source>
        <translation>%1 sprints</translation>
    </message>
    <message>
        <source>Backlog ÷ Velocity</source>
        <translation>Backlog ÷ velocity</translation>
    </message>
</context>
<context>
    <name>kx::SprintZeileDelegate</name>
    <message>
        <source>(ohne Titel)</source>
        <translation>(no title)</translation>
    </message>
</context>
<context>
    <name>kx::StatusBadge</name>
    <message>
        <source>● läuft</source>
        <translation>● recording</translation>
    </message>
    <message>
        <source>aufgenommen</source>
        <translation>recorded</translation>
    </message>
    <message>
        <source>transkribiert</source>
        <translation>transcribed</translation>
    </message>
    <message>
        <source>fertig</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>kx::StatusKapsel</name>
    <message>
        <source>Status wechseln (nur erlaubte Übergänge)</source>
        <translation>Change status (allowed transitions only)</translation>
    </message>
</context>
<context>
    <name>kx::StatusStepper</name>
    <message>
        <source>Statusmodell</source>
        <translation>Status model</translation>
    </message>
</context>
<context>
    <name>kx::StatusberichtWizard</name>
    <message>
        <source>Statusbericht</source>
        <translation>Status report</translation>
    </message>
    <message>
        <source>Umfang</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>Empfänger</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>Entwurf</source>
        <translation>Draft</translation>
    </message>
    <message>
        <source>Freigabe</source>
        <translation>Approval</translation>
    </message>
    <message>
        <source>Ablegen</source>
        <translation>File away</translation>
    </message>
    <message>
        <source>Zeitraum</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>7 Tage</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>14 Tage</source>
        <translation>14 days</translation>
    </message>
    <message>
        <source>30 Tage</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>Der Zeitraum bestimmt nur, was als „im Zeitraum abgenommen“ zählt. Offene Punkte und Fristen stehen unabhängig davon im Bericht.</source>
        <translation>The period only decides what counts as “accepted in the period”. Open items and due dates are in the report regardless.</translation>
    </message>
    <message>
        <source>Abschnitte</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>Gates</source>
        <translation>Gates</translation>
    </message>
    <message>
        <source>Überfällige Aufgaben</source>
        <translation>Overdue tasks</translation>
    </message>
    <message>
        <source>Risiken / Abstimmungsbedarfe</source>
        <translation>Risks / items to align</translation>
    </message>
    <message>
        <source>Nächste Schritte</source>
        <translation>Next steps</translation>
    </message>
    <message>
        <source>Intern</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>Extern</source>
        <translation>External</translation>
    </message>
    <message>
        <source>Neu aus Daten</source>
        <translation>Rebuild from data</translation>
    </message>
    <message>
        <source>KI: Text glätten</source>
        <translation>AI: polish text</translation>
    </message>
    <message>
        <source>KI formuliert …</source>
        <translation>AI is writing …</translation>
    </message>
    <message>
        <source>Der Entwurf stammt aus den Projektdaten, nicht aus der KI. „Glätten“ formuliert nur um — Zahlen und Aufzählungen bleiben, wie sie berechnet wurden.</source>
        <translation>The draft comes from the project data, not from the AI. “Polish” only rewords — figures and lists stay as they were calculated.</translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>KI-Entwurf fehlgeschlagen: </source>
        <translation>AI draft failed: </translation>
    </message>
    <message>
        <source> — der berechnete Entwurf bleibt erhalten.</source>
        <translation> — the calculated draft is kept.</translation>
    </message>
    <message>
        <source>KI-Text übernehmen?</source>
        <translation>Use AI text?</translation>
    </message>
    <message>
        <source>Du hast den Entwurf geändert, während die KI geschrieben hat. Soll der KI-Text deine Änderungen ersetzen?</source>
        <translation>You changed the draft while the AI was writing. Should the AI text replace your changes?</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Vollbild: Eskalationen, Risiko-Bewertung und interne Vermerke sind enthalten.</source>
        <translation>Full picture: escalations, risk rating and internal notes are included.</translation>
    </message>
    <message>
        <source>Für Kunden und Stakeholder: Eskalationen, Risiko-Scores und interne Vermerke entfallen. Der Stand wird dabei nicht beschönigt — Überfälliges bleibt drin.</source>
        <translation>For clients and stakeholders: escalations, risk scores and internal notes are left out. The status is not glossed over — overdue items stay in.</translation>
    </message>
    <message>
        <source>Beteiligte im Projekt</source>
        <translation>Participants in the project</translation>
    </message>
</context>
<context>
    <name>kx::SteuerungView</name>
    <message>
        <source>Überlast!</source>
        <translation>Overload!</translation>
    </message>
    <message>
        <source>hoch ausgelastet</source>
        <translation>highly utilised</translation>
    </message>
    <message>
        <source>im Rahmen</source>
        <translation>within range</translation>
    </message>
    <message>
        <source>%1 PT · %2 — %3</source>
        <translation>%1 PD · %2 — %3</translation>
    </message>
    <message>
        <source>%1 PT geplant, keine Kapazität</source>
        <translation>%1 PD planned, no capacity</translation>
    </message>
    <message>
        <source>keine geplanten PT</source>
        <translation>no planned PD</translation>
    </message>
    <message>
        <source> · ganze Woche abwesend/Feiertag</source>
        <translation> · whole week absent/public holiday</translation>
    </message>
    <message>
        <source> · nur %1 verfügbar</source>
        <translation> · only %1 available</translation>
    </message>
    <message>
        <source>Team: %1/%2 PT · %3 Auslastung</source>
        <translation>Team: %1/%2 PD · %3 utilisation</translation>
    </message>
    <message>
        <source>%1 PT geplant · Netto-Kapazität %2 PT</source>
        <translation>%1 PD planned · net capacity %2 PD</translation>
    </message>
    <message>
        <source>Ohne Team</source>
        <translation>Without team</translation>
    </message>
    <message>
        <source>Auslastung</source>
        <translation>Utilisation</translation>
    </message>
    <message>
        <source>Reporting</source>
        <translation>Reporting</translation>
    </message>
    <message>
        <source>Pool (alle Projekte)</source>
        <translation>Pool (all projects)</translation>
    </message>
    <message>
        <source>Kein Projekt mit aktiver Planung — den Schalter findest du im Arbeitspool-Tab des Projekts.</source>
        <translation>No project with active planning — you will find the switch in the project&apos;s work pool tab.</translation>
    </message>
    <message>
        <source>Steuerung — Ressourcen &amp; Pool</source>
        <translation>Steering — resources &amp; pool</translation>
    </message>
    <message>
        <source>Bereich</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Bundesland für gesetzliche Feiertage (Tenant-Standard)</source>
        <translation>Federal state for statutory public holidays (tenant default)</translation>
    </message>
    <message>
        <source>Feiertage</source>
        <translation>Public holidays</translation>
    </message>
    <message>
        <source> Wochen</source>
        <translation> weeks</translation>
    </message>
    <message>
        <source>Planungshorizont</source>
        <translation>Planning horizon</translation>
    </message>
    <message>
        <source>Teams verwalten</source>
        <translation>Manage teams</translation>
    </message>
    <message>
        <source>Über alle Projekte mit aktiver Planung (%1). Die KI schlägt vor — zugewiesen und entschieden wird am Projekt.</source>
        <translation>Across all projects with active planning (%1). The AI suggests — assignments and decisions are made in the project.</translation>
    </message>
</context>
<context>
    <name>kx::Store</name>
    <message>
        <source>Änderung an %1 nicht übernommen — sie ließe sich nicht speichern (%2). Alles andere bleibt gespeichert.</source>
        <translation>Change to %1 not applied — it could not be saved (%2). Everything else stays saved.</translation>
    </message>
</context>
<context>
    <name>kx::SyncEngine</name>
    <message>
        <source>Mitarbeiter-Pool: Wiederherstellen nicht möglich</source>
        <translation>People pool: restoring not possible</translation>
    </message>
    <message>
        <source>Mitarbeiter-Pool: Wiederherstellen fehlgeschlagen — </source>
        <translation>People pool: restoring failed — </translation>
    </message>
    <message>
        <source>: Wiederherstellen fehlgeschlagen — </source>
        <translation>: restoring failed — </translation>
    </message>
    <message>
        <source>: dein Stand wiederhergestellt</source>
        <translation>: your version restored</translation>
    </message>
    <message>
        <source>Mitarbeiter-Pool</source>
        <translation>People pool</translation>
    </message>
    <message>
        <source>: dein Stand auf dem Server wiederhergestellt — deine späteren, nicht gesendeten Änderungen ließen sich nicht sichern (%1) und bleiben darum hier; der nächste Sync meldet dazu einen Konflikt</source>
        <translation>: your version restored on the server — your later changes not yet sent could not be backed up (%1) and therefore stay here; the next sync reports a conflict for them</translation>
    </message>
    <message>
        <source>: dein Stand wiederhergestellt — deine späteren, nicht gesendeten Änderungen liegen in %1</source>
        <translation>: your version restored — your later changes not yet sent are in %1</translation>
    </message>
    <message>
        <source>Deine nicht gesendeten Änderungen ließen sich nicht sichern (%1); der Stand hier bleibt.</source>
        <translation>Your changes not yet sent could not be backed up (%1); the version here stays.</translation>
    </message>
    <message>
        <source>Anmeldung nicht gespeichert (%1): nach einem Neustart bist du abgemeldet</source>
        <translation>Sign-in not saved (%1): after a restart you are signed out</translation>
    </message>
    <message>
        <source>Abmeldung nicht gespeichert (%1): nach einem Neustart bist du wieder angemeldet</source>
        <translation>Sign-out not saved (%1): after a restart you are signed in again</translation>
    </message>
    <message>
        <source>Sync nicht gestartet: %1</source>
        <translation>Sync not started: %1</translation>
    </message>
</context>
<context>
    <name>kx::SyncKonfliktView</name>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Synchronisierungs-Konflikte</source>
        <translation>Synchronisation conflicts</translation>
    </message>
    <message>
        <source>Hier wurde parallel gearbeitet — an einem Projekt oder am Mitarbeiter-Pool. Aktuell gilt der Server-Stand; dein lokaler Stand wurde als Sicherung behalten. Wähle, welcher Stand gelten soll.</source>
        <translation>Work was done in parallel here — on a project or on the people pool. The server version currently applies; your local version was kept as a backup. Choose which version should apply.</translation>
    </message>
    <message>
        <source>Keine offenen Konflikte</source>
        <translation>No open conflicts</translation>
    </message>
    <message>
        <source>Server-Version v%1 ist aktiv. Gesichert: %2</source>
        <translation>Server version v%1 is active. Saved: %2</translation>
    </message>
    <message>
        <source>Meinen Stand durchsetzen</source>
        <translation>Use my version</translation>
    </message>
    <message>
        <source>Server-Stand behalten</source>
        <translation>Keep server version</translation>
    </message>
</context>
<context>
    <name>kx::SystemwissenSection</name>
    <message>
        <source>Dorthin</source>
        <translation>Go there</translation>
    </message>
    <message>
        <source>Systemwissen</source>
        <translation>System knowledge</translation>
    </message>
    <message>
        <source>Fachlicher Kontext, Rahmenbedingungen, Systemlandschaft – die KI nutzt das als verbindliche Grundlage.</source>
        <translation>Domain context, constraints, system landscape – the AI uses this as a binding basis.</translation>
    </message>
    <message>
        <source>Sieht nach Zugangsdaten aus. Dieser Text geht an die KI — bitte nur Zugangshinweise hinterlegen, etwa „SSO“ oder „siehe Passwortmanager“.</source>
        <translation>Looks like credentials. This text goes to the AI — please store only access hints, such as “SSO” or “see password manager”.</translation>
    </message>
    <message>
        <source>Erzeugte und angehängte Dokumente liegen im Reiter „Dokumente“.</source>
        <translation>Generated and attached documents are in the “Documents” tab.</translation>
    </message>
</context>
<context>
    <name>kx::TabChips</name>
    <message>
        <source>Alle Tabs</source>
        <translation>All tabs</translation>
    </message>
</context>
<context>
    <name>kx::TaetigkeitZeile</name>
    <message>
        <source>Eintrag verwerfen — die Zeit ist dann weg</source>
        <translation>Discard entry — the time is then gone</translation>
    </message>
    <message>
        <source>Std</source>
        <translation>hrs</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Dokument an diese Tätigkeit anhängen</source>
        <translation>Attach a document to this activity</translation>
    </message>
    <message>
        <source>Notiz — woran wurde gearbeitet?</source>
        <translation>Note — what was worked on?</translation>
    </message>
    <message>
        <source>wer?</source>
        <translation>who?</translation>
    </message>
    <message>
        <source>Mir zuweisen</source>
        <translation>Assign to me</translation>
    </message>
    <message>
        <source>— wer —</source>
        <translation>— who —</translation>
    </message>
    <message>
        <source>(ohne Name)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>fakturierbar</source>
        <translation>billable</translation>
    </message>
    <message>
        <source>intern</source>
        <translation>internal</translation>
    </message>
    <message>
        <source>Umschalten zwischen fakturierbar und intern</source>
        <translation>Switch between billable and internal</translation>
    </message>
    <message>
        <source>Abrechnungsart wählen — bestimmt zugleich, ob die Zeit fakturierbar ist</source>
        <translation>Choose billing type — also decides whether the time is billable</translation>
    </message>
    <message>
        <source> h vom </source>
        <translation> h on </translation>
    </message>
    <message>
        <source> werden gelöscht.</source>
        <translation> will be deleted.</translation>
    </message>
    <message>
        <source>Zeiteintrag verwerfen?</source>
        <translation>Discard time entry?</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
</context>
<context>
    <name>kx::TaetigkeitenBlock</name>
    <message>
        <source>Tätigkeit erfassen</source>
        <translation>Record activity</translation>
    </message>
    <message>
        <source>Std/Tag: </source>
        <translation>Hrs/day: </translation>
    </message>
    <message>
        <source> — Summe der Stunden ergibt die genutzten PT.</source>
        <translation> — the sum of the hours gives the PD used.</translation>
    </message>
    <message>
        <source>Geleistet</source>
        <translation>Worked</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Rest</source>
        <translation>Remaining</translation>
    </message>
</context>
<context>
    <name>kx::TeamVerwaltungView</name>
    <message>
        <source>Anlegen</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Teams</source>
        <translation>Teams</translation>
    </message>
    <message>
        <source>Teams fassen interne Mitarbeiter zusammen (Gesamtauslastung in der Matrix). Die Zuordnung erfolgt am Mitarbeiter. Tenant-weit synchronisiert.</source>
        <translation>Teams group internal people (total utilisation in the matrix). The assignment is made on the person. Synchronised across the tenant.</translation>
    </message>
    <message>
        <source>Noch keine Teams angelegt — Teams gruppieren Mitarbeiter für den Kapazitäts-Forecast.</source>
        <translation>No teams created yet — teams group people for the capacity forecast.</translation>
    </message>
    <message>
        <source>Neues Team (z. B. Backend, PMO)</source>
        <translation>New team (e.g. Backend, PMO)</translation>
    </message>
    <message>
        <source>Neues Team</source>
        <translation>New team</translation>
    </message>
    <message>
        <source>Team-Name</source>
        <translation>Team name</translation>
    </message>
    <message>
        <source>Team löschen (Mitglieder bleiben im Pool)</source>
        <translation>Delete team (members stay in the pool)</translation>
    </message>
    <message>
        <source>Team löschen</source>
        <translation>Delete team</translation>
    </message>
    <message>
        <source>Lead:</source>
        <translation>Lead:</translation>
    </message>
    <message>
        <source>Lead</source>
        <translation>Lead</translation>
    </message>
    <message>
        <source>Team löschen?</source>
        <translation>Delete team?</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>„%1“ wird tenant-weit gelöscht. Die Mitglieder bleiben im Pool, nur die Zuordnung entfällt.</source>
        <translation>“%1” will be deleted across the tenant. The members stay in the pool; only the assignment goes.</translation>
    </message>
    <message numerus="yes">
        <source>· %n Mitglieder</source>
        <translation>
            <numerusform>· %n member</numerusform>
            <numerusform>· %n members</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::TenantPoolModell</name>
    <message>
        <source>Öffnet das Projekt „%1“</source>
        <translation>Opens the project “%1”</translation>
    </message>
</context>
<context>
    <name>kx::TenantPoolSektion</name>
    <message>
        <source>Arbeitspool über alle Projekte</source>
        <translation>Work pool across all projects</translation>
    </message>
    <message>
        <source>Der Pool ist leer.</source>
        <translation>The pool is empty.</translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben bereit — tenant-weit nach Dringlichkeit. Klick öffnet das Projekt.</source>
        <translation>
            <numerusform>%n task ready — across the tenant by urgency. Click to open its project.</numerusform>
            <numerusform>%n tasks ready — across the tenant by urgency. Click one to open its project.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::TimelineSection</name>
    <message>
        <source>Zeitplan</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>Aufgaben mit Frist über alle Meetings · ◆ = Meeting · rote Linie = heute · Klick auf eine Zeile öffnet die Aufgabe</source>
        <translation>Tasks with a due date across all meetings · ◆ = meeting · red line = today · click a row to open the task</translation>
    </message>
    <message>
        <source>Leite Fristen ab …</source>
        <translation>Deriving due dates …</translation>
    </message>
    <message>
        <source>Fristen per KI ableiten (%1)</source>
        <translation>Derive due dates with AI (%1)</translation>
    </message>
</context>
<context>
    <name>kx::TodoRow</name>
    <message>
        <source>Wieder öffnen</source>
        <translation>Reopen</translation>
    </message>
    <message>
        <source>Erledigt</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Frist entfernen</source>
        <translation>Remove due date</translation>
    </message>
    <message>
        <source>Als freie Aufgabe (Daily-Todo) übernehmen</source>
        <translation>Take over as loose task (daily to-do)</translation>
    </message>
    <message>
        <source>ToDo löschen</source>
        <translation>Delete to-do</translation>
    </message>
    <message>
        <source>Frist setzen</source>
        <translation>Set due date</translation>
    </message>
    <message>
        <source>Frist</source>
        <translation>Due date</translation>
    </message>
</context>
<context>
    <name>kx::Transcriber</name>
    <message>
        <source>Keine Spracherkennung für die Sprache verfügbar.</source>
        <translation>No speech recognition available for the language.</translation>
    </message>
    <message>
        <source>Es fehlt das PocketSphinx-Sprachmodell für „%1“ (akustisches Modell, Sprachmodell *.lm.bin und Wörterbuch *.dict) in %2.</source>
        <translation>The PocketSphinx language model for “%1” is missing (acoustic model, language model *.lm.bin and dictionary *.dict) in %2.</translation>
    </message>
    <message>
        <source> oder </source>
        <translation> or </translation>
    </message>
    <message>
        <source>PocketSphinx konnte das Modell in „%1“ nicht laden.</source>
        <translation>PocketSphinx could not load the model in “%1”.</translation>
    </message>
    <message>
        <source>Höre zu … </source>
        <translation>Listening … </translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
    </message>
    <message>
        <source>Englisch</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Abhilfe: das Modell installieren oder unter Einstellungen → Transkription → Spracherkennung die Sprache der Aufnahmen wählen.</source>
        <translation>To fix: install the model, or choose the language of your recordings under Settings → Transcription → Speech recognition.</translation>
    </message>
    <message>
        <source>Abhilfe: unter Einstellungen → Transkription → Spracherkennung die Sprache der Aufnahmen wählen (installiert: %1) oder das Modell installieren.</source>
        <translation>To fix: choose the language of your recordings under Settings → Transcription → Speech recognition (installed: %1), or install the model.</translation>
    </message>
</context>
<context>
    <name>kx::TranscriptView</name>
    <message>
        <source>· zum Anhören auf eine Zeile tippen</source>
        <translation>· click a line to listen</translation>
    </message>
    <message>
        <source>Transkript</source>
        <translation>Transcript</translation>
    </message>
</context>
<context>
    <name>kx::TranscriptionEngine</name>
    <message>
        <source>Whisper (offline)</source>
        <translation>Whisper (offline)</translation>
    </message>
    <message>
        <source>System (PocketSphinx)</source>
        <translation>System (PocketSphinx)</translation>
    </message>
</context>
<context>
    <name>kx::TranskriptionSection</name>
    <message>
        <source>Transkription</source>
        <translation>Transcription</translation>
    </message>
    <message>
        <source>Sprache der Spracherkennung</source>
        <translation>Speech recognition language</translation>
    </message>
    <message>
        <source>Whisper-Modell</source>
        <translation>Whisper model</translation>
    </message>
    <message>
        <source>whisper-cli aus dem Suchpfad</source>
        <translation>whisper-cli from the search path</translation>
    </message>
    <message>
        <source>Whisper-Programm</source>
        <translation>Whisper program</translation>
    </message>
    <message>
        <source>Modell-Adresse</source>
        <translation>Model address</translation>
    </message>
    <message>
        <source>Spracherkennung</source>
        <translation>Speech recognition</translation>
    </message>
    <message>
        <source>Die Spracherkennung des Systems (PocketSphinx) braucht das Sprachmodell der gewählten Sprache. Whisper läuft mit whisper.cpp und lädt sein Modell beim ersten Lauf. Größere Modelle transkribieren genauer, brauchen aber mehr Zeit. Gilt für neue Transkriptionen.</source>
        <translation>The system&apos;s speech recognition (PocketSphinx) needs the language model of the chosen language. Whisper runs with whisper.cpp and loads its model on the first run. Larger models transcribe more accurately but need more time. Applies to new transcriptions.</translation>
    </message>
    <message>
        <source>Klein · schnell (base)</source>
        <translation>Small · fast (base)</translation>
    </message>
    <message>
        <source>Mittel · empfohlen (small)</source>
        <translation>Medium · recommended (small)</translation>
    </message>
    <message>
        <source>Groß · genau, langsam (large-v3)</source>
        <translation>Large · accurate, slow (large-v3)</translation>
    </message>
</context>
<context>
    <name>kx::TrayIcon</name>
    <message>
        <source>Kontorix</source>
        <translation>Kontorix</translation>
    </message>
    <message>
        <source>Fenster anzeigen</source>
        <translation>Show Window</translation>
    </message>
    <message>
        <source>Menüleisten-Fenster anzeigen</source>
        <translation>Show Tray Window</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Kontorix — %1</source>
        <translation>Kontorix — %1</translation>
    </message>
</context>
<context>
    <name>kx::TriageResult</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Struktur</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>Governance</source>
        <translation>Governance</translation>
    </message>
    <message>
        <source>Beteiligte</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>RACI</source>
        <translation>RACI</translation>
    </message>
    <message>
        <source>Milestones</source>
        <translation>Milestones</translation>
    </message>
    <message>
        <source>Risiken</source>
        <translation>Risks</translation>
    </message>
    <message>
        <source>Topics/Schritte</source>
        <translation>Topics/steps</translation>
    </message>
    <message>
        <source>Aktualisiert: %1</source>
        <translation>Updated: %1</translation>
    </message>
    <message>
        <source>Aktualisiert: %1 · Übersprungen: %2</source>
        <translation>Updated: %1 · Skipped: %2</translation>
    </message>
</context>
<context>
    <name>kx::UeberFenster</name>
    <message>
        <source>Über Kontorix</source>
        <translation>About Kontorix</translation>
    </message>
</context>
<context>
    <name>kx::UebernahmeZeile</name>
    <message>
        <source>erledigt</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Verzögerung</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Thema</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>ähnlich schon im Board</source>
        <translation>similar already on the board</translation>
    </message>
    <message>
        <source>Gate</source>
        <translation>Gate</translation>
    </message>
    <message>
        <source>Rest %1 PT</source>
        <translation>Remaining %1 PD</translation>
    </message>
    <message>
        <source>Kein Gate</source>
        <translation>No gate</translation>
    </message>
    <message>
        <source>Gate: %1</source>
        <translation>Gate: %1</translation>
    </message>
</context>
<context>
    <name>kx::UpdateView</name>
    <message>
        <source>Programm-Aktualisierung</source>
        <translation>Program update</translation>
    </message>
    <message>
        <source>Installiert</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Es wird nur nachgesehen, wenn Sie es verlangen — und nur eingespielt, wenn Sie es danach bestätigen.</source>
        <translation>Updates are only checked when you ask — and only installed when you confirm afterwards.</translation>
    </message>
    <message>
        <source>Sie haben die neueste freigegebene Fassung.</source>
        <translation>You have the latest released version.</translation>
    </message>
    <message>
        <source>In dieser Fassung ist kein Freigabe-Schlüssel hinterlegt. Updates sind deshalb abgeschaltet.</source>
        <translation>This version carries no release key. Updates are therefore switched off.</translation>
    </message>
    <message>
        <source>Neue Fassung verfügbar</source>
        <translation>New version available</translation>
    </message>
    <message>
        <source>Wird geladen und geprüft — die App startet danach neu.</source>
        <translation>Downloading and verifying — the app restarts afterwards.</translation>
    </message>
    <message>
        <source>Der Installationsordner dieses Rechners ist gesperrt — vermutlich ein verwalteter Rechner.</source>
        <translation>The installation folder of this computer is locked — probably a managed computer.</translation>
    </message>
    <message>
        <source>Das Update ist geladen und geprüft und liegt jetzt im Dateimanager bereit. Ziehen Sie es über die alte App im Installationsordner und bestätigen Sie das Ersetzen.</source>
        <translation>The update is downloaded and verified and is now ready in the file manager. Drag it over the old app in the installation folder and confirm the replacement.</translation>
    </message>
    <message>
        <source>Im Dateimanager zeigen</source>
        <translation>Show in file manager</translation>
    </message>
    <message>
        <source>Installationsordner öffnen</source>
        <translation>Open installation folder</translation>
    </message>
    <message>
        <source>Jetzt installieren</source>
        <translation>Install now</translation>
    </message>
    <message>
        <source>Wird gesucht …</source>
        <translation>Checking …</translation>
    </message>
    <message>
        <source>Nach Updates suchen</source>
        <translation>Check for updates</translation>
    </message>
</context>
<context>
    <name>kx::UserDefaults</name>
    <message>
        <source>Die beschädigte Einstellungsdatei %1 konnte nicht beiseitegelegt werden; Änderungen werden nicht gesichert.</source>
        <translation>The damaged settings file %1 could not be set aside; changes are not saved.</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht in %1 gesichert werden: %2</source>
        <translation>The settings could not be saved in %1: %2</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden.</source>
        <translation>The folder %1 cannot be created.</translation>
    </message>
</context>
<context>
    <name>kx::VersionsInfoView</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Diese Angaben gehören in jeden Fehlerbericht.</source>
        <translation>These details belong in every bug report.</translation>
    </message>
    <message>
        <source>Produktversion</source>
        <translation>Product version</translation>
    </message>
    <message>
        <source>Baunummer</source>
        <translation>Build number</translation>
    </message>
    <message>
        <source>Protokoll (diese App)</source>
        <translation>Protocol (this app)</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Angaben kopieren</source>
        <translation>Copy details</translation>
    </message>
    <message>
        <source>Kein Server verbunden — die Angaben unten gelten nur für dieses Gerät.</source>
        <translation>No server connected — the details below apply to this device only.</translation>
    </message>
    <message>
        <source>Server prüfen</source>
        <translation>Check server</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Protokollstände passen zusammen</source>
        <translation>Protocol versions fit together</translation>
    </message>
    <message>
        <source>nicht erreichbar</source>
        <translation>not reachable</translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Kopiert</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>kx::VerzeichnisWahl</name>
    <message>
        <source>Suchen …</source>
        <translation>Search …</translation>
    </message>
    <message>
        <source>Benutzer suchen</source>
        <translation>Search users</translation>
    </message>
    <message>
        <source>Benutzer des Verzeichnisses</source>
        <translation>Directory users</translation>
    </message>
</context>
<context>
    <name>kx::WhisperModelDownload</name>
    <message>
        <source>Whisper-Modell kann nicht gespeichert werden: </source>
        <translation>Whisper model cannot be saved: </translation>
    </message>
    <message>
        <source>Whisper-Modell wird geladen … %1 %</source>
        <translation>Loading Whisper model … %1 %</translation>
    </message>
    <message>
        <source>Whisper-Modell konnte nicht geladen werden (%1): %2</source>
        <translation>Whisper model could not be loaded (%1): %2</translation>
    </message>
    <message>
        <source>Whisper-Modell konnte nicht geladen werden (%1): leere Antwort</source>
        <translation>Whisper model could not be loaded (%1): empty answer</translation>
    </message>
    <message>
        <source>Whisper-Modell unvollständig geladen: %1 von %2 Bytes.</source>
        <translation>Whisper model loaded incompletely: %1 of %2 bytes.</translation>
    </message>
    <message>
        <source>Whisper-Modell beschädigt: die SHA-256-Prüfsumme stimmt nicht.</source>
        <translation>Whisper model damaged: the SHA-256 checksum does not match.</translation>
    </message>
    <message>
        <source>Server nicht gefunden</source>
        <translation>Server not found</translation>
    </message>
    <message>
        <source>Keine sichere Verbindung möglich</source>
        <translation>No secure connection possible</translation>
    </message>
    <message>
        <source>Netzwerkfehler %1</source>
        <translation>Network error %1</translation>
    </message>
    <message>
        <source>die Datei ist kein Whisper-Modell (ggml)</source>
        <translation>the file is no Whisper model (ggml)</translation>
    </message>
    <message>
        <source>die Datei ist mit %1 Bytes zu klein für ein Modell</source>
        <translation>the file is too small for a model at %1 bytes</translation>
    </message>
    <message>
        <source>die Datei ist nicht lesbar</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>Whisper-Modell nicht geladen (%1): der Server nennt weder Größe noch Prüfsumme, ein abgebrochener Download wäre nicht zu erkennen.</source>
        <translation>Whisper model not loaded (%1): the server gives neither size nor checksum, so a cut-off download could not be told.</translation>
    </message>
    <message>
        <source>Whisper-Modell unbrauchbar (%1): %2.</source>
        <translation>Whisper model unusable (%1): %2.</translation>
    </message>
</context>
<context>
    <name>kx::WhisperTranscriber</name>
    <message>
        <source>Whisper-Ausgabe unlesbar: </source>
        <translation>Whisper output unreadable: </translation>
    </message>
    <message>
        <source>Whisper-Ausgabe unlesbar: keine Transkription</source>
        <translation>Whisper output unreadable: no transcription</translation>
    </message>
    <message>
        <source>Ungültiger Whisper-Modellname: </source>
        <translation>Invalid Whisper model name: </translation>
    </message>
    <message>
        <source>Whisper ist nicht installiert: das Programm „whisper-cli“ von whisper.cpp wurde nicht gefunden. Bitte whisper.cpp installieren oder seinen Pfad in den Einstellungen angeben.</source>
        <translation>Whisper is not installed: the program “whisper-cli” of whisper.cpp was not found. Please install whisper.cpp or give its path in the settings.</translation>
    </message>
    <message>
        <source>Kein temporärer Ordner für Whisper: </source>
        <translation>No temporary folder for Whisper: </translation>
    </message>
    <message>
        <source>Whisper ist fehlgeschlagen (Exit-Code %1): %2</source>
        <translation>Whisper failed (exit code %1): %2</translation>
    </message>
    <message>
        <source>Whisper hat kein Ergebnis geschrieben: </source>
        <translation>Whisper wrote no result: </translation>
    </message>
    <message>
        <source>Die Modell-Adresse muss eine Adresse mit http:// oder https:// sein.</source>
        <translation>The model address must be an http:// or https:// address.</translation>
    </message>
    <message>
        <source>Die Modell-Adresse darf keinen Benutzernamen und kein Passwort enthalten.</source>
        <translation>The model address must not contain a user name or password.</translation>
    </message>
    <message>
        <source>„%1“ ist kein ausführbares Programm.</source>
        <translation>“%1” is not an executable program.</translation>
    </message>
    <message>
        <source>„whisper-cli“ von whisper.cpp wurde im Suchpfad nicht gefunden.</source>
        <translation>whisper.cpp&apos;s “whisper-cli” was not found on the search path.</translation>
    </message>
    <message>
        <source>Bitte in den Einstellungen korrigieren.</source>
        <translation>Please correct it in the settings.</translation>
    </message>
    <message>
        <source>Whisper startet nicht: das Programm „%1“ lässt sich nicht ausführen.</source>
        <translation>Whisper does not start: the program “%1” cannot be run.</translation>
    </message>
    <message>
        <source>Whisper startet nicht: Das System gibt dem Programm keinen weiteren Prozess (zu viele laufende Prozesse oder zu wenig Arbeitsspeicher). Bitte schließe andere Programme und versuche es erneut.</source>
        <translation>Whisper does not start: the system gives the program no further process (too many running processes or too little memory). Please close other programs and try again.</translation>
    </message>
</context>
<context>
    <name>kx::WissensEintragKarte</name>
    <message>
        <source>Details ein-/ausblenden</source>
        <translation>Show/hide details</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Hinweis, WO der Zugang liegt (z. B. „Trelvo-Ordner QLT“)</source>
        <translation>Hint WHERE the access is kept (e.g. “Trelvo folder QLT”)</translation>
    </message>
    <message>
        <source>Sieht nach Klartext-Credentials aus — bitte nur den ABLAGEORT nennen (harte Regel).</source>
        <translation>Looks like plain-text credentials — please name only the STORAGE LOCATION (hard rule).</translation>
    </message>
    <message>
        <source>Kontext, Ansprechpartner, Eigenheiten …</source>
        <translation>Context, contacts, quirks …</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Umgebung</source>
        <translation>Environment</translation>
    </message>
    <message>
        <source>Zugang</source>
        <translation>Access</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>kx::WissensbasisSection</name>
    <message>
        <source>Wissensbasis</source>
        <translation>Knowledge base</translation>
    </message>
    <message>
        <source>Systeme, Ablagen, Übersichten, Glossar — landet in Absprungleiste, Strg+K-Suche und Aufgaben-Rüstkasten. Zugänge nur als Hinweis (wo liegt das Passwort), nie im Klartext.</source>
        <translation>Systems, filing, overviews, glossary — ends up in the jump bar, Ctrl+K search and task toolkit. Access only as a hint (where the password is kept), never in plain text.</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>Filing</translation>
    </message>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Glossar</source>
        <translation>Glossary</translation>
    </message>
    <message>
        <source>%1 hinzufügen</source>
        <translation>Add %1</translation>
    </message>
</context>
<context>
    <name>kx::WizardChrome</name>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
</context>
<context>
    <name>kx::WizardWirkung</name>
    <message>
        <source>Wirkung</source>
        <translation>Effect</translation>
    </message>
</context>
<context>
    <name>kx::WordProtokoll</name>
    <message>
        <source>Word-Protokoll wird von der KI erzeugt …</source>
        <translation>AI is writing the Word minutes …</translation>
    </message>
    <message>
        <source>Protokoll (Word)</source>
        <translation>Minutes (Word)</translation>
    </message>
    <message>
        <source>Word-Protokoll neu erzeugen (KI)</source>
        <translation>Regenerate Word minutes (AI)</translation>
    </message>
    <message>
        <source>Word-Protokoll fehlgeschlagen: </source>
        <translation>Word minutes failed: </translation>
    </message>
    <message>
        <source>Export fehlgeschlagen: </source>
        <translation>Export failed: </translation>
    </message>
    <message>
        <source>Im Ordner abgelegt — für das Team wäre eine Projektzuordnung nötig.</source>
        <translation>Saved in the folder — the team would need the meeting assigned to a project.</translation>
    </message>
    <message>
        <source>Zu groß für die Ablage im Projekt (über 10 MB) — nur lokal gespeichert.</source>
        <translation>Too large to file in the project (over 10 MB) — saved locally only.</translation>
    </message>
    <message>
        <source>Ablage im Projekt abgelehnt: %1 hat das Word-Protokoll gerade ausgecheckt — die neue Fassung liegt nur im Ordner der Aufnahme.</source>
        <translation>Filing in the project refused: %1 has the Word minutes checked out — the new version is only in the recording&apos;s folder.</translation>
    </message>
    <message>
        <source>Abgelegt unter Dokumente → </source>
        <translation>Filed under Documents → </translation>
    </message>
    <message>
        <source>Im Projekt abgelegt — unter „Dokumente“ für alle sichtbar.</source>
        <translation>Filed in the project — visible to everyone under “Documents”.</translation>
    </message>
    <message>
        <source>Im Projekt nicht gespeichert — %1</source>
        <translation>Not saved in the project — %1</translation>
    </message>
    <message>
        <source>Word-Protokoll: </source>
        <translation>Word minutes: </translation>
    </message>
</context>
<context>
    <name>kx::ZahlFeld</name>
    <message>
        <source>„%1“ ist hier keine Zahl — schreibe %2</source>
        <translation>“%1” is not a number here — use %2</translation>
    </message>
    <message>
        <source>„%1“ ist keine Zahl</source>
        <translation>“%1” is not a number</translation>
    </message>
    <message>
        <source>„%1“ liegt nicht zwischen %2 und %3</source>
        <translation>“%1” is not between %2 and %3</translation>
    </message>
    <message>
        <source>„%1“ ist keine ganze Zahl</source>
        <translation>“%1” is not a whole number</translation>
    </message>
</context>
<context>
    <name>kx::ZahlText</name>
    <message>
        <source>%1 PT</source>
        <translation>%1 PD</translation>
    </message>
</context>
<context>
    <name>kx::ZeitEingangView</name>
    <message>
        <source>Zeit nachtragen</source>
        <translation>Book time later</translation>
    </message>
    <message>
        <source>Zeit-Eingang</source>
        <translation>Time inbox</translation>
    </message>
    <message>
        <source>Erfasste Zeiten ohne Aufgabe. Sie zählen erst in die Planung, wenn sie einer Aufgabe zugeordnet sind — bis dahin sind sie hier geparkt.</source>
        <translation>Recorded times without a task. They only count towards planning once they are assigned to a task — until then they are parked here.</translation>
    </message>
    <message>
        <source>Nichts offen</source>
        <translation>Nothing open</translation>
    </message>
    <message>
        <source>Alle erfassten Zeiten sind einer Aufgabe zugeordnet.</source>
        <translation>All recorded times are assigned to a task.</translation>
    </message>
    <message>
        <source>%1 h offen</source>
        <translation>%1 h open</translation>
    </message>
    <message>
        <source>%1 h fakturierbar</source>
        <translation>%1 h billable</translation>
    </message>
    <message>
        <source>%1 h intern</source>
        <translation>%1 h internal</translation>
    </message>
    <message>
        <source>Aufgabe zuordnen</source>
        <translation>Assign to task</translation>
    </message>
    <message>
        <source>Keine offenen Aufgaben im Projekt.</source>
        <translation>No open tasks in the project.</translation>
    </message>
</context>
<context>
    <name>kx::ZeitLaufendView</name>
    <message>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Verwerfen — die Zeit wird nicht gebucht</source>
        <translation>Discard — the time is not booked</translation>
    </message>
    <message>
        <source>Startzeit oder Pause korrigieren</source>
        <translation>Correct start time or break</translation>
    </message>
    <message>
        <source>Weitergearbeitet, obwohl die Uhr stand? Ende nach hinten schieben — die Pause wird entsprechend kürzer.</source>
        <translation>Kept working although the clock had stopped? Move the end later — the break gets shorter accordingly.</translation>
    </message>
    <message>
        <source>Begonnen um</source>
        <translation>Started at</translation>
    </message>
    <message>
        <source>Gearbeitet bis</source>
        <translation>Worked until</translation>
    </message>
    <message>
        <source>woran gearbeitet?</source>
        <translation>what did you work on?</translation>
    </message>
    <message>
        <source>fakturierbar</source>
        <translation>billable</translation>
    </message>
    <message>
        <source>intern</source>
        <translation>internal</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Notiz</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Abrechnung</source>
        <translation>Billing</translation>
    </message>
    <message>
        <source>noch offen</source>
        <translation>still open</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Pause — die Zeit läuft nicht weiter</source>
        <translation>Pause — the time stops running</translation>
    </message>
    <message>
        <source>pausiert</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>pausiert (Ruhezustand)</source>
        <translation>paused (sleep)</translation>
    </message>
    <message>
        <source>pausiert (App war zu)</source>
        <translation>paused (app was closed)</translation>
    </message>
    <message>
        <source>· seit </source>
        <translation>· since </translation>
    </message>
    <message>
        <source>Im Eingang dieses Projekts warten bereits </source>
        <translation>The inbox of this project already holds </translation>
    </message>
    <message>
        <source> h ohne Aufgabe — sie zählen noch nicht in die Planung.</source>
        <translation> h without a task — they do not count towards planning yet.</translation>
    </message>
    <message>
        <source>Ohne Aufgabe wartet die Zeit im Eingang des Projekts und zählt noch nicht in die Planung.</source>
        <translation>Without a task, the time waits in the project inbox and does not count towards planning yet.</translation>
    </message>
    <message>
        <source>ergibt </source>
        <translation>giving </translation>
    </message>
    <message>
        <source> gearbeitet</source>
        <translation> worked</translation>
    </message>
    <message>
        <source>· </source>
        <translation>· </translation>
    </message>
    <message>
        <source> min Pause</source>
        <translation> min break</translation>
    </message>
    <message>
        <source>Aufnahme verwerfen?</source>
        <translation>Discard tracked time?</translation>
    </message>
    <message>
        <source>Die bisher erfasste Zeit wird nicht gebucht.</source>
        <translation>The time tracked so far will not be booked.</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Das Projekt „%1“ gibt es nicht mehr — %2 h wurden nicht gebucht.</source>
        <translation>The project “%1” no longer exists — %2 h were not booked.</translation>
    </message>
    <message>
        <source>gestern</source>
        <translation>yesterday</translation>
    </message>
</context>
<context>
    <name>kx::ZeitNachtragenView</name>
    <message>
        <source>Buchen</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>Ohne Aufgabe landet die Zeit im Zeit-Eingang des Projekts und zählt noch nicht in Rest und Gate-Ampel.</source>
        <translation>Without a task, the time lands in the project&apos;s time inbox and does not yet count towards remaining effort and the gate traffic light.</translation>
    </message>
    <message>
        <source>Zeit nachtragen</source>
        <translation>Book time later</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Aufgabe</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Heute gebucht</source>
        <translation>Booked today</translation>
    </message>
    <message>
        <source>heute %1 h</source>
        <translation>today %1 h</translation>
    </message>
    <message>
        <source>wählen …</source>
        <translation>choose …</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Inbox</translation>
    </message>
    <message>
        <source>(ohne Name)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>— ohne Aufgabe (Eingang)</source>
        <translation>— without task (inbox)</translation>
    </message>
    <message>
        <source>(ohne Titel)</source>
        <translation>(no title)</translation>
    </message>
</context>
<context>
    <name>kx::ZeitProjektRow</name>
    <message>
        <source>%1 h offen</source>
        <translation>%1 h open</translation>
    </message>
</context>
<context>
    <name>kx::ZeitStartView</name>
    <message>
        <source>Keine Projekte vorhanden.</source>
        <translation>No projects available.</translation>
    </message>
    <message>
        <source>Kein Treffer.</source>
        <translation>No hits.</translation>
    </message>
    <message>
        <source>Zeit erfassen</source>
        <translation>Track time</translation>
    </message>
    <message>
        <source>nichts läuft</source>
        <translation>nothing running</translation>
    </message>
    <message>
        <source>Projekt suchen …</source>
        <translation>Search project …</translation>
    </message>
    <message>
        <source>Kein Mitarbeiter zugeordnet — erfasste Zeit bekommt keinen Namen.</source>
        <translation>No person linked — tracked time gets no name.</translation>
    </message>
    <message>
        <source>Benutzer verwalten</source>
        <translation>Manage users</translation>
    </message>
    <message>
        <source>Erfassung starten</source>
        <translation>Start tracking</translation>
    </message>
    <message>
        <source>Projekt wählen</source>
        <translation>Choose a project</translation>
    </message>
    <message>
        <source>Das gewählte Projekt gibt es nicht mehr, es wurde gelöscht. Wähle ein anderes.</source>
        <translation>The chosen project no longer exists; it was deleted. Choose another one.</translation>
    </message>
</context>
<context>
    <name>kx::ZeitTracker</name>
    <message>
        <source>Die Projekte werden noch geladen — bitte gleich noch einmal versuchen.</source>
        <translation>The projects are still loading — please try again in a moment.</translation>
    </message>
    <message>
        <source>Die laufende Zeiterfassung lässt sich nicht sichern (%1: %2). Sie läuft nur im Speicher weiter; jede Änderung versucht es erneut.</source>
        <translation>The running time record cannot be saved (%1: %2). It goes on in memory only; every change tries again.</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht lesen und nicht beiseitelegen (%2); sie wird nicht überschrieben. Die Zeiterfassung läuft nur im Speicher.</source>
        <translation>%1 can be neither read nor set aside (%2); it is not overwritten. The time record runs in memory only.</translation>
    </message>
    <message>
        <source>Die Zeit wurde nicht gebucht, weil sich %1 nicht schreiben lässt. Die Zeiterfassung läuft weiter.</source>
        <translation>The time was not booked because %1 cannot be written. Time tracking continues.</translation>
    </message>
</context>
<context>
    <name>kx::ZeitnachweisView</name>
    <message>
        <source>Zeitnachweis</source>
        <translation>Time record</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Woche</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Heute</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Nur meine</source>
        <translation>Only mine</translation>
    </message>
    <message>
        <source>Summe</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>Gesamt</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>fakturierbar</source>
        <translation>billable</translation>
    </message>
    <message>
        <source>intern</source>
        <translation>internal</translation>
    </message>
    <message>
        <source>Keine Buchungen in diesem Zeitraum.</source>
        <translation>No bookings in this period.</translation>
    </message>
    <message>
        <source>Zum Projekt springen</source>
        <translation>Go to project</translation>
    </message>
</context>
<context>
    <name>kx::ZiehTrenner</name>
    <message>
        <source>Breite ziehen</source>
        <translation>Drag width</translation>
    </message>
</context>
<context>
    <name>kx::ZuordnenModell</name>
    <message>
        <source>wählen …</source>
        <translation>choose …</translation>
    </message>
</context>
<context>
    <name>kx::ZuordnenView</name>
    <message>
        <source>(ohne Name)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>Verantwortliche zuweisen</source>
        <translation>Assign responsible persons</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dieses Projekt hat noch keine Beteiligten — ohne sie gibt es niemanden zum Zuweisen.</source>
        <translation>This project has no participants yet — without them there is no one to assign.</translation>
    </message>
    <message>
        <source>Beteiligte legst du im Reiter „Team“ an.</source>
        <translation>You add participants in the “Team” tab.</translation>
    </message>
    <message>
        <source>Alle offenen Aufgaben haben einen Verantwortlichen.</source>
        <translation>All open tasks have a responsible person.</translation>
    </message>
    <message>
        <source>Offene Aufgaben ohne Verantwortlichen</source>
        <translation>Open tasks without a responsible person</translation>
    </message>
    <message>
        <source>Alle auf …</source>
        <translation>All to …</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>— niemand</source>
        <translation>— no one</translation>
    </message>
    <message>
        <source>Allen dieselbe Person zuweisen?</source>
        <translation>Assign the same person to all?</translation>
    </message>
    <message>
        <source>Zuweisen</source>
        <translation>Assign</translation>
    </message>
    <message>
        <source>%1 von %2 gewählt</source>
        <translation>%1 of %2 selected</translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben bekommen dieselbe verantwortliche Person. Du kannst einzelne danach noch ändern — geschrieben wird erst mit „Übernehmen“.</source>
        <translation>
            <numerusform>%n task gets the responsible person. You can still change it afterwards — nothing is saved until “Take over”.</numerusform>
            <numerusform>%n tasks get the same responsible person. You can still change individual ones afterwards — nothing is saved until “Take over”.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n offene Aufgaben ohne Verantwortlichen. Ohne Zuordnung zählen sie nicht in Auslastung und Arbeitspool.</source>
        <translation>
            <numerusform>%n open task without a responsible person. Without an assignment it does not count in utilisation and the work pool.</numerusform>
            <numerusform>%n open tasks without a responsible person. Without an assignment they do not count in utilisation and the work pool.</numerusform>
        </translation>
    </message>
</context>
</TS>
