<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>Board</name>
    <message numerus="yes">
        <source> · %n Topics offen</source>
        <translation>
            <numerusform> · %n Topic offen</numerusform>
            <numerusform> · %n Topics offen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KIFeedKarte</name>
    <message numerus="yes">
        <source>%n Aufgaben überfällig.</source>
        <translation>
            <numerusform>%n Aufgabe überfällig.</numerusform>
            <numerusform>%n Aufgaben überfällig.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Prüfaufgaben warten auf Entscheidung.</source>
        <translation>
            <numerusform>%n Prüfaufgabe wartet auf Entscheidung.</numerusform>
            <numerusform>%n Prüfaufgaben warten auf Entscheidung.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Regeln greifen gerade.</source>
        <translation>
            <numerusform>%n Regel greift gerade.</numerusform>
            <numerusform>%n Regeln greifen gerade.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Meetings noch nicht ausgewertet — oben „KI: auswerten &amp; strukturieren“ starten.</source>
        <translation>
            <numerusform>%n Meeting noch nicht ausgewertet — oben „KI: auswerten &amp; strukturieren“ starten.</numerusform>
            <numerusform>%n Meetings noch nicht ausgewertet — oben „KI: auswerten &amp; strukturieren“ starten.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjektEinrichtung</name>
    <message numerus="yes">
        <source>%n neue(s) Gate(s)</source>
        <translation>
            <numerusform>%n neues Gate</numerusform>
            <numerusform>%n neue Gates</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Person(en) als Beteiligte</source>
        <translation>
            <numerusform>%n Person als Beteiligte</numerusform>
            <numerusform>%n Personen als Beteiligte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RessourcenWizard</name>
    <message numerus="yes">
        <source>%n Onboarding-Aufgabe(n) je Projekt</source>
        <translation>
            <numerusform>%n Onboarding-Aufgabe je Projekt</numerusform>
            <numerusform>%n Onboarding-Aufgaben je Projekt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServerBlatt</name>
    <message numerus="yes">
        <source>%n Einträge des Servers waren nicht lesbar und fehlen in der Liste.</source>
        <translation>
            <numerusform>%n Eintrag des Servers war nicht lesbar und fehlt in der Liste.</numerusform>
            <numerusform>%n Einträge des Servers waren nicht lesbar und fehlen in der Liste.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusberichtAblage</name>
    <message numerus="yes">
        <source>%n Tage · intern</source>
        <translation>
            <numerusform>%n Tag · intern</numerusform>
            <numerusform>%n Tage · intern</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Tage · extern</source>
        <translation>
            <numerusform>%n Tag · extern</numerusform>
            <numerusform>%n Tage · extern</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SyncLauf</name>
    <message numerus="yes">
        <source>%n Extern-Rückmeldungen → PL-Dialog</source>
        <translation>
            <numerusform>%n Extern-Rückmeldung → PL-Dialog</numerusform>
            <numerusform>%n Extern-Rückmeldungen → PL-Dialog</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::AbrechnungsartenManagerView</name>
    <message numerus="yes">
        <source>%n Buchungen</source>
        <translation>
            <numerusform>%n Buchung</numerusform>
            <numerusform>%n Buchungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Projekte</source>
        <translation>
            <numerusform>%n Projekt</numerusform>
            <numerusform>%n Projekte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>„%1“ ist in %n Projekten ausgewählt und wird dort aus der Auswahl entfernt.</source>
        <translation>
            <numerusform>„%1“ ist in %n Projekt ausgewählt und wird dort aus der Auswahl entfernt.</numerusform>
            <numerusform>„%1“ ist in %n Projekten ausgewählt und wird dort aus der Auswahl entfernt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ArbeitspoolSection</name>
    <message numerus="yes">
        <source>%n Aufgaben bereit — nach Dringlichkeit</source>
        <translation>
            <numerusform>%n Aufgabe bereit — nach Dringlichkeit</numerusform>
            <numerusform>%n Aufgaben bereit — nach Dringlichkeit</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::BannerStapel</name>
    <message numerus="yes">
        <source>%n Transkripte</source>
        <translation>
            <numerusform>%n Transkript</numerusform>
            <numerusform>%n Transkripte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Projekte</source>
        <translation>
            <numerusform>%n Projekt</numerusform>
            <numerusform>%n Projekte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Sync-Konflikte — dein Stand wurde gesichert. Tippen zum Auflösen.</source>
        <translation>
            <numerusform>%n Sync-Konflikt — dein Stand wurde gesichert. Tippen zum Auflösen.</numerusform>
            <numerusform>%n Sync-Konflikte — dein Stand wurde gesichert. Tippen zum Auflösen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::BeteiligteDublettenView</name>
    <message numerus="yes">
        <source>%n Paare</source>
        <translation>
            <numerusform>%n Paar</numerusform>
            <numerusform>%n Paare</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::DailyTodoView</name>
    <message numerus="yes">
        <source>%n offene Aufgaben — Klick öffnet die Aufgabe.</source>
        <translation>
            <numerusform>%n offene Aufgabe — Klick öffnet sie.</numerusform>
            <numerusform>%n offene Aufgaben — Klick öffnet die Aufgabe.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ExterneModell</name>
    <message numerus="yes">
        <source>%n Aufgaben</source>
        <translation>
            <numerusform>%n Aufgabe</numerusform>
            <numerusform>%n Aufgaben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>still seit %n AT</source>
        <translation>
            <numerusform>still seit %n AT</numerusform>
            <numerusform>still seit %n AT</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::Flows</name>
    <message numerus="yes">
        <source>„%1“ seit %n Tag(en) überfällig</source>
        <translation>
            <numerusform>„%1“ seit %n Tag überfällig</numerusform>
            <numerusform>„%1“ seit %n Tagen überfällig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>„%1“ still seit %n AT</source>
        <translation>
            <numerusform>„%1“ still seit %n AT</numerusform>
            <numerusform>„%1“ still seit %n AT</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::GateCheck</name>
    <message numerus="yes">
        <source>%1 von %n Aufgaben noch offen</source>
        <translation>
            <numerusform>%1 von %n Aufgabe noch offen</numerusform>
            <numerusform>%1 von %n Aufgaben noch offen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Alle %n zugeordneten Aufgaben sind abgenommen</source>
        <translation>
            <numerusform>%n zugeordnete Aufgabe ist abgenommen</numerusform>
            <numerusform>Alle %n zugeordneten Aufgaben sind abgenommen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n offene Topics — nur Gesprächsstand, kein Blocker</source>
        <translation>
            <numerusform>%n offenes Topic — nur Gesprächsstand, kein Blocker</numerusform>
            <numerusform>%n offene Topics — nur Gesprächsstand, kein Blocker</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 von %n Freigabe-Kriterien noch nicht bestätigt</source>
        <translation>
            <numerusform>%1 von %n Freigabe-Kriterium noch nicht bestätigt</numerusform>
            <numerusform>%1 von %n Freigabe-Kriterien noch nicht bestätigt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Alle %n Freigabe-Kriterien bestätigt</source>
        <translation>
            <numerusform>%n Freigabe-Kriterium bestätigt</numerusform>
            <numerusform>Alle %n Freigabe-Kriterien bestätigt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::KIFeedPanel</name>
    <message numerus="yes">
        <source>%n Vorschläge</source>
        <translation>
            <numerusform>%n Vorschlag</numerusform>
            <numerusform>%n Vorschläge</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::KIKarte</name>
    <message numerus="yes">
        <source>Tipp: %n Meetings sind noch nicht KI-ausgewertet – die Projektauswertung nutzt dann deren Transkript direkt.</source>
        <translation>
            <numerusform>Tipp: %n Meeting ist noch nicht KI-ausgewertet – die Projektauswertung nutzt dann sein Transkript direkt.</numerusform>
            <numerusform>Tipp: %n Meetings sind noch nicht KI-ausgewertet – die Projektauswertung nutzt dann deren Transkript direkt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::KlappListe</name>
    <message numerus="yes">
        <source>… und %n weitere</source>
        <translation>
            <numerusform>… und %n weiteres</numerusform>
            <numerusform>… und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::KontextBlock</name>
    <message numerus="yes">
        <source>%n Vorschläge — mit ✓ bestätigen oder ✕ verwerfen.</source>
        <translation>
            <numerusform>%n Vorschlag — mit ✓ bestätigen oder ✕ verwerfen.</numerusform>
            <numerusform>%n Vorschläge — mit ✓ bestätigen oder ✕ verwerfen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::NotizKarte</name>
    <message numerus="yes">
        <source>%n offene Vorschläge · %1 übernommen</source>
        <translation>
            <numerusform>%n offener Vorschlag · %1 übernommen</numerusform>
            <numerusform>%n offene Vorschläge · %1 übernommen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::NotizLauf</name>
    <message numerus="yes">
        <source>%n Vorschläge im PL-Dialog — dort bestätigen.</source>
        <translation>
            <numerusform>%n Vorschlag im PL-Dialog — dort bestätigen.</numerusform>
            <numerusform>%n Vorschläge im PL-Dialog — dort bestätigen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::NotizenView</name>
    <message numerus="yes">
        <source>Zurückgezogen — %n offene Vorschläge entfallen. Übernommenes bleibt.</source>
        <translation>
            <numerusform>Zurückgezogen — %n offener Vorschlag entfällt. Übernommenes bleibt.</numerusform>
            <numerusform>Zurückgezogen — %n offene Vorschläge entfallen. Übernommenes bleibt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::PersonenModell</name>
    <message numerus="yes">
        <source>%n Skills</source>
        <translation>
            <numerusform>%n Skill</numerusform>
            <numerusform>%n Skills</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::PlanungsBlock</name>
    <message numerus="yes">
        <source>%n Aufgaben</source>
        <translation>
            <numerusform>%n Aufgabe</numerusform>
            <numerusform>%n Aufgaben</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjectTeamView</name>
    <message numerus="yes">
        <source>%n mögliche Dubletten prüfen</source>
        <translation>
            <numerusform>%n mögliche Dublette prüfen</numerusform>
            <numerusform>%n mögliche Dubletten prüfen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektAuswertung</name>
    <message numerus="yes">
        <source>%n Gates definiert</source>
        <translation>
            <numerusform>%n Gate definiert</numerusform>
            <numerusform>%n Gates definiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Einträge zugeordnet</source>
        <translation>
            <numerusform>%n Eintrag zugeordnet</numerusform>
            <numerusform>%n Einträge zugeordnet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Vorschläge im PL-Dialog</source>
        <translation>
            <numerusform>%n Vorschlag im PL-Dialog</numerusform>
            <numerusform>%n Vorschläge im PL-Dialog</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n offenen Einträgen</source>
        <translation>
            <numerusform>%n offenen Eintrag</numerusform>
            <numerusform>%n offenen Einträgen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Milestones</source>
        <translation>
            <numerusform>%n Milestone</numerusform>
            <numerusform>%n Milestones</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben</source>
        <translation>
            <numerusform>%n Aufgabe</numerusform>
            <numerusform>%n Aufgaben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Topics</source>
        <translation>
            <numerusform>%n Topic</numerusform>
            <numerusform>%n Topics</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entfielen als redundant</source>
        <translation>
            <numerusform>%n entfiel als redundant</numerusform>
            <numerusform>%n entfielen als redundant</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektKopf</name>
    <message numerus="yes">
        <source>Projekt · %n Meetings · seit %1</source>
        <translation>
            <numerusform>Projekt · %n Meeting · seit %1</numerusform>
            <numerusform>Projekt · %n Meetings · seit %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektRollup</name>
    <message numerus="yes">
        <source> · %n Aufgaben ohne Aufwand</source>
        <translation>
            <numerusform> · %n Aufgabe ohne Aufwand</numerusform>
            <numerusform> · %n Aufgaben ohne Aufwand</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Aufgaben warten auf Test/Abnahme.</source>
        <translation>
            <numerusform>%n Aufgabe wartet auf Test/Abnahme.</numerusform>
            <numerusform>%n Aufgaben warten auf Test/Abnahme.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjektUebersicht</name>
    <message numerus="yes">
        <source>%n AT Puffer</source>
        <translation>
            <numerusform>%n AT Puffer</numerusform>
            <numerusform>%n AT Puffer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProjekteModell</name>
    <message numerus="yes">
        <source>%n Transkripte</source>
        <translation>
            <numerusform>%n Transkript</numerusform>
            <numerusform>%n Transkripte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProzessKarte</name>
    <message numerus="yes">
        <source>· %n Pflichtschritte offen</source>
        <translation>
            <numerusform>· %n Pflichtschritt offen</numerusform>
            <numerusform>· %n Pflichtschritte offen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProzessVorlagenZeile</name>
    <message numerus="yes">
        <source>%n Schritte</source>
        <translation>
            <numerusform>%n Schritt</numerusform>
            <numerusform>%n Schritte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ProzessvorlageKarte</name>
    <message numerus="yes">
        <source>%n Schritte</source>
        <translation>
            <numerusform>%n Schritt</numerusform>
            <numerusform>%n Schritte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::SearchView</name>
    <message numerus="yes">
        <source>%n Treffer</source>
        <translation>
            <numerusform>%n Treffer</numerusform>
            <numerusform>%n Treffer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::SkillManagerView</name>
    <message numerus="yes">
        <source>%n Personen</source>
        <translation>
            <numerusform>%n Person</numerusform>
            <numerusform>%n Personen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::SpeicherplatzSection</name>
    <message numerus="yes">
        <source>Audio von %n transkribierten Aufnahmen löschen (%1)</source>
        <translation>
            <numerusform>Audio von %n transkribierten Aufnahme löschen (%1)</numerusform>
            <numerusform>Audio von %n transkribierten Aufnahmen löschen (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Audio von %n Aufnahmen löschen?</source>
        <translation>
            <numerusform>Audio von %n Aufnahme löschen?</numerusform>
            <numerusform>Audio von %n Aufnahmen löschen?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::TeamVerwaltungView</name>
    <message numerus="yes">
        <source>· %n Mitglieder</source>
        <translation>
            <numerusform>· %n Mitglied</numerusform>
            <numerusform>· %n Mitglieder</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::TenantPoolSektion</name>
    <message numerus="yes">
        <source>%n Aufgaben bereit — tenant-weit nach Dringlichkeit. Klick öffnet das Projekt.</source>
        <translation>
            <numerusform>%n Aufgabe bereit — tenant-weit nach Dringlichkeit. Klick öffnet ihr Projekt.</numerusform>
            <numerusform>%n Aufgaben bereit — tenant-weit nach Dringlichkeit. Klick öffnet das Projekt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kx::ZuordnenView</name>
    <message numerus="yes">
        <source>%n Aufgaben bekommen dieselbe verantwortliche Person. Du kannst einzelne danach noch ändern — geschrieben wird erst mit „Übernehmen“.</source>
        <translation>
            <numerusform>%n Aufgabe bekommt die verantwortliche Person. Du kannst sie danach noch ändern — geschrieben wird erst mit „Übernehmen“.</numerusform>
            <numerusform>%n Aufgaben bekommen dieselbe verantwortliche Person. Du kannst einzelne danach noch ändern — geschrieben wird erst mit „Übernehmen“.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n offene Aufgaben ohne Verantwortlichen. Ohne Zuordnung zählen sie nicht in Auslastung und Arbeitspool.</source>
        <translation>
            <numerusform>%n offene Aufgabe ohne Verantwortlichen. Ohne Zuordnung zählt sie nicht in Auslastung und Arbeitspool.</numerusform>
            <numerusform>%n offene Aufgaben ohne Verantwortlichen. Ohne Zuordnung zählen sie nicht in Auslastung und Arbeitspool.</numerusform>
        </translation>
    </message>
</context>
</TS>
