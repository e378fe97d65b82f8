#pragma once

#include "ui/rules/RegelnKontext.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kx {

class SegmentWahl;

// The content of the project's rules tab: one switch between the checklist
// processes ("Abläufe") and the rules ("Wenn → dann"). It opens on
// "Abläufe" every time; the area left is discarded, and coming back builds
// it afresh, so the rules are evaluated anew.
class RegelnSection : public QWidget {
    Q_OBJECT
public:
    enum class Bereich { ablaeufe, automatisch };

    RegelnSection(RegelnKontext kontext, QString projectId, QWidget* parent = nullptr);

    Bereich bereich() const { return m_bereich; }
    void setBereich(Bereich bereich);

    SegmentWahl* schalter() const { return m_schalter; }
    QLabel* beschreibung() const { return m_beschreibung; }
    // The area shown now.
    QWidget* inhalt() const { return m_inhalt; }

private:
    void zeigeBereich();

    RegelnKontext m_kontext;
    QString m_projectId;
    Bereich m_bereich = Bereich::ablaeufe;
    SegmentWahl* m_schalter;
    QLabel* m_beschreibung;
    QVBoxLayout* m_spalte;
    QPointer<QWidget> m_inhalt;
};

} // namespace kx
