#pragma once

#include "model/PLVorschlag.h"

#include <QHash>
#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;

namespace kx {

class ZeilenListe;

// The fold-out record of decided suggestions under the inbox: a toggle row
// with their number, and while unfolded one row per decision, newest first,
// at most 30 of them.
class PLEntschiedeneListe : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxZeilen = 30;

    explicit PLEntschiedeneListe(QWidget* parent = nullptr);

    // The decided suggestions, already in the order shown.
    void zeige(const std::vector<PLVorschlag>& entschiedene);
    bool aufgeklappt() const { return m_aufgeklappt; }
    void setAufgeklappt(bool auf);

    QToolButton* umschalter() const { return m_umschalter; }
    // The visible rows' texts (state, kind, text, state label, date), for the tests.
    QStringList zeilenTexte() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void zeilenZeigen();
    const PLVorschlag& vorschlag(const QString& schluessel) const;

    std::vector<PLVorschlag> m_entschiedene;
    QHash<QString, qsizetype> m_stellen; // row key -> place in m_entschiedene
    bool m_aufgeklappt = false;
    QToolButton* m_umschalter;
    QWidget* m_kopf;
    QWidget* m_zeilen;
    ZeilenListe* m_liste;
};

} // namespace kx
