#pragma once

#include "ui/sprints/AufgabenDelegate.h"

#include <functional>

namespace kx {

struct Project;

// One task row of the sprint tab: status capsule, title (opens the task),
// estimate and the symbol of the assignment menu.
class SprintZeileDelegate : public AufgabenDelegate {
    Q_OBJECT
public:
    explicit SprintZeileDelegate(std::function<const Project*()> projekt, QObject* parent = nullptr);

    int hoehe() const override { return 34; }
    QRect teilRect(const QStyleOptionViewItem& option, const ProjektAufgabe& a, Teil teil) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString vorlesen(const ProjektAufgabe& a) const override;

private:
    QString schaetzText(const ProjektAufgabe& a) const;
    // All the room the title may take.
    QRect titelFlaeche(const QStyleOptionViewItem& option, const ProjektAufgabe& a) const;
    QRect schaetzRect(const QStyleOptionViewItem& option, const ProjektAufgabe& a) const;

    std::function<const Project*()> m_projekt;
};

} // namespace kx
