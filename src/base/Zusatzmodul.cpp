#include "base/Zusatzmodul.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>

#include <dlfcn.h>

namespace kx {

namespace {

std::mutex sperre;
QHash<QString, void*> offen; // under sperre; handles are never closed

QString nichtGeladen(const QString& datei, const QString& grund)
{
    return QCoreApplication::translate("Zusatzmodul", "Das Programmmodul „%1“ lässt sich nicht laden: %2").arg(datei, grund);
}

} // namespace

QString Zusatzmodul::ordner()
{
    // From the kernel, so that it holds before any application object exists.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

void* Zusatzmodul::funktion(const QString& datei, const char* symbol, QString* fehler)
{
    const auto melden = [&](const QString& grund) -> void* {
        if (fehler)
            *fehler = nichtGeladen(datei, grund);
        return nullptr;
    };
    if (datei.isEmpty() || datei.contains(u'/'))
        return melden(QCoreApplication::translate("Zusatzmodul", "Der Name ist kein Dateiname."));

    std::lock_guard g(sperre);
    void* modul = offen.value(datei);
    if (!modul) {
        // Resolved only for the first load: every request of the network module asks here.
        const QString programmOrdner = ordner();
        if (programmOrdner.isEmpty())
            return melden(QCoreApplication::translate("Zusatzmodul", "Der Ordner des Programms ist unbekannt."));
        // An absolute path: the loader then searches no library path.
        const QByteArray pfad = QFile::encodeName(QDir(programmOrdner).filePath(datei));
        modul = ::dlopen(pfad.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!modul)
            return melden(QString::fromLocal8Bit(::dlerror()));
        offen.insert(datei, modul);
    }
    void* eintrag = ::dlsym(modul, symbol);
    if (!eintrag)
        return melden(QCoreApplication::translate("Zusatzmodul", "Die Funktion %1 fehlt darin.").arg(QLatin1String(symbol)));
    return eintrag;
}

bool Zusatzmodul::geladen(const QString& datei)
{
    std::lock_guard g(sperre);
    return offen.contains(datei);
}

} // namespace kx
