#include "support/HeapKarte.h"
#include "support/ProgramRun.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <elf.h>

namespace kx {
namespace {

// The built program's file as the dynamic linker sees it: sections and the
// addresses its relocations put into them.
class ProgrammAbbild {
public:
    explicit ProgrammAbbild(const QString& pfad)
        : datei(pfad)
    {
        if (!datei.open(QIODevice::ReadOnly))
            return;
        daten = datei.map(0, datei.size());
        groesse = std::size_t(datei.size());
        if (!daten || groesse < sizeof(Elf64_Ehdr) || std::memcmp(daten, ELFMAG, SELFMAG) != 0
            || daten[EI_CLASS] != ELFCLASS64) {
            daten = nullptr;
            return;
        }
        Elf64_Ehdr kopf{};
        std::memcpy(&kopf, daten, sizeof kopf);
        if (kopf.e_shoff + kopf.e_shnum * sizeof(Elf64_Shdr) > groesse || kopf.e_shstrndx >= kopf.e_shnum) {
            daten = nullptr;
            return;
        }
        abschnitte.resize(kopf.e_shnum);
        std::memcpy(abschnitte.data(), daten + kopf.e_shoff, abschnitte.size() * sizeof(Elf64_Shdr));
        namen = reinterpret_cast<const char*>(daten + abschnitte[kopf.e_shstrndx].sh_offset);
    }

    bool gelesen() const { return daten != nullptr; }

    std::optional<Elf64_Shdr> abschnitt(const std::string& name) const
    {
        for (const Elf64_Shdr& kopf : abschnitte)
            if (name == namen + kopf.sh_name)
                return kopf;
        return std::nullopt;
    }

    // The values of an array of addresses in a position-independent
    // program: what its relative relocations write there.
    std::vector<Elf64_Addr> adressen(const Elf64_Shdr& feld) const
    {
        std::vector<Elf64_Addr> werte(feld.sh_size / sizeof(Elf64_Addr));
        std::memcpy(werte.data(), daten + feld.sh_offset, werte.size() * sizeof(Elf64_Addr));
        for (const Elf64_Shdr& kopf : abschnitte) {
            if (kopf.sh_type != SHT_RELA)
                continue;
            const auto* rel = reinterpret_cast<const Elf64_Rela*>(daten + kopf.sh_offset);
            for (std::size_t i = 0; i < kopf.sh_size / sizeof(Elf64_Rela); ++i) {
                const Elf64_Addr ort = rel[i].r_offset;
                if (ELF64_R_TYPE(rel[i].r_info) == R_X86_64_RELATIVE && ort >= feld.sh_addr
                    && ort < feld.sh_addr + feld.sh_size)
                    werte[(ort - feld.sh_addr) / sizeof(Elf64_Addr)] = Elf64_Addr(rel[i].r_addend);
            }
        }
        return werte;
    }

    // The libraries the program names, in the dynamic linker's search order.
    std::vector<std::string> bibliotheken() const
    {
        std::vector<std::string> namen;
        const auto dynamisch = abschnitt(".dynamic");
        if (!dynamisch || dynamisch->sh_link >= abschnitte.size())
            return namen;
        const auto* text = reinterpret_cast<const char*>(daten + abschnitte[dynamisch->sh_link].sh_offset);
        const auto* eintrag = reinterpret_cast<const Elf64_Dyn*>(daten + dynamisch->sh_offset);
        for (std::size_t i = 0; i < dynamisch->sh_size / sizeof(Elf64_Dyn) && eintrag[i].d_tag != DT_NULL; ++i)
            if (eintrag[i].d_tag == DT_NEEDED)
                namen.emplace_back(text + eintrag[i].d_un.d_val);
        return namen;
    }

    // Whether the program takes the symbol from a library.
    bool bindet(const std::string& symbol) const
    {
        const auto tabelle = abschnitt(".dynsym");
        if (!tabelle || tabelle->sh_link >= abschnitte.size())
            return false;
        const auto* text = reinterpret_cast<const char*>(daten + abschnitte[tabelle->sh_link].sh_offset);
        const auto* sym = reinterpret_cast<const Elf64_Sym*>(daten + tabelle->sh_offset);
        for (std::size_t i = 0; i < tabelle->sh_size / sizeof(Elf64_Sym); ++i)
            if (sym[i].st_shndx == SHN_UNDEF && symbol == text + sym[i].st_name)
                return true;
        return false;
    }

private:
    QFile datei;
    const uchar* daten = nullptr;
    std::size_t groesse = 0;
    std::vector<Elf64_Shdr> abschnitte;
    const char* namen = nullptr;
};

// Every static initialiser runs before main(), each from a page of its own
// unless they lie together: spread over the program's code they cost a page
// fault apiece. The C runtime's own comes first and stays where it is.
TEST(ProgrammAbbildTest, StaticInitialisersLieTogetherOnFewPages)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer puts an initialiser of its own beside each object's code";
    const ProgrammAbbild programm(test::programPath());
    ASSERT_TRUE(programm.gelesen()) << test::programPath().toStdString();
    const auto feld = programm.abschnitt(".init_array");
    ASSERT_TRUE(feld);
    const std::vector<Elf64_Addr> initialisierer = programm.adressen(*feld);
    ASSERT_GT(initialisierer.size(), 2u);

    const auto beisammen = programm.abschnitt(".text.startup");
    ASSERT_TRUE(beisammen) << "the initialisers are spread over the program's code";
    for (std::size_t i = 1; i < initialisierer.size(); ++i)
        EXPECT_TRUE(initialisierer[i] >= beisammen->sh_addr
                    && initialisierer[i] < beisammen->sh_addr + beisammen->sh_size)
            << "initialiser " << i << " at 0x" << std::hex << initialisierer[i];
}

// The standard streams are made when a self-test mode first writes, not
// before main() at every start of the program.
TEST(ProgrammAbbildTest, StandardStreamsAreNotMadeAtEachStart)
{
    const ProgrammAbbild programm(test::programPath());
    ASSERT_TRUE(programm.gelesen());
    ASSERT_TRUE(programm.bindet("_ZN11QMetaObject8activateEP7QObjectPKS_iPPv")) << "the program's imports are not read";
    EXPECT_FALSE(programm.bindet("_ZNSt8ios_base4InitC1Ev"));
}

// Each library the start binds symbols from comes before those it rarely
// needs: Qt, then the C++ and C runtimes, whose symbols every library's
// relocations look up, and only then xcb, simdjson, ICU, D-Bus and QCoro.
TEST(ProgrammAbbildTest, RuntimesComeBeforeTheSeldomAskedLibraries)
{
    const ProgrammAbbild programm(test::programPath());
    ASSERT_TRUE(programm.gelesen());
    const std::vector<std::string> reihe = programm.bibliotheken();
    const auto stelle = [&](const std::string& anfang) {
        for (std::size_t i = 0; i < reihe.size(); ++i)
            if (reihe[i].starts_with(anfang))
                return int(i);
        return -1;
    };
    std::string liste;
    for (const std::string& name : reihe)
        liste += name + ' ';
    const int laufzeit = std::max(stelle("libstdc++.so"), stelle("libc.so"));
    ASSERT_GE(stelle("libstdc++.so"), 0) << liste;
    ASSERT_GE(stelle("libc.so"), 0) << liste;
    EXPECT_LT(stelle("libQt6Core.so"), laufzeit) << liste;
    for (const char* selten : {"libxcb.so", "libsimdjson.so", "libicuuc.so", "libQt6DBus.so", "libQCoro6Core.so"}) {
        if (const int i = stelle(selten); i >= 0)
            EXPECT_GT(i, laufzeit) << selten << ": " << liste;
    }
}

} // namespace
} // namespace kx
