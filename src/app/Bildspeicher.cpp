#include "app/Bildspeicher.h"

#include "base/Fadenpool.h"
#include "base/HeapWachstum.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace kx {

namespace {

// The store's image, or none where the store could not be had at the size.
// Where any screen is scaled, Qt hands the image out only as a paint begins.
const QImage* bildIn(QBackingStore& speicher, const QSize& groesse)
{
    QPaintDevice* geraet = speicher.paintDevice();
    if (!geraet || geraet->devType() != QInternal::Image)
        return nullptr;
    const auto* bild = static_cast<const QImage*>(geraet);
    if (bild->isNull() || bild->size() != groesse)
        return nullptr;
    return bild;
}

// Faults the pages in at once, writable, without writing to them. Where the
// kernel cannot (before Linux 5.14, or memory short), the paint faults them
// in one by one, as without this.
void seitenEinlesen(const uchar* bits, qsizetype bytes)
{
    const auto seite = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto anfang = std::uintptr_t(bits) & ~(seite - 1);
    const auto ende = std::uintptr_t(bits) + std::uintptr_t(bytes);
    (void)::madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_POPULATE_WRITE);
}

} // namespace

Bildspeicher::Bildspeicher(QWidget& fenster)
{
    QBackingStore* speicher = fenster.backingStore();
    // Under a limit on the process's memory the store waits for the paint, as
    // without this: made earlier, it would take room that the font thread
    // may still need for fontconfig's caches. On a scaled screen it would
    // only be made twice (see bildIn).
    if (!speicher || HeapWachstum::speicherBegrenzt() || fenster.devicePixelRatio() != 1.0)
        return;
    // The size the paint compares the store with: equal, it makes none.
    const QSize groesse = fenster.size();
    speicher->resize(groesse);
    const QImage* bild = bildIn(*speicher, groesse);
    if (!bild) {
        // Differing from the window's, the size makes the paint try again.
        speicher->resize(QSize(1, 1));
        return;
    }
    const uchar* bits = bild->constBits();
    const qsizetype bytes = bild->sizeInBytes();
    m_seiten = Fadenpool::allgemein().zukunft([bits, bytes] { seitenEinlesen(bits, bytes); }, &m_uebernahme);
}

Bildspeicher::~Bildspeicher()
{
    abwarten();
}

void Bildspeicher::abwarten()
{
    if (!m_uebernahme)
        return;
    std::exchange(m_uebernahme, nullptr)();
    m_seiten.waitForFinished();
}

} // namespace kx
