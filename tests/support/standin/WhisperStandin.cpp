// A stand-in for whisper.cpp's command-line program, for tests only: it
// accepts the options Kontorix passes, answers on its output streams the way
// whisper-cli does (segment lines on standard output, progress lines on
// standard error) and writes the JSON file of -oj from a prepared answer.
//
//   WHISPER_STANDIN_PROTOKOLL  file that receives the arguments, one per line
//   WHISPER_STANDIN_ANTWORT    JSON file to hand back as <-of>.json
//   WHISPER_STANDIN_EXIT       exit code to fail with (after a message on standard error)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string wert(const std::vector<std::string>& args, const std::string& option)
{
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == option)
            return args[i + 1];
    }
    return {};
}

bool lesbar(const std::string& pfad)
{
    return std::ifstream(pfad).good();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const char* protokoll = std::getenv("WHISPER_STANDIN_PROTOKOLL")) {
        std::ofstream out(protokoll);
        for (const std::string& a : args)
            out << a << '\n';
    }
    const std::string modell = wert(args, "-m");
    const std::string audio = wert(args, "-f");
    if (!lesbar(modell)) {
        std::cerr << "whisper_init_from_file_with_params_no_state: failed to open '" << modell << "'\n";
        return 2;
    }
    if (!lesbar(audio)) {
        std::cerr << "error: failed to read audio file '" << audio << "'\n";
        return 2;
    }
    if (const char* code = std::getenv("WHISPER_STANDIN_EXIT")) {
        std::cerr << "whisper_full_with_state: failed to encode\n";
        return std::atoi(code);
    }
    std::string antwort = "{\"transcription\":[]}";
    if (const char* pfad = std::getenv("WHISPER_STANDIN_ANTWORT")) {
        std::ifstream in(pfad);
        std::stringstream s;
        s << in.rdbuf();
        antwort = s.str();
    }
    std::cerr << "whisper_print_progress_callback: progress =  37%\n" << std::flush;
    std::cout << "[00:00:00.000 --> 00:00:02.000]   Guten Morgen zusammen.\n" << std::flush;
    std::cerr << "whisper_print_progress_callback: progress =  37%\n" << std::flush;
    std::cerr << "whisper_print_progress_callback: progress = 100%\n" << std::flush;
    if (std::find(args.begin(), args.end(), "-oj") != args.end()) {
        std::ofstream json(wert(args, "-of") + ".json");
        json << antwort;
    }
    return 0;
}
