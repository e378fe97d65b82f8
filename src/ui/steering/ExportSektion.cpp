/*
 * Writes the utilisation, the absences or the team report to a file when its button is clicked.
 * exportieren copies the input on the UI thread and hands it to a pool thread, where exportText
 * builds the text and ExportDatei writes it. The result comes back through a future watcher, whose
 * handler frees the button, reports in the card, offers the file to the file manager and emits
 * fertig.
 */
#include "ui/steering/ExportSektion.h"

#include "base/Fadenpool.h"
#include "base/Isoliert.h"
#include "base/Paths.h"
#include "documents/Export.h"
#include "documents/ExportDatei.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/MessageBar.h"
#include "ui/kit/PfadText.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/steering/SteuerungsRechner.h"

#include <QDir>
#include <QFutureWatcher>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// What the worker sends back to the UI thread; no fehler means that the file was written.
struct Geschrieben {
    QString pfad;
    std::optional<QString> fehler;
};

QString exportText(ExportSektion::Datei datei, const SteuerungsStand::Eingabe& e, const QString& ohneTeam)
{
    const Export::TeamName teamName = [&](const std::optional<QUuid>& id) {
        // A person without a team and an id that matches no team both end at end() and get the
        // substitute name.
        const auto team = id ? std::ranges::find(e.teams, *id, &Team::id) : e.teams.end();
        return team == e.teams.end() ? ohneTeam : team->name;
    };
    // The absences need no utilisation, so they return before it is computed.
    if (datei == ExportSektion::Datei::abwesenheiten)
        return Export::abwesenheitCSV(e.personen, teamName);
    // Computed afresh from the input rather than taken from what the view shows. CSV and report
    // share this step.
    const auto a = Arbeitspool::auslastung(e.projekte.toVector(), e.personen, e.region, e.wochen, e.heute);
    if (datei == ExportSektion::Datei::auslastung)
        return Export::auslastungCSV(a.wochenStart, a.zeilen, teamName);
    const auto teamZeilen = Arbeitspool::teamRollup(a.zeilen, e.teams, int(a.wochenStart.size()));
    return Export::teamReportMarkdown(a.wochenStart, a.zeilen, teamZeilen, e.region);
}

} // namespace

ExportSektion::ExportSektion(SteuerungsRechner& rechner, Oeffner zeigen, QWidget* parent)
    : SectionCard(tr("Export"), QStringLiteral("square.and.arrow.up"),
                  tr("CSV zum Weiterverarbeiten (Excel/Pivot), Markdown-Report zum Teilen."), parent)
    , m_rechner(rechner)
    , m_zeigen(std::move(zeigen))
    , m_meldung(new MessageBar(this))
    , m_knoepfe{new QPushButton(symbolIcon(QStringLiteral("tablecells")), tr("Auslastung CSV"), this),
                new QPushButton(symbolIcon(QStringLiteral("beach.umbrella")), tr("Abwesenheiten CSV"), this),
                new QPushButton(symbolIcon(QStringLiteral("doc.richtext")), tr("Team-Report (MD)"), this)}
{
    // The buttons break into lines where the column is narrow.
    auto* knoepfe = new QWidget(this);
    auto* zeile = new FlowLayout(knoepfe, Kit::space::large);
    zeile->setContentsMargins(0, 0, 0, 0);
    for (Datei d : {Datei::auslastung, Datei::abwesenheiten, Datei::report}) {
        QPushButton* k = knopf(d);
        k->setFont(Kit::font(Kit::Text::caption, k->font()));
        zeile->addWidget(k);
        connect(k, &QPushButton::clicked, this, [this, d] { exportieren(d); });
    }
    inhalt()->addWidget(knoepfe);
    inhalt()->addWidget(m_meldung);
}

QString ExportSektion::ordner()
{
    return QDir(Paths::dataFolder()).filePath(QStringLiteral("ressourcen-exports"));
}

QString ExportSektion::dateiName(Datei datei)
{
    switch (datei) {
    case Datei::auslastung:
        return QStringLiteral("auslastung.csv");
    case Datei::abwesenheiten:
        return QStringLiteral("abwesenheiten.csv");
    case Datei::report:
        return QStringLiteral("ressourcen-report.md");
    }
    return {};
}

QPushButton* ExportSektion::knopf(Datei datei) const
{
    // The enum value is the index, so the buttons in the constructor must stand in the order of
    // Datei.
    return m_knoepfe[int(datei)];
}

void ExportSektion::exportieren(Datei datei)
{
    // Only the button that started it waits; the others stay usable.
    knopf(datei)->setEnabled(false);
    // Exports that overlap report together.
    if (m_laufend++ == 0)
        m_meldung->clear();
    auto* beobachter = new QFutureWatcher<Geschrieben>(this);
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter, datei] {
        // The watcher is a child of the card: if the card goes first, this handler no longer runs.
        // deleteLater is needed because the watcher is still sending its signal here.
        const Geschrieben g = beobachter->result();
        beobachter->deleteLater();
        knopf(datei)->setEnabled(true);
        --m_laufend;
        if (g.fehler) {
            m_meldung->hinzufuegen(MessageBar::Kind::error, *g.fehler);
        } else {
            // The file manager may never answer; the path is the sign that the file is there.
            m_meldung->hinzufuegen(MessageBar::Kind::info, tr("Exportiert nach %1").arg(isoliert(Kit::umbrechbarerPfad(g.pfad))));
            // A file manager that shows nothing joins the lines; the file is there all the same.
            if (m_zeigen)
                m_zeigen(QUrl::fromLocalFile(g.pfad), [meldung = QPointer<MessageBar>(m_meldung)](const std::optional<QString>& fehler) {
                    // The answer may come after the card is gone; the QPointer is null by then.
                    if (meldung && fehler)
                        meldung->hinzufuegen(MessageBar::Kind::error, *fehler);
                });
        }
        // Comes after the message and the freed button, but does not wait for the file manager's
        // answer.
        Q_EMIT fertig(datei);
    });
    const QString pfad = QDir(ordner()).filePath(dateiName(datei));
    // Set after the connection above, so that even a very quick export cannot finish unheard. The
    // lambda owns copies of the input, the path and the translated name; the worker thus touches
    // no widget, and later changes to the data don't reach this export.
    beobachter->setFuture(Fadenpool::allgemein().zukunft([datei, pfad, e = m_rechner.eingabe(), ohneTeam = tr("Ohne Team")] {
        const QString text = exportText(datei, e, ohneTeam);
        return Geschrieben{pfad, ExportDatei::schreiben(pfad, text.toUtf8())};
    }));
}

} // namespace kx
