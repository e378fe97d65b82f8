// An audio module in place of the sound server, for the timeline test: its
// streams deliver samples whose value is the time they stand for (seconds
// since KX_ZEITACHSE_EPOCHE_MS), so a track read back shows where each frame
// landed against where it belongs. Each stream of a source is ahead of the
// clock by the next of the seconds listed in KX_ZEITACHSE_MIKRO (the input
// "mikro") or KX_ZEITACHSE_AUSGABE (the output's monitor), the last one
// repeating; a negative figure is data the server held that long. Files and
// resampling are the real module's.
#include "meetings/AudioModul.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include <dlfcn.h>

namespace {

using namespace kx;

double jetztSek()
{
    static const double epoche = qgetenv("KX_ZEITACHSE_EPOCHE_MS").toDouble() / 1000.0;
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - epoche;
}

std::atomic<double> ersterStrom = -1.0; // when the first stream of the output's monitor was asked for

double naechstesVoraus(const QString& quelle)
{
    static std::mutex sperre;
    static std::map<QString, int> gestartet;
    std::lock_guard lock(sperre);
    const QList<QByteArray> liste
        = qgetenv(quelle == QLatin1String("mikro") ? "KX_ZEITACHSE_MIKRO" : "KX_ZEITACHSE_AUSGABE").split(',');
    const int n = gestartet[quelle]++;
    return liste.value(std::min<qsizetype>(n, liste.size() - 1)).toDouble();
}

class Strom : public AudioModul::Aufnahme {
public:
    Strom(std::recursive_mutex& loop, int rate, int kanaele, int block, double voraus, AudioModul::Daten daten,
          AudioModul::Beginn beginn)
        : m_loop(loop)
        , m_rate(rate)
        , m_kanaele(kanaele)
        , m_block(block)
        , m_voraus(voraus)
        , m_daten(std::move(daten))
        , m_beginn(std::move(beginn))
        , m_faden([this] { laufen(); })
    {
    }
    ~Strom() override
    {
        m_ende = true;
        m_faden.join();
    }

private:
    void laufen()
    {
        const double erster = jetztSek() + m_voraus;
        qint64 geliefert = 0;
        std::vector<float> block(std::size_t(m_block * m_kanaele));
        while (!m_ende) {
            {
                std::lock_guard lock(m_loop);
                if (m_beginn) {
                    m_beginn(jetztSek() - erster);
                    m_beginn = nullptr;
                }
                const qint64 bis = qint64(std::floor((jetztSek() + m_voraus - erster) * m_rate));
                while (!m_ende && bis - geliefert >= m_block) {
                    for (qint64 i = 0; i < m_block; ++i)
                        for (int k = 0; k < m_kanaele; ++k)
                            block[std::size_t(i * m_kanaele + k)] = float(erster + double(geliefert + i) / m_rate);
                    m_daten(block.data(), m_block);
                    geliefert += m_block;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::recursive_mutex& m_loop;
    const int m_rate;
    const int m_kanaele;
    const qint64 m_block;
    const double m_voraus;
    AudioModul::Daten m_daten;
    AudioModul::Beginn m_beginn;
    std::atomic<bool> m_ende = false;
    std::thread m_faden;
};

class Verbindung : public AudioModul::Verbindung {
public:
    void sperren() override { m_loop.lock(); }
    void entsperren() override { m_loop.unlock(); }
    int letzterFehler() const override { return 0; }
    std::pair<QString, QString> standardNamen() override { return {QStringLiteral("ausgabe"), QStringLiteral("mikro")}; }
    std::optional<QString> monitorVon(const QString& ausgabe) override
    {
        if (ausgabe == QLatin1String("ausgabe"))
            return QStringLiteral("ausgabe.monitor");
        return std::nullopt;
    }
    std::vector<AudioModul::Quelle> quellen() override
    {
        return {{QStringLiteral("mikro"), QStringLiteral("Mikrofon"), true, false, {}, 48000, 1},
                {QStringLiteral("ausgabe.monitor"), QStringLiteral("Monitor"), false, true, {}, 48000, 2}};
    }
    std::unique_ptr<AudioModul::Aufnahme> aufnahme(const QString& quelle, int rate, int kanaele, int blockFrames,
                                                   AudioModul::Daten daten, AudioModul::Abbruch, AudioModul::Beginn beginn,
                                                   bool* angelegt) override
    {
        if (angelegt)
            *angelegt = true;
        double keiner = -1.0;
        if (quelle != QLatin1String("mikro"))
            ersterStrom.compare_exchange_strong(keiner, jetztSek());
        return std::make_unique<Strom>(m_loop, rate, kanaele, blockFrames, naechstesVoraus(quelle), std::move(daten),
                                       std::move(beginn));
    }
    std::unique_ptr<AudioModul::Wiedergabe> wiedergabe(int, int, AudioModul::Fuellen, AudioModul::Fertig) override
    {
        return nullptr;
    }

private:
    std::recursive_mutex m_loop;
};

class Modul : public AudioModul {
public:
    Modul()
    {
        void* const echt = ::dlopen(KX_ECHTES_AUDIOMODUL, RTLD_NOW | RTLD_LOCAL);
        if (auto* eintrag = echt ? reinterpret_cast<AudioModul::Eintrag>(::dlsym(echt, AudioModul::eintrag)) : nullptr)
            m_echt = eintrag();
    }
    std::unique_ptr<Datei> dateiSchreiben(const QByteArray& pfad, bool cafFloat, int rate, int kanaele, int* fehler) override
    {
        return m_echt->dateiSchreiben(pfad, cafFloat, rate, kanaele, fehler);
    }
    std::unique_ptr<Datei> dateiLesen(const QByteArray& pfad, DateiInfo* info, int* fehler) override
    {
        return m_echt->dateiLesen(pfad, info, fehler);
    }
    std::unique_ptr<Wandler> wandler(double vonRate, double nachRate) override { return m_echt->wandler(vonRate, nachRate); }
    std::unique_ptr<AudioModul::Verbindung> verbinden(const char*, QString*, int*) override
    {
        return std::make_unique<::Verbindung>();
    }

private:
    AudioModul* m_echt = nullptr;
};

} // namespace

// When the first stream of the output's monitor was asked for, by the samples' clock.
extern "C" __attribute__((visibility("default"))) double kx_zeitachse_erster_strom()
{
    return ersterStrom;
}

extern "C" __attribute__((visibility("default"))) kx::AudioModul* kx_audiomodul()
{
    static Modul modul;
    return &modul;
}
