#pragma once

#include "update/UpdateStand.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Kit.h"

#include <QCoroTask>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

// The sheet "Programm-Aktualisierung": checks for a release only when the
// user clicks the check button and installs only when the user then clicks
// the install button of the release it shows. Each opening starts with
// nothing checked.
class UpdateView : public QDialog {
    Q_OBJECT
public:
    // The updater operations the window drives; standard() is the real
    // updater of the running program, tests hand in a loopback source.
    struct Ablauf {
        std::function<QCoro::Task<UpdateStand>()> nachsehen;
        std::function<QCoro::Task<QString>(UpdateManifest)> herunterladen;
        std::function<bool()> tauschMoeglich;
        std::function<void(const QString& neu, const QString& build)> einspielen;
        std::function<QString(const QString& programm, const QString& build)> bereitstellen;
        std::function<void(const QString& pfad, const FehlerZeile::Melder& melden)> zeigen;
        QString installiert;
        QString eigenerOrdner;
    };
    static Ablauf standard();

    explicit UpdateView(QWidget* parent = nullptr);
    UpdateView(Ablauf ablauf, QWidget* parent);

    const UpdateStand& stand() const { return m_stand; }
    bool laeuft() const { return m_laeuft; }
    bool laedt() const { return m_laedt; }
    const std::optional<QString>& fehler() const { return m_fehler; }
    const std::optional<QString>& handweg() const { return m_handweg; }
    QPushButton* aktionsKnopf() const { return m_aktion; }

Q_SIGNALS:
    // A check or an installation attempt has come to its end.
    void fertig();

private:
    void suchen();
    void installieren(const UpdateManifest& manifest);
    QCoro::Task<> sucheLauf();
    QCoro::Task<> installiereLauf(UpdateManifest manifest);
    void folgen();
    QWidget* inhalt();
    QWidget* handwegBox();
    // A row of a symbol and a wrapping text in one colour; returns the text
    // label, whose parent is the row.
    QLabel* symbolZeile(const QString& symbol, const QString& text, QWidget* parent, Kit::Role farbe = Kit::Role::primary);

    Ablauf m_ablauf;
    UpdateStand m_stand;
    bool m_laeuft = false;
    bool m_laedt = false;
    std::optional<QString> m_fehler;
    std::optional<QString> m_handweg;

    QVBoxLayout* m_wechsel;
    QWidget* m_inhalt = nullptr;
    QPushButton* m_aktion;
    QLabel* m_zeigenFehler; // the file manager showed nothing
};

} // namespace kx
