#include "ui/kit/ThemenVorrat.h"

#include "base/SafePath.h"

#include <QDateTime>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace kx {

namespace {

// GTK's flag of a picture that is an SVG file.
constexpr quint16 svgEndung = 0x2;

// Read as plain files: no link followed, a FIFO or device not opened. An icon
// cache or theme index larger than this is no real one.
constexpr qint64 hoechstensGross = 16 * 1024 * 1024;

std::optional<QByteArray> themenDatei(const QString& pfad)
{
    auto inhalt = SafePath::readRegularFile(pfad, nullptr, hoechstensGross + 1, SafePath::Links::verweigern);
    if (inhalt && inhalt->size() > hoechstensGross)
        return std::nullopt;
    return inhalt;
}

} // namespace

// One theme folder's GTK icon cache: a hash of icon names, each with the
// folders holding a picture. Trusted as Qt trusts it: version 1 and not
// older than the theme folder or any folder it lists.
class IconCacheDatei {
public:
    IconCacheDatei(const QString& ordner, const QString& thema)
        : m_ordner(ordner)
        , m_thema(thema)
    {
        const QString pfad = ordner + QStringLiteral("/icon-theme.cache");
        const QDateTime stand = QFileInfo(pfad).lastModified();
        if (!stand.isValid() || stand < QFileInfo(ordner).lastModified())
            return;
        auto inhalt = themenDatei(pfad);
        if (!inhalt)
            return;
        m_inhalt = std::move(*inhalt);
        m_daten = reinterpret_cast<const uchar*>(m_inhalt.constData());
        m_groesse = m_inhalt.size();
        if (m_groesse < 12 || lesen16(0) != 1)
            return;
        const quint32 liste = lesen32(8);
        const quint32 anzahl = lesen32(liste);
        for (quint32 i = 0; i < anzahl; ++i) {
            const quint32 name = lesen32(liste + 4 + 4 * i);
            if (!endetInDatei(name) || stand < QFileInfo(ordner + u'/' + QString::fromUtf8(text(name))).lastModified())
                return;
        }
        m_gueltig = true;
    }

    bool gueltig() const { return m_gueltig; }
    const QString& ordner() const { return m_ordner; }
    const QString& thema() const { return m_thema; }

    bool enthaelt(const QByteArray& name) const { return eintrag(name) != 0xffffffff; }

    // The folders (relative to the theme folder) holding a picture of the
    // name, each with GTK's suffix flags.
    std::vector<std::pair<QString, quint16>> bilder(const QByteArray& name) const
    {
        std::vector<std::pair<QString, quint16>> gefunden;
        const quint32 gesucht = eintrag(name);
        if (gesucht == 0xffffffff)
            return gefunden;
        const quint32 ordnerListe = lesen32(8);
        const quint32 ordnerAnzahl = lesen32(ordnerListe);
        const quint32 liste = lesen32(gesucht + 8);
        const quint32 anzahl = lesen32(liste);
        for (quint32 i = 0; i < anzahl && endetInDatei(liste + 8 + 8 * i); ++i) {
            const quint16 ordner = lesen16(liste + 4 + 8 * i);
            if (ordner >= ordnerAnzahl)
                return {};
            const quint32 ordnerName = lesen32(ordnerListe + 4 + 4 * ordner);
            if (!endetInDatei(ordnerName))
                return {};
            gefunden.emplace_back(QString::fromUtf8(text(ordnerName)), lesen16(liste + 6 + 8 * i));
        }
        return gefunden;
    }

private:
    // The hash entry of the name, or all bits set.
    quint32 eintrag(const QByteArray& name) const
    {
        if (!m_gueltig || name.isEmpty())
            return 0xffffffff;
        const quint32 tabelle = lesen32(4);
        const quint32 faecher = lesen32(tabelle);
        if (faecher == 0)
            return 0xffffffff;
        // GTK's hash over signed chars.
        quint32 h = quint32(qint32(static_cast<signed char>(name[0])));
        for (qsizetype i = 1; i < name.size(); ++i)
            h = (h << 5) - h + quint32(qint32(static_cast<signed char>(name[i])));
        // A chain ends with all bits set; a broken file must not loop.
        for (quint32 stelle = lesen32(tabelle + 4 + 4 * (h % faecher)), schritte = 0;
             stelle != 0xffffffff && endetInDatei(stelle + 12) && schritte < 100000; stelle = lesen32(stelle), ++schritte) {
            const quint32 eintragName = lesen32(stelle + 4);
            if (endetInDatei(eintragName) && name == text(eintragName))
                return stelle;
        }
        return 0xffffffff;
    }

    bool endetInDatei(quint32 stelle) const { return qint64(stelle) + 4 <= m_groesse; }
    quint16 lesen16(quint32 stelle) const { return endetInDatei(stelle) ? qFromBigEndian<quint16>(m_daten + stelle) : 0; }
    quint32 lesen32(quint32 stelle) const { return endetInDatei(stelle) ? qFromBigEndian<quint32>(m_daten + stelle) : 0xffffffff; }
    const char* text(quint32 stelle) const
    {
        const auto* anfang = reinterpret_cast<const char*>(m_daten + stelle);
        // Names end inside the file, or the name counts as not found.
        return std::memchr(anfang, 0, std::size_t(m_groesse - stelle)) ? anfang : "";
    }

    QString m_ordner;
    QString m_thema;
    QByteArray m_inhalt;
    const uchar* m_daten = nullptr;
    qint64 m_groesse = 0;
    bool m_gueltig = false;
};

namespace {

// The themes a theme names to inherit from, as its index says; nothing when
// the index cannot be read as a plain file. hicolor's index has hundreds of
// sections: the line is searched for, not parsed out.
std::optional<QStringList> erbtVon(const QString& index)
{
    const auto gelesen = themenDatei(index);
    if (!gelesen)
        return std::nullopt;
    const QByteArray& inhalt = *gelesen;
    const QByteArray schluessel("Inherits=");
    qsizetype stelle = inhalt.startsWith(schluessel) ? 0 : inhalt.indexOf('\n' + schluessel);
    if (stelle < 0)
        return QStringList();
    stelle = inhalt.indexOf('=', stelle) + 1;
    const qsizetype ende = inhalt.indexOf('\n', stelle);
    QStringList themen;
    for (const QByteArray& thema : inhalt.mid(stelle, ende < 0 ? -1 : ende - stelle).split(','))
        if (!thema.trimmed().isEmpty())
            themen << QString::fromUtf8(thema.trimmed());
    return themen;
}

} // namespace

ThemenVorrat::ThemenVorrat(const QString& thema, const QStringList& suchpfade, const QStringList& ersatzpfade)
    : m_ersatzpfade(ersatzpfade)
{
    QStringList besucht;
    aufnehmen(thema, suchpfade, besucht);
    // Qt ends every chain with hicolor.
    aufnehmen(QStringLiteral("hicolor"), suchpfade, besucht);
}

ThemenVorrat::~ThemenVorrat() = default;

void ThemenVorrat::aufnehmen(const QString& thema, const QStringList& suchpfade, QStringList& besucht)
{
    if (besucht.contains(thema))
        return;
    besucht << thema;
    QStringList eltern;
    for (const QString& pfad : suchpfade) {
        const QString ordner = pfad + u'/' + thema;
        if (!QFileInfo(ordner).isDir())
            continue;
        auto cache = std::make_unique<IconCacheDatei>(ordner, thema);
        m_vollstaendig = m_vollstaendig && cache->gueltig();
        m_caches.push_back(std::move(cache));
        if (eltern.isEmpty() && QFileInfo::exists(ordner + QStringLiteral("/index.theme"))) {
            // An index not read leaves the inherited themes unknown: every name is asked then.
            const auto geerbt = erbtVon(ordner + QStringLiteral("/index.theme"));
            m_vollstaendig = m_vollstaendig && geerbt.has_value();
            eltern = geerbt.value_or(QStringList());
        }
    }
    for (const QString& elter : eltern)
        aufnehmen(elter, suchpfade, besucht);
}

bool ThemenVorrat::vielleicht(const QString& name) const
{
    if (!m_vollstaendig)
        return true;
    const QByteArray utf8 = name.toUtf8();
    for (const auto& cache : m_caches)
        if (cache->enthaelt(utf8))
            return true;
    for (const QString& pfad : m_ersatzpfade)
        for (const char* endung : {".png", ".xpm", ".svg"})
            if (QFileInfo::exists(pfad + u'/' + name + QLatin1String(endung)))
                return true;
    return false;
}

QString ThemenVorrat::svgDatei(const QString& name) const
{
    if (!m_vollstaendig)
        return {};
    const QByteArray utf8 = name.toUtf8();
    // The first theme of the chain that has the name decides, over all its folders.
    QString thema;
    QString datei;
    int bilder = 0;
    for (const auto& cache : m_caches) {
        if (!thema.isEmpty() && cache->thema() != thema)
            break;
        for (const auto& [ordner, endungen] : cache->bilder(utf8)) {
            thema = cache->thema();
            ++bilder;
            if (endungen == svgEndung)
                datei = cache->ordner() + u'/' + ordner + u'/' + name + QStringLiteral(".svg");
        }
    }
    return bilder == 1 ? datei : QString();
}

} // namespace kx
