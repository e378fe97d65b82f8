#include "documents/PdfText.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <limits>
#include <memory>
#include <mutex>

namespace kx::PdfText {

namespace {

// poppler reports damaged files on standard error; a damaged file only
// yields less text here, so its messages are dropped.
void stumm(const std::string&, void*) {}

} // namespace

std::optional<QString> text(const QByteArray& pdf)
{
    static std::once_flag einmal;
    std::call_once(einmal, [] { poppler::set_debug_error_function(stumm, nullptr); });

    if (pdf.isEmpty() || pdf.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    // poppler reads the bytes in place; they outlive the document here.
    const std::unique_ptr<poppler::document> dokument(poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!dokument || dokument->is_locked())
        return std::nullopt;
    QString text;
    for (int i = 0; i < dokument->pages(); ++i) {
        const std::unique_ptr<poppler::page> seite(dokument->create_page(i));
        if (!seite)
            continue;
        const poppler::byte_array utf8 = seite->text().to_utf8();
        if (!text.isEmpty())
            text += u'\n';
        text += QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace kx::PdfText
