#include "ui/font_configuration.h"

#ifdef VUFELOR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace vufelor::ui {

FontConfigurationLoader::FontConfigurationLoader() {
#ifdef VUFELOR_HAVE_FONTCONFIG
    try {
        // FcInit sets fontconfig's current configuration once, atomically; the toolkit then
        // finds it loaded.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the toolkit reads the configuration itself when it needs it.
    }
#endif
}

FontConfigurationLoader::~FontConfigurationLoader() {
    wait();
}

void FontConfigurationLoader::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace vufelor::ui
