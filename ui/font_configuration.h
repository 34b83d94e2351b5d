#pragma once

#include <thread>

namespace vufelor::ui {

// Reads the system's font configuration on a thread of its own while the toolkit connects to
// the display. The window's first text needs it, and parsing it takes about as long as the
// rest of the toolkit's start. Where fonts do not come from fontconfig this does nothing.
class FontConfigurationLoader {
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

    // Returns once the configuration is read. The toolkit would read it again if it came
    // first, so call this before the first text is laid out.
    void wait();

private:
    std::thread thread_;
};

} // namespace vufelor::ui
