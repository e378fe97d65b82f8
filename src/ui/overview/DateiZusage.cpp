#include "ui/overview/DateiZusage.h"

#include "base/SafePath.h"
#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#if KX_MIT_XCB
#include <xcb/xcb.h>
#endif

namespace kx::DateiZusage {

namespace {

// Mozilla programs write these texts as UTF-16 on some paths and as UTF-8
// on others; only the first line counts.
QString mozText(const QByteArray& bytes)
{
    const bool utf16 = bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.contains('\0');
    QString text = utf16 ? QStringDecoder(QStringDecoder::Utf16LE).decode(bytes) : QString::fromUtf8(bytes);
    const qsizetype ende = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]")));
    if (ende >= 0)
        text.truncate(ende);
    return text.trimmed();
}

QUrl mozUrl(const QMimeData& daten)
{
    return QUrl(mozText(daten.data(QString::fromLatin1(mozUrlFormat))), QUrl::StrictMode);
}

QString mozName(const QMimeData& daten)
{
    return mozText(daten.data(QString::fromLatin1(mozNameFormat)));
}

constexpr int wartePruefungen = 61;
constexpr int warteAbstandMs = 250;

void pruefen(const QString& pfad, QObject* kontext, std::function<void(const Empfang&)> fertig, int pruefung, qint64 vorher)
{
    QTimer::singleShot(warteAbstandMs, kontext, [=] {
        // lstat: a link in place of the file is not taken.
        struct stat st {};
        const bool da = ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
        const qint64 groesse = da ? qint64(st.st_size) : -1;
        if (da && groesse > 0 && groesse == vorher) {
            fertig({pfad, {}, false, pruefung});
        } else if (pruefung < wartePruefungen) {
            pruefen(pfad, kontext, fertig, pruefung + 1, groesse);
        } else if (da) {
            fertig({pfad, {}, false, pruefung});
        } else {
            const QString grund =
                QCoreApplication::translate("DateiZusage", "Das Programm, aus dem gezogen wurde, hat die Datei nicht geliefert.");
            fertig({{}, grund, false, pruefung});
        }
    });
}

#if KX_MIT_XCB

xcb_connection_t* xVerbindung()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = antwort ? antwort->atom : xcb_atom_t(XCB_NONE);
    std::free(antwort);
    return a;
}

// The X direct-save protocol: the drag's source (the owner of the drag's
// selection) names the file in its XdndDirectSave0 property; the target
// writes there the address it wants the file at and asks for the selection
// in that form, upon which the source saves and answers "S".
Empfang direktSpeichern(const QMimeData& daten)
{
    const Empfang fehlschlag{
        {}, QCoreApplication::translate("DateiZusage", "Das Programm, aus dem gezogen wurde, hat die Datei nicht gespeichert.")};
    xcb_connection_t* c = xVerbindung();
    if (!c)
        return fehlschlag;
    const xcb_atom_t auswahl = atom(c, "XdndSelection");
    const xcb_atom_t eigenschaft = atom(c, direktSpeichernFormat);
    const xcb_atom_t text = atom(c, "text/plain");
    xcb_get_selection_owner_reply_t* besitz = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, auswahl), nullptr);
    const xcb_window_t quelle = besitz ? besitz->owner : xcb_window_t(XCB_NONE);
    std::free(besitz);
    if (quelle == XCB_NONE || eigenschaft == XCB_NONE)
        return fehlschlag;

    // The offered name, at most 1 KiB of it.
    QString angeboten;
    xcb_get_property_reply_t* wert =
        xcb_get_property_reply(c, xcb_get_property(c, 0, quelle, eigenschaft, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (wert && wert->format == 8)
        angeboten = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(wert)), xcb_get_property_value_length(wert));
    std::free(wert);

    QString grund;
    const QString ordner = neuerOrdner(&grund);
    if (ordner.isEmpty())
        return {{}, grund};
    const QString ziel = QDir(ordner).filePath(SafePath::lastComponent(angeboten, QStringLiteral("Datei")));
    const QByteArray adresse = QUrl::fromLocalFile(ziel).toEncoded();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, quelle, eigenschaft, text, 8, uint32_t(adresse.size()), adresse.constData());
    xcb_flush(c);
    // Qt asks the source for the selection in this form; the source saves first.
    if (daten.data(QString::fromLatin1(direktSpeichernFormat)) != "S") {
        QDir().rmdir(ordner); // only when the source left it empty
        return fehlschlag;
    }
    return {ziel, {}};
}

bool direktSpeichernAngeboten(const QMimeData& daten)
{
    return daten.hasFormat(QString::fromLatin1(direktSpeichernFormat)) && xVerbindung();
}

#else

Empfang direktSpeichern(const QMimeData&)
{
    return {};
}

bool direktSpeichernAngeboten(const QMimeData&)
{
    return false;
}

#endif

} // namespace

bool angeboten(const QMimeData* daten)
{
    return daten && (daten->hasFormat(QString::fromLatin1(mozUrlFormat)) || direktSpeichernAngeboten(*daten));
}

void wartenAuf(const QString& pfad, QObject* kontext, std::function<void(const Empfang&)> fertig)
{
    pruefen(pfad, kontext, std::move(fertig), 1, -1);
}

QStringList namen(const QMimeData& daten)
{
    QStringList out;
    if (daten.hasFormat(QString::fromLatin1(mozUrlFormat))) {
        const QUrl url = mozUrl(daten);
        out.append(url.scheme() + QStringLiteral(": ") + url.fileName());
    }
    if (const QString name = mozName(daten); !name.isEmpty())
        out.append(name);
    if (daten.hasFormat(QString::fromLatin1(direktSpeichernFormat)))
        out.append(QString::fromLatin1(direktSpeichernFormat));
    return out;
}

QString neuerOrdner(QString* fehler)
{
    const QString name = QStringLiteral("kontx-drop-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString pfad = QDir(QDir::tempPath()).filePath(name);
    // A fresh name made here: mkdir fails rather than take over what is there.
    if (::mkdir(QFile::encodeName(pfad).constData(), 0700) != 0) {
        if (fehler)
            *fehler = QCoreApplication::translate("DateiZusage", "Der Ordner %1 für die gezogene Datei kann nicht angelegt werden: %2")
                          .arg(pfad, systemFehlerText(errno));
        return {};
    }
    return pfad;
}

Empfang kopieren(const QUrl& quelle, const QString& wunschName)
{
    const bool hierLokal = quelle.host().isEmpty() || quelle.host() == QLatin1String("localhost");
    if (!quelle.isLocalFile() || !hierLokal) {
        const QString grund = QCoreApplication::translate(
            "DateiZusage", "Die gezogene Datei liegt nicht auf diesem Rechner (%1) und wird nicht heruntergeladen.");
        return {{}, grund.arg(quelle.scheme()), true};
    }
    const QString pfad = quelle.toLocalFile();
    QString grund;
    const auto inhalt = SafePath::readRegularFile(pfad, &grund, maxBytes + 1, SafePath::Links::verweigern);
    if (!inhalt)
        return {{}, grund};
    if (inhalt->size() > maxBytes) {
        const QString grund = QCoreApplication::translate("DateiZusage", "%1 ist größer als %2 MB und wird nicht übernommen.");
        return {{}, grund.arg(pfad, QString::number(maxBytes >> 20))};
    }
    const QString ordner = neuerOrdner(&grund);
    if (ordner.isEmpty())
        return {{}, grund};
    const QString name = SafePath::isSafeComponent(wunschName)
        ? wunschName
        : SafePath::lastComponent(quelle.fileName(), QStringLiteral("Datei"));
    const QString ziel = QDir(ordner).filePath(name);
    if (!SafePath::writePrivateFileAtomically(ziel, *inhalt, &grund))
        return {{}, grund};
    return {ziel, {}};
}

void empfangen(const QMimeData& daten, QObject* kontext, std::function<void(const Empfang&)> fertig)
{
    if (direktSpeichernAngeboten(daten)) {
        const Empfang gespeichert = direktSpeichern(daten);
        // The source may still be writing when it has answered.
        if (!gespeichert.datei.isEmpty()) {
            wartenAuf(gespeichert.datei, kontext, std::move(fertig));
            return;
        }
        if (!daten.hasFormat(QString::fromLatin1(mozUrlFormat))) {
            QTimer::singleShot(0, kontext, [fertig = std::move(fertig), gespeichert] { fertig(gespeichert); });
            return;
        }
    }
    const QUrl url = mozUrl(daten);
    const QString name = mozName(daten);
    auto future = QtConcurrent::run([url, name] { return kopieren(url, name); });
    future.then(kontext, [fertig = std::move(fertig)](const Empfang& empfang) { fertig(empfang); });
}

} // namespace kx::DateiZusage
