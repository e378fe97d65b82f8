#pragma once

#include "rules/Flows.h"
#include "ui/rules/RegelnKontext.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace kx {

class AktionsChip;
class EmptyState;
class FlowEditorView;
class FlowKarte;
class FlowVerlaufView;
class ZeilenListe;
struct Project;

// The rules of one project: the wizard bar, one card per rule with the hits
// of the last evaluation, and the ways to add, switch, edit and delete
// rules. It evaluates when it comes on screen, on demand and after its own
// changes, and writes only the history entries that are new.
class FlowsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t maxVerlauf = 200;

    FlowsSection(RegelnKontext kontext, QString projectId, QWidget* parent = nullptr);

    // Another project; evaluated at once while shown.
    void setProjectId(const QString& projectId);
    const QString& projectId() const { return m_projectId; }

    // Evaluates the rules and stores the new history entries in front.
    void auswerten();
    const std::vector<Flows::Treffer>& treffer() const { return m_treffer; }

    // The sheets open now; none when closed.
    FlowEditorView* editor() const;
    FlowVerlaufView* verlauf() const;
    QWidget* wizard() const { return m_wizard; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* baueWizardLeiste();
    QWidget* baueKopf();
    QWidget* baueLeer();
    const Project* current() const;
    void folgen();
    void folgeKarten(const Project* projekt);
    QWidget* neueKarte(const QString& schluessel);
    void zeigeKarte(QWidget* karte, const QString& schluessel);
    void standardUebernehmen();
    void hinzufuegen();
    void setAktiv(const QUuid& flowId, bool aktiv);
    void loeschen(const Flow& flow);
    void bearbeiten(const QUuid& flowId);
    void zeigeVerlauf();
    void zeigeRessourcenWizard();
    void zeigeStatusWizard();
    void zeigeProjektWizard();

    RegelnKontext m_kontext;
    QString m_projectId;
    std::vector<Flows::Treffer> m_treffer;
    std::optional<QUuid> m_bearbeiteFlowId;

    AktionsChip* m_ressourcen;
    AktionsChip* m_status;
    AktionsChip* m_projekt;
    QLabel* m_gateZeile;
    AktionsChip* m_auswerten;
    AktionsChip* m_verlauf;
    QWidget* m_leer;
    EmptyState* m_leerText;
    QPushButton* m_standard;
    ZeilenListe* m_liste;
    AktionsChip* m_hinzufuegen;
    QPointer<FlowEditorView> m_editor;
    QPointer<FlowVerlaufView> m_verlaufBlatt;
    QPointer<QWidget> m_wizard;
};

} // namespace kx
