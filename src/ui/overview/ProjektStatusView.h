#pragma once

#include "ui/overview/UebersichtUmgebung.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace kx {

class PersonLinkKontext;
class ZeilenListe;

// The project's stored AI evaluation on the Status tab: the status box, the
// list "Struktur / Arbeitspakete" and the summary, each only when its field
// is not empty, in that order; names of participants become person links.
class ProjektStatusView : public QWidget {
    Q_OBJECT
public:
    explicit ProjektStatusView(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    // The blocks shown, top to bottom, by object name.
    QStringList bloecke() const;

private:
    void folgen();
    QWidget* statusBox();
    QWidget* roList(const QString& titel, const QString& symbol);
    void punkteFolgen(const std::vector<QString>& items);
    QWidget* zusammenfassung();

    UebersichtUmgebung m_u;
    PersonLinkKontext* m_kontext;
    QVBoxLayout* m_stapel;
    QWidget* m_statusBox;
    QWidget* m_struktur;
    QWidget* m_zusammenfassung;
    ZeilenListe* m_punktListe = nullptr;
    // The points' texts by row key, as of the last follow.
    QHash<QString, QString> m_punkte;
};

} // namespace kx
