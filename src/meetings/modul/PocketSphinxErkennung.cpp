// The speech module: PocketSphinx behind Spracherkennung. Built as a shared
// module of its own, so that PocketSphinx and its numeric libraries are
// loaded on the first transcription, not with the program.
#include "meetings/Spracherkennung.h"

#include <pocketsphinx.h>

namespace kx {

namespace {

// This PocketSphinx counts frames from the decoder's first utterance, not
// from each utterance's start, so a word's frames are already its time in the file.
class PocketSphinxErkennung final : public Spracherkennung {
public:
    PocketSphinxErkennung(cmd_ln_t* config, ps_decoder_t* ps) : m_config(config), m_ps(ps) {}
    ~PocketSphinxErkennung() override
    {
        ps_free(m_ps);
        cmd_ln_free_r(m_config);
    }

    void beginnen() override { ps_start_utt(m_ps); }
    void speisen(const short* samples, qint64 n) override { ps_process_raw(m_ps, samples, size_t(n), FALSE, FALSE); }
    QString hypothese() override
    {
        int32 score = 0;
        const char* hyp = ps_get_hyp(m_ps, &score);
        return hyp ? QString::fromUtf8(hyp) : QString();
    }
    std::vector<Wort> beenden() override
    {
        ps_end_utt(m_ps);
        std::vector<Wort> woerter;
        for (ps_seg_t* seg = ps_seg_iter(m_ps); seg; seg = ps_seg_next(seg)) {
            Wort wort;
            wort.text = QString::fromUtf8(ps_seg_word(seg));
            ps_seg_frames(seg, &wort.ersterFrame, &wort.letzterFrame);
            woerter.push_back(std::move(wort));
        }
        return woerter;
    }

private:
    cmd_ln_t* m_config;
    ps_decoder_t* m_ps;
};

} // namespace

} // namespace kx

extern "C" __attribute__((visibility("default"))) kx::Spracherkennung*
kx_spracherkennung_oeffnen(const char* akustik, const char* sprache, const char* woerterbuch, int rate)
{
    const QByteArray samprate = QByteArray::number(rate);
    // No silence removal: frame numbers must stay seconds × 100.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", akustik, "-lm", sprache, "-dict", woerterbuch,
                                   "-samprate", samprate.constData(), "-remove_silence", "no", "-logfn", "/dev/null",
                                   nullptr);
    if (!config)
        return nullptr;
    ps_decoder_t* ps = ps_init(config);
    if (!ps) {
        cmd_ln_free_r(config);
        return nullptr;
    }
    return new kx::PocketSphinxErkennung(config, ps);
}

static_assert(std::is_same_v<decltype(&kx_spracherkennung_oeffnen), kx::Spracherkennung::Oeffnen>);
