#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace kx::test {

// Pictures of the windows a test walks through, for a person to look at.
// Only taken when KX_RUNDGANG_FOTOS names a folder; a test runs the same
// without it.
class Fotoalbum {
public:
    // The album in a folder of its own below the one named, e.g. "en-1024x700".
    static std::optional<Fotoalbum> ausUmgebung(const QString& reihe);

    // Every shown window as a PNG, named by the step's number and name. A
    // window's sheets and pop-ups are drawn over it where they stand.
    void aufnehmen(const QString& schritt);
    // The window once at each size the program is looked at in (1600×1000,
    // 1024×700, 760×520), the size named after the step.
    void inGroessen(QWidget& fenster, const QString& schritt);

    QString ordner() const { return m_ordner; }

private:
    explicit Fotoalbum(QString ordner)
        : m_ordner(std::move(ordner))
    {
    }

    QString m_ordner;
    int m_schritt = 0;
};

} // namespace kx::test
