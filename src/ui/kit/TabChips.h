#pragma once

#include "ui/kit/ProjectTab.h"

#include <QScrollArea>

#include <vector>

class QHBoxLayout;

namespace kx {

class Kapsel;

// The strip of chips with which the project screen switches its tabs. It
// hides the tabs the project's method does not use; when a change of the
// method hides the selected tab, the selection falls back to the overview.
class TabChips : public QScrollArea {
    Q_OBJECT
public:
    // The strip as first shown: a selection the project hides stays as it is.
    explicit TabChips(const Project* projekt = nullptr, ProjectTab selection = ProjectTab::uebersicht,
                      QWidget* parent = nullptr);

    void setProjekt(const Project* projekt);
    void setSelection(ProjectTab tab);
    ProjectTab selection() const { return m_selection; }

    const std::vector<ProjectTab>& sichtbare() const { return m_sichtbare; }
    // The chip of a visible tab, or none.
    Kapsel* chip(ProjectTab tab) const;

Q_SIGNALS:
    void selectionChanged(ProjectTab tab);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void baueChips();
    void faerbe();
    void scrolleZurAuswahl(bool animiert);
    void waehle(ProjectTab tab);

    std::vector<ProjectTab> m_sichtbare;
    std::vector<Kapsel*> m_chips;
    ProjectTab m_selection = ProjectTab::uebersicht;
    bool m_gebaut = false;
    QWidget* m_reihe;
    QHBoxLayout* m_layout;
};

} // namespace kx
