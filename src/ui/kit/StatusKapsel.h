#pragma once

#include "model/ProjektAufgabeStatus.h"
#include "ui/kit/Kapsel.h"

#include <functional>
#include <memory>

class QMenu;

namespace kx {

// The coloured capsule of a task's status. With a change callback it is a
// menu that offers only the allowed next statuses; the caller applies the
// choice and hands the capsule the new status.
class StatusKapsel : public Kapsel {
    Q_OBJECT
public:
    using Wechsel = std::function<void(ProjektAufgabeStatus)>;

    explicit StatusKapsel(ProjektAufgabeStatus status, bool kompakt = false, Wechsel onWechsel = {},
                          QWidget* parent = nullptr);

    void setStatus(ProjektAufgabeStatus status);
    ProjektAufgabeStatus status() const { return m_status; }
    bool kompakt() const { return m_kompakt; }
    bool zeigtChevron() const;

    // The change menu as it is opened, one entry per allowed status.
    std::unique_ptr<QMenu> wechselMenu();

    static QString symbol(ProjektAufgabeStatus status);
    static Kit::Role farbe(ProjektAufgabeStatus status);

private:
    void aufbauen();
    void menuZeigen();

    ProjektAufgabeStatus m_status;
    bool m_kompakt;
    Wechsel m_onWechsel;
};

} // namespace kx
