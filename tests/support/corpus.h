// The optional folder of real GIF files that the corpus tests read. It is named by the environment
// variable VANTOREL_CORPUS when the tests run, else by the CMake cache variable of the same name (which
// defaults to ../shared/corpus beside the source tree when that folder exists). Without it the corpus
// tests are skipped, with the reason, and every other test still runs on fixtures it makes itself.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef VANTOREL_CORPUS
#define VANTOREL_CORPUS ""
#endif

// The corpus folder, or an empty path when none is named or the one named is not a folder.
inline std::filesystem::path corpus_folder() {
    const char *named = std::getenv("VANTOREL_CORPUS");
    const std::filesystem::path folder = named != nullptr && named[0] != '\0' ? named : VANTOREL_CORPUS;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return {};
    return folder;
}

// First statement of a corpus test: skips it, saying why, when there is no corpus.
#define SKIP_WITHOUT_CORPUS()                                                                         \
    do {                                                                                              \
        if (corpus_folder().empty())                                                                  \
            GTEST_SKIP() << "no GIF corpus: set VANTOREL_CORPUS (environment or CMake cache) to a "   \
                            "folder of GIF files to run this test";                                   \
    } while (0)
