#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kx {

// One area of the main window (Transkripte, Projekte, Aufgaben, Planung,
// Mitarbeiter): it owns its sidebar page with its list model, its context
// menu and commands, and shows the page of its selection in the frame's
// detail stack. The frame knows areas only through this interface.
class AreaController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The area's page of the sidebar, made on the first call (the first
    // visit of the area), so a start builds only the area it shows; owned by
    // the frame then. Until then the area keeps its selection without rows.
    QWidget* seitenleiste();
    bool gebaut() const { return m_seitenleiste != nullptr; }
    // The area has become the current one (or its selection changed): its
    // detail page comes to the front of the detail stack.
    virtual void aktivieren() = 0;
    // Selects the record of the id (an empty id: none) and shows it.
    virtual void waehleId(const QString& id) = 0;
    // Marks the selected row again once the list was built afresh.
    virtual void auswahlWiederherstellen() = 0;
    // The list, its empty state or the loading note, as the store stands.
    virtual void zeigeLeer() {}

Q_SIGNALS:
    // The sidebar page has just been made; the frame takes it in.
    void seitenleisteGebaut(QWidget* seite);
    // What the detail page shows has changed; the frame shows it again when
    // the area is the current one.
    void detailVeraltet();

protected:
    virtual QWidget* baueSeitenleiste() = 0;

private:
    QWidget* m_seitenleiste = nullptr;
};

} // namespace kx
