#pragma once

#include "model/ProzessSchritt.h"
#include "ui/kit/RundeFlaeche.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace kx {
class ZahlFeld;
}

namespace kx {

// One step of a template in the library: title, hint, role, optional and
// deadline days. Each edit of a text hands the changed step on at once, the
// days once read whole (Return or leaving the field); a field the user is
// typing in is never reset by a later redraw.
class ProzessSchrittZeile : public RundeFlaeche {
    Q_OBJECT
public:
    explicit ProzessSchrittZeile(const QUuid& schrittId, QWidget* parent = nullptr);

    const QUuid& schrittId() const { return m_id; }
    void zeigen(const ProzessSchritt& schritt);

    QLineEdit* titel() const { return m_titel; }
    QLineEdit* hinweis() const { return m_hinweis; }
    QLineEdit* rolle() const { return m_rolle; }
    QCheckBox* optional() const { return m_optional; }
    ZahlFeld* frist() const { return m_frist; }
    QToolButton* entfernen() const { return m_entfernen; }

Q_SIGNALS:
    // The step with one field changed, to be written through the template.
    void geaendert(const std::function<void(ProzessSchritt&)>& aenderung);
    void entfernenGewuenscht();

private:
    QUuid m_id;
    QLineEdit* m_titel;
    QLineEdit* m_hinweis;
    QLineEdit* m_rolle;
    QCheckBox* m_optional;
    ZahlFeld* m_frist;
    QToolButton* m_entfernen;
};

} // namespace kx
