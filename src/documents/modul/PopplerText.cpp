// The PDF module: poppler behind PdfText. Built as a shared module of its
// own, so that poppler and its libraries are loaded on the first PDF read.
#include "documents/PdfText.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>
#include <mutex>
#include <type_traits>

namespace {

// poppler reports damaged files on standard error; a damaged file only
// yields less text here, so its messages are dropped.
void stumm(const std::string&, void*) {}

} // namespace

extern "C" __attribute__((visibility("default"))) bool kx_pdf_text(const char* daten, int laenge, QString* text)
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { poppler::set_debug_error_function(stumm, nullptr); });

    // poppler reads the bytes in place; they outlive the document here.
    const std::unique_ptr<poppler::document> dokument(poppler::document::load_from_raw_data(daten, laenge));
    if (!dokument || dokument->is_locked())
        return false;
    for (int i = 0; i < dokument->pages(); ++i) {
        const std::unique_ptr<poppler::page> seite(dokument->create_page(i));
        if (!seite)
            continue;
        const poppler::byte_array utf8 = seite->text().to_utf8();
        if (!text->isEmpty())
            *text += u'\n';
        *text += QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    return true;
}

static_assert(std::is_same_v<decltype(&kx_pdf_text), kx::PdfText::Lesen>);
