#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kx {

class IconCacheDatei;

// Which icon names an icon theme and the themes it inherits have at all,
// read from their GTK icon caches (icon-theme.cache) as Qt reads them. Qt
// answers a name its theme lacks by reading each inherited theme's index,
// and hicolor's runs to hundreds of sections; asked here first, a name no
// theme has is known missing without it. Where a theme folder has no cache
// that Qt would trust, nothing is known missing.
class ThemenVorrat {
public:
    ThemenVorrat(const QString& thema, const QStringList& suchpfade, const QStringList& ersatzpfade);
    ~ThemenVorrat();

    // False only when no theme folder and no fallback folder has the name.
    bool vielleicht(const QString& name) const;

    // The one picture the theme has of the name when it is an SVG file alone
    // (any size is drawn from it, as Qt would); empty when there are several,
    // other formats, or the caches are not all trusted.
    QString svgDatei(const QString& name) const;

private:
    void aufnehmen(const QString& thema, const QStringList& suchpfade, QStringList& besucht);

    std::vector<std::unique_ptr<IconCacheDatei>> m_caches;
    QStringList m_ersatzpfade;
    bool m_vollstaendig = true;
};

} // namespace kx
