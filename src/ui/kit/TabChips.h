#pragma once

#include "ui/kit/ProjectTab.h"

#include <QPointer>
#include <QScrollArea>

#include <vector>

class QHBoxLayout;
class QPropertyAnimation;
class QToolButton;

namespace kx {

class Kapsel;
class ZeilenListe;

// The strip of chips with which the project screen switches its tabs. It
// hides the tabs the project's method does not use; when a change of the
// method hides the selected tab, the selection falls back to the overview.
// When the chips do not fit, every tab stays reachable by mouse: the wheel
// over the strip scrolls it sideways, a button at its right end lists all
// tabs, and the chosen chip is scrolled into view with its neighbours.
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
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void baueChips();
    Kapsel* machChip(ProjectTab tab);
    void faerbe();
    void scrolleZurAuswahl(bool animiert);
    void waehle(ProjectTab tab);
    void weitereAnpassen();
    void weitereMenuFuellen();

    std::vector<ProjectTab> m_sichtbare;
    // One chip per visible tab, kept by tab: a chip may be what changed the list.
    ZeilenListe* m_chips;
    ProjectTab m_selection = ProjectTab::uebersicht;
    bool m_gebaut = false;
    QWidget* m_reihe;
    QHBoxLayout* m_layout;
    QToolButton* m_weitere;
    QPointer<QPropertyAnimation> m_animation;
};

} // namespace kx
