#pragma once

#include "model/ProjektDokument.h"

#include <QString>

#include <optional>

// Project documents made from files and given back as files.
namespace kx::ProjektDokumentDatei {

// Files up to this size travel embedded in the project.
constexpr qint64 maxEingebettet = 10LL * 1024 * 1024;

// A new attachment from a file: its extracted text, and its bytes in Base64
// when they are at most maxEingebettet; a larger file is kept as a
// reference with its size and without text (it is never read whole), an
// unreadable one without size (and the reason in fehler). Only a regular
// file is read: a FIFO or a device ends at once. Safe on any thread.
[[nodiscard]] ProjektDokument ausDatei(const QString& pfad, QString* fehler = nullptr);

// A readable file of the document: the embedded bytes written into the
// folder "anhaenge" of the user's private temporary folder (0700), named
// by the last component of the document's name without leading dots
// ("anhang" when nothing is left), readable and writable by the user
// only, never executable; else the original file when it exists here;
// else nothing.
std::optional<QString> alsDatei(const ProjektDokument& dokument);

// The size in the interface language (ZahlText::groesse); empty without a size.
QString groesseText(const ProjektDokument& dokument);

} // namespace kx::ProjektDokumentDatei
