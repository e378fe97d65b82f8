#pragma once

#include <QToolButton>
#include <QUrl>

#include <optional>

namespace kx {

// The mail or phone symbol beside a contact field. It is shown only while
// the field's text makes a safe link (KontaktLink) and hands that link to
// the desktop; where the desktop has no program for it, it says so.
class KontaktLinkKnopf : public QToolButton {
    Q_OBJECT
public:
    enum class Art { mail, telefon };

    KontaktLinkKnopf(Art art, QWidget* parent = nullptr);

    // The link for the field's text; the button hides when there is none.
    void setText(const QString& text);
    const std::optional<QUrl>& ziel() const { return m_ziel; }

Q_SIGNALS:
    // The desktop could not open the link: a short German line.
    void nichtGeoeffnet(const QString& meldung);

private:
    void oeffnen();

    Art m_art;
    std::optional<QUrl> m_ziel;
};

} // namespace kx
