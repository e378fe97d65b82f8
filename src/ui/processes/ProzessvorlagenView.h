#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kx {

class PersonStore;
class ProzessvorlageKarte;
class ZeilenListe;
struct Prozessvorlage;

// The tenant-wide library of checklist templates, kept in the people pool.
// The same view is shown embedded in the main window and as a sheet; only
// the sheet has "Fertig", a minimum size and a height limit on its list.
// Every edit goes into the pool at once.
class ProzessvorlagenView : public QWidget {
    Q_OBJECT
public:
    ProzessvorlagenView(PersonStore& personen, bool eingebettet, QWidget* parent = nullptr);

    // The view in a window-modal sheet, deleted on close.
    static QDialog* alsBlatt(PersonStore& personen, QWidget* parent);

    void anlegen();

private:
    QWidget* kopf();
    void aktualisieren();
    QWidget* neueKarte(const QString& schluessel);
    void zeigeKarte(QWidget* karte, const QString& schluessel);
    void loeschen(const Prozessvorlage& vorlage);

    PersonStore& m_personen;
    bool m_eingebettet;
    QPushButton* m_standard;
    QScrollArea* m_scroll;
    ZeilenListe* m_liste;
    // Each card key's place among the templates as last drawn.
    QHash<QString, qsizetype> m_stellen;
    QWidget* m_leer;
    QLineEdit* m_neu;
    QPushButton* m_anlegen;
    QPushButton* m_fertig = nullptr;
};

} // namespace kx
